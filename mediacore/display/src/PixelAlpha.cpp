#include "PixelAlpha.h"

#include <vector>

namespace {

constexpr uint8_t kCode3Alpha[8] = {0, 255, 0, 42, 85, 128, 171, 214};

} // namespace

uint8_t pixelAlpha(const RBitmap& bitmap, const MSPoint& p)
{
    const GfxFormat& format = bitmap.getFormat();
    if (format.getAlphaDepth() == 0)
        return 255;
    if (!bitmap.hasPixels())
        return 0;
    // The stored pixel of a base-size point.
    const MSPoint size = bitmap.getBitmapSize();
    const auto x = static_cast<uint32_t>(static_cast<int64_t>(p.x) * format.getZoomFactor() / format.getZoomDivisor());
    const auto y = static_cast<uint32_t>(static_cast<int64_t>(p.y) * format.getZoomFactor() / format.getZoomDivisor());
    if (x >= static_cast<uint32_t>(size.x) || y >= static_cast<uint32_t>(size.y))
        return 0;
    uint8_t value = 0;
    if (format.getAlphaInterleave() & kInterleaveMerged) {
        // Colour bits, then alpha bits, low to high, in whole bytes.
        const ChannelLayout& colour = bitmap.getLayout(kChannelColor);
        if (colour.bitsPerPixel % 8 != 0 || format.getColorDepth() % 8 != 0 || format.getColorPack() != 0)
            return 0;
        value = bitmap.getLineAdr(y, kChannelColor, 0)[x * (colour.bitsPerPixel / 8) + format.getColorDepth() / 8];
    } else {
        const ChannelLayout& alpha = bitmap.getLayout(kChannelAlpha);
        if (alpha.bitsPerPixel != 8)
            return 0;
        if (format.getAlphaPack() != 0) {
            std::vector<uint8_t> line(alpha.lineBytes);
            if (!bitmap.unpackLine(y, kChannelAlpha, 0, line.data()))
                return 0;
            value = line[x];
        } else {
            value = bitmap.getLineAdr(y, kChannelAlpha, 0)[x];
        }
    }
    return format.getAlphaMode() == kAlphaCode3 ? kCode3Alpha[value & 7] : value;
}
