// Windows-1252 lower case, the folding Windows applies when it compares file
// and registry names: ASCII, the Latin-1 capitals (not the multiplication
// sign) and the four capitals in 0x80..0x9F.
#pragma once

#include <array>

namespace platform::detail {

inline constexpr std::array<unsigned char, 256> kCp1252Lower = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        table[c] = static_cast<unsigned char>(c + 0x20);
    for (unsigned c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            table[c] = static_cast<unsigned char>(c + 0x20);
    table[0x8A] = 0x9A; // S caron
    table[0x8C] = 0x9C; // OE
    table[0x8E] = 0x9E; // Z caron
    table[0x9F] = 0xFF; // Y diaeresis
    return table;
}();

// The lower-case form of a Windows-1252 character.
inline char foldChar(char c) { return static_cast<char>(kCp1252Lower[static_cast<unsigned char>(c)]); }

} // namespace platform::detail
