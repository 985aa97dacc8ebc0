// A 5-6-5 picture with an alpha line per row (standard format 7), drawn pixel
// by pixel from shape functions: what the demo's data generator paints its
// pictures on before the engine's writers store them.
#pragma once

#include <mediacore/RBitmap.h>

#include <corelib/RBasic.h>

#include <cstdint>

class Canvas {
public:
    Canvas(int32_t width, int32_t height);

    // Colour 0xRRGGBB, alpha 0 (transparent) to 255; outside the picture
    // nothing happens.
    void set(int32_t x, int32_t y, uint32_t rgb, uint8_t alpha = 255);
    int32_t width() const { return w; }
    int32_t height() const { return h; }
    RBitmap* bitmap() const { return picture; }

private:
    int32_t w;
    int32_t h;
    PRBasic<RBitmap> picture;
};

// The 5-6-5 word of a colour 0xRRGGBB.
uint16_t rgb565(uint32_t rgb);
// Mixes two colours 0xRRGGBB: t 0 gives a, 255 gives b.
uint32_t mixRgb(uint32_t a, uint32_t b, int32_t t);
