// The wake-up of one blocked thread: a futex word that the thread sleeps on
// and that whoever ends its wait posts.
//
// Posting is cheap when the thread has not gone to sleep yet: the sleeper
// yields a few times first and the poster makes the wake system call only
// for a thread that really sleeps. Both sides call in with the wait hub's lock
// held, except sleep(), which runs with it released.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform::detail {

class Wakeup {
public:
    // Forgets an earlier post; the next sleep() waits for a new one.
    void clear() { m_word.store(kIdle, std::memory_order_relaxed); }
    void post();
    // Returns once posted, after `timeoutMs` milliseconds (negative: never),
    // or spuriously; the caller checks what it waits for again.
    void sleep(int64_t timeoutMs);

private:
    static constexpr uint32_t kIdle = 0;
    static constexpr uint32_t kPosted = 1;
    static constexpr uint32_t kSleeping = 2;

    std::atomic<uint32_t> m_word{kIdle};
};

} // namespace platform::detail
