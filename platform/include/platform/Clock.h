// The platform clock: 32-bit millisecond ticks and sleeps, with a manual mode
// for tests in which time moves only when advanced.
#pragma once

#include <platform/WinTypes.h>

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

namespace platform {

// Switches the clock to manual mode starting at `start`. From then on the
// tick count changes only through advanceClock(), or through Sleep() on the
// thread that enabled manual mode (which advances the clock by the sleep).
// Sleeps and wait time-outs on other threads end once the manual time has
// passed their deadline.
void enableManualClock(DWORD start = 0);
void disableManualClock();
bool manualClockEnabled();
void advanceClock(DWORD milliseconds);

} // namespace platform
