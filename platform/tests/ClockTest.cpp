/*
 * Checks the tick count and Sleep under a manual clock, which moves only when told to, and under
 * the real one. The manual tests switch the clock on with a start value, advance it and compare
 * exact ticks, including the wrap past 32 bits. Where a second thread sleeps, the test waits until
 * that thread is blocked before it advances. The real tests can only check bounds, since real time
 * goes on between two readings.
 */
#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace {

class ManualClock : public testing::Test {
protected:
    // The manual clock is shared by the whole process, so it is switched off after each test, even
    // a failed one.
    void TearDown() override { platform::disableManualClock(); }
};

TEST_F(ManualClock, TicksStartAtTheGivenValueAndWrapPastTheMaximum)
{
    struct Case { DWORD start; DWORD advance; DWORD expected; };
    // The sums are taken modulo 2^32: 0xFFFFFFF0 + 0x25 gives 0x15. The last row crosses the sign
    // bit, where a signed count would turn negative.
    constexpr Case kCases[] = {
        {0, 0, 0},
        {1000, 250, 1250},
        {0xFFFFFFF0u, 0x0F, 0xFFFFFFFFu},
        {0xFFFFFFF0u, 0x10, 0},
        {0xFFFFFFF0u, 0x25, 0x15},
        {0x7FFFFFFFu, 2, 0x80000001u},
    };
    for (const Case& c : kCases) {
        platform::enableManualClock(c.start);
        EXPECT_EQ(GetTickCount(), c.start);
        platform::advanceClock(c.advance);
        EXPECT_EQ(GetTickCount(), c.expected) << "start " << c.start << " + " << c.advance;
    }
}

TEST_F(ManualClock, StandsStillUntilAdvanced)
{
    platform::enableManualClock(42);
    EXPECT_TRUE(platform::manualClockEnabled());
    // This sleep takes real time, which must not show in the manual ticks.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(GetTickCount(), 42u);
}

TEST_F(ManualClock, SleepOnTheEnablingThreadAdvancesTheClock)
{
    platform::enableManualClock(0xFFFFFF00u);
    // No other thread is there to advance the clock, so Sleep does it itself: 0xFFFFFF00 + 0x100
    // wraps to 0.
    Sleep(0x100);
    EXPECT_EQ(GetTickCount(), 0u);
    Sleep(50);
    EXPECT_EQ(GetTickCount(), 50u);
}

TEST_F(ManualClock, SleepOnAnotherThreadEndsOnceTheDeadlinePasses)
{
    platform::enableManualClock(1000);
    std::atomic<bool> woke{false};
    std::thread sleeper([&] {
        Sleep(100);
        woke = true;
    });
    // Sleep must have begun at tick 1000 before the clock moves. Were the clock advanced first,
    // the deadline would lie beyond 1100 and the join below would not return.
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    platform::advanceClock(99);
    EXPECT_FALSE(woke);
    EXPECT_EQ(GetTickCount(), 1099u);
    platform::advanceClock(1);
    sleeper.join();
    EXPECT_TRUE(woke);
}

TEST_F(ManualClock, SleepAcrossTheTickWrapWaitsItsFullTime)
{
    // A deadline kept as a 32-bit tick would wrap to 0x10 and look passed.
    platform::enableManualClock(0xFFFFFFF0u);
    std::atomic<bool> woke{false};
    std::thread sleeper([&] {
        Sleep(0x20);
        woke = true;
    });
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    // The first step brings the tick to 0, halfway through the 0x20 ms; the second brings it to
    // 0x10 and ends the sleep.
    platform::advanceClock(0x10);
    EXPECT_FALSE(woke);
    platform::advanceClock(0x10);
    sleeper.join();
    EXPECT_TRUE(woke);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST_F(ManualClock, RealTicksCarryOnFromTheManualValueWhenSwitchedOff)
{
    platform::enableManualClock(5000);
    platform::advanceClock(10);
    platform::disableManualClock();
    EXPECT_FALSE(platform::manualClockEnabled());
    // The clock stood at 5010 when it was switched off. The unsigned difference is the real time
    // since then, with a second of room for a slow machine.
    const DWORD elapsed = GetTickCount() - 5010u;
    EXPECT_LT(elapsed, 1000u);
}

DWORD monotonicTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened to 64 bits before the multiplication and cut to 32 at the end, so that it wraps as
    // the tick count does.
    return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

// Real ticks run at the rate of CLOCK_MONOTONIC in milliseconds (they equal
// it until the manual clock was used, after which they carry on from there).
TEST(RealClock, TicksRunInMonotonicMilliseconds)
{
    const DWORD firstBefore = monotonicTicks();
    const DWORD first = GetTickCount();
    const DWORD firstAfter = monotonicTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const DWORD secondBefore = monotonicTicks();
    const DWORD second = GetTickCount();
    const DWORD secondAfter = monotonicTicks();
    // Each tick was read between two monotonic readings. The shortest possible span runs from
    // firstAfter to secondBefore, the longest from firstBefore to secondAfter. Only differences
    // are compared, so an offset left by the manual clock does not matter.
    EXPECT_GE(second - first, secondBefore - firstAfter);
    EXPECT_LE(second - first, secondAfter - firstBefore);
    EXPECT_GE(second - first, 3u);
}

TEST(RealClock, SleepLetsAtLeastItsTimePass)
{
    const DWORD before = GetTickCount();
    Sleep(2);
    EXPECT_GE(GetTickCount() - before, 2u);
    Sleep(0);
}

} // namespace
