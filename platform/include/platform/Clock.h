// The platform clock: 32-bit millisecond ticks and sleeps, with a manual mode
// for tests in which time moves only when advanced.
#pragma once

#include <platform/WinTypes.h>

#include <cstddef>

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

namespace platform {

// Switches the clock to manual mode starting at `start`. From then on the
// tick count changes only through advanceClock(), or through Sleep() on the
// thread that enabled manual mode (which advances the clock by the sleep).
// Sleeps and wait time-outs on other threads end once the manual time has
// passed their deadline; waits on the enabling thread too. Calling it again
// restarts the tick count at `start` and makes the caller the enabling thread.
void enableManualClock(DWORD start = 0);
// Back to real time; the tick count carries on from the manual value rather
// than jumping, so it never runs backwards.
void disableManualClock();
bool manualClockEnabled();
// No effect unless the clock is manual.
void advanceClock(DWORD milliseconds);

// For tests that advance the manual clock under a waiting thread: blocks
// until at least `count` threads are blocked in Sleep() or a wait, or until
// `realTimeoutMs` of real time have passed (answers false).
bool waitForBlockedThreads(size_t count, DWORD realTimeoutMs = 5000);

} // namespace platform
