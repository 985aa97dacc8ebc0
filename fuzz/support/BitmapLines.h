// Whether every line of every plane of a loaded bitmap reads back whole
// (true for a bitmap whose pixels are not addressable).
#pragma once

#include <mediacore/RBitmap.h>

#include <cstdint>
#include <vector>

inline bool allLinesReadBack(const RBitmap& bitmap)
{
    if (!bitmap.hasPixels())
        return true;
    for (uint16_t c = 0; c < 3; ++c) {
        const ChannelLayout& l = bitmap.getLayout(c);
        // One byte more, so that a line of no bytes still has a buffer.
        std::vector<uint8_t> line(l.lineBytes + 1);
        for (uint16_t p = 0; p < l.planes; ++p) {
            for (int32_t y = 0; y < bitmap.getBitmapSize().y; ++y) {
                if (!bitmap.unpackLine(static_cast<uint32_t>(y), c, p, line.data()))
                    return false;
            }
        }
    }
    return true;
}
