/*
 * Checks two classes that walk a set of entries and start over when all of them are done. Both
 * need setData with the number of entries before a walk means anything. Liste ticks off or skips
 * the current entry with each step, in plain or shuffled order; Liste2 keeps marking a level as
 * solved apart from moving on, and can save its state as text and read it back. Finishing a round
 * sets the looped mark and clears the done marks.
 */
#include <appshell/Liste.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

TEST(Liste, PlainOrderVisitsEveryEntryThenLoops)
{
    PRBasic<Liste> list = new Liste;
    EXPECT_EQ(list->getPos(), 0);
    // Without data there is nothing to finish, so the step must not count as a completed round.
    list->step(true);
    EXPECT_FALSE(list->isLooped());

    list->setData(4, false);
    EXPECT_EQ(list->getPos(), 0);
    for (int32_t expected : {1, 2, 3}) {
        // A step with true marks the current entry as done and then moves on: the first one
        // finishes entry 0 and lands on 1.
        list->step(true);
        EXPECT_EQ(list->getPos(), expected);
        EXPECT_TRUE(list->isDone(expected - 1));
        EXPECT_FALSE(list->isLooped());
    }
    // The fourth step finishes entry 3, the last one open. That closes the round: the position
    // returns to 0 and the marks are cleared.
    list->step(true);
    EXPECT_TRUE(list->isLooped());
    EXPECT_EQ(list->getPos(), 0);
    for (int32_t entry = 0; entry < 4; ++entry)
        EXPECT_FALSE(list->isDone(entry)) << entry;
    // Entries outside 0 to 3 are answered with false.
    EXPECT_FALSE(list->isDone(-1));
    EXPECT_FALSE(list->isDone(4));
}

TEST(Liste, SkippingPassesOverDoneEntriesAndStaysOnTheLastOne)
{
    PRBasic<Liste> list = new Liste;
    list->setData(3, false);
    // A step with false leaves entry 0 open. The next two steps finish 1 and 2, so the walk comes
    // back to 0, and a further skip stays there because no other entry is open.
    list->step(false);
    EXPECT_EQ(list->getPos(), 1);
    list->step(true);
    EXPECT_EQ(list->getPos(), 2);
    list->step(true);
    EXPECT_EQ(list->getPos(), 0);
    list->step(false);
    EXPECT_EQ(list->getPos(), 0);
    EXPECT_FALSE(list->isLooped());
    list->step(true);
    EXPECT_TRUE(list->isLooped());
}

TEST(Liste, ShuffledOrderVisitsEachEntryOnceBeforeLooping)
{
    std::srand(5);
    PRBasic<Liste> list = new Liste;
    list->setData(20, true);
    EXPECT_TRUE(list->isShuffled());
    std::set<int32_t> seen;
    for (int i = 0; i < 20; ++i) {
        int32_t pos = list->getPos();
        // The insertion fails on a position already seen, so this catches an entry visited twice
        // in a round.
        EXPECT_TRUE(seen.insert(pos).second) << pos;
        EXPECT_FALSE(list->isDone(pos));
        list->step(true);
        // The twentieth step completes the round and clears the marks, so a done mark can only be
        // expected after the first nineteen.
        if (i < 19) {
            EXPECT_TRUE(list->isDone(pos));
        }
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_TRUE(list->isLooped());
}

TEST(Liste2, WalksUnsolvedLevelsAndLoops)
{
    PRBasic<Liste2> list = new Liste2;
    EXPECT_EQ(list->getPos(), 0);
    // Solving before there is any data must leave no trace: the list set up next still starts at
    // level 0.
    list->setActLevelSolved();
    list->setData(3);
    EXPECT_TRUE(list->isDataSet());
    EXPECT_EQ(list->getPos(), 0);
    list->setActLevelSolved();
    list->nextLevel();
    EXPECT_EQ(list->getPos(), 1);
    list->nextLevel();
    EXPECT_EQ(list->getPos(), 2);
    // Level 0 is solved, so going on from 2 passes over it to 1. Levels 1 and 2 were left unsolved
    // and come round again.
    list->nextLevel();
    EXPECT_EQ(list->getPos(), 1);
    // Solving the same level twice counts once.
    list->setActLevelSolved();
    // A second count for level 1 would bring the total to three and end the round while level 2 is
    // still open.
    list->setActLevelSolved();
    list->nextLevel();
    EXPECT_EQ(list->getPos(), 2);
    EXPECT_FALSE(list->isLooped());
    list->setActLevelSolved();
    list->nextLevel();
    EXPECT_TRUE(list->isLooped());
    EXPECT_EQ(list->getPos(), 0);
    for (int32_t level : {-1, 0, 1, 2, 3})
        EXPECT_FALSE(list->isDone(level)) << level;
}

TEST(Liste2, TextHoldsCountLoopCurrentAndFlags)
{
    PRBasic<Liste2> list = new Liste2;
    list->setData(3);
    list->getPos();
    list->nextLevel();
    list->setActLevelSolved();
    list->nextLevel();
    // One level is solved, no loop has happened, the current level is 2, and the flags 0,1,0 mark
    // level 1 as the solved one.
    EXPECT_STREQ(list->getString().getStr(), "1,0,2,0,1,0");

    PRBasic<Liste2> copy = new Liste2;
    // The text has no field for the number of levels, so the copy must be given it before the text
    // is read.
    copy->setData(3);
    copy->setString(list->getString());
    EXPECT_STREQ(copy->getString().getStr(), "1,0,2,0,1,0");
    EXPECT_TRUE(copy->isDone(1));
    EXPECT_EQ(copy->getPos(), 2);
}

TEST(Liste2, TextRoundTripsAfterAnyWalk)
{
    std::srand(11);
    for (int run = 0; run < 50; ++run) {
        // Sizes run from 0 to 6, so the empty list is covered too.
        int32_t n = run % 7;
        PRBasic<Liste2> list = new Liste2;
        list->setData(n);
        for (int i = std::rand() % 20; i > 0; --i) {
            if (std::rand() % 2)
                list->setActLevelSolved();
            list->nextLevel();
        }
        PRBasic<Liste2> copy = new Liste2;
        copy->setData(n);
        copy->setString(list->getString());
        EXPECT_EQ(std::string(copy->getString().getStr()), std::string(list->getString().getStr())) << run;
    }
}

TEST(Liste2, ShortEmptyOrDamagedTextsStayInsideTheList)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Values are forced into range for three levels: a solved count of 9 becomes 3 and -4 becomes
    // 0, a loop mark of 5 becomes 1, and a current level such as 77 or -9 becomes -1. Missing
    // flags read as 0, and flags past the third are ignored.
    constexpr Case kCases[] = {
        {"", "0,0,-1,0,0,0"},
        {"1", "1,0,0,0,0,0"},
        {"2,1,1,1,1", "2,1,1,1,1,0"},
        {"9,5,77,1,1,1,1,1", "3,1,-1,1,1,1"},
        {"-4,0,-9", "0,0,-1,0,0,0"},
        {"x,,99999999999999999999", "0,0,-1,0,0,0"},
        {",,,,,,", "0,0,0,0,0,0"},
    };
    for (const Case& c : kCases) {
        PRBasic<Liste2> list = new Liste2;
        list->setData(3);
        list->setString(c.text);
        EXPECT_STREQ(list->getString().getStr(), c.expected) << c.text;
        // Whatever was read, walking the list stays on its levels and ends.
        for (int i = 0; i < 8; ++i) {
            int32_t pos = list->getPos();
            // A current level of -1 in the text must not come out of getPos, which has to give a
            // level from 0 to 2.
            EXPECT_TRUE(pos >= 0 && pos < 3) << c.text;
            // Eight solved levels on a list of three carry the walk past the end of a round, so
            // the start of a new one is covered as well.
            list->setActLevelSolved();
            list->nextLevel();
        }
    }
}

} // namespace
