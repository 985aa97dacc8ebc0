/*
 * Checks the iterators of ImplZnArray and ImplZnSingleSet through IZnIterator, and the value
 * holder ZnIterator. Positions run from -1, the head, over the elements to the count, the tail; at
 * both ends there is no element. An iterator reads its container directly and holds a reference on
 * it, so it follows changes and keeps the container alive. The FiveElems fixture gives each of its
 * tests a fresh array and an iterator on it.
 */
#include "CollectionTestObjects.h"

#include <corelib/ZnArray.h>
#include <corelib/ZnIteratorArray.h>
#include <corelib/ZnSet.h>

#include <gtest/gtest.h>

namespace {

// A heap array with a five-element fill and an iterator holder on it.
struct FiveElems : ::testing::Test {
    FiveElems() : pool(5), array(new ImplZnArray)
    {
        for (int i = 0; i < 5; ++i)
            array->addElem(pool[i]);
        it = array->int_getIterator(false);
    }
    // Declared first and so destroyed last, after the iterator and the array have let go of the
    // elements.
    ElemPool pool;
    PRBasic<ImplZnArray> array;
    PRBasic<IZnIterator> it;
};

TEST_F(FiveElems, StartsOnTheFirstElement)
{
    EXPECT_EQ(it->getPos(), 0);
    EXPECT_TRUE(it->isFirst());
    EXPECT_TRUE(it->isValid());
    EXPECT_EQ(it->getElem(), pool[0]);
}

TEST_F(FiveElems, MovesStopAtHeadAndTail)
{
    EXPECT_TRUE(it->goLast());
    EXPECT_TRUE(it->isLast());
    // From 4 the target would be 6, so the iterator stops at the tail, 5, and reports false.
    EXPECT_FALSE(it->move(2)) << "beyond the end";
    EXPECT_TRUE(it->isTail());
    EXPECT_EQ(it->getPos(), 5);
    EXPECT_EQ(it->getElem(), nullptr);
    // 5 - 6 is exactly -1, so nothing is cut off and the move counts as done.
    EXPECT_TRUE(it->move(-6)) << "the head position is reachable";
    EXPECT_TRUE(it->isHead());
    EXPECT_FALSE((*it)--);
    EXPECT_EQ(it->getPos(), -1);
    EXPECT_TRUE(++(*it));
    EXPECT_EQ(it->getElem(), pool[0]);
    // Extreme distances stop at the ends too: from 0 to -1, then from -1 to 5.
    EXPECT_FALSE(it->move(INT32_MIN));
    EXPECT_EQ(it->getPos(), -1);
    EXPECT_FALSE(it->move(INT32_MAX));
    EXPECT_EQ(it->getPos(), 5);
}

TEST_F(FiveElems, MoveAtSendsBadIndicesToTheOppositeEnd)
{
    EXPECT_TRUE(it->moveAt(3));
    EXPECT_EQ(it->getPos(), 3);
    // Unlike move(), which stops at the end it runs into, moveAt() goes to the tail for an index
    // too low and to the head for one too high.
    EXPECT_FALSE(it->moveAt(-1));
    EXPECT_TRUE(it->isTail());
    EXPECT_FALSE(it->moveAt(5));
    EXPECT_TRUE(it->isHead());
}

TEST_F(FiveElems, RelativeAndAbsoluteAccess)
{
    it->moveAt(2);
    // Offsets count from position 2, so 2 reaches index 4 and 3 would be index 5, past the end.
    EXPECT_EQ(it->getElem(2), pool[4]);
    EXPECT_EQ(it->getElem(-2), pool[0]);
    EXPECT_EQ(it->getElem(3), nullptr);
    EXPECT_TRUE(it->isValid(-2));
    EXPECT_FALSE(it->isValid(3));
    EXPECT_EQ(it->getElemAt(4), pool[4]);
    EXPECT_EQ(it->getElemAt(5), nullptr);
    EXPECT_FALSE(it->isValidAt(-1));
    EXPECT_FALSE(it->goElem(pool[1]));
    EXPECT_EQ(it->getAttribute(3), 0);
}

TEST_F(FiveElems, InsertAppendsWithoutMovingAndTheIteratorFollowsTheCount)
{
    it->moveAt(1);
    // The array takes the duplicate at index 5; the iterator stays at 1.
    EXPECT_TRUE(it->insertElem(pool[0]));
    EXPECT_EQ(array->getSize(), 6);
    EXPECT_EQ(it->getPos(), 1);
    it->goLast();
    EXPECT_EQ(it->getPos(), 5);
    array->clearAll();
    // The iterator stood on 5 and the count is now 0, yet it must read as the tail and give no
    // element.
    EXPECT_TRUE(it->isTail());
    EXPECT_EQ(it->getElem(), nullptr);
}

TEST_F(FiveElems, IteratorKeepsItsContainerAlive)
{
    // A plain pointer, valid only as long as the iterator holds the array.
    ImplZnArray* raw = array;
    PRBasic<ImplZnArray>::release(array);
    EXPECT_EQ(it->getElemAt(4), pool[4]);
    EXPECT_EQ(raw->getSize(), 5);
    PRBasic<IZnIterator>::release(it);
    EXPECT_EQ(pool.extraRefs(4), 0) << "the last iterator released the array";
}

TEST(ImplZnIteratorArray, EmptyArrayFirstIsHeadAndLastIsTail)
{
    PRBasic<ImplZnArray> array(new ImplZnArray);
    PRBasic<IZnIterator> it(array->int_getIterator(true));
    // With a count of 0 the two ends are -1 and 0. Both moves succeed although neither finds an
    // element.
    EXPECT_TRUE(it->goFirst());
    EXPECT_EQ(it->getPos(), -1);
    EXPECT_FALSE(it->isValid());
    EXPECT_TRUE(it->goLast());
    EXPECT_EQ(it->getPos(), 0);
    EXPECT_TRUE(it->isTail());
    EXPECT_FALSE(it->isValid());
}

TEST(ImplZnIteratorSingleSet, WalksTheSetEntries)
{
    ElemPool pool(3);
    PRBasic<ImplZnSingleSet> set(new ImplZnSingleSet);
    for (int i = 0; i < 3; ++i)
        set->addElem(pool[i]);
    PRBasic<IZnIterator> it(set->int_getIterator(false));
    int seen = 0;
    // Each value sets its own bit, 1, 2 and 4, so 7 means that all three were met, in whatever
    // order.
    for (; it->isValid(); (*it)++)
        seen |= 1 << static_cast<CountedElem*>(it->getElem())->value;
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(it->isTail());
    EXPECT_TRUE(it->insertElem(pool[0]) == false) << "the set refuses a duplicate";
}

TEST(Int_ZnIterator, EmptyHolderAnswersNeutrally)
{
    ZnIterator<CountedElem> it;
    EXPECT_FALSE(it.isValid());
    EXPECT_FALSE(it.goFirst());
    EXPECT_FALSE(it.move(1));
    EXPECT_EQ(it.getPos(), -1);
    EXPECT_EQ(it.getElem(), nullptr);
    EXPECT_FALSE(it.insertElem(nullptr));
}

TEST(Int_ZnIterator, HolderReleasesItsIteratorAndMoves)
{
    ElemPool pool(2);
    ZnArray<CountedElem> array;
    array.addElem(pool[0]);
    array.addElem(pool[1]);
    // Counts are compared with this base, so the references the front itself holds do not matter.
    const int32_t base = array.getImpl().refCount();
    {
        ZnIterator<CountedElem> a = array.getIterator();
        EXPECT_EQ(array.getImpl().refCount(), base + 1);
        a++;
        // The move hands the reference over, so the count stays at base + 1 and the source is left
        // as an empty holder.
        ZnIterator<CountedElem> b(std::move(a));
        EXPECT_FALSE(a.isValid());
        EXPECT_EQ(b.getElem(), pool[1]);
        a = std::move(b);
        EXPECT_EQ(a.getPos(), 1);
        EXPECT_EQ(array.getImpl().refCount(), base + 1);
    }
    EXPECT_EQ(array.getImpl().refCount(), base);
}

} // namespace
