/*
 * Checks the image pool as a binary search tree over image ids: numbering of new images,
 * replacement, clearing, rebuilding and the values kept per subtree. Images are made with a chosen
 * id, or with -1 to let the pool number them, and go in through setImage. The recursive checkTree
 * then verifies order and balance from the root, with bounds that narrow at each step down.
 */
#include <mediacore/AnimImage.h>
#include <mediacore/MemAnimation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace {

PRBasic<MemAnimImage> image(int32_t id)
{
    PRBasic<MemAnimImage> node = new MemAnimImage;
    node->setId(id);
    return node;
}

// Counts nodes, so null is 0 and a leaf is 1. The pool's own getHigh gives 0 for a leaf; checkTree
// needs only differences, for which the starting value does not matter.
int32_t height(const AnimImage* node)
{
    return node ? 1 + std::max(height(node->getLeft()), height(node->getRight())) : 0;
}

// Search order and the balance rule at every node.
void checkTree(const AnimImage* node, int64_t low, int64_t high)
{
    if (!node)
        return;
    // Both bounds are exclusive, which also rules out duplicate ids. Callers pass -1 as the low
    // bound so that id 0 is accepted.
    EXPECT_GT(node->getId(), low);
    EXPECT_LT(node->getId(), high);
    // Sibling subtrees may differ by two levels, which is looser than the one level of an AVL
    // tree.
    EXPECT_LE(std::abs(height(node->getLeft()) - height(node->getRight())), 2) << "at id " << node->getId();
    checkTree(node->getLeft(), low, node->getId());
    checkTree(node->getRight(), node->getId(), high);
}

TEST(ImagePool, UnnumberedImagesAreNumberedInOrderOfArrival)
{
    AnimImageList pool;
    std::vector<PRBasic<MemAnimImage>> added;
    for (int i = 0; i < 3; ++i) {
        added.push_back(image(-1));
        pool.setImage(added.back());
    }
    EXPECT_EQ(added[0]->getId(), 0);
    EXPECT_EQ(added[1]->getId(), 1);
    EXPECT_EQ(added[2]->getId(), 2);
    EXPECT_EQ(pool.getImage(1), added[1]);
    EXPECT_EQ(pool.getImage(-1), nullptr);
    EXPECT_EQ(pool.getImage(3), nullptr);
    // Above the greatest number, also after numbered images.
    pool.setImage(image(10));
    // The next number is the greatest id plus one, 10 + 1 = 11; the gap from 3 to 9 is not filled.
    PRBasic<MemAnimImage> late = image(-1);
    pool.setImage(late);
    EXPECT_EQ(late->getId(), 11);
}

TEST(ImagePool, AnImageOfAnIdPresentReplacesItInItsPlace)
{
    AnimImageList pool;
    for (int32_t id : {5, 2, 8, 1, 3, 9})
        pool.setImage(image(id));
    const int32_t before = pool.getRoot()->count();
    // In a plain search tree built in that order, 5 is the root, 2 has two children and 9 is a
    // leaf, so replacement is tried at each kind of place.
    for (int32_t id : {5, 2, 9}) {
        PRBasic<MemAnimImage> fresh = image(id);
        pool.setImage(fresh);
        EXPECT_EQ(pool.getImage(id), fresh) << id;
        EXPECT_EQ(pool.getRoot()->count(), before) << id;
    }
    checkTree(pool.getRoot(), -1, 100);
    for (int32_t id : {1, 3, 8})
        EXPECT_NE(pool.getImage(id), nullptr) << id;
}

TEST(ImagePool, ClearingEmptiesAndAnEmptyPoolStaysEmpty)
{
    AnimImageList pool;
    pool.clearAll();
    pool.treeopt();
    EXPECT_EQ(pool.getRoot(), nullptr);
    // This reference keeps the node alive past clearAll, so its links can still be looked at. Id 7
    // is greater than 4 and hung to its right.
    PRBasic<MemAnimImage> kept = image(4);
    pool.setImage(kept);
    pool.setImage(image(7));
    pool.clearAll();
    EXPECT_EQ(pool.getRoot(), nullptr);
    EXPECT_EQ(kept->getRight(), nullptr) << "subtrees are emptied";
}

TEST(ImagePool, RebuildingKeepsTheNodesInSearchOrderAndBalanced)
{
    struct Case {
        const char* what;
        std::vector<int32_t> ids;
    };
    // All ids are -1, so the pool hands out 0 to 199 in rising order, the worst case for a tree
    // that only appends.
    std::vector<int32_t> chain(200);
    for (int32_t i = 0; i < 200; ++i)
        chain[i] = -1;
    std::vector<int32_t> shuffled(300);
    for (int32_t i = 0; i < 300; ++i)
        shuffled[i] = i * 3;
    // A fixed seed makes the order repeatable with the same standard library.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<int32_t> descending;
    for (int32_t i = 120; i > 0; --i)
        descending.push_back(i);
    const Case cases[] = {{"chain to the right", chain}, {"random", shuffled}, {"chain to the left", descending},
                          {"one node", {42}}};
    for (const Case& c : cases) {
        AnimImageList pool;
        std::set<AnimImage*> nodes;
        for (int32_t id : c.ids) {
            PRBasic<MemAnimImage> node = image(id);
            pool.setImage(node);
            nodes.insert(node);
        }
        pool.treeopt();
        checkTree(pool.getRoot(), -1, 1 << 20);
        std::vector<AnimImage*> walk;
        pool.getRoot()->collectInOrder(walk);
        // Compares node addresses, so a rebuild that copied or lost images would fail even if the
        // ids matched.
        EXPECT_EQ(std::set<AnimImage*>(walk.begin(), walk.end()), nodes) << c.what;
        for (AnimImage* node : walk)
            EXPECT_EQ(pool.getImage(node->getId()), node) << c.what;
    }
}

TEST(ImagePool, CountsHeightsAndUserValuesOfSubtrees)
{
    AnimImageList pool;
    for (int32_t id : {4, 2, 6, 1})
        pool.setImage(image(id));
    AnimImage* root = pool.getRoot();
    EXPECT_EQ(root->count(), 4);
    // Height counts steps down: 4 to 2 to 1 makes 2.
    EXPECT_EQ(root->getHigh(), 2);
    EXPECT_EQ(pool.getImage(6)->getHigh(), 0);
    // The value reaches 2 and its child 1 but not the parent 4, which keeps 0.
    pool.getImage(2)->setUserDataRecursive(9);
    EXPECT_EQ(pool.getImage(1)->getUserData(), 9);
    EXPECT_EQ(pool.getImage(4)->getUserData(), 0);
}

} // namespace
