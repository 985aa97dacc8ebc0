/*
 * Drives the movement classes with hand-picked millisecond ticks and compares the values they
 * report with figures worked out beforehand. Ramps run from a start value to an end value in a
 * given duration, followers glide to targets set by goData or updateData, and the curve walks a
 * Bezier path at a given speed. A movement is advanced by the ticks passed to calls such as start,
 * time and pause, so a test makes these calls before it reads getValueF. Followers can also read
 * the platform clock, which the ManualClock fixture replaces with one that the test sets.
 */
#include <corelib/RMovement.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RMovement, LinearRampStopsAtItsEnd)
{
    RMovement1DLinear m(0, 100, 1000);
    EXPECT_EQ(m.getDimensions(), 1);
    m.start(5000);
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(m.getValueF(0), 0);
    // 250 ms of 1000 have passed, so the value is 100 * 250 / 1000 = 25, exact in a float.
    m.time(5250);
    EXPECT_EQ(m.getValueF(0), 25);
    EXPECT_FALSE(m.isFinished());
    m.time(6000);
    EXPECT_EQ(m.getValueF(0), 100);
    EXPECT_TRUE(m.isFinished());
    EXPECT_FALSE(m.isPlaying());

    // A single step past the end clamps to the end value; going on along the line would give 200.
    RMovement1DLinear late(0, 100, 1000);
    late.start(5000);
    late.time(7000);
    EXPECT_EQ(late.getValueF(0), 100);
    EXPECT_TRUE(late.isFinished());

    // With no duration, start alone puts the value at the end and finishes; no time call is
    // needed.
    RMovement1DLinear instant(3, 8, 0);
    instant.start(10);
    EXPECT_EQ(instant.getValueF(0), 8);
    EXPECT_TRUE(instant.isFinished());
}

TEST(RMovement, TimeNeverRunsBackwardsAndPauseFreezes)
{
    RMovement1DLinear m(0, 100, 1000);
    m.start(5000);
    m.time(5500);
    // An earlier tick is ignored: the value stays at 50 instead of falling back to 10.
    m.time(5100);
    EXPECT_EQ(m.getValueF(0), 50);
    EXPECT_EQ(m.getActTime(), 5500u);

    // pause first advances to its own tick, 600 ms in, and then freezes there.
    m.pause(5600);
    EXPECT_TRUE(m.isPaused());
    EXPECT_FLOAT_EQ(m.getValueF(0), 60);
    m.time(5900);
    EXPECT_FLOAT_EQ(m.getValueF(0), 60);
    m.pause(5950); // already paused
    EXPECT_EQ(m.getActTime(), 5600u);
}

TEST(RMovement, ResumeContinuesFromThePausedValue)
{
    RMovement1DLinear m(0, 100, 1000);
    m.start(5000);
    m.pause(5250);
    EXPECT_EQ(m.getValueF(0), 25);
    m.resume(9000);
    EXPECT_FALSE(m.isPaused());
    EXPECT_EQ(m.getValueF(0), 25);
    m.time(9250);
    EXPECT_EQ(m.getValueF(0), 50);
    // Resuming moves the start time so that the 250 ms already played still count: 9000 - 250 =
    // 8750.
    EXPECT_EQ(m.getStartTime(), 8750u);

    // Resuming a movement that was never started acts as a start at that tick.
    RMovement1DLinear fresh(10, 20, 100);
    fresh.resume(300);
    EXPECT_TRUE(fresh.isPlaying());
    EXPECT_EQ(fresh.getStartTime(), 300u);
    fresh.time(350);
    EXPECT_EQ(fresh.getValueF(0), 15);
}

TEST(RMovement, StopRewindAndRestart)
{
    RMovement2DLinear m(0, 0, 100, -50, 1000);
    EXPECT_EQ(m.getDimensions(), 2);
    m.start(0);
    // stop advances to its tick and ends the movement there, so it counts as finished at the
    // half-way values, not the end values.
    m.stop(500);
    EXPECT_TRUE(m.isFinished());
    EXPECT_EQ(m.getValueF(0), 50);
    EXPECT_EQ(m.getValueF(1), -25);
    // An axis beyond the dimensions reads as 0.
    EXPECT_EQ(m.getValueF(2), 0);

    m.start(1000); // a finished movement plays again
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(m.getValueF(0), 0);
    m.time(1250);
    m.rewind(2000);
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(m.getValueF(0), 0);
    m.time(3000);
    EXPECT_EQ(m.getValueF(0), 100);
    EXPECT_EQ(m.getValueF(1), -50);
}

// Ticks wrap at 2^32 after about 49.7 days; a movement running across the
// wrap goes on as usual.
TEST(RMovement, KeepsRunningAcrossTheTickWrap)
{
    const DWORD start = 0xFFFFFF00u;
    RMovement1DLinear m(0, 100, 1000);
    m.start(start);
    m.time(start + 128); // still before the wrap
    EXPECT_NEAR(m.getValueF(0), 12.8f, 1e-4);
    // The tick is now numerically smaller than the start, but the unsigned difference is still
    // 500.
    m.time(start + 500); // after it: 0x000000F4
    EXPECT_EQ(m.getValueF(0), 50);
    EXPECT_FALSE(m.isFinished());
    m.pause(start + 600);
    m.resume(start + 5000);
    // 600 ms were played before the pause and 100 after it, which gives 70; the pause itself does
    // not count.
    m.time(start + 5100);
    EXPECT_EQ(m.getValueF(0), 70);
    m.time(start + 5400);
    EXPECT_TRUE(m.isFinished());
    EXPECT_EQ(m.getValueF(0), 100);

    RMovement1DFollowerL f(0);
    // As a LONG this tick is -17: negative, but not the -1 that asks for the clock.
    f.goData(10, 1000, static_cast<LONG>(0xFFFFFFF0u - 1));
    EXPECT_TRUE(f.isActive());
}

TEST(RMovement, RoundingToPixels)
{
    struct Case {
        float value;
        LONG rounded;
    };
    // Halves round up, towards plus infinity, as floor(v + 0.5) does: -2.5 gives -2, while -2.51
    // gives -3. Values beyond the range of LONG clamp to its ends.
    constexpr Case kCases[] = {{2.5f, 3}, {-2.5f, -2}, {2.49f, 2}, {-2.51f, -3}, {0, 0}, {1e20f, INT32_MAX}, {-1e20f, INT32_MIN}};
    for (const Case& c : kCases) {
        RMovement1DFollowerL m(c.value);
        EXPECT_EQ(m.getValueL(0), c.rounded) << c.value;
    }
    RMovement1DFollowerL nan(std::nanf(""));
    EXPECT_EQ(nan.getValueL(0), 0);
}

TEST(RMovement, EasedRampStartsAndEndsSlowly)
{
    RMovement1DBezier5 m(0, 100, 1000);
    m.start(0);
    m.time(10);
    const float early = m.getValueF(0);
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.1f); // far below the linear 1.0
    m.time(500);
    EXPECT_NEAR(m.getValueF(0), 50, 1e-3);
    // The ease is symmetric: 10 ms before the end the value is as close to 100 as it was to 0
    // after 10 ms.
    m.time(990);
    EXPECT_GT(m.getValueF(0), 99.9f);
    m.time(1000);
    EXPECT_EQ(m.getValueF(0), 100);
    EXPECT_TRUE(m.isFinished());
}

TEST(RMovement, SmoothedLineStartsAndStopsWithZeroSpeed)
{
    RMovementLineSmooth m(10, 20, 400);
    m.start(0);
    EXPECT_EQ(m.getValueF(0), 10);
    m.time(100);
    // A quarter of the time has passed, s = 0.25, and 3s^2 - 2s^3 = 0.15625, so the value is
    // 11.5625 where a linear ramp would be at 12.5.
    EXPECT_NEAR(m.getValueF(0), 10 + 10 * (3 * 0.0625 - 2 * 0.015625), 1e-4);
    m.time(200);
    EXPECT_NEAR(m.getValueF(0), 15, 1e-5);
    m.time(400);
    EXPECT_EQ(m.getValueF(0), 20);
    EXPECT_TRUE(m.isFinished());

    // A negative duration behaves like zero: start jumps to the end value.
    RMovementLineSmooth jump(1, 2, -5);
    jump.start(0);
    EXPECT_EQ(jump.getValueF(0), 2);
}

class ManualClock : public testing::Test {
protected:
    void SetUp() override { platform::enableManualClock(20000); }
    void TearDown() override { platform::disableManualClock(); }
};

TEST_F(ManualClock, LinearFollowerGlidesAndRetargets)
{
    RMovement1DFollowerL f(0);
    EXPECT_FALSE(f.isActive());
    f.start(20000);
    f.goData(100, 1000, -1); // reads the clock
    EXPECT_TRUE(f.isActive());
    EXPECT_EQ(f.getStartTime(), 20000u);
    f.time(20500);
    EXPECT_EQ(f.getValueF(0), 50);
    // Retarget mid-way: from the present value to the new target.
    f.goData(0, 500, 20500);
    // The new leg runs from 50 to 0 in 500 ms, so half of it gives 25.
    f.time(20750);
    EXPECT_EQ(f.getValueF(0), 25);
    f.time(21500);
    EXPECT_EQ(f.getValueF(0), 0);
    EXPECT_FALSE(f.isActive());
    EXPECT_TRUE(f.isPlaying()); // a follower never stops itself
    f.goData(7, 0, -1);
    EXPECT_EQ(f.getValueF(0), 7);
    EXPECT_FALSE(f.isActive());
}

TEST_F(ManualClock, QuinticFollowerKeepsItsDirectionAndEndTime)
{
    RMovement2DFollowerB5 f(0, 0);
    f.start(20000);
    platform::advanceClock(100);
    f.goData(100, 0, 1000, -1);
    EXPECT_EQ(f.getStartTime(), 20100u);
    EXPECT_EQ(f.getDuration(), 1000u);
    // A leg that starts from rest begins slowly.
    f.time(20200);
    EXPECT_GT(f.getValueF(0), 0);
    EXPECT_LT(f.getValueF(0), 10);
    f.time(20600);
    const float midX = f.getValueF(0);
    EXPECT_NEAR(midX, 50, 1e-3);
    EXPECT_EQ(f.getRestDuration(), 500u);

    // Retargeting keeps the end time; the new leg leaves moving in +x.
    f.updateData(100, 100);
    EXPECT_EQ(f.getDuration(), 500u);
    EXPECT_EQ(f.getStartTime(), 20600u);
    f.time(20610);
    EXPECT_GT(f.getValueF(0), midX);
    EXPECT_GT(f.getValueF(1), 0);
    f.time(21100);
    EXPECT_EQ(f.getValueF(0), 100);
    EXPECT_EQ(f.getValueF(1), 100);
    EXPECT_FALSE(f.isActive());
    EXPECT_EQ(f.getRestDuration(), 0u);
    EXPECT_TRUE(f.isPlaying());

    // With no leg running, a retarget jumps.
    f.updateData(-5, 5);
    EXPECT_EQ(f.getValueF(0), -5);
    EXPECT_EQ(f.getValueF(1), 5);
    // A new leg after the old one ended starts from rest.
    f.goData(5, 5, 100, 21200);
    f.time(21201);
    // At 1 of 100 ms a linear leg would already be at -4.9, and speed left over from the old leg
    // would show here too.
    EXPECT_NEAR(f.getValueF(0), -5, 1e-3);
    f.time(21300);
    EXPECT_EQ(f.getValueF(0), 5);
}

TEST(RMovement, CurveWalksItsOwnPathAtItsSpeed)
{
    RBezier line;
    // The control points at 10 and 20 divide the way from 0 to 30 evenly, so the path is a
    // straight line of length 30, walked in three seconds.
    line.addPointTail(0, 0, 0, 0, 10, 0);
    line.addPointTail(30, 0, 20, 0, 0, 0);
    RMovement2DCurve m(&line, 10); // 10 units per second
    line.clear();                  // the movement holds its own copy
    EXPECT_EQ(m.getValueF(0), 0);
    m.start(1000);
    EXPECT_EQ(m.getValueF(0), 0);
    m.time(2000);
    EXPECT_NEAR(m.getValueF(0), 10, 1e-3);
    m.time(2500);
    EXPECT_NEAR(m.getValueF(0), 15, 1e-3);
    EXPECT_EQ(m.getValueF(1), 0);
    m.time(3000);
    EXPECT_NEAR(m.getValueF(0), 20, 1e-3);
    m.time(60000); // a large step ends the walk on the last point
    EXPECT_EQ(m.getValueF(0), 30);
    EXPECT_TRUE(m.isFinished());

    // A negative speed does not move.
    RBezier other;
    other.addPointTail(5, 5, 5, 5, 6, 6);
    other.addPointTail(9, 9, 8, 8, 0, 0);
    RMovement2DCurve back(&other, -50);
    back.start(0);
    back.time(1000);
    // The value stays on the first point and the movement goes on running; it does not finish at
    // the near end.
    EXPECT_EQ(back.getValueF(0), 5);
    EXPECT_FALSE(back.isFinished());

    // A path of one point is over at once.
    RBezier one;
    one.addPointTail(4, 2, 0, 0, 0, 0);
    RMovement2DCurve single(&one, 1);
    single.start(0);
    EXPECT_TRUE(single.isFinished());
    EXPECT_EQ(single.getValueL(0), 4);
    EXPECT_EQ(single.getValueL(1), 2);
}

} // namespace
