// Small rules the sprites share: the opacity a sprite draws with, and the
// hit area of one rectangle.
#pragma once

#include <corelib/MSRect.h>
#include <corelib/RRegion.h>

#include <cstdint>

// The sprite's own alpha times the alpha the groups above hand down.
inline uint8_t alphaProduct(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>(a * b / 255);
}

// The region becomes the rectangle, or empty when the rectangle is.
inline void setCoverageRect(RRegion& coverage, const MSRect& rect)
{
    if (rect.isEmpty())
        coverage.clear();
    else
        coverage.set(rect);
}
