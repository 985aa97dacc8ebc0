// Loading and clearing of the streamed animation.
#include <mediacore/StreamAnimation.h>

#include "AniChunks.h"
#include "AniStructure.h"

#include <vaultfs/RiffFile.h>

#include <cstring>

using namespace anim_detail;

namespace {

// Id, offset and length, four bytes each, as readImageTable reads them.
constexpr int64_t kImageRecordBytes = 3 * 4;
// The fewest bytes an "MPIC" list takes in the file: its header and type.
constexpr int64_t kMpicListMin = 12;
// Bounds the recursion of readTreeNode, so a file nested deeper fails to load instead of using up
// the stack.
constexpr int32_t kMaxImageTreeDepth = 1024;

bool isId(RiffFile& riff, const char* id)
{
    return std::strcmp(riff.getChunkName().getStr(), id) == 0;
}

} // namespace

StreamAnimation::StreamAnimation() : alphaFollower(new RMovement1DFollowerL(static_cast<float>(getAlpha())))
{
    bindMovement(kValueAlpha, alphaFollower, 0, 1, true);
}

StreamAnimation::~StreamAnimation()
{
    clearAll();
    PRBasic<RMovement1DFollowerL>::release(alphaFollower);
}

// The follower gets the target in either case; with a time of 0 the layer's own alpha is set at
// once too.
void StreamAnimation::setAlpha(int32_t alpha, uint32_t time)
{
    alphaFollower->goData(static_cast<float>(alpha), time, -1);
    if (time == 0)
        RMultiLayer::setAlpha(alpha);
}

StreamAnimImage* StreamAnimation::getStreamImage(int32_t id) const
{
    AnimImage* image = getImage(id);
    // The class id is checked before the cast, so an image of another kind gives null just like an
    // unknown id.
    return image && image->getCID() == StreamAnimImage::kCID ? static_cast<StreamAnimImage*>(image) : nullptr;
}

std::vector<StreamAnimImage*> StreamAnimation::poolInOrder() const
{
    std::vector<AnimImage*> nodes;
    if (AnimImage* root = images->getRoot())
        root->collectInOrder(nodes);
    std::vector<StreamAnimImage*> out;
    for (AnimImage* node : nodes)
        if (node->getCID() == StreamAnimImage::kCID)
            out.push_back(static_cast<StreamAnimImage*>(node));
    return out;
}

// The order matters. The request list points at images held by the tree or the block, so fetches
// are dropped and the list emptied first. The tree refers to elements of the block and is
// therefore cleared before the block is freed.
void StreamAnimation::clearAll()
{
    for (StreamAnimImage* image : requests) {
        image->dropFetch();
        image->requestIndex = -1;
        image->wanted = false;
    }
    requests = {};
    rootList = newAnimListList();
    objects->removeAll();
    images->clearAll();
    block.reset();
    blockCount = 0;
    blockUsed = 0;
    file = nullptr;
    resolveStateData();
}

// A failure at any step ends in clearAll, so a file read halfway leaves an empty animation. file
// is set only after a full load.
bool StreamAnimation::loadAnimation(IFile* source)
{
    clearAll();
    RiffFile riff;
    if (!source || !riff.readRiff(source))
        return false;
    // The old form "MANI" is not streamed.
    const bool loaded = isId(riff, "ANI2") && riff.goDown() && loadRiff(riff, source->getLength());
    riff.close();
    if (!loaded) {
        clearAll();
        return false;
    }
    file = source;
    recalcStateData();
    // The base state is known only now, so its images are requested here.
    startRequest(false);
    endRequest();
    initBuild();
    finishBuild();
    return true;
}

// A known count puts all images into one array. The callers hold the count against the bytes at
// hand first, so a wrong count in the file cannot ask for a huge array. A count of 0 leaves the
// block null.
bool StreamAnimation::allocateBlock(int64_t count)
{
    blockCount = count;
    blockUsed = 0;
    if (count > 0)
        block.reset(new StRBasic<StreamAnimImage>[static_cast<size_t>(count)]);
    return true;
}

// Reads the structure, then the image index, then ties the images to the pixel chunk. Version 2
// keeps the index as a flat table, the others as nested lists.
bool StreamAnimation::loadRiff(RiffFile& riff, int64_t sourceBytes)
{
    int32_t globalVersion = 0;
    if (!readStructure(*this, riff, globalVersion) || !riff.goHead(MCString("ADAT")))
        return false;
    bool none = false;
    if (globalVersion == 2 ? !readImageTable(riff) : !readImageTree(riff, sourceBytes, none))
        return false;
    // An image count of 0 ends the load with no images.
    if (none)
        return true;
    if (!riff.goHead(MCString("AIMG")) || riff.isChunkList())
        return false;
    // Every fetch reads through a view of the chunk, which bounds it.
    PRBasic<IFile> view = riff.clone();
    if (!view)
        return false;
    std::vector<StreamAnimImage*> pool = poolInOrder();
    const int32_t size = view->getLength();
    for (StreamAnimImage* image : pool) {
        // The sum is formed in 64 bits, as two large int32_t values could overflow. An offset of
        // 900 with a length of 200 in a chunk of 1000 bytes fails the load.
        if (image->offset < 0 || image->length < 0 || int64_t{image->offset} + image->length > size)
            return false;
        image->file = view;
    }
    // requestIndex keeps an image from being listed twice, so this room is enough for the whole
    // pool.
    requests.reserve(pool.size());
    return true;
}

bool StreamAnimation::readImageTable(RiffFile& riff)
{
    int32_t count = 0;
    // The product is 64-bit through the constant's type: 10 images need 120 bytes left in the
    // chunk.
    if (!readS32(riff, count) || count < 0 || count * kImageRecordBytes > bytesLeft(riff) || !allocateBlock(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        StreamAnimImage& image = block[static_cast<size_t>(i)];
        int32_t id = 0;
        if (!readS32(riff, id) || !readS32(riff, image.offset) || !readS32(riff, image.length))
            return false;
        // The tree below is built from the order, so it must be the ids'.
        if (i > 0 && id <= block[static_cast<size_t>(i - 1)].getId())
            return false;
        image.setId(id);
        image.kind = StreamAnimImage::kKindImageFile;
    }
    // Element i heads the range of i + 1's lowest set bit; inserting the
    // elements from the root down, level by level, gives that tree.
    int64_t top = 1;
    // Ends at the first power of two above count: 5 gives 8, so the root is element 8 / 2 - 1 = 3.
    // A count of 0 gives -1, which the loop below skips.
    while (top <= count)
        top *= 2;
    std::vector<int64_t> level{top / 2 - 1};
    while (!level.empty()) {
        std::vector<int64_t> next;
        for (int64_t i : level) {
            if (i < 0 || i >= count)
                continue;
            images->setImage(&block[static_cast<size_t>(i)]);
            // With 5 elements, i = 3 has s = 4 and children 1 and 4; i = 1 has s = 2 and children
            // 0 and 2. An odd i + 1 gives s = 1, a leaf.
            const int64_t s = (i + 1) & -(i + 1);
            if (s < 2)
                continue;
            next.push_back(i - s / 2);
            int64_t step = s / 2;
            // Shortens the step until the right child exists: from 3, step 2 would reach 5, so
            // step 1 gives 4. If i + 1 is outside too, the range test above drops it on the next
            // level.
            while (i + step >= count && step > 1)
                step /= 2;
            next.push_back(i + step);
        }
        level.swap(next);
    }
    return true;
}

// The "ICNT" count is optional. With it the images share one block; without it readTreeNode
// allocates them one by one.
bool StreamAnimation::readImageTree(RiffFile& riff, int64_t sourceBytes, bool& none)
{
    none = false;
    if (!riff.isChunkList() || !riff.goDown())
        return false;
    if (isId(riff, "ICNT")) {
        int32_t count = 0;
        // Each image needs a list of at least 12 bytes, so a file of 1200 bytes can hold no more
        // than 100.
        if (!readS32(riff, count) || count < 0 || count > sourceBytes / kMpicListMin)
            return false;
        if (count == 0) {
            none = true;
            return true;
        }
        if (!allocateBlock(count) || !riff.goNext())
            return false;
    }
    return strcmpci(riff.getChunkName(), MCString("MPIC")) == 0 && readTreeNode(riff, 0) && riff.goUp();
}

// Reads a node's own record and then one chunk for each of its two sides. A side that is not an
// "MPIC" list is an empty subtree, but a missing chunk fails the load. Parents enter the tree
// before their children.
bool StreamAnimation::readTreeNode(RiffFile& riff, int32_t depth)
{
    if (depth >= kMaxImageTreeDepth || !riff.goDown() || !riff.goHead(MCString("AINF")))
        return false;
    int32_t id = 0, offset = 0, length = 0;
    if (!readS32(riff, id) || !readS32(riff, offset) || !readS32(riff, length))
        return false;
    // Holds a separately allocated image until the tree takes it, and frees it if the node fails
    // before that.
    PRBasic<StreamAnimImage> own;
    StreamAnimImage* image = nullptr;
    if (block) {
        // More nodes than the count announced would run past the array, so they fail the load.
        if (blockUsed >= blockCount)
            return false;
        image = &block[static_cast<size_t>(blockUsed++)];
    } else {
        own = new StreamAnimImage;
        image = own;
    }
    // Only the format, base size and offset are read; the pixels stay in
    // the file.
    if (!image->bitmap->loadRIFF(&riff) || !riff.goUp())
        return false;
    image->setId(id);
    image->offset = offset;
    image->length = length;
    image->kind = StreamAnimImage::kKindRaw;
    images->setImage(image);
    for (int side = 0; side < 2; ++side) {
        if (!riff.goNext())
            return false;
        if (strcmpci(riff.getChunkName(), MCString("MPIC")) == 0 && !readTreeNode(riff, depth + 1))
            return false;
    }
    return true;
}
