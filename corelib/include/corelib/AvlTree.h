// A height-balanced search tree of AvlTreeElem nodes ordered by a 32-bit key.
// Several elements may share a key: the newest stands in the tree, the older
// ones hang behind it on its same-key chain, newest first. The tree holds a
// reference on each node. Not thread-safe: the owner locks.
#pragma once

#include <corelib/FileId.h>
#include <corelib/RBasic.h>

#include <cstdint>

class AvlTreeElem : public RBasic {
public:
    AvlTreeElem() = default;
    ~AvlTreeElem() override;
    AvlTreeElem(const AvlTreeElem&) = delete;
    AvlTreeElem& operator=(const AvlTreeElem&) = delete;

    int32_t getKey() const { return id.key; }
    void setKey(int32_t key) { id.key = key; }
    AvlTreeElem* getLeft() const { return left; }
    AvlTreeElem* getRight() const { return right; }
    AvlTreeElem* getSame() const { return same; }
    // Height of the right subtree minus that of the left one.
    int32_t getBalance() const { return balance; }

    FileId id;

private:
    friend class AvlTree;
    friend class HashTree;

    // Each works on the holder of a subtree (a parent's child or the root).
    static void addElemAvl(PRBasic<AvlTreeElem>& place, AvlTreeElem* elem, bool& grew);
    static PRBasic<AvlTreeElem> removeElem(PRBasic<AvlTreeElem>& place, int32_t key, bool& shrank);
    static PRBasic<AvlTreeElem> removeLargest(PRBasic<AvlTreeElem>& place, bool& shrank);
    static void rotateRight(PRBasic<AvlTreeElem>& place);
    static void rotateLeft(PRBasic<AvlTreeElem>& place);
    static void rebalance(PRBasic<AvlTreeElem>& place);
    static void settleAfterShrink(PRBasic<AvlTreeElem>& place, bool& shrank);
    // Height of the subtree, or -1 when a stored balance is wrong or a key
    // lies outside the open range (above, below).
    static int32_t checkedHeight(const AvlTreeElem* node, int64_t above, int64_t below);

    PRBasic<AvlTreeElem> left;
    PRBasic<AvlTreeElem> right;
    PRBasic<AvlTreeElem> same;
    int32_t balance = 0;
};

class AvlTree : public RBasic {
public:
    AvlTree() = default;
    ~AvlTree() override { removeAll(); }
    AvlTree(const AvlTree&) = delete;
    AvlTree& operator=(const AvlTree&) = delete;

    // Inserts a node that is in no tree and on no chain; the tree takes a
    // reference. Adding the node that stands in the tree again changes nothing.
    void addElem(AvlTreeElem* elem);
    // The node in the tree with the key (the newest of its chain), or null;
    // no reference is taken.
    AvlTreeElem* findElem(int32_t key) const;
    // Takes the node with the key out of the tree, together with its chain.
    PRBasic<AvlTreeElem> removeElem(int32_t key);
    void removeAll() { PRBasic<AvlTreeElem>::release(root); }
    // Walks the whole tree and recomputes every height: true when each
    // stored balance matches and lies within -1 to 1 and the keys are ordered.
    bool checkAVL() const;

    AvlTreeElem* getRoot() const { return root; }

protected:
    // The holder that stands for the node with the key, or null.
    PRBasic<AvlTreeElem>* findPlace(int32_t key);

    PRBasic<AvlTreeElem> root;
};
