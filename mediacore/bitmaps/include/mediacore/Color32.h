// Color32: one colour with alpha as a plain 32-bit value (red in bits 0-7,
// green 8-15, blue 16-23, alpha 24-31, alpha 255 opaque), so that in memory
// the bytes are red, green, blue, alpha. Passed and copied by value; usable
// from any thread.
#pragma once

#include <cstdint>

class MCString;

class Color32 {
public:
    constexpr Color32() = default;
    constexpr Color32(unsigned char r, unsigned char g, unsigned char b) { set(r, g, b); }
    constexpr Color32(unsigned char r, unsigned char g, unsigned char b, unsigned char a) { set(r, g, b, a); }

    constexpr uint32_t get() const { return value; }
    constexpr unsigned char getR() const { return static_cast<unsigned char>(value); }
    constexpr unsigned char getG() const { return static_cast<unsigned char>(value >> 8); }
    constexpr unsigned char getB() const { return static_cast<unsigned char>(value >> 16); }
    constexpr unsigned char getA() const { return static_cast<unsigned char>(value >> 24); }
    // The colour without its alpha byte.
    constexpr uint32_t getColor() const { return value & 0x00FFFFFFu; }

    constexpr void set(unsigned char r, unsigned char g, unsigned char b) { set(r, g, b, 255); }
    constexpr void set(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
    {
        value = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
    }
    constexpr void set(uint32_t v) { value = v; }
    // The colour from the low 24 bits of v, opaque.
    constexpr void setColor(uint32_t v) { value = v | 0xFF000000u; }
    constexpr void setAlpha(unsigned char a) { value = (value & 0x00FFFFFFu) | uint32_t(a) << 24; }

    constexpr bool operator==(const Color32& other) const { return value == other.value; }
    constexpr bool operator!=(const Color32& other) const { return value != other.value; }

    // Reads "#RRGGBB" or "#RRGGBBAA" (hexadecimal digits of either case,
    // first digit the high one) and answers whether the text was exactly one
    // of the two. Reading never passes the text's length. A text without the
    // "#" or with a bad colour digit leaves the colour unchanged; once the
    // six colour digits are read the colour is set opaque, and a following
    // alpha pair is set when both digits are good, so "#RRGGBBAAx" sets the
    // alpha yet answers false.
    bool parseString(const MCString& text);

private:
    uint32_t value = 0;
};
