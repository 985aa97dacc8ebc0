/*
 * Builds trees of KeyElem nodes and checks their shape, their same-key chains and the lifetime of
 * the nodes. The tree itself has one node per key; others with that key hang behind it through
 * getSame(), and removeElem() hands the whole chain to the caller. Nodes are reference counted, so
 * a raw pointer from new stays usable while the tree or a PRBasic holds the node. checkAVL() is
 * called after changes, since a wrong balance may not show in a lookup.
 */
#include <corelib/AvlTree.h>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

struct KeyElem : AvlTreeElem {
    KeyElem(int32_t key, int tag = 0, int* deletions = nullptr) : tag(tag), deletions(deletions) { setKey(key); }
    // Writes through the pointer given to the constructor, so the counter has to outlive the node;
    // tests declare it before the tree and any holder.
    ~KeyElem() override
    {
        if (deletions)
            ++*deletions;
    }
    int tag;
    int* deletions;
};

// Counts nodes, not edges: an empty tree has height 0 and a single node 1.
int height(const AvlTreeElem* node)
{
    return node ? 1 + std::max(height(node->getLeft()), height(node->getRight())) : 0;
}

// Null gives 0, so the result of a failed find or removal can be passed in directly.
int chainLength(const AvlTreeElem* node)
{
    int n = 0;
    for (; node; node = node->getSame())
        ++n;
    return n;
}

TEST(AvlTree, AscendingOneToSevenGivesAPerfectTreeOfHeightThree)
{
    AvlTree tree;
    for (int32_t k = 1; k <= 7; ++k) {
        // Adding 3 rotates 1-2-3 around 2, adding 5 rotates 3-4-5 around 4, adding 6 brings 4 to
        // the root, and adding 7 rotates 5-6-7 around 6.
        tree.addElem(new KeyElem(k));
        ASSERT_TRUE(tree.checkAVL()) << "after " << k;
    }
    AvlTreeElem* root = tree.getRoot();
    EXPECT_EQ(root->getKey(), 4);
    EXPECT_EQ(height(root), 3);
    EXPECT_EQ(root->getLeft()->getKey(), 2);
    EXPECT_EQ(root->getRight()->getKey(), 6);
    EXPECT_EQ(root->getLeft()->getLeft()->getKey(), 1);
    EXPECT_EQ(root->getRight()->getRight()->getKey(), 7);
    for (AvlTreeElem* n : {root, root->getLeft(), root->getRight()})
        EXPECT_EQ(n->getBalance(), 0);
}

TEST(AvlTree, EachRotationCaseSettlesOnTheMiddleKey)
{
    struct Case { int32_t keys[3]; };
    // In order: a single right rotation, a single left one, then the two double rotations,
    // left-right and right-left.
    constexpr Case kCases[] = {{{3, 2, 1}}, {{1, 2, 3}}, {{3, 1, 2}}, {{1, 3, 2}}};
    for (const Case& c : kCases) {
        AvlTree tree;
        for (int32_t k : c.keys)
            tree.addElem(new KeyElem(k));
        EXPECT_TRUE(tree.checkAVL());
        EXPECT_EQ(tree.getRoot()->getKey(), 2) << c.keys[0] << c.keys[1] << c.keys[2];
        EXPECT_EQ(height(tree.getRoot()), 2);
    }
}

TEST(AvlTree, SameKeyChainsNewestFirstAndLeavesTogether)
{
    AvlTree tree;
    for (int32_t k : {10, 5, 15})
        tree.addElem(new KeyElem(k));
    auto* first = new KeyElem(5, 1);
    auto* second = new KeyElem(5, 2);
    tree.addElem(first);
    tree.addElem(second);
    EXPECT_EQ(tree.findElem(5), second);
    EXPECT_EQ(second->getSame(), first);
    EXPECT_EQ(tree.getRoot()->getLeft(), second) << "the newest takes the node's place";
    EXPECT_TRUE(tree.checkAVL());

    PRBasic<AvlTreeElem> removed = tree.removeElem(5);
    EXPECT_EQ(removed, second);
    EXPECT_EQ(removed->getSame(), first);
    EXPECT_EQ(chainLength(removed), 3) << "the original node 5 and both added";
    // The child links are cleared on removal, so the chain the caller holds no longer reaches into
    // the tree.
    EXPECT_EQ(removed->getLeft(), nullptr);
    EXPECT_EQ(removed->getRight(), nullptr);
    EXPECT_EQ(tree.findElem(5), nullptr);
    EXPECT_TRUE(tree.checkAVL());
    EXPECT_FALSE(tree.removeElem(5));
}

TEST(AvlTree, AddingTheTreeNodeAgainChangesNothing)
{
    AvlTree tree;
    auto* older = new KeyElem(3, 1);
    auto* newer = new KeyElem(3, 2);
    tree.addElem(new KeyElem(1));
    tree.addElem(older);
    tree.addElem(newer);
    // Chaining the node behind itself would make getSame() loop forever and leave a reference that
    // never drops, hence the checks on getSame() and the count of 1.
    tree.addElem(newer);
    EXPECT_EQ(tree.findElem(3), newer);
    EXPECT_EQ(newer->getSame(), older);
    EXPECT_EQ(older->getSame(), nullptr);
    EXPECT_EQ(newer->refCount(), 1);
    EXPECT_TRUE(tree.checkAVL());
}

TEST(AvlTree, RemovedNodesSurviveOnlyInTheirHolder)
{
    int deletions = 0;
    PRBasic<AvlTreeElem> kept;
    {
        AvlTree tree;
        for (int32_t k = 0; k < 20; ++k)
            tree.addElem(new KeyElem(k, 0, &deletions));
        kept = tree.removeElem(7);
        // Key 7 has left the tree but kept still holds it, so the count stays 0 here; removeAll()
        // then deletes the other 19, and releasing kept makes 20.
        EXPECT_EQ(deletions, 0);
        tree.removeAll();
        EXPECT_EQ(deletions, 19);
        EXPECT_EQ(tree.getRoot(), nullptr);
    }
    EXPECT_EQ(kept->getKey(), 7);
    PRBasic<AvlTreeElem>::release(kept);
    EXPECT_EQ(deletions, 20);
}

// Random inserts and removals on a small key range, checked after every step
// against a count of the keys: balances, order and the chains must agree.
TEST(AvlTree, RandomInsertsAndRemovalsStayBalanced)
{
    // The fixed seed makes a failure at a given step repeatable.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int32_t> keyOf(-150, 150);
    AvlTree tree;
    std::map<int32_t, int> counts;
    for (int step = 0; step < 6000; ++step) {
        const int32_t key = keyOf(random);
        // About two steps in three add, so with 301 possible keys the chains grow beyond one node.
        if (random() % 3 != 0) {
            tree.addElem(new KeyElem(key));
            ++counts[key];
        } else {
            PRBasic<AvlTreeElem> removed = tree.removeElem(key);
            const auto it = counts.find(key);
            ASSERT_EQ(chainLength(removed), it == counts.end() ? 0 : it->second) << "step " << step;
            // A removal takes the whole chain, so the key leaves the model altogether instead of
            // being counted down.
            if (it != counts.end())
                counts.erase(it);
        }
        ASSERT_TRUE(tree.checkAVL()) << "step " << step;
        // The count() test comes first because counts[key] alone would insert an entry of 0 for a
        // missing key.
        ASSERT_EQ(chainLength(tree.findElem(key)), counts.count(key) ? counts[key] : 0);
    }
    for (const auto& [key, n] : counts)
        EXPECT_EQ(chainLength(tree.findElem(key)), n);
}

TEST(AvlTree, ExtremeKeysAreOrdered)
{
    AvlTree tree;
    // Comparing by subtraction would fail here: INT32_MIN - INT32_MAX does not fit in 32 bits and
    // would wrap to 1, putting the smallest key after the largest.
    for (int32_t k : {INT32_MAX, INT32_MIN, 0, -1, INT32_MAX - 1})
        tree.addElem(new KeyElem(k));
    EXPECT_TRUE(tree.checkAVL());
    EXPECT_NE(tree.findElem(INT32_MIN), nullptr);
    EXPECT_NE(tree.findElem(INT32_MAX), nullptr);
    EXPECT_EQ(tree.findElem(1), nullptr);
}

TEST(AvlTree, LongSameKeyChainIsReleasedWithoutDeepRecursion)
{
    int deletions = 0;
    // Long enough that releasing each node from the destructor of the one before it would nest
    // 300000 levels and be likely to exhaust the stack.
    constexpr int kChain = 300000;
    {
        AvlTree tree;
        for (int i = 0; i < kChain; ++i)
            tree.addElem(new KeyElem(1, i, &deletions));
    }
    EXPECT_EQ(deletions, kChain);
}

} // namespace
