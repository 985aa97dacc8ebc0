// The "MPIC" chunk image: "CONT" (names, content, draw modes, uncropped size
// and offset), "IHDR" (base size and offset), "GFXF" (the format) and "DATA"
// (the memory block as it lies in memory, its line table holding offsets).
// Numbers inside the chunks are big-endian.

#include <mediacore/RBitmap.h>

#include "ImageLimits.h"
#include "ImageReaders.h"
#include "RunLength.h"

#include <vaultfs/RMemFile.h>
#include <vaultfs/RSaveFile.h>
#include <vaultfs/RiffFile.h>

#include <cstring>
#include <limits>

namespace {

constexpr int32_t kContBufferSize = 256;
// A 2-byte version and four 4-byte numbers: 2 + 4 * 4 = 18.
constexpr int32_t kIhdrSize = 18;

bool chunkIs(RiffFile& file, const char* id)
{
    // The length is tested before memcmp, which reads four bytes of the name.
    const MString name = file.getChunkName();
    return name.strLen() == 4 && std::memcmp(name.getStr(), id, 4) == 0;
}

bool readPoint68k(IFile& in, MSPoint& out)
{
    // Both numbers are read before `out` is assigned, so a failed read leaves it unchanged.
    int32_t x, y;
    if (!in.readLong68k(&x) || !in.readLong68k(&y))
        return false;
    out = MSPoint(x, y);
    return true;
}

// The fields of "CONT"; a name without its NUL inside the chunk fails.
bool readCont(IFile& in, RBitmap& bitmap)
{
    uint16_t version;
    if (!in.readWord68k(&version))
        return false;
    if (version < 1 || version > 3) {
        EMSG("(RBitmap::loadRIFF) unsupported CONT version %d", version);
        return false;
    }
    // Version 1 has one name, version 2 adds the second and version 3 the original size and offset
    // at the end. For version 1 the second name is set to the empty default; below version 3 the
    // original size and offset are not touched.
    MString name, name2;
    uint32_t content, drawModes;
    if (!name.readString(&in) || (version >= 2 && !name2.readString(&in)) || !in.readLong68k(&content)
        || !in.readLong68k(&drawModes))
        return false;
    MSPoint origSize, origOffset;
    if (version == 3 && (!readPoint68k(in, origSize) || !readPoint68k(in, origOffset)))
        return false;
    // The setters run after the last read, so a chunk that ends early changes none of these
    // fields.
    bitmap.setName(name);
    bitmap.setName2(name2);
    bitmap.setContent(content);
    bitmap.setDrawModes(drawModes);
    if (version == 3) {
        bitmap.setOrigSize(origSize);
        bitmap.setOrigOffset(origOffset);
    }
    return true;
}

// A short chunk is read whole and parsed from memory, a longer one field by
// field from the chunk; both through the same parser.
bool loadCont(RiffFile& file, RBitmap& bitmap)
{
    const int32_t length = file.getLength();
    if (length > kContBufferSize)
        return readCont(file, bitmap);
    unsigned char buffer[kContBufferSize];
    if (!file.read(buffer, length))
        return false;
    // The memory file works on the stack buffer, so both must stay within this function.
    PRBasic<RMemFile> memory(new RMemFile);
    memory->setExternalMemory(buffer, length);
    return readCont(*memory, bitmap);
}

// The declared length at the head of a globally packed block.
uint32_t packedLength(const uint8_t* block)
{
    // Low byte first, unlike the numbers in the chunks: the bytes 00 10 00 00 give 4096. The
    // caller makes sure that four bytes exist.
    return uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 | uint32_t(block[3]) << 24;
}

} // namespace

// Checks a block that came from a file against its layout: each line of each plane must begin
// behind the table and hold a full line of pixels. Formats without a line table pass at once. The
// layout must be computed and the block filled before the call.
bool lineTableInsideBlock(const RBitmap& bitmap)
{
    const GfxFormat& f = bitmap.getFormat();
    if (!(f.getStruct() & kStructLineTable))
        return true;
    const uint32_t tableBytes = bitmap.getTableBytes();
    // The table itself has to fit before the loop asks for lines through it.
    if (bitmap.getMemSize() < tableBytes)
        return false;
    const uint16_t packs[3] = {f.getColorPack(), f.getAlphaPack(), f.getZBufferPack()};
    const uint32_t height = static_cast<uint32_t>(bitmap.getBitmapSize().y);
    for (uint16_t channel = 0; channel < 3; ++channel) {
        const ChannelLayout& l = bitmap.getLayout(channel);
        for (uint16_t plane = 0; plane < l.planes; ++plane) {
            for (uint32_t y = 0; y < height; ++y) {
                const RBitmap::LineSpan span = bitmap.lineSpan(y, channel, plane);
                // A line may not start inside the table: with a 400-byte table, offset 396 fails
                // and 400 is the first one accepted.
                if (!span.data || uint64_t(span.data - bitmap.getMemPtr()) < tableBytes)
                    return false;
                bool whole;
                switch (packs[channel]) {
                case 0:
                    // Lines of 16-bit pixels start on an even offset.
                    whole = span.size >= l.lineBytes
                        && (l.bitsPerPixel % 16 != 0 || (span.data - bitmap.getMemPtr()) % 2 == 0);
                    break;
                case 1:
                    // A packed line does not tell its length in advance, so the reader walks its
                    // runs, limited to the bytes of the span, and must get through the whole line.
                    whole = RunLengthReader<uint8_t>(span.data, span.size, l.lineBytes).skip(l.lineBytes);
                    break;
                case 2:
                    // Runs here count 16-bit units, so the line length must be even: 10 bytes are
                    // 5 units, while 9 fail.
                    whole = l.lineBytes % 2 == 0
                        && RunLengthReader<uint16_t>(span.data, span.size, l.lineBytes / 2).skip(l.lineBytes / 2);
                    break;
                // An unknown packing code fails, as its lines cannot be measured.
                default:
                    whole = false;
                }
                if (!whole)
                    return false;
            }
        }
    }
    return true;
}

// Walks the chunks in file order. "IHDR" and "GFXF" may come in either order but must both precede
// "DATA"; "CONT" may stand anywhere, and chunks of other names are skipped. The old name and block
// are dropped at the start, so a failed load does not bring them back.
bool RBitmap::loadRIFF(RiffFile* file)
{
    if (!file)
        return false;
    name = MString();
    releaseMem();
    bool headerSeen = false;
    bool formatSeen = false;
    // Both headers give the layout; one that cannot hold a block in the caps fails.
    auto layoutLoadable = [this] {
        // The limits are tested on the computed layout, not just on the header's numbers.
        // Whichever header comes second triggers this, since the layout needs both.
        computeLayout();
        return !layoutTooLarge && layoutSize <= kMaxImageBytes && bitmapWidth <= kMaxImageSide
            && bitmapHeight <= kMaxImageSide;
    };
    if (!file->goHead())
        return false;
    do {
        if (chunkIs(*file, "CONT")) {
            if (!loadCont(*file, *this))
                return false;
        } else if (chunkIs(*file, "IHDR")) {
            // A block read by the layout of earlier headers would not match new ones.
            if (mem || file->getLength() != kIhdrSize)
                return false;
            uint16_t version;
            uint32_t width, height;
            MSPoint at;
            if (!file->readWord68k(&version))
                return false;
            if (version != 1) {
                EMSG("(RBitmap::loadRIFF) unsupported IHDR version %d", version);
                return false;
            }
            if (!file->readLong68k(&width) || !file->readLong68k(&height) || !readPoint68k(*file, at))
                return false;
            // Compared as unsigned, so a stored -1 reads as 4294967295 and is refused too; this
            // must precede the narrowing to LONG.
            if (width > kMaxImageSide || height > kMaxImageSide) {
                EMSG("(RBitmap::loadRIFF) image of %u x %u pixels refused", width, height);
                return false;
            }
            baseSize = MSPoint(static_cast<LONG>(width), static_cast<LONG>(height));
            offset = at;
            headerSeen = true;
            if (formatSeen && !layoutLoadable())
                return false;
        } else if (chunkIs(*file, "GFXF")) {
            if (mem || !format.loadRIFF(file))
                return false;
            formatSeen = true;
            if (headerSeen && !layoutLoadable())
                return false;
        } else if (chunkIs(*file, "DATA")) {
            // The block is read by the layout of both headers.
            if (!headerSeen || !formatSeen) {
                EMSG("(RBitmap::loadRIFF) DATA before IHDR and GFXF");
                return false;
            }
            // An empty chunk counts as success and leaves the block as it is.
            if (!loadData(file, static_cast<uint32_t>(file->getLength())))
                return false;
        }
    } while (file->goNext());
    // "DATA" is not required: a file with the two headers loads as a bitmap without memory, which
    // is what writeRIFF produces for one.
    if (!headerSeen || !formatSeen)
        return false;
    markChanged();
    return true;
}

// Reads `length` bytes as the block, unpacks it if it is globally packed and checks it against the
// layout. Failures after the old block is released leave the bitmap without memory, not with a
// half-read block.
bool RBitmap::loadData(RiffFile* file, uint32_t length)
{
    if (length == 0)
        return true;
    releaseMem();
    // The length must fit in what is left of the chunk; this is tested before memory of that size
    // is requested.
    if (!file || layoutTooLarge || length > kMaxImageBytes
        || int64_t(length) > int64_t(file->getLength()) - file->getPos())
        return false;
    // Sized by the chunk, not by the layout, because a packed block has a different size.
    if (!createSizedMem(length) || !file->read(mem, static_cast<int32_t>(length))) {
        releaseMem();
        return false;
    }
    // With packed lines the block's size depends on its content, so it can be compared with
    // layoutSize only when no channel is packed.
    const bool linePacked = format.getColorPack() != 0 || format.getAlphaPack() != 0 || format.getZBufferPack() != 0;
    if (format.getGlobalPack() != 0) {
        // The stream's declared length bounds what unpacking may produce.
        const uint32_t declared = length >= 4 ? packedLength(mem) : 0;
        if (length < 4 || declared > kMaxImageBytes || (!linePacked && declared != layoutSize)) {
            releaseMem();
            return false;
        }
        // Unpacks the block in place of the packed one; a null `mem` afterwards means that it
        // failed.
        packData(0);
        if (!mem)
            return false;
    }
    // Runs after unpacking, so memSize and the line table are those of the block as it will be
    // used.
    if ((!linePacked && memSize != layoutSize) || !lineTableInsideBlock(*this)) {
        EMSG("(RBitmap::loadData) block of %u bytes does not match the layout", memSize);
        releaseMem();
        return false;
    }
    markChanged();
    return true;
}

bool RBitmap::saveImage(IFile* file)
{
    PRBasic<RiffFile> riff(new RiffFile);
    if (!file || !riff->createRiff(file, "MPIC")) {
        riff->close();
        return false;
    }
    const bool written = writeRIFF(riff);
    // close() stands first so that it runs even when writing failed; its own failure also fails
    // the save.
    return riff->close() && written;
}

bool RBitmap::saveImage(const MCString& path)
{
    // The picture goes to a temporary file that replaces the old one only
    // when it is whole; on failure the save removes it.
    PRBasicNew<RSaveFile> save;
    return save->open(path) && saveImage(save) && save->commit();
}

// "DATA" goes last because loadRIFF refuses it before the headers. Without memory the chunk is
// left out and the file is still loadable.
bool RBitmap::writeRIFF(RiffFile* file)
{
    if (!writeBasicChunks(file))
        return false;
    return !mem || (file->createChunk("DATA") && writeData(file));
}

// The order of the chain is the file format: it must match readCont for version 3 and the "IHDR"
// branch of loadRIFF. The first failed write stops the rest. A field added to "IHDR" would break
// the fixed 18-byte length the readers demand.
bool RBitmap::writeBasicChunks(RiffFile* file)
{
    return file && file->createChunk("CONT") && file->writeWord68k(uint16_t{3}) && name.writeString(file)
        && name2.writeString(file) && file->writeLong68k(content) && file->writeLong68k(drawModes)
        && file->writeLong68k(origSize.x) && file->writeLong68k(origSize.y) && file->writeLong68k(origOffset.x)
        && file->writeLong68k(origOffset.y) && file->createChunk("IHDR") && file->writeWord68k(uint16_t{1})
        && file->writeLong68k(static_cast<uint32_t>(baseSize.x))
        && file->writeLong68k(static_cast<uint32_t>(baseSize.y))
        && file->writeLong68k(offset.x) && file->writeLong68k(offset.y) && format.writeRIFF(file);
}

bool RBitmap::writeData(RiffFile* file)
{
    if (!file || !mem)
        return false;
    // If the copy gets no memory, the nested call fails at the test above.
    if (externalTable) {
        // Foreign lines are written from an owned block of their pixels.
        RBitmap owned(*this);
        return owned.writeData(file);
    }
    // The file takes a signed 32-bit length, so a larger block is refused before the cast.
    return memSize <= uint32_t(std::numeric_limits<int32_t>::max())
        && file->write(mem, static_cast<int32_t>(memSize));
}

// Steps down into the container before loadRIFF, which expects to find the chunks at its own
// level. The container is closed on success and failure alike.
bool loadMPIC(RBitmap& bitmap, IFile& file)
{
    PRBasic<RiffFile> riff(new RiffFile);
    bool loaded = riff->readRiff(&file);
    if (loaded) {
        riff->goDown();
        loaded = bitmap.loadRIFF(riff);
    }
    riff->close();
    return loaded;
}

// Finds size and depth without reading the pixels: the walk ends once both headers are seen, in
// either order. `header` may be partly filled on failure, so it counts only when the result is
// true.
bool readMPICHeader(IFile& file, ImageHeader& header)
{
    PRBasic<RiffFile> riff(new RiffFile);
    bool headerSeen = false;
    bool formatSeen = false;
    bool failed = !riff->readRiff(&file);
    if (!failed) {
        riff->goDown();
        failed = !riff->goHead();
    }
    while (!failed && !(headerSeen && formatSeen)) {
        if (chunkIs(*riff, "IHDR")) {
            uint16_t version = 0;
            uint32_t width, height;
            failed = riff->getLength() != kIhdrSize || !riff->readWord68k(&version);
            if (!failed && version != 1) {
                EMSG("(RBitmap::getImageData) unsupported IHDR version %d", version);
                failed = true;
            }
            // Once `failed` is set, nothing more is read; width and height are used only after
            // both reads succeeded.
            failed = failed || !riff->readLong68k(&width) || !riff->readLong68k(&height);
            if (!failed) {
                header.width = static_cast<int32_t>(width);
                header.height = static_cast<int32_t>(height);
                headerSeen = true;
            }
        } else if (chunkIs(*riff, "GFXF")) {
            // A scratch format parses the chunk, because only its colour depth is wanted.
            GfxFormat scratch;
            failed = !scratch.loadRIFF(riff);
            header.depth = scratch.getColorDepth();
            formatSeen = !failed;
        }
        // Moves on only while a header is missing. Running out of chunks sets `failed`, which ends
        // the loop.
        if (!failed && !(headerSeen && formatSeen))
            failed = !riff->goNext();
    }
    riff->close();
    return headerSeen && formatSeen && !failed;
}
