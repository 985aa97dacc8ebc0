// The pixel memory a DC draws into: a DIB section's lines or a printer
// page, with the rule that turns a COLORREF into the pixel value stored.
// Borrowed: the owner (the DIB or the page) outlives every use.
#pragma once

#include <platform/Gdi.h>

#include <cstdint>

namespace platform::detail {

enum class PixelKind : uint8_t {
    Rgb555,    // 16 bits, red in bits 10-14, bit 15 zero
    Rgb565,    // 16 bits, red in bits 11-15 (a window's screen image)
    Rgb24,     // three bytes red, green, blue (a window's screen image)
    Indexed8,  // one byte, an index into `palette`
    Xrgb32,    // 0x00RRGGBB words (also a printer page)
};

struct Surface {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes from one line to the next, top line first
    PixelKind kind = PixelKind::Rgb555;
    const RGBQUAD* palette = nullptr;  // Indexed8 only
    int32_t paletteSize = 0;

    bool empty() const { return bits == nullptr || width <= 0 || height <= 0; }

    // The value this surface stores for `colour` (pixel rules of Gdi.h).
    uint32_t pixelOf(COLORREF colour) const;
    // The colour of a stored pixel.
    COLORREF colourAt(int32_t x, int32_t y) const;

    // Writes [x0, x1) of line y, clipped to the surface.
    void fillSpan(int32_t y, int32_t x0, int32_t x1, uint32_t pixel) const;
    void put(int32_t x, int32_t y, uint32_t pixel) const
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            store(x, y, pixel);
    }

private:
    void store(int32_t x, int32_t y, uint32_t pixel) const;
};

} // namespace platform::detail
