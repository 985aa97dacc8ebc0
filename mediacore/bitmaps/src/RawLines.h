// A line of a bitmap as raw channel values, one 32-bit value per pixel and
// channel: read from any layout the conversion handles (chunky units, byte
// planes with the first plane least significant, alpha and z merged above
// the colour bits, run-length packed lines), and composed back into the
// unpacked bytes of one plane of a target layout.
#pragma once

#include <mediacore/RBitmap.h>

#include <cstdint>
#include <vector>

struct RawLine {
    std::vector<uint32_t> values[3];

    void resize(uint32_t n)
    {
        for (std::vector<uint32_t>& v : values)
            v.assign(n, 0);
    }
};

// Whether every channel of the layout is chunky in units of PixelUnits.h or
// made of at most four byte planes.
bool rawLayoutSupported(const RBitmap& bitmap);

// Reads the first n pixels of line y (n at most the aligned width).
void readRawLine(const RBitmap& bitmap, uint32_t y, uint32_t n, RawLine& out, std::vector<uint8_t>& scratch);

// Writes the first n pixels of the values into plane `plane` of `channel`,
// a zeroed line of the channel's lineBytes in the given format and layout.
void composeRawLine(const GfxFormat& format, const ChannelLayout& layout, uint16_t channel, uint16_t plane,
                    const RawLine& line, uint32_t n, uint8_t* out);
