// Input into the platform as a window back-end delivers it: the SDL back-end
// calls these for its events, and tests call them to script input for the
// headless back-end. Any thread may call them; the resulting messages are
// posted to the queue of the thread that owns the window, shaped as Win32
// shapes them:
// - mouse messages carry MK_* flags in wParam and the signed 16-bit client
//   position in lParam; a second press of the same button within 500 ms
//   (platform clock) and 2 pixels becomes a double click when the window's
//   class has CS_DBLCLKS; while a window has the capture it receives the
//   mouse messages, in its own client coordinates;
// - WM_MOUSEWHEEL carries the delta (120 per notch) in the high word of
//   wParam and the screen position in lParam;
// - key messages carry the repeat count in bits 0–15 of lParam, the set-1
//   scan code in bits 16–23, the extended flag in bit 24, Alt in bit 29, the
//   previous key state in bit 30 and the transition in bit 31; Alt makes
//   them WM_SYSKEY* (unless Ctrl is down too). With the German layout the
//   right Alt key is AltGr: it presses the left Ctrl key with it.
#pragma once

#include <platform/WinTypes.h>

namespace platform {

enum class MouseButton { Left, Right, Middle };

void inputMouseMove(HWND hWnd, int x, int y);
void inputMouseButton(HWND hWnd, MouseButton button, bool down, int x, int y);
void inputMouseWheel(HWND hWnd, int delta);
// `scanCode`: set-1 scan code, plus 0x100 for an E0 key. A press of a key
// that is down already is an auto-repeat.
void inputKey(HWND hWnd, UINT scanCode, bool down, WORD repeatCount = 1);

// The window was resized or moved by the user (client size, screen
// position), activated or deactivated, minimised or restored, asked to
// close, or needs painting.
//
// A resize is the whole size-move of Win32, run on the window's thread when
// it dispatches its messages: WM_ENTERSIZEMOVE; WM_SIZING with the edge and
// the proposed window rectangle; the rectangle the handler answered placed
// with SetWindowPos (which sends WM_SIZE when the size changed); then
// WM_EXITSIZEMOVE. inputWindowResized drags the bottom-right corner.
void inputWindowResized(HWND hWnd, int width, int height);
void inputWindowSizing(HWND hWnd, WPARAM edge, const RECT& proposed);
// Maximised or back (WM_SIZE with SIZE_MAXIMIZED or SIZE_RESTORED and the
// window's size).
void inputWindowMaximized(HWND hWnd, bool maximized);
void inputWindowMoved(HWND hWnd, int x, int y);
void inputWindowActivated(HWND hWnd, bool active);
void inputWindowMinimized(HWND hWnd, bool minimized);
void inputWindowCloseRequested(HWND hWnd);
void inputWindowExposed(HWND hWnd);

} // namespace platform
