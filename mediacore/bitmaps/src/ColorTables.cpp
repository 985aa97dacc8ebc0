/*
 * The constructor fills one memory block with lookup tables at fixed offsets: 5-bit blends of two
 * values, 8-bit products with a weight or its complement, and 16-bit pixel conversions. A single
 * constant instance holds them for the program.
 */
#include <mediacore/ColorTables.h>

ColorTables::ColorTables()
{
    uint8_t* base = block;
    auto wordsAt = [base](uint32_t offset) { return reinterpret_cast<uint16_t*>(base + offset); };
    uint16_t* red = wordsAt(0x00000);
    uint16_t* green = wordsAt(0x10000);
    uint16_t* blue = wordsAt(0x20000);
    for (uint32_t a = 0; a < 32; ++a) {
        for (uint32_t s = 0; s < 32; ++s) {
            for (uint32_t d = 0; d < 32; ++d) {
                const uint32_t i = (a << 10) + (s << 5) + d;
                const uint32_t v = (s * a + d * (31 - a)) / 31;
                red[i] = static_cast<uint16_t>(v << 11);
                // Widens five bits to six by repeating the top bit below: v = 16 gives 0x420,
                // which is 33 in the green field.
                green[i] = static_cast<uint16_t>(((v << 6) + (v << 1)) & 0x7E0);
                blue[i] = static_cast<uint16_t>(v);
            }
        }
    }
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t x = 0; x < 256; ++x) {
            const uint32_t i = (a << 8) + x;
            base[0x30000 + i] = static_cast<uint8_t>(x * a / 255);
            base[0x40000 + i] = static_cast<uint8_t>((255 - a) * x / 255);
            base[0x50000 + i] = static_cast<uint8_t>(((x * a / 255) >> 1) & 0x7C);
            base[0x60000 + i] = static_cast<uint8_t>(x * a / 255);
        }
    }
    uint16_t* to555 = wordsAt(0x70000);
    uint16_t* to565 = wordsAt(0x90000);
    for (uint32_t w = 0; w < 65536; ++w) {
        to555[w] = static_cast<uint16_t>(((w & 0xFFC0) >> 1) + (w & 0x1F));
        // Values with the top bit set pass through unchanged.
        to565[w] = static_cast<uint16_t>(w < 0x8000 ? ((w >> 5) << 6) + (w & 0x1F) : w);
    }
}

const ColorTables globalColorTables;
