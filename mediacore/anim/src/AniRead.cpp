// The reader of the animation file (MemAnimation's loading half).
#include <mediacore/MemAnimation.h>

#include "AniChunks.h"
#include "AniStructure.h"

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace anim_detail;

namespace {

// The smallest sizes of the records whose counts the file gives.
constexpr int64_t kObjectRecordMin = 5 * 4;
// The single byte is the zero that ends even an empty channel name, so a record takes at least 20
// + 1 + 8 = 29 bytes.
constexpr int64_t kChannelRecordMin = 5 * 4 + 1 + 2 * 4;
constexpr int64_t kObjectFramesRecordMin = 4 * 4;
constexpr int64_t kImageRecordBytes = 3 * 4;

// File size of one cell by mode. 0 means the table stores no cells at all; table() then charges
// the cells to bareCellsLeft instead of the file length, and skips its read loop. AniWriter::clip
// tests the same two modes, so a new mode with stored cells must be added in both places.
int64_t cellBytes(int32_t mode)
{
    switch (mode) {
    case AnimObjectFrames::kModeMove:
        return 2 * 4;
    case AnimObjectFrames::kModeCells:
        return 5 * 4;
    default:
        return 0;
    }
}

// Exact comparison with the current chunk's name; it does not move in the file.
bool isId(RiffFile& riff, const char* id)
{
    return std::strcmp(riff.getChunkName().getStr(), id) == 0;
}

// Fills an animation from an entered form. header() yields the global version that images() needs
// to pick the image layout. Each step gives false at the first short read or refused value, and
// what was added before that stays in the animation, so a false result means the contents are
// incomplete. Both references must outlive the reader.
class AniReader {
public:
    AniReader(Animation& animation, RiffFile& riff) : animation(animation), riff(riff) {}

    bool header(int32_t& globalVersion);
    bool objects();
    bool folder(AnimListList* list, int32_t depth);
    bool images(int32_t globalVersion);

private:
    bool channel(AnimObject* object, int32_t c);
    bool clip(AnimListAnim* clip);
    bool table(AnimListAnim* clip, int32_t frames);
    bool imageTable();
    bool imageTree(int32_t depth);
    void insertBalanced(std::vector<PRBasic<AnimImage>>& records);
    // The images of the pool in ascending id order.
    std::vector<AnimImage*> poolInOrder();

    Animation& animation;
    RiffFile& riff;
    // Cells of tables that store none, for the whole file.
    uint64_t bareCellsLeft = MemAnimation::kMaxBareCells;
};

bool AniReader::header(int32_t& globalVersion)
{
    uint16_t version = 0;
    if (!riff.goHead(MCString("AHDR")) || !readU16(riff, version))
        return false;
    if (version < 1 || version > 2) {
        EMSG("unsupported AHDR version %d", version);
        return false;
    }
    // A version 1 chunk has no global number and counts as global version 1, which leads images()
    // to the tree layout.
    uint16_t global = 1;
    if (version >= 2 && !readU16(riff, global))
        return false;
    // width and height are read only to get past them to the text; they are not stored.
    int32_t x = 0, y = 0, width = 0, height = 0;
    MString text;
    if (!readS32(riff, x) || !readS32(riff, y) || !readS32(riff, width) || !readS32(riff, height) ||
        !readText(riff, text))
        return false;
    animation.setOffset(MSPoint(x, y));
    animation.setText(text);
    if (global < 1 || global > 2) {
        EMSG("unknown global version %d", global);
        return false;
    }
    globalVersion = global;
    return true;
}

// Reads the whole record before the first setter runs, so a short record leaves the channel as
// setChannels made it. The field order mirrors AniWriter::objects, where the name sits between the
// height and the two values.
bool AniReader::channel(AnimObject* object, int32_t c)
{
    AnimFrameImage* base = object->getBaseFrame(c);
    uint32_t image = 0;
    int32_t x = 0, y = 0, width = 0, height = 0, a = 0, b = 0;
    MString name;
    if (!readU32(riff, image) || !readS32(riff, x) || !readS32(riff, y) || !readS32(riff, width) ||
        !readS32(riff, height) || !readText(riff, name) || !readS32(riff, a) || !readS32(riff, b))
        return false;
    base->setImageno(image);
    base->setX(x);
    base->setY(y);
    base->setWidth(width);
    base->setHeight(height);
    object->setChannelName(c, name);
    object->setValues(c, a, b);
    return true;
}

bool AniReader::objects()
{
    uint16_t version = 0;
    int32_t count = 0;
    if (!riff.goHead(MCString("AOBJ")) || !readU16(riff, version))
        return false;
    if (version != 1) {
        EMSG("unsupported AOBJ version %d", version);
        return false;
    }
    // A record takes at least 20 bytes, so a count of 1000 is refused unless 20000 bytes are left
    // in the chunk. The 64-bit constant makes the product 64 bits wide, so a large count cannot
    // overflow it.
    if (!readS32(riff, count) || count < 0 || count * kObjectRecordMin > bytesLeft(riff))
        return false;
    RDListIterator<AnimObject> list(animation.getObjects());
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0, parent = 0, sub = 0, channels = 0;
        uint32_t flags = 0;
        // The bound on channels is tested after its own read, thus against the bytes that follow
        // the number, and before setChannels is asked for that many.
        if (!readS32(riff, id) || !readS32(riff, parent) || !readS32(riff, sub) || !readU32(riff, flags) ||
            !readS32(riff, channels) || channels < 0 || channels * kChannelRecordMin > bytesLeft(riff))
            return false;
        PRBasic<AnimObject> object = animation.newAnimObject();
        object->setIDs(id, parent, sub);
        object->setFlags(flags);
        if (!object->setChannels(channels))
            return false;
        for (int32_t c = 0; c < channels; ++c)
            if (!channel(object, c))
                return false;
        // An object joins the list only once its channels are read, so the list holds no half-read
        // object.
        list.addTail(object);
    }
    return true;
}

// Enters the list, reads its name and then walks the chunks beside "NAME", calling itself for
// nested lists. The closing goUp() puts the position back on the list itself, so the caller's
// goNext() carries on with the chunk after it.
bool AniReader::folder(AnimListList* list, int32_t depth)
{
    // Bounds the recursion, and with it the stack, whatever nesting the file has. The root is
    // depth 0, so kMaxListDepth levels are accepted.
    if (depth >= MemAnimation::kMaxListDepth)
        return false;
    // A nested call arrives with its own list as the current chunk and must not search the level
    // for another one; the search serves the root call.
    if (!isId(riff, "ALST") && !riff.goHead(MCString("ALST")))
        return false;
    if (!riff.goDown() || !riff.goHead(MCString("NAME")))
        return false;
    uint16_t version = 0;
    MString name;
    if (!readU16(riff, version))
        return false;
    if (version != 1) {
        EMSG("unsupported ALST version %d", version);
        return false;
    }
    if (!readText(riff, name))
        return false;
    list->setName(name);
    // Chunks with other ids are passed over without an error, as is an "ALST" that is not a list.
    while (riff.goNext()) {
        if (isId(riff, "ALST") && riff.isChunkList()) {
            PRBasic<AnimListList> child = animation.newAnimListList();
            if (!folder(child, depth + 1))
                return false;
            list->addAnim(child);
        } else if (isId(riff, "ANIM")) {
            PRBasic<AnimListAnim> child = animation.newAnimListAnim();
            if (!clip(child))
                return false;
            list->addAnim(child);
        }
    }
    return riff.goUp();
}

bool AniReader::clip(AnimListAnim* clip)
{
    uint16_t version = 0;
    if (!readU16(riff, version))
        return false;
    if (version != 1) {
        EMSG("unsupported ALST version %d", version);
        return false;
    }
    MString name, start, end;
    int32_t frames = 0, fps = 0, count = 0;
    // frames is tested only for its sign here, since its cost depends on the channels; table()
    // bounds the product of both for each table.
    if (!readText(riff, name) || !readText(riff, start) || !readText(riff, end) || !readS32(riff, frames) ||
        !readS32(riff, fps) || !readS32(riff, count) || frames < 0 || count < 0 ||
        count * kObjectFramesRecordMin > bytesLeft(riff))
        return false;
    clip->setName(name);
    clip->setStartState(start);
    clip->setEndState(end);
    clip->setFPS(fps);
    clip->setAnzFrames(frames);
    for (int32_t i = 0; i < count; ++i)
        if (!table(clip, frames))
            return false;
    return true;
}

bool AniReader::table(AnimListAnim* clip, int32_t frames)
{
    int32_t id = 0, mode = 0, channels = 0;
    uint32_t flags = 0;
    if (!readS32(riff, id) || !readU32(riff, flags) || !readS32(riff, mode) || !readS32(riff, channels) ||
        channels < 0)
        return false;
    // Frames and channels are each below 2^31, so the product fits 64 bits.
    const uint64_t cells = static_cast<uint64_t>(frames) * static_cast<uint64_t>(channels);
    // With 20-byte cells, 10 frames of 3 channels need 600 bytes; if 599 are left, 599 / 20 = 29
    // is below 30 and the table is refused. Dividing the bytes avoids multiplying cells, which can
    // be near 2^62 and would overflow 64 bits.
    const int64_t bytes = cellBytes(mode);
    if (bytes > 0 ? cells > static_cast<uint64_t>(bytesLeft(riff)) / static_cast<uint64_t>(bytes)
                  : cells > bareCellsLeft)
        return false;
    // A table without stored cells costs the file a few bytes however many cells it claims, so
    // such tables share one budget. The test above keeps this subtraction from wrapping below
    // zero.
    if (bytes == 0)
        bareCellsLeft -= cells;
    PRBasic<AnimObjectFrames> table = new AnimObjectFrames(clip);
    table->setId(id);
    table->setFlags(flags);
    table->setMode(mode);
    if (!table->setAnzFC(frames, channels))
        return false;
    // Cells lie frame by frame, with the channels of a frame together. The test of channels keeps
    // a table without channels but with a huge frame count from spinning through empty frames.
    for (int32_t f = 0; bytes > 0 && channels > 0 && f < frames; ++f)
        for (int32_t c = 0; c < channels; ++c) {
            AnimFrameImage* cell = table->getFrame(f, c);
            int32_t x = 0, y = 0;
            // A move cell carries a position alone; its image number and size stay as setAnzFC
            // left them.
            if (mode == AnimObjectFrames::kModeMove) {
                if (!readS32(riff, x) || !readS32(riff, y))
                    return false;
            } else {
                uint32_t image = 0;
                int32_t width = 0, height = 0;
                if (!readU32(riff, image) || !readS32(riff, x) || !readS32(riff, y) || !readS32(riff, width) ||
                    !readS32(riff, height))
                    return false;
                cell->setImageno(image);
                cell->setWidth(width);
                cell->setHeight(height);
            }
            cell->setX(x);
            cell->setY(y);
        }
    clip->setObjectFrames(table);
    return true;
}

void AniReader::insertBalanced(std::vector<PRBasic<AnimImage>>& records)
{
    // A later record of an id replaces an earlier one, as inserting them in
    // file order would; inserting the middle of each range first keeps the
    // tree balanced, where ascending ids would make a chain.
    std::stable_sort(records.begin(), records.end(),
                     [](const PRBasic<AnimImage>& a, const PRBasic<AnimImage>& b) { return a->getId() < b->getId(); });
    // Holds bare pointers, so records must keep its references until the last image is handed to
    // the pool.
    std::vector<AnimImage*> unique;
    // The stable sort keeps equal ids in file order, so the last of a run is the latest. Ids 5, 3,
    // 5 sort to 3, 5, 5; the first 5 is dropped because its neighbour has the same id, and the
    // second one stays.
    for (size_t i = 0; i < records.size(); ++i)
        if (i + 1 == records.size() || records[i + 1]->getId() != records[i]->getId())
            unique.push_back(records[i]);
    AnimImageList* pool = animation.getImageList();
    // A stack of half-open index ranges in place of recursion. Seven images go in as indexes 3, 1,
    // 0, 2, 5, 4, 6, so a parent comes before its children.
    std::vector<std::pair<size_t, size_t>> ranges{{0, unique.size()}};
    while (!ranges.empty()) {
        // Taken as a copy, because pop_back() ends the life of the element.
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        if (first >= last)
            continue;
        const size_t middle = first + (last - first) / 2;
        pool->setImage(unique[middle]);
        ranges.emplace_back(middle + 1, last);
        ranges.emplace_back(first, middle);
    }
}

std::vector<AnimImage*> AniReader::poolInOrder()
{
    std::vector<AnimImage*> nodes;
    // An empty pool has no root and yields an empty vector, so the callers' loops do nothing.
    if (AnimImage* root = animation.getImageList()->getRoot())
        root->collectInOrder(nodes);
    return nodes;
}

// Global version 2: "ADAT" is a flat table of id, offset and length, and the offsets point into
// "AIMG". The user data fields of each image carry offset and length from the first pass to the
// second.
bool AniReader::imageTable()
{
    int32_t count = 0;
    if (!riff.goHead(MCString("ADAT")) || !readS32(riff, count) || count < 0 ||
        count * kImageRecordBytes > bytesLeft(riff))
        return false;
    std::vector<PRBasic<AnimImage>> records;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0, offset = 0, length = 0;
        if (!readS32(riff, id) || !readS32(riff, offset) || !readS32(riff, length))
            return false;
        PRBasic<MemAnimImage> image = new MemAnimImage;
        image->setId(id);
        image->setUserData(offset);
        image->setUserData2(length);
        records.emplace_back(image);
    }
    // Images are loaded from the pool and not from records, so the data of a replaced duplicate is
    // never decoded.
    insertBalanced(records);
    if (!riff.goHead(MCString("AIMG")))
        return false;
    const int64_t size = riff.getLength();
    for (AnimImage* node : poolInOrder()) {
        auto* image = static_cast<MemAnimImage*>(node);
        const int32_t offset = image->getUserData();
        const int32_t length = image->getUserData2();
        // The sum is formed in 64 bits, as two large 32-bit values would overflow. In a chunk of
        // 1000 bytes, offset 900 with length 100 is accepted and length 101 is not.
        if (offset < 0 || length < 0 || int64_t{offset} + length > size || !riff.goPos(offset, 0))
            return false;
        // The bitmap loader gets a file made from this image's block alone, not the chunk file
        // with its neighbours.
        PRBasic<RMemFile> bytes = new RMemFile;
        if (!bytes->readFromFileBlock(&riff, length))
            return false;
        PRBasic<RBitmap> bitmap = new RBitmap;
        if (!bitmap->loadImage(bytes, MCString("")))
            return false;
        image->setBitmap(bitmap);
    }
    return true;
}

// Global version 1: the tree is laid out flat, each "MPIC" followed on the same level by its left
// and right side. A chunk with another id stands for an empty side, so a root with one child on
// the first side reads as "MPIC", "MPIC" and three other chunks. The position ends on the last
// chunk of the subtree.
bool AniReader::imageTree(int32_t depth)
{
    if (depth >= MemAnimation::kMaxImageTreeDepth || !riff.goDown() || !riff.goHead(MCString("AINF")))
        return false;
    int32_t id = 0, offset = 0, length = 0;
    if (!readS32(riff, id) || !readS32(riff, offset) || !readS32(riff, length))
        return false;
    PRBasic<RBitmap> bitmap = new RBitmap;
    // Going up returns to the "MPIC" itself; goNext() below then steps along the level on which
    // the sides lie.
    if (!bitmap->loadRIFF(&riff) || !riff.goUp())
        return false;
    PRBasic<MemAnimImage> image = new MemAnimImage;
    image->setId(id);
    image->setUserData(offset);
    image->setUserData2(length);
    image->setBitmap(bitmap);
    animation.getImageList()->setImage(image);
    for (int side = 0; side < 2; ++side) {
        // Both sides must be present as chunks, even when empty, so a file that stops early fails
        // here.
        if (!riff.goNext())
            return false;
        if (strcmpci(riff.getChunkName(), MCString("MPIC")) == 0 && !imageTree(depth + 1))
            return false;
    }
    return true;
}

bool AniReader::images(int32_t globalVersion)
{
    if (globalVersion == 2)
        return imageTable();
    // The walk ends inside "ADAT", so goUp() has to leave it before "AIMG", which lies beside it,
    // can be found.
    if (!riff.goHead(MCString("ADAT")) || !riff.goDown() || !riff.goHead(MCString("MPIC")) || !imageTree(0) ||
        !riff.goUp() || !riff.goHead(MCString("AIMG")))
        return false;
    const int64_t size = riff.getLength();
    for (AnimImage* node : poolInOrder()) {
        const int32_t offset = node->getUserData();
        const int32_t length = node->getUserData2();
        // The bitmap was set up from the tree by imageTree(), so only its data is loaded here, in
        // place.
        if (offset < 0 || length < 0 || int64_t{offset} + length > size || !riff.goPos(offset, 0) ||
            !node->getBitmap()->loadData(&riff, static_cast<uint32_t>(length)))
            return false;
    }
    return true;
}

} // namespace

bool anim_detail::readStructure(Animation& animation, RiffFile& riff, int32_t& globalVersion)
{
    AniReader reader(animation, riff);
    return reader.header(globalVersion) && reader.objects() && reader.folder(animation.getRootList(), 0);
}

// Clears first, so a null or unreadable file leaves an empty animation and not the previous one.
// The outer form's name picks the loader, and an unknown form fails.
bool MemAnimation::loadAnimation(IFile* file)
{
    clearAll();
    RiffFile riff;
    if (!file || !riff.readRiff(file))
        return false;
    const MString form = riff.getChunkName();
    bool loaded = false;
    if (std::strcmp(form.getStr(), "ANI2") == 0)
        loaded = riff.goDown() && loadRiff(&riff);
    else if (std::strcmp(form.getStr(), "MANI") == 0)
        loaded = riff.goDown() && loadMani(&riff);
    // Closed before the result is looked at, so both outcomes release the file; the state data and
    // the first build follow only a complete load.
    riff.close();
    if (!loaded)
        return false;
    recalcStateData();
    initBuild();
    finishBuild();
    return true;
}

bool MemAnimation::loadRiff(RiffFile* riff)
{
    clearAll();
    int32_t globalVersion = 0;
    // readStructure() works with a reader of its own; this one loads just the images, which do not
    // touch the budget of bare cells.
    AniReader reader(*this, *riff);
    return readStructure(*this, *riff, globalVersion) && reader.images(globalVersion);
}
