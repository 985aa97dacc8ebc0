/*
 * Keeps reference-counted elements in a height-balanced search tree ordered by integer key, with
 * elements of equal key chained behind one tree node. Insertion and removal recurse through the
 * reference that holds each subtree, so a new subtree root is put in by assigning to that
 * reference. The balance is the right height minus the left one and is corrected on the way back
 * up, where a flag tells each caller whether the subtree below changed its height.
 */
#include <corelib/AvlTree.h>

#include <cassert>
#include <cstdint>

namespace {

// Balances of a right rotation, from the pair (node, its left child) before
// the rotation to the pair (node, former child) after it. These are all the
// pairs insertion and removal produce; a left rotation uses the mirror image.
struct RotationStep {
    int8_t node, child, nodeAfter, childAfter;
};
constexpr RotationStep kRightRotation[] = {
    {-2, -2, 1, 0}, {-2, -1, 0, 0}, {-2, 0, -1, 1},
    {-1, -1, 1, 1}, {-1, 0, 0, 1},  {-1, 1, 0, 2},
};

// Applies the table to a node and its child, negated for a left rotation.
void setRotatedBalances(int32_t& node, int32_t& child, int32_t sign)
{
    for (const RotationStep& step : kRightRotation) {
        // For a left rotation the pair (2, 1) matches the row {-2, -1} and becomes (0, 0).
        if (step.node * sign == node && step.child * sign == child) {
            node = step.nodeAfter * sign;
            child = step.childAfter * sign;
            // The search must stop here, as the new values can match a later row: {-2, 0} turns
            // into {-1, 1}, which is a row itself.
            return;
        }
    }
    assert(!"rotation of a pair that balancing never produces");
}

} // namespace

// The same-key chain is dropped link by link, so a long chain cannot exhaust
// the stack through nested destructors.
AvlTreeElem::~AvlTreeElem()
{
    PRBasic<AvlTreeElem> next = same;
    PRBasic<AvlTreeElem>::release(same);
    // A count of 1 means that only next holds the element. If somebody else holds it, the rest of
    // the chain stays with that holder.
    while (next && next->refCount() == 1) {
        PRBasic<AvlTreeElem> after = next->same;
        PRBasic<AvlTreeElem>::release(next->same);
        next = after;
    }
}

void AvlTreeElem::rotateRight(PRBasic<AvlTreeElem>& place)
{
    PRBasic<AvlTreeElem> node = place;
    // This reference keeps the child alive when the next line overwrites the link that held it.
    PRBasic<AvlTreeElem> child = node->left;
    node->left = child->right;
    child->right = node;
    place = child;
    setRotatedBalances(node->balance, child->balance, 1);
}

void AvlTreeElem::rotateLeft(PRBasic<AvlTreeElem>& place)
{
    PRBasic<AvlTreeElem> node = place;
    PRBasic<AvlTreeElem> child = node->right;
    node->right = child->left;
    child->left = node;
    place = child;
    setRotatedBalances(node->balance, child->balance, -1);
}

void AvlTreeElem::rebalance(PRBasic<AvlTreeElem>& place)
{
    AvlTreeElem* node = place;
    if (node->balance == 2) {
        // A child leaning the other way needs two rotations. With 10 above 30 above 20, the
        // balances of 10 and 30 are 2 and -1; turning 30 right puts 20 above it with balance 1,
        // and turning 10 left then leaves 20 on top and all three at 0.
        if (node->right->balance == -1)
            rotateRight(node->right);
        rotateLeft(place);
    } else if (node->balance == -2) {
        if (node->left->balance == 1)
            rotateLeft(node->left);
        rotateRight(place);
    }
}

void AvlTreeElem::addElemAvl(PRBasic<AvlTreeElem>& place, AvlTreeElem* elem, bool& grew)
{
    AvlTreeElem* node = place;
    if (!node) {
        // Links left from an earlier place would bring foreign nodes into this tree.
        PRBasic<AvlTreeElem>::release(elem->left);
        PRBasic<AvlTreeElem>::release(elem->right);
        elem->balance = 0;
        place = elem;
        grew = true;
        return;
    }
    if (elem->getKey() == node->getKey()) {
        grew = false;
        // Adding the tree node again would make it its own chain.
        if (node == elem)
            return;
        // The new element takes the node's place; the node heads its chain.
        PRBasic<AvlTreeElem> old = node;
        // The latest element comes first: after adding A and then B under one key, findElem gives
        // B, and A follows in its chain. The subtrees are unchanged, so the balance is copied and
        // no height is reported as grown.
        elem->same = old;
        elem->left = old->left;
        elem->right = old->right;
        elem->balance = old->balance;
        PRBasic<AvlTreeElem>::release(old->left);
        PRBasic<AvlTreeElem>::release(old->right);
        old->balance = 0;
        place = elem;
        return;
    }
    if (elem->getKey() < node->getKey()) {
        addElemAvl(node->left, elem, grew);
        if (grew)
            --node->balance;
    } else {
        addElemAvl(node->right, elem, grew);
        if (grew)
            ++node->balance;
    }
    if (!grew)
        return;
    // A balance of 0 means the lower side caught up, so the height is as before; 1 or -1 means the
    // subtree grew and the parent must adjust too. After 2 or -2 the rotation restores the old
    // height, which ends the climb.
    if (node->balance == 0) {
        grew = false;
    } else if (node->balance == 2 || node->balance == -2) {
        grew = false;
        rebalance(place);
    }
}

// After a subtree of the node at place lost height and its balance was
// adjusted: rebalances, and tells whether the whole subtree is now lower.
void AvlTreeElem::settleAfterShrink(PRBasic<AvlTreeElem>& place, bool& shrank)
{
    if (place->balance == 2 || place->balance == -2)
        rebalance(place);
    // A balance of 0 means the higher side came down, so the subtree is lower. Otherwise the other
    // side still sets the height, even after a rotation: node 2 with child 0 becomes 1 and -1, and
    // the height stays.
    shrank = place->balance == 0;
}

PRBasic<AvlTreeElem> AvlTreeElem::removeLargest(PRBasic<AvlTreeElem>& place, bool& shrank)
{
    AvlTreeElem* node = place;
    if (node->right) {
        PRBasic<AvlTreeElem> largest = removeLargest(node->right, shrank);
        if (shrank) {
            --node->balance;
            settleAfterShrink(place, shrank);
        }
        return largest;
    }
    PRBasic<AvlTreeElem> largest = node;
    // The largest node has no right child, so its left subtree can move up without breaking the
    // key order.
    place = node->left;
    PRBasic<AvlTreeElem>::release(largest->left);
    shrank = true;
    return largest;
}

PRBasic<AvlTreeElem> AvlTreeElem::removeElem(PRBasic<AvlTreeElem>& place, int32_t key, bool& shrank)
{
    AvlTreeElem* node = place;
    if (!node) {
        shrank = false;
        return {};
    }
    if (key != node->getKey()) {
        const bool goLeft = key < node->getKey();
        PRBasic<AvlTreeElem> found = removeElem(goLeft ? node->left : node->right, key, shrank);
        if (shrank) {
            node->balance += goLeft ? 1 : -1;
            settleAfterShrink(place, shrank);
        }
        return found;
    }
    PRBasic<AvlTreeElem> found = node;
    if (node->left) {
        bool leftShrank = false;
        // The largest key on the left is the direct predecessor, so it can stand in this place
        // with the order intact. Its links are set only afterwards, since this call may change
        // node->left.
        PRBasic<AvlTreeElem> largest = removeLargest(node->left, leftShrank);
        largest->left = node->left;
        largest->right = node->right;
        largest->balance = node->balance;
        place = largest;
        shrank = false;
        if (leftShrank) {
            ++largest->balance;
            settleAfterShrink(place, shrank);
        }
    } else {
        place = node->right;
        shrank = true;
    }
    // Only the tree links are cut. The same-key chain stays attached, so a removal by key takes
    // out all elements of that key together.
    PRBasic<AvlTreeElem>::release(found->left);
    PRBasic<AvlTreeElem>::release(found->right);
    found->balance = 0;
    return found;
}

// Returns the height, or -1 once a key lies outside the open range (above, below) or a balance is
// wrong. The bounds are 64-bit so that even the extreme 32-bit keys lie strictly inside the
// starting range.
int32_t AvlTreeElem::checkedHeight(const AvlTreeElem* node, int64_t above, int64_t below)
{
    if (!node)
        return 0;
    if (node->getKey() <= above || node->getKey() >= below)
        return -1;
    const int32_t l = checkedHeight(node->left, above, node->getKey());
    const int32_t r = checkedHeight(node->right, node->getKey(), below);
    if (l < 0 || r < 0 || r - l != node->balance || node->balance < -1 || node->balance > 1)
        return -1;
    return 1 + (l > r ? l : r);
}

void AvlTree::addElem(AvlTreeElem* elem)
{
    if (!elem)
        return;
    bool grew = false;
    AvlTreeElem::addElemAvl(root, elem, grew);
}

AvlTreeElem* AvlTree::findElem(int32_t key) const
{
    AvlTreeElem* node = root;
    while (node && node->getKey() != key)
        node = key < node->getKey() ? node->left : node->right;
    return node;
}

// Returns the reference that holds the node, in its parent or the root, so that the caller can
// replace the node there; null when the key is absent. Changing the tree can make the result
// stale.
PRBasic<AvlTreeElem>* AvlTree::findPlace(int32_t key)
{
    PRBasic<AvlTreeElem>* place = &root;
    while (AvlTreeElem* node = *place) {
        if (node->getKey() == key)
            return place;
        place = key < node->getKey() ? &node->left : &node->right;
    }
    return nullptr;
}

PRBasic<AvlTreeElem> AvlTree::removeElem(int32_t key)
{
    bool shrank = false;
    return AvlTreeElem::removeElem(root, key, shrank);
}

bool AvlTree::checkAVL() const
{
    return AvlTreeElem::checkedHeight(root, INT64_MIN, INT64_MAX) >= 0;
}
