// What the queue needs from the keyboard and mouse modules when it hands an
// input message to its thread.
#pragma once

#include <platform/Messages.h>

#include <array>

namespace platform::detail {

// The thread's key state after `msg` (a key or mouse button message from the
// back-end) is taken from the queue.
void applyInputToKeyState(std::array<BYTE, 256>& state, const MSG& msg);

// The window that has the mouse captured, or nullptr.
HWND currentCapture();

// The cursor position in screen coordinates.
POINT cursorPosition();
void setCursorPosition(POINT position);

} // namespace platform::detail
