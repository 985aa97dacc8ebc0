// What the demo writes of a presented frame: the window's screen image as a
// 24-bit BMP file through the engine's BMP writer, and a checksum of its
// pixels. Runs on the main thread.
#pragma once

#include <corelib/MCString.h>

#include <platform/VirtualScreen.h>

#include <cstdint>

// CRC-32 of a 5-6-5 image's rows (the pitch's padding left out); 0 for other
// images.
uint32_t frameChecksum(const platform::ScreenImage& image);
// Writes a 5-6-5 image to `path` (a Windows path); false on any failure and
// for other formats.
bool writeFrameBmp(const platform::ScreenImage& image, const MCString& path);
