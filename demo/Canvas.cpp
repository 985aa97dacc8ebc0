/*
 * Paints single pixels into a bitmap of standard format 7, as a 16-bit colour word and an alpha
 * byte, and packs and mixes 0xRRGGBB colours.
 */
#include "Canvas.h"

#include <mediacore/GfxFormat.h>

#include <cstring>

Canvas::Canvas(int32_t width, int32_t height) : w(width), h(height), picture(new RBitmap)
{
    GfxFormat format;
    format.setStdGfxFormat(7);
    picture->setFormat(format);
    picture->setBaseSize(MSPoint(width, height));
    picture->createMem();
}

void Canvas::set(int32_t x, int32_t y, uint32_t rgb, uint8_t alpha)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    const uint16_t colour = rgb565(rgb);
    std::memcpy(picture->getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0) + 2 * x, &colour, 2);
    picture->getLineAdr(static_cast<uint32_t>(y), kChannelAlpha, 0)[x] = alpha;
}

uint16_t rgb565(uint32_t rgb)
{
    // Keeps the top 5, 6 and 5 bits: 0xFF8000 gives 31, 32 and 0, packed as 0xFC00.
    return static_cast<uint16_t>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}

uint32_t mixRgb(uint32_t a, uint32_t b, int32_t t)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFF);
        const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFF);
        // Signed, so a channel can fall: 200 to 100 at t 51 gives 180. A t outside 0 to 255 could
        // spill into the neighbouring channels.
        out |= static_cast<uint32_t>(ca + (cb - ca) * t / 255) << shift;
    }
    return out;
}
