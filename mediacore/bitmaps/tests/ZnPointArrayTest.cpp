/*
 * Checks the growing storage behind point arrays, point lists and row crossings: when it takes or
 * returns memory, and what it keeps when memory runs out. The containers accept a realloc-like
 * function, and limitedRealloc stands in for it where a test needs failures. Such tests use the
 * LimitedAllocator fixture, fill a container first and then lower gByteLimit, so that only later
 * requests fail. The limit and the request counter are globals because a plain function pointer
 * carries no state.
 */
#include <mediacore/ZnPointArray.h>
#include <mediacore/ZnPointList.h>

#include "src/ZnRowCrossings.h"

#include <corelib/RBasic.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// An allocator that fails every request above a byte limit, to show what the
// storage does when memory runs out.
size_t gByteLimit = SIZE_MAX;
int gRequests = 0;

// Refusing a request leaves the old block untouched, just as a failing realloc does, so the
// container can go on using it.
void* limitedRealloc(void* block, size_t bytes)
{
    ++gRequests;
    return bytes > gByteLimit ? nullptr : std::realloc(block, bytes);
}

struct LimitedAllocator : testing::Test {
    // Resets both globals, so a limit or count left by an earlier test cannot reach the next one.
    LimitedAllocator()
    {
        gByteLimit = SIZE_MAX;
        gRequests = 0;
    }
    ~LimitedAllocator() override { gByteLimit = SIZE_MAX; }
};

// Appends the points (0, 0), (1, -1), (2, -2) and so on, so a value tells its original index. A
// failed ASSERT leaves only this function, not the calling test.
void fill(ZnPointArray& array, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        ASSERT_TRUE(array.insert(array.getAnzPoints(), ZnPoint(i, -i)));
}

TEST(ZnPointArray, GrowsInStepsOf32AndShrinksOnlyBy64)
{
    ZnPointArray array;
    fill(array, 33);
    // 33 points need two steps of 32. Going down to one point would free only 32 slots, so the 64
    // stay until the array is empty.
    EXPECT_EQ(array.getMaxPoints(), 64);
    while (array.getAnzPoints() > 1)
        ASSERT_TRUE(array.remove(0));
    EXPECT_EQ(array.getMaxPoints(), 64);
    EXPECT_EQ(array[0], ZnPoint(32, -32));
    ASSERT_TRUE(array.remove(0));
    EXPECT_EQ(array.getMaxPoints(), 0);

    // From 160 slots: 97 points still keep them, 96 give 64 back.
    struct Step {
        int32_t wanted;
        int32_t maxPoints;
    };
    // The need is rounded up to 32 and the block shrinks if at least 64 slots come free: 97 needs
    // 128 and frees 32, so 160 stay; 96 frees 64. Zero is the exception and releases even the last
    // 32.
    constexpr Step kSteps[] = {{150, 160}, {130, 160}, {97, 160}, {96, 96}, {33, 96}, {32, 32}, {32, 32}, {1, 32}, {0, 0}};
    for (const Step& s : kSteps) {
        ASSERT_TRUE(array.reserve(s.wanted));
        EXPECT_EQ(array.getMaxPoints(), s.maxPoints) << s.wanted;
    }
    EXPECT_FALSE(array.reserve(-1));
    EXPECT_FALSE(array.reserve(INT32_MAX));
}

TEST(ZnPointArray, InsertsMovesAndRemovesInOrder)
{
    ZnPointArray array;
    ASSERT_TRUE(array.insert(0, ZnPoint(1, 1)));
    ASSERT_TRUE(array.insert(1, ZnPoint(2, 2)));
    ASSERT_TRUE(array.insert(0, ZnPoint(0, 0)));
    ASSERT_TRUE(array.insert(2, ZnPoint(1.5, 1.5)));
    const ZnPoint expected[] = {{0, 0}, {1, 1}, {1.5, 1.5}, {2, 2}};
    ASSERT_EQ(array.getAnzPoints(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(array.at(i), expected[i]) << i;
    ASSERT_TRUE(array.remove(1));
    EXPECT_EQ(array.at(1), ZnPoint(1.5, 1.5));

    // Source and target are the same array: the three points present at the start have to be
    // copied once, although the count changes during the call.
    ASSERT_TRUE(array.append(array));
    ASSERT_EQ(array.getAnzPoints(), 6);
    EXPECT_EQ(array.at(3), ZnPoint(0, 0));
    EXPECT_EQ(array.at(5), ZnPoint(2, 2));
}

// Release builds refuse the index and change nothing; debug builds assert.
TEST(ZnPointArrayDeathTest, IndicesOutsideAreRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ZnPointArray array;
    fill(array, 2);
    // Index 3 is refused with two points, while 2 would be a valid place to append. In debug
    // builds the statement runs in a child process, so the array here stays as it was.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(array.insert(3, ZnPoint(9, 9))), "");
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(array.remove(2)), "");
    EXPECT_DEBUG_DEATH(EXPECT_EQ(array.at(-1), ZnPoint()), "");
    EXPECT_EQ(array.getAnzPoints(), 2);
}

TEST_F(LimitedAllocator, FailedGrowthChangesNothing)
{
    ZnPointArray array(&limitedRealloc);
    fill(array, 32);
    // Just enough for the 32 slots in use; a 33rd point needs 64 and fails. The insert is at the
    // front, so points moved before the failure would show in at(0) and at(31).
    gByteLimit = 32 * sizeof(ZnPoint);
    EXPECT_FALSE(array.insert(0, ZnPoint(-1, -1)));
    EXPECT_EQ(array.getAnzPoints(), 32);
    EXPECT_EQ(array.getMaxPoints(), 32);
    EXPECT_EQ(array.at(0), ZnPoint(0, 0));
    EXPECT_EQ(array.at(31), ZnPoint(31, -31));

    // Uses the default allocator, so the limit does not stop it from growing.
    ZnPointArray other;
    fill(other, 40);
    EXPECT_FALSE(array.append(other));
    EXPECT_FALSE(array.assign(other));
    EXPECT_EQ(array.getAnzPoints(), 32);
    EXPECT_EQ(array.at(31), ZnPoint(31, -31));

    ZnPointList list(&limitedRealloc);
    gByteLimit = 0;
    EXPECT_FALSE(list.insertPoint(ZnPoint(1, 2)));
    EXPECT_EQ(list.getAnzPoints(), 0);
}

TEST_F(LimitedAllocator, FailedShrinkKeepsTheLargerBlock)
{
    ZnPointArray array(&limitedRealloc);
    fill(array, 100);
    EXPECT_EQ(array.getMaxPoints(), 128);
    // Now even smaller blocks are refused. From 64 points down the 128 slots would shrink, yet
    // remove() still has to succeed. The loop stops at one point because an empty array gives up
    // its block.
    gByteLimit = 0;
    while (array.getAnzPoints() > 1)
        ASSERT_TRUE(array.remove(array.getAnzPoints() - 1));
    EXPECT_EQ(array.getMaxPoints(), 128);
    EXPECT_EQ(array.at(0), ZnPoint(0, 0));
}

TEST(ZnPointList, AppendsAndCopiesOutPoints)
{
    PRBasic<ZnPointList> a = new ZnPointList();
    PRBasic<ZnPointList> b = new ZnPointList();
    a->insertPoint(ZnPoint(1, 2));
    b->insertPoint(ZnPoint(3, 4));
    b->insertPoint(ZnPoint(5, 6));
    *a += *b;
    ASSERT_EQ(a->getAnzPoints(), 3);
    EXPECT_EQ(a->getPoint(0), ZnPoint(1, 2));
    EXPECT_EQ(a->getPoint(2), ZnPoint(5, 6));
    EXPECT_EQ(b->getAnzPoints(), 2);
}

TEST(ZnRowCrossings, GrowsBeyondItsFirstHundredValues)
{
    ZnRowCrossings<int32_t> row;
    EXPECT_EQ(row.capacity(), 100);
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_TRUE(row.append(999 - i));
    EXPECT_EQ(row.size(), 1000);
    // 100 doubled four times is 1600, the first such size that holds 1000 values.
    EXPECT_EQ(row.capacity(), 1600);
    row.sort();
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(row[i], i);
    row.clear();
    EXPECT_EQ(row.size(), 0);
    EXPECT_EQ(row.capacity(), 1600);
}

TEST_F(LimitedAllocator, CrossingsThatCannotGrowKeepTheirValues)
{
    ZnRowCrossings<double> row(&limitedRealloc);
    for (int32_t i = 0; i < 100; ++i)
        ASSERT_TRUE(row.append(0.5 * i));
    // The first 100 values need no allocation at all; the 101st is the first to call the
    // allocator.
    EXPECT_EQ(gRequests, 0);
    gByteLimit = 100 * sizeof(double);
    EXPECT_FALSE(row.append(-1.0));
    EXPECT_EQ(row.size(), 100);
    EXPECT_EQ(row[99], 49.5);
    gByteLimit = SIZE_MAX;
    // The same append works once memory is available, so the failed one left the row usable.
    ASSERT_TRUE(row.append(-1.0));
    row.sort();
    EXPECT_EQ(row[0], -1.0);
    EXPECT_EQ(row[1], 0.0);
    EXPECT_EQ(row[100], 49.5);
}

} // namespace
