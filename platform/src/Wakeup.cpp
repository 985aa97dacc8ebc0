#include "Wakeup.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace platform::detail {

namespace {

// As long as a hand-over between two running threads usually takes: a few
// pauses, then a few yields to a thread that may be about to post.
constexpr int kSpinPauses = 12;
constexpr int kSpinYields = 4;

void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace

void Wakeup::post()
{
    if (m_word.exchange(kPosted, std::memory_order_release) == kSleeping)
        syscall(SYS_futex, &m_word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

void Wakeup::sleep(int64_t timeoutMs)
{
    for (int i = 0; i < kSpinPauses + kSpinYields; ++i) {
        if (m_word.load(std::memory_order_acquire) == kPosted)
            return;
        if (i < kSpinPauses)
            pause();
        else
            sched_yield();
    }
    uint32_t expected = kIdle;
    if (!m_word.compare_exchange_strong(expected, kSleeping, std::memory_order_acquire))
        return;
    timespec timeout{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000};
    syscall(SYS_futex, &m_word, FUTEX_WAIT_PRIVATE, kSleeping, timeoutMs < 0 ? nullptr : &timeout, nullptr, 0);
}

} // namespace platform::detail
