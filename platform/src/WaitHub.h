// The one lock and condition variable behind the platform clock, events,
// thread handles, sleeps and waits.
//
// Every blocking call waits on the same condition variable, and everything
// that can end a wait (an event set, a thread ending, the manual clock
// advancing, the clock mode changing) notifies it. That is what lets a test's
// advanceClock() end sleeps and wait time-outs on other threads. The engine
// has few threads, so waking every waiter on each change costs little.
#pragma once

#include <platform/Handle.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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

class WaitHub {
public:
    static WaitHub& instance();

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // The calls below expect the lock to be held.
    int64_t now() const;
    DWORD ticks() const { return static_cast<DWORD>(now()) + m_tickBias; }
    int64_t deadlineAfter(DWORD milliseconds) const;
    void notifyAll() { m_changed.notify_all(); }

    // Blocks until ready() is true (answers true) or the timeline reaches
    // `deadline` (answers false). ready() is checked first, so a condition
    // that holds at the deadline still counts.
    template <class Ready>
    bool waitUntil(std::unique_lock<std::mutex>& lock, int64_t deadline, Ready ready)
    {
        if (ready())
            return true;
        ++m_blocked;
        m_changed.notify_all();
        bool result = false;
        for (;;) {
            const int64_t current = now();
            if (deadline != kNoDeadline && current >= deadline)
                break;
            if (m_manual || deadline == kNoDeadline)
                m_changed.wait(lock);
            else
                m_changed.wait_for(lock, std::chrono::milliseconds(deadline - current));
            if (ready()) {
                result = true;
                break;
            }
        }
        --m_blocked;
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

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_manual = false;
    std::thread::id m_manualOwner;
    int64_t m_manualNow = 0;  // the timeline while manual
    int64_t m_realBias = 0;   // timeline = CLOCK_MONOTONIC ms + bias while real
    DWORD m_tickBias = 0;     // ticks = low 32 bits of the timeline + bias
    size_t m_blocked = 0;     // threads blocked in waitUntil
};

} // namespace platform::detail
