/*
 * Checks ImplZnSingleSet, which takes an object once, and ZnMultiSet, which counts repeats. Both
 * hold one reference per entry and follow the same capacity rule: steps of 16, and shrinking only
 * when the need is at least 128 lower.
 */
#include "CollectionTestObjects.h"

#include <corelib/ZnSet.h>

#include <gtest/gtest.h>

namespace {

// ZnMultiSet leaves clearAll and the iterator to derived classes.
class TestMultiSet : public ZnMultiSet {
public:
    void clearAll() override { clear(); }
    // Only makes the class concrete; no test here asks for the iterator.
    IZnIterator* int_getIterator(bool) override { return nullptr; }
};

TEST(ImplZnSingleSet, DuplicateIsRefusedWithoutASecondReference)
{
    ElemPool pool(2);
    ImplZnSingleSet set;
    EXPECT_TRUE(set.addElem(pool[0]));
    // The refusal must leave no extra reference, or clearAll() could not bring the count back to
    // 0.
    EXPECT_FALSE(set.addElem(pool[0]));
    EXPECT_EQ(pool.extraRefs(0), 1);
    EXPECT_EQ(set.getSize(), 1);
    EXPECT_TRUE(set.addElem(pool[1]));
    EXPECT_TRUE(set.isElem(pool[1]));
    set.clearAll();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(pool.extraRefs(0), 0);
    EXPECT_EQ(set.getMemorySize(), 0);
}

TEST(ImplZnSingleSet, RemovalMovesTheLastEntryIntoTheGap)
{
    ElemPool pool(4);
    ImplZnSingleSet set;
    for (int i = 0; i < 4; ++i)
        set.addElem(pool[i]);
    EXPECT_TRUE(set.removeElem(pool[1]));
    EXPECT_FALSE(set.removeElem(pool[1]));
    // The slots 0, 1, 2, 3 become 0, 3, 2. Nothing is shifted, so a removal does not keep the
    // order.
    EXPECT_EQ(set.storage().at(1), pool[3]);
    EXPECT_EQ(set.getSize(), 3);
    EXPECT_EQ(pool.extraRefs(1), 0);
}

TEST(ImplZnSingleSet, GrowsByTheCapacityRule)
{
    ElemPool pool(17);
    ImplZnSingleSet set;
    for (int i = 0; i < 16; ++i)
        set.addElem(pool[i]);
    EXPECT_EQ(set.getMemorySize(), 16);
    set.addElem(pool[16]);
    EXPECT_EQ(set.getMemorySize(), 32);
}

TEST(ZnMultiSet, CountsRepeatsAndRefusesNull)
{
    ElemPool pool(3);
    TestMultiSet set;
    EXPECT_FALSE(set.addElem(nullptr));
    for (int i : {0, 1, 0, 2, 0})
        EXPECT_TRUE(set.addElem(pool[i]));
    EXPECT_EQ(set.getElemCount(pool[0]), 3);
    EXPECT_EQ(pool.extraRefs(0), 3);
    // Takes one of the three entries with its reference and leaves the other two.
    EXPECT_TRUE(set.removeElem(pool[0]));
    EXPECT_EQ(set.getElemCount(pool[0]), 2);
    EXPECT_EQ(pool.extraRefs(0), 2);
    EXPECT_TRUE(set.setMemorySize(300));
    EXPECT_EQ(set.getMemorySize(), 304);
    // Five entries less one leave four, which need 16; that is 288 below 304, so the block shrinks
    // but is not freed.
    EXPECT_TRUE(set.setMemorySize(0));
    EXPECT_EQ(set.getMemorySize(), 16) << "four entries still need a step";
    set.clearAll();
    EXPECT_TRUE(set.isEmpty());
    EXPECT_EQ(set.getMemorySize(), 0);
    EXPECT_EQ(pool.extraRefs(0), 0);
}

} // namespace
