// Builds bitmaps of the run-length packed standard formats (10 to 17) and of
// globally packed blocks from outside bytes, then unpacks, copies and blits
// them: every reader must stay inside the block and lose nothing.
//
// Input: byte 0 picks the format, byte 1 the mode (0 the block as it is,
// 1 and 2 the block as a global pack 3 or 5 stream, 3 the block compressed
// here and undone, for any standard format), bytes 2 and 3 the size, 4 the
// blit alpha, 5 and 6 the blit offset; the rest is the block.

#include <mediacore/RBitmap.h>

#include <platform/MessageBox.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kHeader = 7;

GfxFormat formatOf(uint16_t id, uint16_t globalPack)
{
    GfxFormat f;
    f.setStdGfxFormat(id);
    f.setPack(f.getColorPack(), f.getAlphaPack(), f.getZBufferPack(), globalPack);
    return f;
}

void unpackEveryLine(const RBitmap& b)
{
    for (uint16_t c = 0; c < 3; ++c) {
        const ChannelLayout& l = b.getLayout(c);
        std::vector<uint8_t> line(l.lineBytes);
        for (uint32_t p = 0; p < l.planes; ++p)
            for (int32_t y = 0; y < b.getBitmapSize().y; ++y)
                b.unpackLine(static_cast<uint32_t>(y), c, static_cast<uint16_t>(p), line.data());
    }
}

void blitOnto(RBitmap& source, uint16_t targetId, int32_t alpha, int32_t dx, int32_t dy)
{
    RBitmap target;
    target.setFormat(formatOf(targetId, 0));
    target.setBaseSize(MSPoint(40, 20));
    target.createMem();
    const MSPoint s = source.getBitmapSize();
    target.blit(MSRect(dx, dy, dx + s.x, dy + s.y), &source, MSRect(0, 0, s.x, s.y), alpha, 1.0f);
    target.blit(MSRect(0, 0, 40, 20), &source, MSRect(dx & 7, dy & 3, s.x, s.y), alpha, 1.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::discardMessageBoxes();
    if (size < kHeader || size > (1u << 16))
        return 0;
    const int mode = data[1] & 3;
    const auto id = static_cast<uint16_t>(mode == 3 ? 1 + data[0] % 21 : 10 + (data[0] & 7));
    const uint16_t globalPack = mode == 1 || mode == 3 ? 3 : mode == 2 ? 5 : 0;
    const MSPoint size2(data[2] & 63, data[3] & 15);
    const int32_t alpha = data[4];
    const int32_t dx = static_cast<int8_t>(data[5]) / 8, dy = static_cast<int8_t>(data[6]) / 16;
    const uint8_t* block = data + kHeader;
    const auto blockSize = static_cast<uint32_t>(size - kHeader);

    RBitmap bitmap;
    bitmap.setFormat(formatOf(id, mode == 3 ? 0 : globalPack));
    bitmap.setBaseSize(size2);
    if (!bitmap.createSizedMem(blockSize))
        return 0;
    if (blockSize > 0)
        std::memcpy(bitmap.getMemPtr(), block, blockSize);
    if (mode == 3)
        bitmap.packData(3);
    bitmap.packData(0);
    if (!bitmap.isCreated())
        return 0;

    unpackEveryLine(bitmap);
    // The unpacked twin format takes a copy.
    RBitmap twin;
    twin.setFormat(formatOf(id >= 10 && id <= 17 ? static_cast<uint16_t>(id - 8) : id, 0));
    twin.setBaseSize(size2);
    twin.createMem();
    const MSPoint s = bitmap.getBitmapSize();
    twin.copy(MSRect(dx, dy, dx + s.x, dy + s.y), &bitmap, MSRect(0, 0, s.x, s.y));
    for (uint16_t target : {6, 8, 18, 4})
        blitOnto(bitmap, target, alpha, dx, dy);

    // A global pack round trip gives the block back byte for byte. A block
    // taken as it is (mode 0) was never checked, so undoing may refuse it.
    const std::vector<uint8_t> before(bitmap.getMemPtr(), bitmap.getMemPtr() + bitmap.getMemSize());
    bitmap.packData(5);
    bitmap.packData(0);
    const bool same = bitmap.isCreated() && bitmap.getMemSize() == before.size()
        && (before.empty() || std::memcmp(bitmap.getMemPtr(), before.data(), before.size()) == 0);
    if (!same && (bitmap.isCreated() || mode != 0))
        std::abort();
    return 0;
}
