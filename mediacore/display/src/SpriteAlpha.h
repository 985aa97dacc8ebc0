// The opacity a sprite draws with: its own alpha times the alpha the groups
// above hand down, truncated as the drawing rules want it.
#pragma once

#include <cstdint>

inline uint8_t alphaProduct(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>(a * b / 255);
}
