// A user's resize reaches the window as Win32's size-move sequence on the
// thread that owns the window: the proposed rectangle waits here under a
// number carried by a WM_ENTERSIZEMOVE posted to the window, and
// DispatchMessage hands that message to takeSizing, which sends the
// sequence.
#pragma once

#include <platform/Messages.h>

namespace platform::detail {

bool postSizing(HWND hWnd, WPARAM edge, const RECT& proposed);
// Runs the sequence a message of postSizing carries; false for any other
// message.
bool takeSizing(const MSG& msg);

} // namespace platform::detail
