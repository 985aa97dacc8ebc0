// The picture a dialog resource (platform/Dialog.h) shows: its own pixels,
// or the pixels of its BMP file.
#pragma once

#include <platform/Dialog.h>

#include <cstdint>
#include <vector>

namespace platform::detail {

struct DialogPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // rows top-down, 0xAARRGGBB; none: black
};

// Pictures beyond this many pixels on a side are refused.
constexpr int kMaxPictureSide = 8192;

// False for a resource without a picture: a size out of range, pixels that
// are neither none nor as many as the size holds, or a BMP file that cannot
// be read.
bool loadDialogPicture(const DialogResource& resource, DialogPicture& picture);

// Reads a BMP file (Linux path); false when it cannot be read or is too large.
// Built with SDL2 only; without it every BMP file is refused.
bool readBmpPicture(const char* linuxPath, DialogPicture& picture);

} // namespace platform::detail
