// The pixel formats of our surfaces, read from and written to the
// DDPIXELFORMAT record, and the row arithmetic shared by every surface.
#pragma once

#include <platform/VirtualScreen.h>

#include <algorithm>
#include <cstdint>

namespace platform::detail {

// 0 for ScreenFormat::None.
int32_t bytesPerPixel(ScreenFormat format);
// None for a record that names none of our formats.
ScreenFormat formatOf(const DDPIXELFORMAT& pixelFormat);
DDPIXELFORMAT pixelFormatOf(ScreenFormat format);
// The format of a display mode's depth (16 bits: 5-6-5); None for 32.
ScreenFormat formatOfDepth(DWORD bitsPerPixel);
// A line's bytes rounded up to 32, so that a pitch wider than the line is
// always exercised.
int32_t pitchFor(int32_t width, ScreenFormat format);

// A rectangle of pixels in memory, the common ground of Blt and Flip.
struct PixelView {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    ScreenFormat format = ScreenFormat::None;
};

// Clips `rect` to the view; false when nothing is left. Inline: every
// presented rectangle is clipped twice.
inline bool clipToView(const PixelView& view, RECT& rect)
{
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, view.width);
    rect.bottom = std::min<LONG>(rect.bottom, view.height);
    return rect.left < rect.right && rect.top < rect.bottom;
}
// Copies the rectangle at `from` in `source` to `to` in `target` (same
// format, both inside their views).
void copyPixels(const PixelView& target, POINT to, const PixelView& source, const RECT& from);
// Fills `clipped`, a part of `to` inside `target`, with the nearest pixels of
// `from` (inside `source`, same format) stretched over the whole of `to`.
void stretchPixels(const PixelView& target, const RECT& to, const RECT& clipped, const PixelView& source,
                   const RECT& from);
// Exchanges the pixels of the same rectangle of two views of one format.
void swapPixels(const PixelView& a, const PixelView& b, const RECT& rect);
void fillPixels(const PixelView& target, const RECT& rect, DWORD value);

} // namespace platform::detail
