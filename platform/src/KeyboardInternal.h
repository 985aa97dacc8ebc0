// The process-wide state of the physical keys, kept by the back-end's input
// calls (ScriptedInput.cpp) and read by GetAsyncKeyState.
#pragma once

#include <platform/WinTypes.h>

namespace platform::detail {

// Records a key transition: the key's and, for Shift, Ctrl and Alt, the
// left/right key's down bit; a press flips the toggle bit. Answers whether
// the key was down before.
bool setAsyncKey(BYTE virtualKey, BYTE sideKey, bool down);
bool asyncKeyDown(BYTE virtualKey);
bool numLockOn();

} // namespace platform::detail
