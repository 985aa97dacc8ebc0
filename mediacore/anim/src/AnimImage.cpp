/*
 * Keeps images in a binary search tree ordered by id, where each image is itself a node holding
 * its two subtrees. AnimImageList owns the root, looks up ids, inserts or replaces images, and can
 * have the tree rebuilt to a low height. Destroying or clearing a node takes apart everything
 * below it, so a node must be cut from its children before they move elsewhere.
 */
#include <mediacore/AnimImage.h>

AnimImage::~AnimImage()
{
    clear();
}

void AnimImage::setUserDataRecursive(int32_t value)
{
    userData = value;
    if (left)
        left->setUserDataRecursive(value);
    if (right)
        right->setUserDataRecursive(value);
}

int32_t AnimImage::count() const
{
    return 1 + (left ? left->count() : 0) + (right ? right->count() : 0);
}

// A leaf has height 0, so the result counts links, not nodes.
int32_t AnimImage::getHigh() const
{
    if (!left && !right)
        return 0;
    const int32_t l = left ? left->getHigh() : 0;
    const int32_t r = right ? right->getHigh() : 0;
    return 1 + (l > r ? l : r);
}

void AnimImage::clear()
{
    if (left)
        left->clear();
    if (right)
        right->clear();
    PRBasic<AnimImage>::release(left);
    PRBasic<AnimImage>::release(right);
}

void AnimImage::collectInOrder(std::vector<AnimImage*>& out)
{
    if (left)
        left->collectInOrder(out);
    out.push_back(this);
    if (right)
        right->collectInOrder(out);
}

AnimImage* AnimImage::buildBalanced(const std::vector<AnimImage*>& nodes, size_t first, size_t last)
{
    if (first >= last)
        return nullptr;
    // The middle becomes the root of the range: of 5 nodes, index 2 goes on top with 1 and 4 below
    // it.
    const size_t middle = first + (last - first) / 2;
    AnimImage* node = nodes[middle];
    node->left = buildBalanced(nodes, first, middle);
    node->right = buildBalanced(nodes, middle + 1, last);
    return node;
}

PRBasic<AnimImage> AnimImage::makeSuchbaum()
{
    // The holders keep every node alive while the links are rewritten.
    std::vector<AnimImage*> nodes;
    collectInOrder(nodes);
    std::vector<PRBasic<AnimImage>> keep(nodes.begin(), nodes.end());
    for (AnimImage* node : nodes) {
        PRBasic<AnimImage>::release(node->left);
        PRBasic<AnimImage>::release(node->right);
    }
    return buildBalanced(nodes, 0, nodes.size());
}

AnimImageList::~AnimImageList()
{
    clearAll();
}

AnimImage* AnimImageList::getImage(int32_t id) const
{
    if (id < 0)
        return nullptr;
    AnimImage* node = root;
    while (node && node->id != id)
        node = node->id < id ? node->right : node->left;
    return node;
}

void AnimImageList::setImage(AnimImage* image)
{
    if (!image)
        return;
    PRBasic<AnimImage> keep(image);
    if (!root) {
        if (image->id < 0)
            image->id = 0;
        root = image;
        return;
    }
    if (image->id < 0) {
        AnimImage* node = root;
        while (node->right)
            node = node->right;
        // The rightmost node has the highest id, so the next number keeps the order. Images added
        // this way form a chain until treeopt runs.
        image->id = node->id + 1;
        node->right = image;
        return;
    }
    PRBasic<AnimImage>* place = &root;
    while (*place) {
        AnimImage* node = *place;
        if (node->id == image->id) {
            if (node == image)
                return;
            image->left = node->left;
            image->right = node->right;
            // The old node's destructor clears its subtrees, so it must let go of them once the
            // new image holds them, or the live tree would be taken apart.
            PRBasic<AnimImage>::release(node->left);
            PRBasic<AnimImage>::release(node->right);
            *place = image;
            return;
        }
        place = node->id < image->id ? &node->right : &node->left;
    }
    *place = image;
}

void AnimImageList::clearAll()
{
    if (root)
        root->clear();
    PRBasic<AnimImage>::release(root);
}

void AnimImageList::treeopt()
{
    if (root)
        root = root->makeSuchbaum();
}
