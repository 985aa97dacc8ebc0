// A colour 0xRRGGBB taken to 5-6-5 bits (its top bits), as the tests compare
// what an X server or a 24-bit file shows with a 5-6-5 frame.
#pragma once

#include <cstdint>

inline uint16_t to565(uint32_t rgb)
{
    return static_cast<uint16_t>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}
