// Reading a run of pixels of one line of a channel, packed or not, bounded by
// the block; and the clipping of an unscaled rectangle pair, shared by copy
// and blit.
#pragma once

#include <mediacore/RBitmap.h>

#include <cstdint>

// Writes bytes [firstByte, firstByte + bytes) of the unpacked line to out,
// zeros where the line ends early or its codes are malformed. False for a
// line pack other than 0, 1 and 2.
bool readLineSegment(const RBitmap& bitmap, uint32_t line, uint16_t channel, uint16_t plane, uint32_t firstByte,
                     uint32_t bytes, uint8_t* out);

struct BlitArea {
    int32_t tx = 0, ty = 0; // target point
    int32_t sx = 0, sy = 0; // source point
    int32_t w = 0, h = 0;   // size
};

// Negative corners shrink the size and move the other corner; the size is cut
// to both bitmaps. False when no pixel remains.
bool clipUnscaled(BlitArea& area, const MSPoint& targetSize, const MSPoint& sourceSize);

// The line pack of a channel (0 colour, 1 alpha, 2 z).
inline uint16_t channelPack(const GfxFormat& f, uint16_t channel)
{
    return channel == kChannelColor ? f.getColorPack() : channel == kChannelAlpha ? f.getAlphaPack()
                                                                                  : f.getZBufferPack();
}

// Bytes of one pixel of a channel's plane.
inline uint32_t pixelBytes(const ChannelLayout& layout)
{
    return (layout.bitsPerPixel + 7) / 8;
}
