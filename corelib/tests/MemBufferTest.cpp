/*
 * Checks the growable byte buffer and its typed form: how the allocated size follows the used
 * size, how the limits are clamped, and how edits shift the bytes behind them. getAnzBytes tells
 * what is allocated, getMemSize the bytes in use and getSize the units in use. Settings act on
 * later resizes, so the tests make them before setSize.
 */
#include <corelib/MemBuffer.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string bytes(MemBuffer const& b) { return std::string(static_cast<char const*>(b.getMem()), b.getMemSize()); }

TEST(MemBuffer, AllocatesInGrowSteps)
{
    MemBuffer b;
    EXPECT_EQ(b.getAnzBytes(), 0);
    // The allocation is rounded up to steps of 256: 10 bytes take 256 and 300 take 512.
    b.append(10);
    EXPECT_EQ(b.getAnzBytes(), 256);
    b.setSize(300);
    EXPECT_EQ(b.getAnzBytes(), 512);
    b.setSize(10);
    EXPECT_EQ(b.getAnzBytes(), 256);
    EXPECT_EQ(b.getMemSize(), 10);

    MemBuffer minimum;
    minimum.setMinSize(1000);
    minimum.setSize(10);
    EXPECT_EQ(minimum.getAnzBytes(), 1024);
    EXPECT_EQ(minimum.getMemSize(), 10);

    MemBuffer keeping;
    // A shrink size of 0 keeps the 512 bytes when the used size falls to 10; only clear(true)
    // frees them.
    keeping.setShrinkSize(0);
    keeping.setSize(300);
    keeping.setSize(10);
    EXPECT_EQ(keeping.getAnzBytes(), 512);
    keeping.clear(false);
    EXPECT_EQ(keeping.getAnzBytes(), 512);
    keeping.clear(true);
    EXPECT_EQ(keeping.getAnzBytes(), 0);
    EXPECT_EQ(keeping.getMem(), nullptr);
}

TEST(MemBuffer, SettersClamp)
{
    MemBuffer b;
    b.setMinSize(-5);
    b.setMaxSize(-7);
    b.setShrinkSize(-1);
    b.setGrowSize(0);
    EXPECT_EQ(b.getMinSize(), 0);
    EXPECT_EQ(b.getMaxSize(), -1);
    EXPECT_EQ(b.getShrinkSize(), 0);
    EXPECT_EQ(b.getGrowSize(), 1);
    // With a grow size of 1 nothing is rounded up, so 3 bytes are exactly 3.
    b.setSize(3);
    EXPECT_EQ(b.getAnzBytes(), 3);
}

TEST(MemBuffer, UnitSizeRoundsTheUsedSize)
{
    MemBuffer b;
    b.setSize(6);
    // The 6 bytes in use are raised to a whole number of units, 8 bytes or 2 units.
    b.setUnitSize(4);
    EXPECT_EQ(b.getMemSize(), 8);
    EXPECT_EQ(b.getSize(), 2);
    b.setUnitSize(0);
    EXPECT_EQ(b.getUnitSize(), 1);
    EXPECT_EQ(b.getSize(), 8);
}

TEST(MemBuffer, EditsMoveTheTail)
{
    MemBuffer b;
    b.append(2, "ab");
    b.insert(1, 2, "xy");
    EXPECT_EQ(bytes(b), "axyb");
    // The arguments are position, old length, new length and data: two bytes "xy" give way to "z"
    // and the tail moves down.
    b.replace(1, 2, 1, "z");
    EXPECT_EQ(bytes(b), "azb");
    b.remove(0, 1);
    EXPECT_EQ(bytes(b), "zb");
    b.replace(0, 1, 3, "123");
    EXPECT_EQ(bytes(b), "123b");
    b.insert(4, 1, "!");
    EXPECT_EQ(bytes(b), "123b!");
    // A source inside the buffer itself.
    b.insert(0, 2, static_cast<char const*>(b.getMem()) + 3);
    // The source "b!" stood at offset 3, in the part the insert moves, and must still arrive
    // unchanged.
    EXPECT_EQ(bytes(b), "b!123b!");
}

TEST(MemBuffer, RefusesEditsOutsideTheBuffer)
{
#ifdef NDEBUG
    MemBuffer b;
    b.append(3, "abc");
    EXPECT_FALSE(b.insert(4, 1, "x"));
    EXPECT_FALSE(b.remove(2, 2));
    EXPECT_FALSE(b.remove(-1, 1));
    EXPECT_FALSE(b.replace(0, 1, -1));
    EXPECT_FALSE(b.setSize(-1));
    EXPECT_EQ(bytes(b), "abc");
#else
    GTEST_SKIP() << "debug builds assert instead";
#endif
}

TEST(MemBuffer, OtherStrategiesIgnoreResizes)
{
    MemBuffer b;
    b.append(3, "abc");
    b.setStrategy(1);
    EXPECT_FALSE(b.append(5, "12345"));
    EXPECT_FALSE(b.remove(0, 1));
    EXPECT_EQ(b.getSize(), 3);
    EXPECT_EQ(bytes(b), "abc");
}

TEST(TypedMemBuffer, IndexesWholeElements)
{
    TypedMemBuffer<int32_t> b;
    EXPECT_EQ(b.getUnitSize(), static_cast<int32_t>(sizeof(int32_t)));
    int32_t values[] = {7, -1, 1 << 20};
    b.append(3, values);
    EXPECT_EQ(b.getSize(), 3);
    EXPECT_EQ(b.getMemSize(), static_cast<int32_t>(3 * sizeof(int32_t)));
    EXPECT_EQ(b[2], 1 << 20);
    b[1] = 5;
    // Positions and counts are in elements, so one whole int32_t goes.
    b.remove(0, 1);
    EXPECT_EQ(b[0], 5);
}

TEST(TypedMemBufferDeathTest, IndexOutsideAssertsInDebugBuilds)
{
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not check";
#else
    TypedMemBuffer<int16_t> b;
    b.setSize(2);
    EXPECT_DEATH(b[2] = 1, "");
    EXPECT_DEATH(b[-1] = 1, "");
#endif
}

} // namespace
