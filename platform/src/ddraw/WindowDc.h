// Window DCs draw into a copy of the window's screen image, taken when the
// DC is handed out, and put it back under the images' lock when the DC is
// released or the GDI is flushed, so the image's mutex is never held while
// drawing.
#pragma once

namespace platform::detail {

// Puts the drawing of every window DC the calling thread still holds back
// into its image.
void flushWindowDcs();

} // namespace platform::detail
