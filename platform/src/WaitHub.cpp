/*
 * Keeps the list of blocked threads, wakes them and supplies the millisecond timeline, real or
 * advanced by hand, that their deadlines use. waitUntil lists a Waiter through block, sleeps, and
 * removes it through unblock; the notify calls post to listed waiters, which then test their
 * condition again. Apart from instance(), the WaitHub members here need the hub's lock held.
 */
#include "WaitHub.h"

#include <algorithm>
#include <ctime>

namespace platform::detail {

namespace {

int64_t monotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

Waitable::Waitable(bool autoReset, bool signalled)
    : m_state(std::make_shared<SignalState>(SignalState{signalled, autoReset}))
{
}

// Stores raw pointers, so the caller's shared_ptrs must outlive the wait, and the span may hold at
// most MAXIMUM_WAIT_OBJECTS states.
Waiter::Waiter(WatchedStates states) : watchedCount(static_cast<DWORD>(states.size()))
{
    std::transform(states.begin(), states.end(), watched.begin(), [](const auto& s) { return s.get(); });
}

bool Waiter::watches(const SignalState& state) const
{
    const auto end = watched.begin() + watchedCount;
    return std::find(watched.begin(), end, &state) != end;
}

WaitHub& WaitHub::instance()
{
    // Never destroyed: detached threads may still wait while the process exits.
    static WaitHub* hub = new WaitHub;
    return *hub;
}

void WaitHub::notifyAll()
{
    m_waiters.forEach([](Waiter* waiter) { waiter->wakeup.post(); });
}

void WaitHub::notifySignalled(const SignalState& state)
{
    m_waiters.forEach([&](Waiter* waiter) {
        if (waiter->watches(state))
            waiter->wakeup.post();
    });
}

void WaitHub::block(Waiter& waiter)
{
    m_waiters.add(&waiter);
    if (m_blockWatchers > 0)
        m_blockedChanged.notify_all();
}

void WaitHub::unblock(Waiter& waiter) { m_waiters.remove(&waiter); }

int64_t WaitHub::now() const
{
    return m_manual ? m_manualNow : monotonicMilliseconds() + m_realBias;
}

int64_t WaitHub::deadlineAfter(DWORD milliseconds) const
{
    return milliseconds == INFINITE ? kNoDeadline : now() + milliseconds;
}

void WaitHub::enableManual(DWORD start)
{
    const int64_t current = now();
    m_manual = true;
    m_manualOwner = std::this_thread::get_id();
    m_manualNow = current;
    // Makes ticks() read start from here on: with current 5000 and start 100 the bias is -4900
    // modulo 2^32, and advance(50) then gives 150.
    m_tickBias = start - static_cast<DWORD>(current);
    // Sleepers chose their time-out for the old clock mode; waking them makes waitUntil compute it
    // again.
    notifyAll();
}

void WaitHub::disableManual()
{
    if (!m_manual)
        return;
    // The timeline and the ticks carry on from the manual value, so neither
    // jumps backwards and pending deadlines keep their meaning.
    m_realBias = m_manualNow - monotonicMilliseconds();
    m_manual = false;
    notifyAll();
}

void WaitHub::advance(DWORD milliseconds)
{
    if (!m_manual)
        return;
    m_manualNow += milliseconds;
    notifyAll();
}

bool WaitHub::waitForBlocked(std::unique_lock<std::mutex>& lock, size_t count, DWORD realTimeoutMs)
{
    // Raised before wait_for releases the lock, so a thread that blocks meanwhile sees a watcher
    // and notifies it.
    ++m_blockWatchers;
    const bool reached = m_blockedChanged.wait_for(lock, std::chrono::milliseconds(realTimeoutMs),
                                            [&] { return m_waiters.size() >= count; });
    --m_blockWatchers;
    return reached;
}

} // namespace platform::detail
