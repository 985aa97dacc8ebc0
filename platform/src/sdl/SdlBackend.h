// What the SDL back-end offers beyond the back-end seam, for its tests.
#pragma once

#include <platform/WinTypes.h>

#include <SDL.h>

namespace platform::detail {

// The SDL window id of a top-level window, 0 when the SDL back-end is not in
// use or the window has no SDL window (yet).
Uint32 sdlWindowId(HWND hWnd);

class SdlThread;
// The SDL thread of the SDL back-end; null when another back-end is in use.
SdlThread* sdlThread();

} // namespace platform::detail
