// Per-pixel rules of the blit rows, written over the colour tables: the
// scalar rows are loops over these, and the AVX2 rows finish a line's tail
// with them.
#pragma once

#include <mediacore/ColorTables.h>

#include <cstdint>
#include <cstring>

namespace pixel {

inline const ColorTables& tables()
{
    return globalColorTables;
}

// Mix of two 5-6-5 words at a 5-bit weight a5: three table reads, two ORs.
inline uint16_t blend565(uint16_t s, uint16_t d, uint32_t a5)
{
    const uint32_t base = a5 << 10;
    const ColorTables& t = tables();
    return static_cast<uint16_t>(t.blendRed()[base | (s >> 11) << 5 | (d >> 11)]
                                 | t.blendGreen()[base | ((s >> 6) & 31) << 5 | ((d >> 6) & 31)]
                                 | t.blendBlue()[base | (s & 31) << 5 | (d & 31)]);
}

// The same with a 5-5-5 target word; the result is narrowed to 5-5-5.
inline uint16_t blend565Into555(uint16_t s, uint16_t d, uint32_t a5)
{
    const uint32_t base = a5 << 10;
    const ColorTables& t = tables();
    const uint16_t mixed = static_cast<uint16_t>(t.blendRed()[base | (s >> 11) << 5 | ((d >> 10) & 31)]
                                                 | t.blendGreen()[base | ((s >> 6) & 31) << 5 | ((d >> 5) & 31)]
                                                 | t.blendBlue()[base | (s & 31) << 5 | (d & 31)]);
    return t.hi565To555()[mixed];
}

inline uint16_t widen555(uint16_t w)
{
    return tables().hi555To565()[w];
}

inline uint16_t narrow565(uint16_t w)
{
    return tables().hi565To555()[w];
}

// The 5-bit level of the weight a x p / 255.
inline uint32_t level5(uint32_t a, uint32_t p)
{
    return tables().level5TimesAlpha()[(a << 8) + p] >> 2;
}

// a x p / 255.
inline uint32_t product(uint32_t a, uint32_t p)
{
    return tables().alphaProduct()[(a << 8) + p];
}

// c x w / 255 + d x (255 - w) / 255, each term truncated.
inline uint8_t blendByte(uint8_t c, uint8_t d, uint32_t w)
{
    const ColorTables& t = tables();
    return static_cast<uint8_t>(t.byteTimesAlpha()[(w << 8) + c] + t.byteTimesInverse()[(w << 8) + d]);
}

inline uint16_t rgbTo565(const uint8_t* rgb)
{
    return static_cast<uint16_t>((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | (rgb[2] >> 3));
}

inline void hi565ToRgb(uint16_t w, uint8_t* rgb)
{
    rgb[0] = static_cast<uint8_t>((w & 0xF800) >> 8);
    rgb[1] = static_cast<uint8_t>((w & 0x07E0) >> 3);
    rgb[2] = static_cast<uint8_t>((w & 0x001F) << 3);
}

inline void hi555ToRgb(uint16_t w, uint8_t* rgb)
{
    rgb[0] = static_cast<uint8_t>(((w >> 10) & 31) << 3);
    rgb[1] = static_cast<uint8_t>(((w >> 5) & 31) << 3);
    rgb[2] = static_cast<uint8_t>((w & 31) << 3);
}

// The pixel-alpha rule onto 5-6-5: weight 0 keeps, 31 copies, others blend.
// The blend is always computed so that sprite edges select without branches.
inline uint16_t pixel565(uint16_t s, uint16_t d, uint32_t a5)
{
    const uint16_t mixed = blend565(s, d, a5);
    const uint16_t edge = a5 == 31 ? s : mixed;
    return a5 == 0 ? d : edge;
}

// The pixel rule of a 32-bit (red, green, blue, alpha) source onto 5-6-5.
inline uint16_t pixel32To565(const uint8_t* s, uint16_t d, uint32_t alpha)
{
    return pixel565(rgbTo565(s), d, level5(alpha, s[3]));
}

// The pixel rule of a 32-bit source onto 24-bit: weight p at alpha 255,
// a x p / 255 below.
inline void pixel32To24(const uint8_t* s, uint8_t* d, uint32_t alpha)
{
    const uint32_t w = alpha == 255 ? s[3] : product(alpha, s[3]);
    for (int i = 0; i < 3; ++i)
        d[i] = blendByte(s[i], d[i], w);
}

inline uint16_t load16(const uint8_t* p, uint32_t i)
{
    uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    return v;
}

inline void store16(uint8_t* p, uint32_t i, uint16_t v)
{
    std::memcpy(p + 2 * i, &v, 2);
}

} // namespace pixel
