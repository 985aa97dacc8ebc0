/*
 * Checks int_ZnVector: ordered storage with a reference per entry, its capacity rule and its debug
 * asserts. Insertion answers false for null or a bad index, while operator[], swap() and removal
 * by index assert instead.
 */
#include "CollectionTestObjects.h"

#include <corelib/ZnVector.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(!std::is_copy_constructible_v<int_ZnVector>, "a copy would lose or share references");
static_assert(!std::is_copy_assignable_v<int_ZnVector>, "a copy would lose or share references");

TEST(int_ZnVector, StoresWithReferencesInOrder)
{
    ElemPool pool(4);
    int_ZnVector v;
    EXPECT_TRUE(v.addElem(pool[0]));
    EXPECT_TRUE(v.addElem(pool[2]));
    EXPECT_TRUE(v.insertElem(pool[1], 1));
    EXPECT_TRUE(v.insertElem(pool[3], 3));
    EXPECT_FALSE(v.insertElem(nullptr, 0));
    // With four entries, 4 would still append; 5 is the first index too high.
    EXPECT_FALSE(v.insertElem(pool[3], 5));
    EXPECT_FALSE(v.insertElem(pool[3], -1));
    ASSERT_EQ(v.getSize(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i], pool[i]);
    v.swap(0, 3);
    EXPECT_EQ(v[0], pool[3]);
    EXPECT_TRUE(v.removeElem(pool[3]));
    EXPECT_EQ(v[0], pool[1]);
    // The typed 0 selects removal by index, not by object. The order 1, 2, 0 becomes 2, 0.
    EXPECT_TRUE(v.removeElem(int32_t{0}));
    EXPECT_EQ(v[0], pool[2]);
    EXPECT_FALSE(v.isElem(pool[1]));
    EXPECT_EQ(pool.extraRefs(1), 0);
    v.clear();
    EXPECT_EQ(pool.extraRefs(0), 0);
    EXPECT_EQ(v.getArraySize(), 0);
}

TEST(int_ZnVector, SetArraySizeFollowsTheCapacityRule)
{
    int_ZnVector v;
    struct Step { int32_t need; int32_t capacity; };
    // The steps build on each other. From 304 a need of 200 rounds to 208, only 96 lower, and
    // changes nothing; 176 is exactly 128 lower and shrinks.
    constexpr Step kSteps[] = {{1, 16}, {17, 32}, {16, 32}, {300, 304}, {200, 304}, {176, 176}, {0, 0}};
    for (const Step& s : kSteps) {
        EXPECT_TRUE(v.setArraySize(s.need));
        EXPECT_EQ(v.getArraySize(), s.capacity) << "need " << s.need;
    }
}

#ifndef NDEBUG
TEST(int_ZnVectorDeathTest, UncheckedAccessAssertsInDebugBuilds)
{
    ElemPool pool(1);
    int_ZnVector v;
    v.addElem(pool[0]);
    // A death test runs its statement in a child process, so the vector here stays intact for the
    // next check.
    EXPECT_DEATH((void)v[1], "");
    EXPECT_DEATH(v.swap(0, -1), "");
    EXPECT_DEATH(v.removeElem(int32_t{3}), "");
}
#endif

} // namespace
