// Windows bitmaps: the reader of uncompressed 8-bit and 24-bit files and the
// writer of bottom-up 24-bit files. All numbers are little-endian.

#include <mediacore/RBitmap.h>

#include "ImageLimits.h"
#include "ImageReaders.h"

#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoSize = 40;
// Also the size of the buffer that takes the info header, so it must not fall below the largest
// size readInfo accepts.
constexpr uint32_t kMaxInfoSize = 124;
constexpr uint32_t kPaletteEntries = 256;
constexpr int32_t kWrittenHeaderSize = 54;
constexpr uint32_t kPixelsPerMetre = 2835;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Takes the pointer by reference and moves it on, so consecutive calls lay out the header fields
// in file order without counting offsets.
void putLe16(uint8_t*& p, uint16_t v)
{
    *p++ = static_cast<uint8_t>(v);
    *p++ = static_cast<uint8_t>(v >> 8);
}
void putLe32(uint8_t*& p, uint32_t v)
{
    putLe16(p, static_cast<uint16_t>(v));
    putLe16(p, static_cast<uint16_t>(v >> 16));
}

struct BmpInfo {
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    // Keeps the file's sign: positive means the bottom line is stored first, negative the top
    // line. `lines` holds the magnitude.
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    // Length of a stored line including its padding, unlike the bare pixel bytes that loadBMP
    // copies.
    uint32_t lineBytes = 0;
    uint32_t lines = 0;
};

// Reads both headers and checks the kind and the sizes; the file is left
// after the info header.
bool readInfo(IFile& file, BmpInfo& info)
{
    uint8_t head[kFileHeaderSize];
    // 0x4D42 is the letters "BM" read as a little-endian number.
    if (!file.goStart() || !file.read(head, kFileHeaderSize) || le16(head) != 0x4D42)
        return false;
    info.pixelOffset = le32(head + 10);
    uint8_t fields[kMaxInfoSize];
    // The header's own size comes first and decides how much more to read.
    if (!file.read(fields, 4))
        return false;
    info.infoSize = le32(fields);
    // The upper bound keeps the read inside `fields`. The lower one guarantees that every field
    // taken below, up to byte 35, was really read, and that `infoSize - 4` cannot wrap.
    if (info.infoSize < kMinInfoSize || info.infoSize > kMaxInfoSize
        || !file.read(fields + 4, static_cast<int32_t>(info.infoSize - 4)))
        return false;
    info.width = static_cast<int32_t>(le32(fields + 4));
    info.height = static_cast<int32_t>(le32(fields + 8));
    info.planes = le16(fields + 12);
    info.bitCount = le16(fields + 14);
    info.compression = le32(fields + 16);
    info.colorsUsed = le32(fields + 32);
    if (info.planes != 1 || (info.bitCount != 24 && info.bitCount != 8) || info.compression != 0) {
        EMSG("(RBitmap::loadImage) unknown bmp type: planes=%d, bitcount=%d, compression=%d", info.planes,
             info.bitCount, static_cast<int>(info.compression));
        return false;
    }
    // INT_MIN is refused because its negation on the next line would overflow. The colour limit
    // keeps readPalette within its 256-entry buffers.
    if (info.width <= 0 || info.height == 0 || info.height == INT_MIN || info.colorsUsed > kPaletteEntries)
        return false;
    info.lines = static_cast<uint32_t>(info.height < 0 ? -info.height : info.height);
    // Rounds up to a multiple of four in 64 bits, since three times a large width exceeds 32. A
    // 24-bit line of 5 pixels has 15 bytes: (15 + 3) / 4 * 4 = 16.
    const uint64_t lineBytes = (uint64_t(info.bitCount / 8) * uint32_t(info.width) + 3) / 4 * 4;
    if (uint32_t(info.width) > kMaxImageSide || info.lines > kMaxImageSide || lineBytes * info.lines > kMaxImageBytes)
        return false;
    info.lineBytes = static_cast<uint32_t>(lineBytes);
    return true;
}

// The palette of an 8-bit file: the entries read, then black entries to 256.
bool readPalette(IFile& file, const BmpInfo& info, GfxFormat& format)
{
    // A count of zero in the header stands for the full 256 entries.
    const uint32_t count = info.colorsUsed != 0 ? info.colorsUsed : kPaletteEntries;
    uint8_t quads[kPaletteEntries * 4];
    if (!file.read(quads, static_cast<int32_t>(count * 4)))
        return false;
    PalEntry entries[kPaletteEntries] = {};
    // Entries are stored blue, green, red and a fourth byte, which is ignored; alpha is set to
    // 255.
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = PalEntry{quads[4 * i + 2], quads[4 * i + 1], quads[4 * i], 255};
    format.setPalette(globalPalettes.getPalette(kPaletteEntries, entries, false));
    return true;
}

} // namespace

bool loadBMP(RBitmap& bitmap, IFile& file)
{
    BmpInfo info;
    if (!readInfo(file, info))
        return false;
    GfxFormat format;
    format.setStdGfxFormat(info.bitCount == 24 ? 4 : 2);
    if (info.bitCount == 8 && !readPalette(file, info, format))
        return false;
    // The pixels lie at the header's offset when it is a sound one.
    const int64_t afterPalette = file.getPos();
    // An offset inside the headers or palette, or past the end, is ignored and reading goes on
    // from the current position. With a 40-byte info header and 256 entries the palette ends at 14
    // + 40 + 1024 = 1078, so an offset of 54 is passed over.
    if (info.pixelOffset >= afterPalette && info.pixelOffset < uint32_t(file.getLength())
        && !file.goPos(static_cast<int32_t>(info.pixelOffset), IFile::kFromStart))
        return false;
    const uint64_t pixelBytes = uint64_t(info.lineBytes) * info.lines;
    // Checked before the buffer is allocated, so a short file with large claimed sizes costs no
    // memory.
    if (int64_t(pixelBytes) > int64_t(file.getLength()) - file.getPos())
        return false;
    std::vector<uint8_t> pixels(pixelBytes);
    if (!file.read(pixels.data(), static_cast<int32_t>(pixelBytes)))
        return false;

    // The bitmap is first changed here; every earlier failure leaves it as it was.
    bitmap.setFormat(format);
    bitmap.setBaseSize(MSPoint(info.width, static_cast<LONG>(info.lines)));
    bitmap.createMem();
    if (!bitmap.isCreated())
        return false;
    const bool bottomUp = info.height > 0;
    const uint32_t pixelLine = info.bitCount / 8 * uint32_t(info.width);
    for (uint32_t y = 0; y < info.lines; ++y) {
        const uint8_t* from = pixels.data() + uint64_t(bottomUp ? info.lines - 1 - y : y) * info.lineBytes;
        uint8_t* to = bitmap.getLineAdr(y, kChannelColor, 0);
        std::memcpy(to, from, pixelLine);
        if (info.bitCount == 24) {
            // Turns the file's blue, green, red into red, green, blue; the middle byte stays.
            for (uint32_t x = 0; x < pixelLine; x += 3)
                std::swap(to[x], to[x + 2]);
        }
    }
    return true;
}

// Looks at the headers only, so a file with a cut-off palette or pixels still passes here though
// loadBMP refuses it. An 8-bit file reports a depth of 256, not 8.
bool readBMPHeader(IFile& file, ImageHeader& header)
{
    BmpInfo info;
    if (!readInfo(file, info))
        return false;
    header.width = info.width;
    header.height = static_cast<int32_t>(info.lines);
    header.depth = info.bitCount == 24 ? 24 : 256;
    return true;
}

bool RBitmap::saveImageAsBMP(IFile* file)
{
    GfxFormat target;
    target.setStdGfxFormat(4).setStruct(kInterleaveChunky, 0, 0, 0);
    RBitmap converted;
    // A null file takes the same path as pixels that do not convert, message included.
    const RBitmap* lines = file ? writerLines(*this, target, converted) : nullptr;
    if (!lines) {
        EMSG("(RBitmap::saveImageAsBMP) the bitmap has no pixels that convert to 24-bit colour");
        return false;
    }
    const MSPoint size = lines->getBitmapSize();
    const auto width = static_cast<uint32_t>(size.x);
    const auto height = static_cast<uint32_t>(size.y);
    const uint32_t lineBytes = (3 * width + 3) / 4 * 4;
    const uint64_t imageBytes = uint64_t(lineBytes) * height;
    // Keeps the whole file size within a signed 32-bit number.
    if (imageBytes + kWrittenHeaderSize > uint64_t(INT32_MAX))
        return false;
    uint8_t head[kWrittenHeaderSize];
    uint8_t* p = head;
    putLe16(p, 0x4D42);
    putLe32(p, static_cast<uint32_t>(imageBytes + kWrittenHeaderSize));
    putLe32(p, 0);
    // The pixels follow directly after 14 + 40 header bytes, as there is no palette.
    putLe32(p, kWrittenHeaderSize);
    // The height is written positive, which marks the file as bottom-up and so binds the line loop
    // below to start with the last line.
    for (uint32_t v : {kMinInfoSize, width, height})
        putLe32(p, v);
    putLe16(p, 1);
    putLe16(p, 24);
    for (uint32_t v : {0u, static_cast<uint32_t>(imageBytes), kPixelsPerMetre, kPixelsPerMetre, 0u, 0u})
        putLe32(p, v);
    if (!file->write(head, kWrittenHeaderSize))
        return false;
    // Each line leaves in blue, green, red order, padded with zeros.
    std::vector<uint8_t> line(lineBytes, 0);
    // Testing before decrementing lets the unsigned counter run from height - 1 down to 0 and
    // stop; a height of 0 writes no lines.
    for (uint32_t y = height; y-- > 0;) {
        const uint8_t* from = lines->getLineAdr(y, kChannelColor, 0);
        for (uint32_t x = 0; x < 3 * width; x += 3) {
            line[x] = from[x + 2];
            line[x + 1] = from[x + 1];
            line[x + 2] = from[x];
        }
        if (!file->write(line.data(), static_cast<int32_t>(lineBytes)))
            return false;
    }
    return true;
}
