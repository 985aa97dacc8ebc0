// One pixel of a chunky plane as an integer unit: 1 bit (the first pixel in
// the highest bit of a byte), or 8, 16, 24 or 32 bits stored little-endian,
// so a 24-bit pixel of the bytes red, green, blue reads as 0x00BBGGRR.
// Shared by the format conversion, the pixel access and the stretch.
#pragma once

#include <cstdint>
#include <cstring>

inline bool isUnitSize(uint32_t bits)
{
    return bits == 1 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

inline uint32_t lowBits(uint32_t bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

inline uint32_t loadUnit(const uint8_t* line, uint32_t x, uint32_t bits)
{
    switch (bits) {
    case 1:
        return (line[x >> 3] >> (7 - (x & 7))) & 1u;
    case 8:
        return line[x];
    case 16: {
        uint16_t v;
        std::memcpy(&v, line + 2 * uint64_t(x), 2);
        return v;
    }
    case 24: {
        const uint8_t* p = line + 3 * uint64_t(x);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    case 32: {
        uint32_t v;
        std::memcpy(&v, line + 4 * uint64_t(x), 4);
        return v;
    }
    default:
        return 0;
    }
}

inline void storeUnit(uint8_t* line, uint32_t x, uint32_t bits, uint32_t value)
{
    switch (bits) {
    case 1: {
        const auto bit = static_cast<uint8_t>(0x80u >> (x & 7));
        line[x >> 3] = static_cast<uint8_t>((value & 1) ? line[x >> 3] | bit : line[x >> 3] & ~bit);
        break;
    }
    case 8:
        line[x] = static_cast<uint8_t>(value);
        break;
    case 16: {
        const auto v = static_cast<uint16_t>(value);
        std::memcpy(line + 2 * uint64_t(x), &v, 2);
        break;
    }
    case 24: {
        uint8_t* p = line + 3 * uint64_t(x);
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    }
    case 32:
        std::memcpy(line + 4 * uint64_t(x), &value, 4);
        break;
    default:
        break;
    }
}
