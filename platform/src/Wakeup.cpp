#include "Wakeup.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace platform::detail {

namespace {

// A sleeper first yields a few times: enough for a thread running on another
// core to hand over, and a chance to run for one waiting on this core.
constexpr int kSpinYields = 8;

} // namespace

void Wakeup::post()
{
    if (m_word.exchange(kPosted, std::memory_order_release) == kSleeping)
        syscall(SYS_futex, &m_word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void Wakeup::sleep(int64_t timeoutMs)
{
    for (int i = 0; i < kSpinYields; ++i) {
        if (m_word.load(std::memory_order_acquire) == kPosted)
            return;
        sched_yield();
    }
    uint32_t expected = kIdle;
    if (!m_word.compare_exchange_strong(expected, kSleeping, std::memory_order_acquire))
        return;
    timespec timeout{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000};
    syscall(SYS_futex, &m_word, FUTEX_WAIT_PRIVATE, kSleeping, timeoutMs < 0 ? nullptr : &timeout, nullptr, 0);
}

} // namespace platform::detail
