#include <platform/Clock.h>

#include "WaitHub.h"

#include <thread>

using platform::detail::WaitHub;

DWORD GetTickCount()
{
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    return hub.ticks();
}

void Sleep(DWORD milliseconds)
{
    WaitHub& hub = WaitHub::instance();
    {
        auto lock = hub.lock();
        if (hub.ownsManualClock() && milliseconds != INFINITE) {
            hub.advance(milliseconds);
            return;
        }
        hub.waitUntil(lock, hub.deadlineAfter(milliseconds), [] { return false; });
    }
    if (milliseconds == 0)
        std::this_thread::yield();
}

namespace platform {

void enableManualClock(DWORD start)
{
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    hub.enableManual(start);
}

void disableManualClock()
{
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    hub.disableManual();
}

bool manualClockEnabled()
{
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    return hub.manual();
}

void advanceClock(DWORD milliseconds)
{
    WaitHub& hub = WaitHub::instance();
    const auto lock = hub.lock();
    hub.advance(milliseconds);
}

bool waitForBlockedThreads(size_t count, DWORD realTimeoutMs)
{
    WaitHub& hub = WaitHub::instance();
    auto lock = hub.lock();
    return hub.waitForBlocked(lock, count, realTimeoutMs);
}

} // namespace platform
