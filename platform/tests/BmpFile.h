// A 24-bit BMP file of one colour, as a test writes one.
#pragma once

#include <cstdint>
#include <string>

// Builds the file in memory: a 54-byte header (14 bytes of file header, 40 of picture header),
// then the pixel rows. put writes its value lowest byte first, so width lands at offset 18 and
// height at 22. Rows are padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to
// 16, so one zero byte follows each row. With one colour the order of the rows does not show.
inline std::string oneColourBmp(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue)
{
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    bytes += "BM";
    put(54 + imageBytes, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(imageBytes, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            bytes.push_back(static_cast<char>(blue));
            bytes.push_back(static_cast<char>(green));
            bytes.push_back(static_cast<char>(red));
        }
        bytes.append(rowBytes - static_cast<uint32_t>(width) * 3, '\0');
    }
    return bytes;
}
