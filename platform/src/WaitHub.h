// The one lock behind the platform clock, events, thread handles, sleeps and
// waits, and the list of threads blocked under it.
//
// Every blocked thread has its own wake-up. Setting an event wakes only the
// threads that wait for it; everything else that can end a wait (a thread
// ending, a message, the manual clock advancing, the clock mode changing)
// wakes every blocked thread. That is what lets a test's advanceClock() end
// sleeps and wait time-outs on other threads.
#pragma once

#include <platform/Event.h>
#include <platform/Handle.h>

#include "WaiterList.h"
#include "Wakeup.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace platform::detail {

// The signal state of a waitable kernel object. Waits hold it shared, so an
// object closed by another thread during a wait stays valid for that wait.
struct SignalState {
    bool signalled = false;
    bool autoReset = false;
};

class Waitable : public KernelObject {
public:
    Waitable(bool autoReset, bool signalled);
    const std::shared_ptr<SignalState>& signalState() const { return m_state; }

private:
    std::shared_ptr<SignalState> m_state;
};

// Deadlines live on a 64-bit millisecond timeline that never jumps when the
// clock switches mode and never wraps; the 32-bit tick count is derived from it.
constexpr int64_t kNoDeadline = INT64_MAX;

using WatchedStates = std::span<const std::shared_ptr<SignalState>>;

// A thread blocked in WaitHub::waitUntil, listed by the hub for as long as
// it waits. It starts a cache line of its own and keeps a copy of the states
// it watches, so that for a wait on a few objects a waker reads and writes
// that one line only.
struct alignas(64) Waiter {
    explicit Waiter(WatchedStates states);
    bool watches(const SignalState& state) const;

    Wakeup wakeup;
    DWORD watchedCount;
    std::array<const SignalState*, MAXIMUM_WAIT_OBJECTS> watched;  // the first watchedCount are set
};

class WaitHub {
public:
    static WaitHub& instance();

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // The calls below expect the lock to be held.
    int64_t now() const;
    DWORD ticks() const { return static_cast<DWORD>(now()) + m_tickBias; }
    int64_t deadlineAfter(DWORD milliseconds) const;
    bool passed(int64_t deadline) const { return deadline != kNoDeadline && now() >= deadline; }
    // Wakes every blocked thread.
    void notifyAll();
    // Wakes the threads whose wait watches `state`.
    void notifySignalled(const SignalState& state);

    // Blocks until ready() is true (answers true) or the timeline reaches
    // `deadline` (answers false). ready() is checked first, so a condition
    // that holds at the deadline still counts. Besides notifyAll(), the wait
    // is woken by notifySignalled() for any of the `watched` states.
    template <class Ready>
    bool waitUntil(std::unique_lock<std::mutex>& lock, int64_t deadline, Ready ready, WatchedStates watched = {})
    {
        if (ready())
            return true;
        if (passed(deadline))
            return false;
        Waiter waiter(watched);
        block(waiter);
        bool result = false;
        for (;;) {
            const int64_t timeout = m_manual || deadline == kNoDeadline ? -1 : deadline - now();
            lock.unlock();
            waiter.wakeup.sleep(timeout);
            lock.lock();
            waiter.wakeup.clear();
            if (ready()) {
                result = true;
                break;
            }
            if (passed(deadline))
                break;
        }
        unblock(waiter);
        return result;
    }

    void enableManual(DWORD start);
    void disableManual();
    bool manual() const { return m_manual; }
    bool ownsManualClock() const { return m_manual && std::this_thread::get_id() == m_manualOwner; }
    void advance(DWORD milliseconds);
    bool waitForBlocked(std::unique_lock<std::mutex>& lock, size_t count, DWORD realTimeoutMs);

private:
    WaitHub() = default;
    void block(Waiter& waiter);
    void unblock(Waiter& waiter);

    // What every lock holder touches shares the lock's cache line. Waiters
    // are listed here rather than linked to each other, so that blocking and
    // unblocking write no other thread's memory.
    alignas(64) std::mutex m_mutex;
    WaiterList m_waiters;  // the threads blocked in waitUntil
    bool m_manual = false;
    std::condition_variable m_blockedChanged;  // for waitForBlocked
    std::thread::id m_manualOwner;
    int64_t m_manualNow = 0;  // the timeline while manual
    int64_t m_realBias = 0;   // timeline = CLOCK_MONOTONIC ms + bias while real
    DWORD m_tickBias = 0;     // ticks = low 32 bits of the timeline + bias
    size_t m_blockWatchers = 0;  // threads in waitForBlocked
};

} // namespace platform::detail
