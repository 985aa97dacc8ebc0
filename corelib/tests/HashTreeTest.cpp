/*
 * Tests the text hash and the tree of text keys built on it. The tree's key is the hash of the
 * case-folded text, so texts that differ in case, or merely collide, share one tree node and hang
 * in a chain behind it, newest first. A look-up therefore has to compare texts after matching the
 * hash, exactly or ignoring case. The closing random test holds the look-ups against a plain walk
 * through the tree and its chains.
 */
#include <corelib/HashTree.h>

#include <corelib/MCharset.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(CreateHashcode, FoldsCaseOnlyWhenAsked)
{
    EXPECT_EQ(CreateHashcode("a", true), CreateHashcode("A", true));
    EXPECT_NE(CreateHashcode("a", false), CreateHashcode("A", false));
    EXPECT_EQ(CreateHashcode("\xE4rger", true), CreateHashcode("\xC4RGER", true)) << "Windows-1252 letters fold too";
    EXPECT_NE(CreateHashcode("\xE4", false), CreateHashcode("\xC4", false));
}

TEST(CreateHashcode, KnownValues)
{
    struct Case { const char* text; bool ci; int32_t hash; };
    // Folding goes to upper case: "ab" hashes as 'A' = 0x41 joined with 'B' shifted by 7 = 0x2100,
    // giving 0x2141. A folded \xE4 is \xC4, sign-extended to 0xFFFFFFC4, and moving bit 31 to bit
    // 0 makes it 0x7FFFFFC5.
    constexpr Case kCases[] = {
        {"", true, 0},
        {"a", false, 0x61},
        {"ab", true, 0x2141},
        // High bytes are sign-extended: the bit shifted out at 31 comes back in at 0.
        {"\xE4", true, 0x7FFFFFC5},
        {"\xE4", false, 0x7FFFFFE5},
        // The shift goes 0, 7, 14, 21, 28 and wraps to 4: bits leaving at 31 wrap around.
        {"AAAAA", true, 0x183060C9},
        {"ABCDEFGHIJ", false, 0x4BB2DDBC},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CreateHashcode(c.text, c.ci), c.hash) << '"' << c.text << "\" ci " << c.ci;
}

TEST(CreateHashcode, HashesOnlyTheViewedCharacters)
{
    // The array has no terminating nul, so the length of the view alone keeps the X out of the
    // hash.
    const char text[] = {'a', 'b', 'X'};
    EXPECT_EQ(CreateHashcode(MCString(text, 2), true), CreateHashcode("ab", true));
}

struct Dictionary : ::testing::Test {
    HashTreeElem* add(const char* text)
    {
        // The tree is left as the holder of the element. The pointer returned serves for
        // comparing, and for reading as long as the element stays in the tree.
        auto* elem = new HashTreeElem;
        EXPECT_TRUE(tree.addkey(elem, text));
        return elem;
    }
    HashTree tree;
};

TEST_F(Dictionary, ExactLookupRespectsCaseAndTheOtherIgnoresIt)
{
    HashTreeElem* name = add("name");
    EXPECT_FALSE(tree.findkey("Name"));
    EXPECT_EQ(tree.findkey("name"), name);
    EXPECT_EQ(tree.findkeyci("Name"), name);
    EXPECT_EQ(tree.findkeyci("NAME"), name);
    EXPECT_FALSE(tree.findkeyci("names"));
    EXPECT_EQ(strcmp(name->id.text, "name"), 0);
    // The element keeps its text as given, but its key comes from the upper-case form. That is why
    // hashing NAME without folding gives the same number.
    EXPECT_EQ(name->getKey(), CreateHashcode("NAME", false));
}

TEST_F(Dictionary, TextsSharingAHashAreEachFoundByTheirOwnText)
{
    // The sixth letter is shifted by 4, so 'A' with 'C' gives 0x41 and 0x430, and 'Q' with 'B'
    // gives 0x51 and 0x420. Both pairs come to 0x471, and the letters between are equal.
    ASSERT_EQ(CreateHashcode("abcdec", true), CreateHashcode("qbcdeb", true));
    HashTreeElem* a = add("abcdec");
    HashTreeElem* b = add("qbcdeb");
    HashTreeElem* upper = add("ABCDEC");
    EXPECT_EQ(tree.findkey("abcdec"), a);
    EXPECT_EQ(tree.findkey("qbcdeb"), b);
    EXPECT_EQ(tree.findkey("ABCDEC"), upper);
    EXPECT_EQ(tree.findkeyci("abcdec"), upper) << "the newest equal text comes first";
    EXPECT_TRUE(tree.checkAVL());
}

TEST_F(Dictionary, RemoveKeyCiTakesOneElementFromTreeOrChain)
{
    // The fillers give the tree further nodes, so that taking one out has something to rebalance
    // and something to damage.
    for (const char* filler : {"f1", "f2", "f3", "f4", "f5", "f6"})
        add(filler);
    HashTreeElem* a = add("abcdec");
    HashTreeElem* b = add("qbcdeb");
    HashTreeElem* c = add("QBCDEB");

    // From the chain behind the tree node.
    PRBasic<HashTreeElem> removed = tree.removekeyci("Abcdec");
    // The chain now runs c, b, a, with c in the tree node. The removed element must come back
    // unlinked, or it would still lead into the chain.
    EXPECT_EQ(removed, a);
    EXPECT_EQ(removed->getSame(), nullptr);
    EXPECT_FALSE(tree.findkeyci("abcdec"));
    EXPECT_EQ(tree.findkey("qbcdeb"), b);

    // The tree node itself: the next element takes its place.
    removed = tree.removekeyci("qbcdeb");
    EXPECT_EQ(removed, c);
    EXPECT_EQ(tree.findkeyci("qbcdeb"), b);
    EXPECT_TRUE(tree.checkAVL());

    // The last element of that hash leaves the tree with rebalancing.
    EXPECT_EQ(tree.removekeyci("QBCDEB"), b);
    // Looks for the hash itself and not a text, which shows that the node has gone and not just
    // its elements.
    EXPECT_EQ(tree.findElem(CreateHashcode("qbcdeb", true)), nullptr);
    EXPECT_TRUE(tree.checkAVL());
    EXPECT_FALSE(tree.removekeyci("qbcdeb"));
    EXPECT_FALSE(tree.removekeyci("missing"));
    for (const char* filler : {"f1", "f2", "f3", "f4", "f5", "f6"})
        EXPECT_TRUE(tree.findkey(filler)) << filler;
}

TEST_F(Dictionary, NullElementsAreRefused)
{
    EXPECT_FALSE(tree.addkey(nullptr));
    EXPECT_FALSE(tree.addkey(nullptr, "x"));
    EXPECT_EQ(tree.getRoot(), nullptr);
}

TEST_F(Dictionary, EmptyTextIsAKeyLikeAnyOther)
{
    HashTreeElem* empty = add("");
    // The empty text hashes to 0, so a key of 0 must not be taken for a missing one.
    EXPECT_EQ(empty->getKey(), 0);
    EXPECT_EQ(tree.findkey(""), empty);
    EXPECT_EQ(tree.removekeyci(""), empty);
}

TEST_F(Dictionary, TrailingNulsOfTheStoredTextMatchItsEnd)
{
    auto* elem = new HashTreeElem;
    ASSERT_TRUE(tree.addkey(elem, MCString("ab\0", 3)));
    EXPECT_EQ(tree.findkeyci("AB"), elem);
    EXPECT_EQ(tree.findkey("ab"), elem);
    // A nul adds nothing to the hash, so this text reaches the same node and the comparison has to
    // turn it down.
    EXPECT_FALSE(tree.findkey(MCString("ab\0\0", 4)));
}

// The newest element whose text equals, found the slow way: down the tree to
// the key's node, then along its chain.
HashTreeElem* findByDescent(const HashTree& tree, const std::string& text, bool ci)
{
    const MCString view(text.data(), static_cast<int32_t>(text.size()));
    // The key is hashed with folding even for an exact search, because the tree is ordered that
    // way; ci only picks the comparison. The chain may hold colliding texts, so the walk goes on
    // until one matches.
    for (AvlTreeElem* e = tree.findElem(CreateHashcode(view, true)); e; e = e->getSame()) {
        auto* elem = static_cast<HashTreeElem*>(e);
        if ((ci ? strcmpci(elem->getString(), view) : strcmp(elem->getString(), view)) == 0)
            return elem;
    }
    return nullptr;
}

// Random adds, removals and emptyings over texts that often share a hash or
// differ only in case, through several growths of the index and many
// removals from it: every look-up gives what the tree gives.
TEST_F(Dictionary, LookUpsAgreeWithTheTreeThroughAddsAndRemoves)
{
    constexpr char kLetters[] = {'a', 'b', 'A', 'B', 'q', '\xE4', '\xC4'};
    std::mt19937 rng(31337);
    // The bounds are inclusive, and kLetters is an array without a nul, so the last index is its
    // size minus 1.
    std::uniform_int_distribution<int> length(0, 6), letter(0, sizeof kLetters - 1), op(0, 99);
    auto randomText = [&] {
        std::string s(static_cast<size_t>(length(rng)), ' ');
        for (char& c : s)
            c = kLetters[letter(rng)];
        return s;
    };
    std::vector<std::string> added;
    for (int step = 0; step < 30000; ++step) {
        // Of 100 values, 55 add and 40 remove, so the tree grows between emptyings. An emptying
        // needs the value 95 on a step divisible by 5, about once in 500 steps.
        const int what = op(rng);
        // Most removals name a text added before, in some case.
        std::string text = randomText();
        if (what >= 55 && what < 85 && !added.empty()) {
            // Texts stay in this list after their removal, so a pick may be gone from the tree
            // already; both sides then have to answer null.
            text = added[static_cast<size_t>(rng()) % added.size()];
            if (!text.empty() && step % 2 == 0)
                text[0] = mc_upperChr(text[0]);
        }
        const MCString view(text.data(), static_cast<int32_t>(text.size()));
        if (what < 55) {
            add(text.c_str());
            added.push_back(text);
        } else if (what < 95) {
            // The walk has to come first, since the removal takes away the very element it should
            // find.
            HashTreeElem* expected = findByDescent(tree, text, true);
            EXPECT_EQ(tree.removekeyci(view), expected) << "step " << step;
        } else if (what == 95 && step % 5 == 0) {
            tree.removeAll();
            added.clear();
        }
        const std::string probe = randomText();
        const MCString probeView(probe.data(), static_cast<int32_t>(probe.size()));
        // Probes after every step, including those that changed nothing, and stops at the first
        // disagreement so that the step number names the change that caused it.
        ASSERT_EQ(tree.findkeyci(probeView), findByDescent(tree, probe, true)) << "step " << step;
        ASSERT_EQ(tree.findkey(probeView), findByDescent(tree, probe, false)) << "step " << step;
    }
    EXPECT_TRUE(tree.checkAVL());
}

} // namespace
