// Reads the alpha of one pixel of a bitmap for the hit test, through the
// line addresses and the format's channel layout: separate alpha lines (run
// length packed ones unpacked), alpha merged into the colour pixel, and the
// 3-bit alpha codes of the palette format.
#pragma once

#include <mediacore/RBitmap.h>

// The alpha (0..255) at p in base coordinates; 255 when the format has no
// alpha channel and 0 when the pixel cannot be read.
uint8_t pixelAlpha(const RBitmap& bitmap, const MSPoint& p);
