// Caps of the image readers: sizes and counts in image files are hostile, so
// every reader refuses a picture wider or higher than kMaxImageSide or with a
// memory block above kMaxImageBytes before it allocates anything.
#pragma once

#include <cstdint>

constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImageBytes = uint64_t(256) << 20;
