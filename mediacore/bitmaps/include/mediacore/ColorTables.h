// The lookup tables of the blends and of the 5-5-5/5-6-5 conversions, one
// block of 0xB0000 bytes computed once when the library loads and read-only
// afterwards (any thread may read it). There is one instance, the global.
//
// Layout by byte offset (a, s, d 5-bit levels; x a byte; w a 16-bit word):
//   0x00000  u16[32768]  (a << 10) + (s << 5) + d -> mix << 11 (red field of 5-6-5)
//   0x10000  u16[32768]  the same -> mix widened to six bits in the green field
//   0x20000  u16[32768]  the same -> mix (blue field)
//            with mix = (s x a + d x (31 - a)) / 31
//   0x30000  u8[65536]   (a << 8) + x -> x x a / 255
//   0x40000  u8[65536]   (a << 8) + x -> (255 - a) x x / 255
//   0x50000  u8[65536]   (a << 8) + x -> ((x x a / 255) >> 1) & 0x7C (5-bit level x 4)
//   0x60000  u8[65536]   (a << 8) + x -> x x a / 255
//   0x70000  u16[65536]  5-6-5 word -> 5-5-5 word (lowest green bit dropped)
//   0x90000  u16[65536]  5-5-5 word -> 5-6-5 word (lowest green bit 0); words
//                        from 0x8000 on pass unchanged
// All divisions truncate.
#pragma once

#include <cstdint>

class ColorTables {
public:
    static constexpr uint32_t kSize = 0xB0000;

    ColorTables();
    ColorTables(const ColorTables&) = delete;
    ColorTables& operator=(const ColorTables&) = delete;

    const uint8_t* data() const { return block; }

    const uint16_t* blendRed() const { return words(0x00000); }
    const uint16_t* blendGreen() const { return words(0x10000); }
    const uint16_t* blendBlue() const { return words(0x20000); }
    const uint8_t* byteTimesAlpha() const { return bytes(0x30000); }
    const uint8_t* byteTimesInverse() const { return bytes(0x40000); }
    const uint8_t* level5TimesAlpha() const { return bytes(0x50000); }
    const uint8_t* alphaProduct() const { return bytes(0x60000); }
    const uint16_t* hi565To555() const { return words(0x70000); }
    const uint16_t* hi555To565() const { return words(0x90000); }

private:
    const uint16_t* words(uint32_t offset) const { return reinterpret_cast<const uint16_t*>(block + offset); }
    const uint8_t* bytes(uint32_t offset) const { return block + offset; }

    // In the object itself, so the global's tables sit at a fixed address.
    alignas(64) uint8_t block[kSize];
};

extern const ColorTables globalColorTables;
