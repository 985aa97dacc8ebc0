// Maximising, shared by ShowWindow and the placement calls.
#pragma once

#include <platform/WinTypes.h>

namespace platform::detail {

// Maximised, the window covers the screen and keeps its normal rectangle;
// restored, it goes back there. WM_SIZE tells the window either way.
void maximizeWindow(HWND hWnd, bool maximize);

} // namespace platform::detail
