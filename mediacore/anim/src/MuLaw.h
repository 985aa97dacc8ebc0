// ITU-T G.711 mu-law to 16-bit linear, one table for every reader and mixer
// of mu-law sounds: byte 0 gives -32124, 127 gives 0, 128 gives 32124 and
// 255 gives 0.
#pragma once

#include <array>
#include <cstdint>

namespace mulaw {

constexpr int16_t expand(uint8_t byte)
{
    const unsigned inverted = static_cast<uint8_t>(~byte);
    const unsigned exponent = (inverted >> 4) & 7;
    const unsigned mantissa = inverted & 0x0F;
    const int magnitude = static_cast<int>(((mantissa << 3) + 0x84) << exponent) - 0x84;
    return static_cast<int16_t>((inverted & 0x80) != 0 ? -magnitude : magnitude);
}

constexpr std::array<int16_t, 256> makeTable()
{
    std::array<int16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i)
        table[i] = expand(static_cast<uint8_t>(i));
    return table;
}

inline constexpr std::array<int16_t, 256> kTable = makeTable();

static_assert(kTable[0] == -32124 && kTable[127] == 0 && kTable[128] == 32124 && kTable[255] == 0);

} // namespace mulaw
