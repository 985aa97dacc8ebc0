// What the headless back-end keeps of frames: the presentations it was told
// of, the desktop and the display modes it grants (settable through
// platform/VirtualScreen.h). Any thread may call in.
#pragma once

#include <platform/VirtualScreen.h>

#include <span>

namespace platform::detail {

void recordPresentation(HWND hWnd, std::span<const RECT> rects, bool flip);
// One presentation of each rectangle, in order.
void recordPresentations(HWND hWnd, std::span<const RECT> rects, bool flip);
HRESULT grantDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refreshRate);
SIZE headlessDesktopSize();
int32_t headlessDesktopBits();

} // namespace platform::detail
