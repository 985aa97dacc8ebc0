/*
 * Checks ImplZnIndexSetArray as a list of pairs of key and object that can be searched by either
 * or by both. Keys may repeat, and a lookup answers with the earliest entry left under the key.
 * Each entry holds its own reference, so extraRefs() tells how many entries an object still has.
 */
#include "CollectionTestObjects.h"

#include <corelib/ZnIndexSet.h>

#include <gtest/gtest.h>

namespace {

TEST(ImplZnIndexSetArray, FirstEntryOfAKeyAnswersAndKeysAreCaseSensitive)
{
    ElemPool pool(3);
    ImplZnIndexSetArray set;
    EXPECT_TRUE(set.isEmply());
    EXPECT_TRUE(set.addElem("door", pool[0]));
    EXPECT_TRUE(set.addElem("door", pool[1]));
    EXPECT_TRUE(set.addElem("Door", pool[2]));
    EXPECT_EQ(set.getSize(), 3);
    EXPECT_EQ(set.int_getElem("door"), pool[0]);
    EXPECT_EQ(set.int_getElem("Door"), pool[2]);
    EXPECT_EQ(set.int_getElem("DOOR"), nullptr);
    EXPECT_FALSE(set.isElem(MCString("DOOR")));
    EXPECT_TRUE(set.isElem(MCString("Door")));
    EXPECT_TRUE(set.isElem(pool[1]));
    EXPECT_EQ(pool.extraRefs(0), 1);
}

TEST(ImplZnIndexSetArray, KeyIsCopied)
{
    ElemPool pool(1);
    ImplZnIndexSetArray set;
    char key[] = "lamp";
    set.addElem(key, pool[0]);
    // Changes the caller's buffer after the call; a set that kept the pointer would now answer to
    // "camp".
    key[0] = 'c';
    EXPECT_EQ(set.int_getElem("lamp"), pool[0]);
    EXPECT_EQ(set.int_getElem("camp"), nullptr);
}

TEST(ImplZnIndexSetArray, RemovingAnObjectTakesAllItsEntriesUnderAnyKey)
{
    ElemPool pool(2);
    ImplZnIndexSetArray set;
    for (const char* key : {"a", "b", "a", "c"})
        set.addElem(key, pool[0]);
    set.addElem("b", pool[1]);
    EXPECT_EQ(pool.extraRefs(0), 4);
    // One call takes all four entries, the repeated "a" included, so the size falls from 5 to 1.
    EXPECT_TRUE(set.removeElem(pool[0]));
    EXPECT_EQ(set.getSize(), 1);
    EXPECT_EQ(pool.extraRefs(0), 0);
    EXPECT_FALSE(set.isElem(pool[0]));
    EXPECT_EQ(set.int_getElem("b"), pool[1]);
    EXPECT_FALSE(set.removeElem(pool[0]));
}

TEST(ImplZnIndexSetArray, RemovingByKeyAndObjectNeedsBoth)
{
    ElemPool pool(2);
    ImplZnIndexSetArray set;
    set.addElem("a", pool[0]);
    set.addElem("b", pool[0]);
    set.addElem("a", pool[1]);
    set.addElem("a", pool[0]);
    // Key and object are both present, but not in the same entry.
    EXPECT_FALSE(set.removeElem("b", pool[1]));
    // Takes the first and the fourth entry, so "a" now leads to pool[1], while pool[0] stays under
    // "b".
    EXPECT_TRUE(set.removeElem("a", pool[0]));
    EXPECT_EQ(set.getSize(), 2);
    EXPECT_EQ(set.int_getElem("a"), pool[1]);
    EXPECT_EQ(set.int_getElem("b"), pool[0]);
    set.clearAll();
    EXPECT_TRUE(set.isEmply());
    EXPECT_EQ(pool.extraRefs(0) + pool.extraRefs(1), 0);
}

} // namespace
