// The older "MYPX" chunk image (read only): an IFF "FORM" with big-endian
// lengths and no padding, an "INFO" chunk and a "BODY" chunk of 8-bit colour
// lines and 3-bit alpha lines, uncompressed or byte run-length packed.

#include "ImageLimits.h"
#include "ImageReaders.h"

#include <mediacore/RPalette.h>

#include <cstring>

namespace {

constexpr int32_t kInfoSize = 28;
// A packed body starts with 10 bytes that are not part of the block.
constexpr uint32_t kPackedBodySkip = 10;

// Finds the chunk `id` among the form's chunks; the file is left at its data.
bool findChunk(IFile& file, const char* id, uint32_t& length)
{
    uint32_t formLength;
    if (!file.goPos(4, IFile::kFromStart) || !file.readLong68k(&formLength)) {
        EMSG("(loadMYPX) can't set chunkposition\n");
        return false;
    }
    for (uint64_t i = 0; i < formLength;) {
        char name[4];
        if (12 + i > uint64_t(INT32_MAX) || !file.goPos(static_cast<int32_t>(12 + i), IFile::kFromStart)
            || !file.read(name, 4) || !file.readLong68k(&length)) {
            EMSG("(loadMYPX) can't set chunkposition\n");
            return false;
        }
        if (std::memcmp(name, id, 4) == 0)
            return true;
        i += 8 + uint64_t(length);
    }
    return false;
}

bool readBody(RBitmap& bitmap, IFile& file, bool packed)
{
    uint32_t length;
    if (!findChunk(file, "BODY", length))
        return false;
    if (!packed) {
        bitmap.createMem();
        return bitmap.isCreated() && length >= bitmap.getMemSize()
            && file.read(bitmap.getMemPtr(), static_cast<int32_t>(bitmap.getMemSize()));
    }
    if (length < kPackedBodySkip || length - kPackedBodySkip > kMaxImageBytes
        || int64_t(length) > int64_t(file.getLength()) - file.getPos())
        return false;
    const uint32_t size = length - kPackedBodySkip;
    if (!bitmap.createSizedMem(size) || !file.goPos(kPackedBodySkip, IFile::kFromCurrent)
        || !file.read(bitmap.getMemPtr(), static_cast<int32_t>(size)))
        return false;
    // The table's offsets count from the chunk data; the block starts after
    // the skipped bytes.
    const uint32_t entries = bitmap.getTableBytes() / sizeof(uint32_t);
    if (bitmap.getTableBytes() > size)
        return false;
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* at = bitmap.getMemPtr() + uint64_t(i) * sizeof(uint32_t);
        uint32_t entry;
        std::memcpy(&entry, at, sizeof entry);
        if (entry < kPackedBodySkip)
            return false;
        entry -= kPackedBodySkip;
        std::memcpy(at, &entry, sizeof entry);
    }
    return lineTableInsideBlock(bitmap);
}

bool readMypx(RBitmap& bitmap, IFile& file)
{
    uint32_t length;
    if (!findChunk(file, "INFO", length))
        return false;
    uint16_t version;
    if (!file.readWord68k(&version))
        return false;
    if (version != 2) {
        EMSG("(loadMYPX) wrong myp version %d\n", version);
        return false;
    }
    uint32_t width, height, ignored;
    uint8_t unused, compression;
    int32_t x, y;
    if (length < kInfoSize || !file.readLong68k(&width) || !file.readLong68k(&height) || !file.read(&unused, 1)
        || !file.read(&compression, 1) || !file.readLong68k(&x) || !file.readLong68k(&y)
        || !file.readLong68k(&ignored) || !file.readLong68k(&ignored))
        return false;
    // One colour and one alpha byte per pixel.
    if ((compression != 0 && compression != 10) || width > kMaxImageSide || height > kMaxImageSide
        || uint64_t(width) * height * 2 > kMaxImageBytes)
        return false;
    const bool packed = compression == 10;
    GfxFormat format;
    format.setColor(8, 8)
        .setPalette(globalPalettes.getStdPalette(1))
        .setAlpha(3, 8, kAlphaCode3)
        .setZBuffer(0, 0, 0)
        .setAlign(1)
        .setZoom(1, 1)
        .setStruct(kInterleaveChunky, kInterleaveChunky, kInterleaveChunky, packed ? kStructLineTable : 0)
        .setPack(packed ? 1 : 0, packed ? 1 : 0, 0, 0);
    bitmap.setFormat(format);
    bitmap.setOffset(MSPoint(x, y));
    bitmap.setContent(3);
    bitmap.setBaseSize(MSPoint(static_cast<LONG>(width), static_cast<LONG>(height)));
    return readBody(bitmap, file, packed);
}

} // namespace

bool loadMYPX(RBitmap& bitmap, IFile& file)
{
    if (readMypx(bitmap, file))
        return true;
    EMSG("(loadMYPX) can't read file\n");
    bitmap.releaseMem();
    return false;
}
