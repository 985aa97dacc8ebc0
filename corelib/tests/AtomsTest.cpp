/*
 * Checks that an atom table numbers names from 0 in the order they are first interned and turns
 * the ids back into names. Three tests build a table of their own, so they can expect exact ids.
 * The last one goes through globalAtoms, which is shared by the process, and therefore expects an
 * exact id just after a shutdown.
 */
#include <corelib/Atoms.h>

#include <corelib/Shutdown.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Atoms, IdsFollowTheOrderOfFirstInterning)
{
    PRBasic<Atoms> atoms(new Atoms);
    EXPECT_EQ(atoms->stringToId("Name"), 0);
    EXPECT_EQ(atoms->stringToId("name"), 1);
    EXPECT_EQ(atoms->stringToId("Name"), 0);
    EXPECT_EQ(atoms->stringToId(""), 2);
    // A default MCString counts as the same name as "", so the empty string is an ordinary entry
    // that uses up id 2.
    EXPECT_EQ(atoms->stringToId(MCString()), 2);
    EXPECT_EQ(atoms->stringToId("Nam"), 3);
    EXPECT_STREQ(atoms->idToString(0).getStr(), "Name");
    EXPECT_STREQ(atoms->idToString(1).getStr(), "name");
    EXPECT_EQ(atoms->idToString(2).strLen(), 0);
    EXPECT_STREQ(atoms->idToString(3).getStr(), "Nam");
}

TEST(Atoms, UnknownIdsGiveEmptyStrings)
{
    PRBasic<Atoms> atoms(new Atoms);
    EXPECT_EQ(atoms->idToString(0).strLen(), 0);
    atoms->stringToId("a");
    // With one name stored, 1 is the first id past the end.
    EXPECT_EQ(atoms->idToString(1).strLen(), 0);
    EXPECT_EQ(atoms->idToString(-1).strLen(), 0);
}

TEST(Atoms, ManyNamesRoundTrip)
{
    PRBasic<Atoms> atoms(new Atoms);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(atoms->stringToId(MString().printf("name%d", i)), i);
    for (int i = 1999; i >= 0; --i) {
        std::string expected = "name" + std::to_string(i);
        ASSERT_EQ(std::string(atoms->idToString(i).getStr()), expected);
        // Looking a name up again must give the id it has, not 2000 as a new entry would get.
        ASSERT_EQ(atoms->stringToId(expected.c_str()), i);
    }
}

TEST(Atoms, GlobalTableLivesUntilShutdown)
{
    int32_t id = globalAtoms->stringToId("global name");
    EXPECT_EQ(globalAtoms->stringToId("global name"), id);
    EXPECT_NE(Singleton_Atoms::instance, nullptr);
    globalShutdown->doShutdown();
    EXPECT_EQ(Singleton_Atoms::instance, nullptr);
    // A new table after shutdown starts again at 0.
    EXPECT_EQ(globalAtoms->stringToId("other"), 0);
    // The lookup above created a fresh table, so it is shut down too and does not reach later
    // tests.
    globalShutdown->doShutdown();
}

} // namespace
