/*
 * Checks the return values of the interlocked functions, their wrap-around at the 32-bit limits,
 * and that parallel updates add up.
 */
#include <platform/Interlocked.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>

namespace {

TEST(Interlocked, AnswersNewOrOldValuesAndWrapsLike32BitIntegers)
{
    volatile LONG value = 5;
    // Increment and decrement return the new value, while the two exchange functions return the
    // old one.
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 10), 5);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(InterlockedExchange(&value, -3), 15);
    EXPECT_EQ(value, -3);

    value = INT32_MAX;
    EXPECT_EQ(InterlockedIncrement(&value), INT32_MIN);
    EXPECT_EQ(InterlockedDecrement(&value), INT32_MAX);
    // Adding 2 to the largest value passes the limit by one step more than an increment, so it
    // ends at INT32_MIN + 1.
    EXPECT_EQ(InterlockedExchangeAdd(&value, 2), INT32_MAX);
    EXPECT_EQ(value, INT32_MIN + 1);
}

TEST(Interlocked, ConcurrentChangesAreNotLost)
{
    constexpr int kRounds = 20000;
    volatile LONG count = 0;
    std::array<std::thread, 4> threads;
    for (std::thread& thread : threads) {
        thread = std::thread([&] {
            for (int i = 0; i < kRounds; ++i) {
                InterlockedIncrement(&count);
                InterlockedExchangeAdd(&count, 2);
                InterlockedDecrement(&count);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Each round adds 1 + 2 - 1 = 2, so 4 threads with 20000 rounds make 160000. A lost update
    // would change the sum.
    EXPECT_EQ(count, static_cast<LONG>(threads.size()) * kRounds * 2);
}

} // namespace
