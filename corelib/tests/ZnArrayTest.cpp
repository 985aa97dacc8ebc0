/*
 * Pins down the behaviour of ImplZnArray, an array that holds references on its elements, and of
 * the typed front ZnArray. The tests fill an array from an ElemPool or with new objects, change
 * it, and then check order through values(), capacity through getMemorySize() and references
 * through extraRefs() or refCount(). The capacity tests share one rule: a need is rounded up to a
 * multiple of 16, and a larger block is kept until the rounded need lies at least 128 below it. An
 * empty array keeps no block after a removal or clearAll().
 */
#include "CollectionTestObjects.h"

#include <corelib/ZnArray.h>

#include <gtest/gtest.h>

namespace {

// Lists the entries as numbers so that a whole order can be compared at once; a null entry shows
// as -1. The static cast is only valid while every entry is null or a CountedElem.
std::vector<int> values(ImplZnArray& array)
{
    std::vector<int> out;
    for (int32_t i = 0; i < array.getSize(); ++i) {
        auto* e = static_cast<CountedElem*>(array.int_getElemAt(i));
        out.push_back(e ? e->value : -1);
    }
    return out;
}

TEST(ImplZnArray, CapacityGrowsInStepsOf16AndIsFreedWhenCleared)
{
    ElemPool pool(17);
    ImplZnArray array;
    for (int i = 0; i < 16; ++i)
        array.addElem(pool[i]);
    EXPECT_EQ(array.getMemorySize(), 16);
    array.addElem(pool[16]);
    EXPECT_EQ(array.getMemorySize(), 32);
    // Stops at one entry, because a need of 0 would free the block and hide that 32 is kept.
    while (array.getSize() > 1)
        array.removeTail();
    EXPECT_EQ(array.getMemorySize(), 32) << "need 16 is less than 128 below 32";
    array.clearAll();
    EXPECT_EQ(array.getMemorySize(), 0);
    EXPECT_EQ(pool.extraRefs(0), 0);
}

TEST(ImplZnArray, OneSetMemorySizeShrinksRoomForTwoHundredToSixtyFour)
{
    ElemPool pool(1);
    ImplZnArray array;
    // 200 is rounded up to 13 steps of 16, which is 208.
    EXPECT_TRUE(array.setMemorySize(200));
    EXPECT_EQ(array.getMemorySize(), 208);
    // One object is enough, since the array takes duplicates. Sixty entries need 64, already 144
    // below 208, yet the block only shrinks on the explicit call.
    for (int i = 0; i < 60; ++i)
        array.addElem(pool[0]);
    EXPECT_EQ(array.getMemorySize(), 208) << "adding never shrinks";
    EXPECT_TRUE(array.setMemorySize(60));
    EXPECT_EQ(array.getMemorySize(), 64);
    EXPECT_EQ(array.getSize(), 60);
}

TEST(ImplZnArray, RemovingOneByOneFollowsTheCapacityRuleAtEachStep)
{
    ElemPool pool(1);
    ImplZnArray array;
    for (int i = 0; i < 200; ++i)
        array.addElem(pool[0]);
    EXPECT_EQ(array.getMemorySize(), 208);
    while (array.getSize() > 0) {
        array.removeHead();
        // At 81 entries the need is 96, only 112 below 208, so the block stays. At 80 it drops to
        // 80, and from there no need above 0 is 128 lower, so the next change comes at 0.
        const int32_t n = array.getSize();
        // 208 - 80 = 128: the first need that is 128 below the capacity.
        const int32_t expected = n > 80 ? 208 : n > 0 ? 80 : 0;
        // An assertion that ends the test, so one wrong step does not repeat itself for up to 200
        // counts.
        ASSERT_EQ(array.getMemorySize(), expected) << "at count " << n;
    }
    EXPECT_EQ(pool.extraRefs(0), 0);
}

TEST(ImplZnArray, SetMemorySizeNeverCutsOffStoredEntries)
{
    ElemPool pool(1);
    ImplZnArray array;
    for (int i = 0; i < 200; ++i)
        array.addElem(pool[0]);
    // The request succeeds but the 200 stored entries set the real need, so 208 stays. A negative
    // size is treated the same way.
    EXPECT_TRUE(array.setMemorySize(60));
    EXPECT_EQ(array.getMemorySize(), 208);
    EXPECT_TRUE(array.setMemorySize(-5));
    EXPECT_EQ(array.getSize(), 200);
    EXPECT_EQ(pool.extraRefs(0), 200);
}

TEST(ImplZnArray, HoldsOneReferencePerEntryAndReleasesOnRemoval)
{
    int deletions = 0;
    // The new object has no reference yet; from the first addElem() on the array alone keeps it
    // alive.
    auto* a = new CountedElem(1, &deletions);
    {
        ImplZnArray array;
        array.addElem(a);
        array.addElem(a);
        // A null entry is stored and counted, but there is nothing to hold a reference on.
        array.addElem(nullptr);
        EXPECT_EQ(a->refCount(), 2);
        EXPECT_EQ(array.getElemCount(a), 2);
        EXPECT_EQ(array.getElemCount(nullptr), 1);
        EXPECT_TRUE(array.removeElem(a));
        EXPECT_EQ(a->refCount(), 1);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1) << "the destructor releases the remaining entry";
}

TEST(ImplZnArray, RemoveElemTakesTheFirstOccurrenceOnly)
{
    ElemPool pool(3);
    ImplZnArray array;
    for (int i : {0, 1, 2, 1})
        array.addElem(pool[i]);
    // Of the entries 0, 1, 2, 1 the one at index 1 goes; the later one moves from index 3 to 2 and
    // keeps its reference.
    EXPECT_TRUE(array.removeElem(pool[1]));
    EXPECT_EQ(values(array), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(pool.extraRefs(1), 1);
    EXPECT_FALSE(array.removeElem(nullptr));
}

TEST(ImplZnArray, SetElemAtWithTheStoredElementKeepsItAlive)
{
    int deletions = 0;
    ImplZnArray array;
    auto* a = new CountedElem(7, &deletions);
    array.addElem(a);
    // The array holds the only reference here. Releasing the old entry before taking the new
    // reference would delete the object in the middle of the call.
    EXPECT_TRUE(array.setElemAt(a, 0));
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(array.int_getElemAt(0), a);
}

TEST(ImplZnArray, IndexedOperationsRefuseIndicesOutOfRange)
{
    ElemPool pool(3);
    ImplZnArray array;
    array.addElem(pool[0]);
    array.addElem(pool[1]);
    // The limits differ: with two entries, index 2 is too high for setElemAt(), while
    // insertElemAt() takes it as an append and refuses from 3 on.
    EXPECT_FALSE(array.setElemAt(pool[2], 2));
    EXPECT_FALSE(array.setElemAt(pool[2], -1));
    EXPECT_FALSE(array.insertElemAt(pool[2], 3));
    EXPECT_FALSE(array.insertElemAt(pool[2], -1));
    EXPECT_FALSE(array.removeElemAt(2));
    EXPECT_FALSE(array.removeElemAt(-1));
    EXPECT_FALSE(array.swap(0, 2));
    EXPECT_EQ(array.int_getElemAt(2), nullptr);
    EXPECT_EQ(array.int_getElemAt(-1), nullptr);
    // A refused call must not leave a reference behind.
    EXPECT_EQ(pool.extraRefs(2), 0);
    EXPECT_EQ(values(array), (std::vector<int>{0, 1}));

    ImplZnArray empty;
    EXPECT_FALSE(empty.removeHead());
    EXPECT_FALSE(empty.removeTail());
}

TEST(ImplZnArray, ListAndArrayOperationsKeepOrder)
{
    ElemPool pool(5);
    ImplZnArray array;
    array.addTail(pool[1]);
    array.addHead(pool[0]);
    array.addElem(pool[3]);
    // Index 2 pushes element 3 up by one; index 4 then equals the count and appends.
    EXPECT_TRUE(array.insertElemAt(pool[2], 2));
    EXPECT_TRUE(array.insertElemAt(pool[4], 4));
    EXPECT_EQ(values(array), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(array.swap(0, 4));
    EXPECT_EQ(values(array), (std::vector<int>{4, 1, 2, 3, 0}));
    // Element 2 now stands at indices 1 and 2 and has two references, while the replaced element 1
    // has lost its only one.
    EXPECT_TRUE(array.setElemAt(pool[2], 1));
    EXPECT_EQ(pool.extraRefs(1), 0);
    EXPECT_EQ(pool.extraRefs(2), 2);
    EXPECT_TRUE(array.removeHead());
    EXPECT_TRUE(array.removeTail());
    EXPECT_TRUE(array.removeElemAt(1));
    EXPECT_EQ(values(array), (std::vector<int>{2, 3}));
    EXPECT_TRUE(array.isElem(pool[3]));
    EXPECT_FALSE(array.isElem(pool[4]));
}

// Gets the addresses of two array slots, as with qsort, so each argument is dereferenced once to
// reach the element pointer. The two comparisons give -1, 0 or 1 without the overflow a
// subtraction could have.
int byValue(const void* a, const void* b)
{
    const auto* x = *static_cast<CountedElem* const*>(a);
    const auto* y = *static_cast<CountedElem* const*>(b);
    return (x->value > y->value) - (x->value < y->value);
}

TEST(ImplZnArray, SortPassesPointersToTheEntries)
{
    ElemPool pool(6);
    ImplZnArray array;
    for (int i : {4, 1, 5, 0, 3, 2, 1})
        array.addElem(pool[i]);
    array.int_sort(byValue);
    EXPECT_EQ(values(array), (std::vector<int>{0, 1, 1, 2, 3, 4, 5}));
    // Sorting only moves pointers: element 1 was added twice and still has two references.
    EXPECT_EQ(pool.extraRefs(1), 2);
}

// An element whose destructor looks at the array that released it.
struct Inspector : RBasic {
    Inspector(ImplZnArray* array, std::vector<int32_t>* seen) : array(array), seen(seen) {}
    ~Inspector() override { seen->push_back(array->getSize()); }
    ImplZnArray* array;
    std::vector<int32_t>* seen;
};

TEST(ImplZnArray, ReleasedElementsSeeTheArrayAlreadyChanged)
{
    // Declared before the array and so destroyed after it, because a late element destructor would
    // still write here.
    std::vector<int32_t> seen;
    ImplZnArray array;
    array.addElem(new Inspector(&array, &seen));
    array.addElem(new Inspector(&array, &seen));
    array.addElem(new Inspector(&array, &seen));
    array.removeElemAt(0);
    array.clearAll();
    // The first removal shows 2, so the count drops before the release. Both elements released by
    // clearAll() see 0, so the array is emptied before the first of them goes.
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 0, 0}));
}

TEST(ZnArray, TypedFrontCastsAndIterates)
{
    ElemPool pool(3);
    ZnArray<CountedElem> array;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(array.addTail(pool[i]));
    EXPECT_EQ(array.getElemAt(1)->value, 1);
    EXPECT_EQ(array.getElemAt(3), nullptr);
    int sum = 0;
    // The values 0, 1 and 2 add up to 3; stepping past the last element makes the iterator invalid
    // and ends the loop.
    for (ZnIterator<CountedElem> it = array.getIterator(); it.isValid(); it++)
        sum += it.getElem()->value;
    EXPECT_EQ(sum, 3);
    array.clearAll();
    EXPECT_EQ(pool.extraRefs(0), 0);
}

// Elements that reach RBasic through a virtual base are cast dynamically.
struct Shared : virtual RBasic {
    int tag = 5;
};

TEST(ZnArray, ElementsWithVirtualBaseCastCorrectly)
{
    PRBasic<Shared> elem(new Shared);
    ZnArray<Shared> array;
    array.addElem(elem);
    EXPECT_EQ(array.getElemAt(0), elem);
    // Reading a member shows that the cast found the whole object and not just its RBasic part.
    EXPECT_EQ(array.getElemAt(0)->tag, 5);
}

} // namespace
