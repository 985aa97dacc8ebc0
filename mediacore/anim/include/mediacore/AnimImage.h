// The image pool of an animation: AnimImage nodes form a search tree by image
// number inside AnimImageList; each node is an image and holds its two
// subtrees by reference. The subclass of an animation kind holds or fetches
// the bitmap. Belongs to the thread that owns the animation.
//
// treeopt rebuilds the tree over the same nodes: the middle node (by id) of
// each in-order range becomes the root of that range, its lower half the left
// subtree and its upper half the right one. The result is a search tree by id
// whose subtrees differ in height by at most 1 at every node.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>
#include <vector>

class RBitmap;

class AnimImage : public RBasic {
public:
    AnimImage() = default;
    ~AnimImage() override;

    virtual RBitmap* getBitmap() = 0;

    AnimImage* getLeft() const { return left; }
    AnimImage* getRight() const { return right; }
    int32_t getId() const { return id; }
    void setId(int32_t value) { id = value; }
    int32_t getUserData() const { return userData; }
    void setUserData(int32_t value) { userData = value; }
    int32_t getUserData2() const { return userData2; }
    void setUserData2(int32_t value) { userData2 = value; }
    void setUserDataRecursive(int32_t value);

    int32_t count() const;
    // 0 for a node without children.
    int32_t getHigh() const;
    // Empties both subtrees, recursively.
    void clear();
    // The root of a balanced search tree over this node and all below it.
    PRBasic<AnimImage> makeSuchbaum();

    // The nodes below and at this one in ascending id order.
    void collectInOrder(std::vector<AnimImage*>& out);

private:
    friend class AnimImageList;
    static AnimImage* buildBalanced(const std::vector<AnimImage*>& nodes, size_t first, size_t last);

    PRBasic<AnimImage> left;
    PRBasic<AnimImage> right;
    int32_t id = -1;
    int32_t userData = 0;
    int32_t userData2 = 0;
};

class AnimImageList : public RBasic {
public:
    AnimImageList() = default;
    ~AnimImageList() override;

    PRBasic<AnimImage> getRoot() const { return root; }
    void setRoot(PRBasic<AnimImage> node) { root = node; }
    // Null for a negative id or one not in the pool.
    AnimImage* getImage(int32_t id) const;
    // Takes a reference. A negative id numbers the image one above the
    // greatest; an id already present replaces that image in its place.
    void setImage(AnimImage* image);
    void clearAll();
    void treeopt();

private:
    PRBasic<AnimImage> root;
};
