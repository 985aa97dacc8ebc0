/*
 * Converts between COLORREF values and the stored pixel formats, and writes pixels into borrowed
 * line memory. A colour is turned into a pixel value by pixelOf once and that value is then passed
 * to fillSpan or store as often as needed, so palette searches stay out of the pixel loops. The
 * value belongs to the surface's kind and palette and means nothing on a different one.
 */
#include "Surface.h"

#include <algorithm>
#include <cstring>

namespace platform::detail {

namespace {

uint32_t red(COLORREF c) { return c & 0xFF; }
uint32_t green(COLORREF c) { return (c >> 8) & 0xFF; }
uint32_t blue(COLORREF c) { return (c >> 16) & 0xFF; }

// Compares squared RGB distances, at most 3 * 255 * 255, which fits easily. On a tie the lowest
// index wins, and an empty palette gives 0.
uint32_t nearestEntry(const RGBQUAD* palette, int32_t size, COLORREF colour)
{
    uint32_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (int32_t i = 0; i < size; ++i) {
        const int32_t dr = static_cast<int32_t>(palette[i].rgbRed) - static_cast<int32_t>(red(colour));
        const int32_t dg = static_cast<int32_t>(palette[i].rgbGreen) - static_cast<int32_t>(green(colour));
        const int32_t db = static_cast<int32_t>(palette[i].rgbBlue) - static_cast<int32_t>(blue(colour));
        const auto distance = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint32_t>(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 255 and 16
// becomes 132, where a plain shift would stop at 248.
uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }

void store24(uint8_t* at, uint32_t pixel)
{
    at[0] = static_cast<uint8_t>(pixel);
    at[1] = static_cast<uint8_t>(pixel >> 8);
    at[2] = static_cast<uint8_t>(pixel >> 16);
}

} // namespace

uint32_t Surface::pixelOf(COLORREF colour) const
{
    switch (kind) {
    case PixelKind::Rgb555:
        // The low bits are cut off, not rounded. RGB(255, 128, 0) becomes 31, 16, 0 here, which is
        // 0x7E00; in Rgb565 green keeps six bits and the result is 0xFC00.
        return ((red(colour) >> 3) << 10) | ((green(colour) >> 3) << 5) | (blue(colour) >> 3);
    case PixelKind::Rgb565:
        return ((red(colour) >> 3) << 11) | ((green(colour) >> 2) << 5) | (blue(colour) >> 3);
    case PixelKind::Rgb24:
        return red(colour) | (green(colour) << 8) | (blue(colour) << 16);
    case PixelKind::Indexed8:
        return nearestEntry(palette, paletteSize, colour);
    case PixelKind::Xrgb32:
        return (red(colour) << 16) | (green(colour) << 8) | blue(colour);
    }
    return 0;
}

COLORREF Surface::colourAt(int32_t x, int32_t y) const
{
    // Neither x nor y is checked here, so the caller must pass a position on the surface. Widening
    // y first keeps the offset from overflowing 32 bits.
    const uint8_t* line = bits + static_cast<ptrdiff_t>(y) * stride;
    switch (kind) {
    case PixelKind::Rgb555: {
        uint16_t p;
        std::memcpy(&p, line + 2 * x, sizeof p);
        return RGB(static_cast<BYTE>(expand5((p >> 10) & 31)), static_cast<BYTE>(expand5((p >> 5) & 31)),
                   static_cast<BYTE>(expand5(p & 31)));
    }
    case PixelKind::Rgb565: {
        uint16_t p;
        std::memcpy(&p, line + 2 * x, sizeof p);
        const uint32_t g = (p >> 5) & 63;
        return RGB(static_cast<BYTE>(expand5(p >> 11)), static_cast<BYTE>((g << 2) | (g >> 4)),
                   static_cast<BYTE>(expand5(p & 31)));
    }
    case PixelKind::Rgb24:
        return RGB(line[3 * x], line[3 * x + 1], line[3 * x + 2]);
    case PixelKind::Indexed8: {
        const uint8_t i = line[x];
        // A stored index beyond the palette reads as black instead of reading past the table.
        if (i >= paletteSize)
            return 0;
        return RGB(palette[i].rgbRed, palette[i].rgbGreen, palette[i].rgbBlue);
    }
    case PixelKind::Xrgb32: {
        uint32_t p;
        std::memcpy(&p, line + 4 * x, sizeof p);
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }
    }
    return 0;
}

// Writes without any bounds check; put is the clipped way in. memcpy lets the wider pixels be
// written without a typed pointer into the byte buffer.
void Surface::store(int32_t x, int32_t y, uint32_t pixel) const
{
    uint8_t* line = bits + static_cast<ptrdiff_t>(y) * stride;
    switch (kind) {
    case PixelKind::Rgb555:
    case PixelKind::Rgb565: {
        const auto p = static_cast<uint16_t>(pixel);
        std::memcpy(line + 2 * x, &p, sizeof p);
        break;
    }
    case PixelKind::Rgb24:
        store24(line + 3 * x, pixel);
        break;
    case PixelKind::Indexed8:
        line[x] = static_cast<uint8_t>(pixel);
        break;
    case PixelKind::Xrgb32:
        std::memcpy(line + 4 * x, &pixel, sizeof pixel);
        break;
    }
}

void Surface::fillSpan(int32_t y, int32_t x0, int32_t x1, uint32_t pixel) const
{
    if (y < 0 || y >= height)
        return;
    // Clipping comes before the subtractions below, so that x1 - x0 is a positive count when it
    // becomes a size_t.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, width);
    if (x0 >= x1)
        return;
    uint8_t* line = bits + static_cast<ptrdiff_t>(y) * stride;
    switch (kind) {
    case PixelKind::Rgb555:
    case PixelKind::Rgb565:
        // Filling through a typed pointer needs lines that start on a boundary of the pixel size,
        // so bits and stride must both respect it.
        std::fill_n(reinterpret_cast<uint16_t*>(line) + x0, x1 - x0, static_cast<uint16_t>(pixel));
        break;
    case PixelKind::Rgb24:
        for (int32_t x = x0; x < x1; ++x)
            store24(line + 3 * x, pixel);
        break;
    case PixelKind::Indexed8:
        std::memset(line + x0, static_cast<int>(pixel), static_cast<size_t>(x1 - x0));
        break;
    case PixelKind::Xrgb32:
        std::fill_n(reinterpret_cast<uint32_t*>(line) + x0, x1 - x0, pixel);
        break;
    }
}

} // namespace platform::detail
