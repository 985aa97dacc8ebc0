/*
 * Checks RDList, a doubly linked list whose elements carry their own links and are counted through
 * RBasic. Elements are added and removed through iterators, whose cursor stands on an element or
 * on a sentinel at the edge of the list. The list holds one reference to each linked element, so a
 * new Item can go straight into addTail(), and unlinking deletes it unless someone else holds it.
 * An element is in one list at a time.
 */
#include <corelib/RDList.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item : RDListElem {
    Item(int value, int* deletions = nullptr) : value(value), deletions(deletions) {}
    ~Item() override { if (deletions) ++*deletions; }
    int value;
    int* deletions;
};

using ItemList = StRBasic<RDList<Item>>;

std::vector<int> values(RDList<Item>* list)
{
    std::vector<int> out;
    // A separate iterator does the reading, so the cursor of the calling test stays where it was.
    RDListIterator<Item> it(list);
    for (Item* item = it.goFirst(); item; item = it.goNext())
        out.push_back(item->value);
    return out;
}

TEST(RDList, TailAndHeadInsertionOrder)
{
    ItemList list;
    RDListIterator<Item> it(&list);
    it.addTail(new Item(2));
    it.addTail(new Item(3));
    it.addHead(new Item(1));
    EXPECT_EQ(values(&list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.getFirst()->value, 1);
    EXPECT_EQ(list.getLast()->value, 3);
    EXPECT_EQ(list.getFirst()->refCount(), 1);

    std::vector<int> backwards;
    for (Item* item = it.goLast(); item; item = it.goPrev())
        backwards.push_back(item->value);
    EXPECT_EQ(backwards, (std::vector<int>{3, 2, 1}));
}

TEST(RDList, AddingToAnotherListMovesTheElementKeepingItsCount)
{
    ItemList first, second;
    PRBasic<Item> item(new Item(7));
    // The iterator lives only for this statement; the element stays linked because the list holds
    // the reference, which makes 2 together with the holder.
    RDListIterator<Item>(&first).addTail(item);
    EXPECT_EQ(item->refCount(), 2);
    RDListIterator<Item>(&second).addTail(item);
    EXPECT_EQ(item->refCount(), 2);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_EQ(values(&second), std::vector<int>{7});
}

TEST(RDList, AddingToTheTailOfItsOwnListMovesItToTheEnd)
{
    ItemList list;
    RDListIterator<Item> it(&list);
    Item* one = it.addTail(new Item(1));
    it.addTail(new Item(2));
    // The list has the only reference to this element. If the unlinking gave it up before the new
    // link took one, the element would be deleted on its way to the end.
    it.addTail(one);
    EXPECT_EQ(values(&list), (std::vector<int>{2, 1}));
    EXPECT_EQ(one->refCount(), 1);
}

TEST(RDList, RemoveCurrentOnTheLastStepsBack)
{
    int deletions = 0;
    ItemList list;
    RDListIterator<Item> it(&list);
    for (int v = 1; v <= 3; ++v)
        it.addTail(new Item(v, &deletions));

    // Behind element 3 there is only the sentinel, so removing 3 sends the cursor back to 2.
    it.goLast();
    it.removeCurrent();
    EXPECT_EQ(deletions, 1);
    ASSERT_TRUE(it.isValid());
    EXPECT_EQ(it.getCurrent()->value, 2);

    it.goFirst();
    it.removeCurrent();
    ASSERT_TRUE(it.isValid());
    EXPECT_EQ(it.getCurrent()->value, 2) << "from the middle the cursor steps forward";

    // The only element left has no neighbour on either side, so the cursor ends on the head
    // sentinel.
    it.removeCurrent();
    EXPECT_FALSE(it.isValid());
    // The base class version is called on purpose: it returns the bare list element, sentinels
    // included, and the head sentinel is known by having nothing before it.
    RDListElem* sentinel = it.Int_RDListIterator::getCurrent();
    ASSERT_NE(sentinel, nullptr);
    EXPECT_EQ(sentinel->getPrev(), nullptr) << "the cursor stands on the head sentinel";
    EXPECT_TRUE(it.isEmpty());
    EXPECT_EQ(deletions, 3);
    it.removeCurrent(); // on the head sentinel: nothing
    EXPECT_EQ(it.goFirst(), nullptr);
}

TEST(RDList, RemoveHeadAndTailWithAndWithoutTheCursor)
{
    int deletions = 0;
    ItemList list;
    RDListIterator<Item> it(&list);
    for (int v = 1; v <= 4; ++v)
        it.addTail(new Item(v, &deletions));
    it.goFirst();
    // The cursor stands on the removed head and moves on to 2; the removal of 4 afterwards does
    // not touch it.
    it.removeHead();
    EXPECT_EQ(it.getCurrent()->value, 2);
    it.removeTail();
    EXPECT_EQ(values(&list), (std::vector<int>{2, 3}));
    EXPECT_EQ(it.getCurrent()->value, 2);
    EXPECT_EQ(deletions, 2);
}

TEST(RDList, HeldElementSurvivesUnlinkAndDestroyedListDeletesTheRest)
{
    int deletions = 0;
    // Declared outside the block so that it outlives the list.
    PRBasic<Item> kept;
    {
        ItemList list;
        RDListIterator<Item> it(&list);
        kept = it.addTail(new Item(1, &deletions));
        it.addTail(new Item(2, &deletions));
        it.setList(nullptr);
    }
    // Element 2 had no reference but the list's and dies with it. Element 1 is unlinked and keeps
    // the one count of its holder.
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(kept->isLinked());
    EXPECT_EQ(kept->refCount(), 1);
}

TEST(RDList, DestroyedElementLeavesItsList)
{
    ItemList list;
    RDListIterator<Item> it(&list);
    it.addTail(new Item(1));
    {
        struct Two : Item {
            Two() : Item(2) {}
        };
        // At the end of the block this element is destroyed while still linked between 1 and 3. It
        // has to take itself out and join its neighbours, or the list would keep a link to a dead
        // object.
        StRBasic<Two> local;
        it.addTail(&local);
        it.addTail(new Item(3));
    }
    EXPECT_EQ(values(&list), (std::vector<int>{1, 3}));
}

TEST(RDList, IteratorWithoutListDoesNothing)
{
    // Without a list each move answers null and the removals do nothing. addTail() also leaves the
    // count of the element alone, so the local object stays at 0.
    Int_RDListIterator it;
    Item loose(1);
    EXPECT_EQ(it.goFirst(), nullptr);
    EXPECT_EQ(it.goLast(), nullptr);
    EXPECT_EQ(it.goNext(), nullptr);
    EXPECT_EQ(it.addTail(&loose), nullptr);
    it.removeCurrent();
    it.removeHead();
    EXPECT_FALSE(it.isValid());
    EXPECT_TRUE(it.isEmpty());
    EXPECT_EQ(loose.refCount(), 0);
}

TEST(RDList, EmptyListCursorStandsOnASentinel)
{
    ItemList list;
    RDListIterator<Item> it(&list);
    EXPECT_EQ(it.goFirst(), nullptr);
    // Unlike an iterator without a list, the cursor here is not null, so a null test on the base
    // class result does not prove that there is an element; isValid() does.
    EXPECT_NE(it.Int_RDListIterator::getCurrent(), nullptr);
    EXPECT_FALSE(it.isValid());
    EXPECT_EQ(it.goLast(), nullptr);
    EXPECT_FALSE(it.isValid());
}

} // namespace
