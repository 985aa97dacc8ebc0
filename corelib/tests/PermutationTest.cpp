/*
 * Checks Permutation, a table of the numbers from 0 to size - 1 that is read forwards with
 * getPerm() and backwards with inversePerm(). setSize() comes first and sets up the identity
 * order, permutate() then shuffles it, and both lookups answer -1 for an index outside the size.
 */
#include <corelib/Permutation.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(Permutation, StartsAsIdentityAndAnswersMinusOneOutside)
{
    Permutation p;
    EXPECT_EQ(p.getSize(), 0);
    EXPECT_EQ(p.getPerm(0), -1);
    p.setSize(4);
    EXPECT_EQ(p.getSize(), 4);
    EXPECT_EQ(p.getPerm(2), 2);
    EXPECT_EQ(p.inversePerm(3), 3);
    EXPECT_EQ(p.getPerm(4), -1);
    EXPECT_EQ(p.getPerm(-1), -1);
    EXPECT_EQ(p.inversePerm(4), -1);
    EXPECT_EQ(p.inversePerm(-1), -1);
}

TEST(Permutation, ShuffleKeepsEveryValueOnceAndInverseMatches)
{
    std::srand(77);
    Permutation p;
    p.setSize(50);
    // A shuffle may leave single values in place, so a change is required only once over all five
    // rounds.
    bool moved = false;
    for (int round = 0; round < 5; ++round) {
        p.permutate();
        std::vector<int> seen(50, 0);
        for (LONG i = 0; i < 50; ++i) {
            const LONG v = p.getPerm(i);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, 50);
            ++seen[static_cast<size_t>(v)];
            EXPECT_EQ(p.inversePerm(v), i);
            moved = moved || v != i;
        }
        for (int count : seen)
            EXPECT_EQ(count, 1);
    }
    EXPECT_TRUE(moved);
}

// Each of the six orders of three items comes up: the shuffle is not biased
// towards a subset of orders.
TEST(Permutation, EveryOrderOfThreeOccurs)
{
    std::srand(5);
    // The three values are read as digits to base 3: the order 2, 0, 1 counts in slot 2 * 9 + 0 *
    // 3 + 1 = 19, and 27 slots hold every combination.
    std::vector<int> seen(27, 0);
    for (int round = 0; round < 600; ++round) {
        Permutation p;
        p.setSize(3);
        p.permutate();
        ++seen[static_cast<size_t>(p.getPerm(0) * 9 + p.getPerm(1) * 3 + p.getPerm(2))];
    }
    // An even shuffle gives each order about 100 of the 600 rounds; the bound of 50 leaves room
    // for chance.
    for (int code : {0 * 9 + 1 * 3 + 2, 0 * 9 + 2 * 3 + 1, 1 * 9 + 0 * 3 + 2, 1 * 9 + 2 * 3 + 0, 2 * 9 + 0 * 3 + 1, 2 * 9 + 1 * 3 + 0})
        EXPECT_GT(seen[static_cast<size_t>(code)], 50) << code;
}

TEST(Permutation, EmptyAndNegativeSizesHoldNothing)
{
    Permutation p;
    p.setSize(5);
    p.setSize(0);
    EXPECT_EQ(p.getSize(), 0);
    p.permutate();
    EXPECT_EQ(p.getPerm(0), -1);
    // A negative size counts as 0.
    p.setSize(-3);
    EXPECT_EQ(p.getSize(), 0);
    p.permutate();
    EXPECT_EQ(p.inversePerm(0), -1);

    p.setSize(1);
    p.permutate();
    EXPECT_EQ(p.getPerm(0), 0);
}

} // namespace
