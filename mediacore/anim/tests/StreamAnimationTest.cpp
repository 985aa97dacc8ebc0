/*
 * Loads animations built in memory into a StreamAnimation and checks how its images are found,
 * fetched and given up. A load builds the image tree and opens fetches on the global scheduler,
 * whose records show kind, window and length. Nothing arrives until a test calls runPending, and
 * takeImages then turns the arrived bytes into bitmaps, so the tests can look at each stage by
 * itself. Further images are asked for between startRequest and endRequest. The last tests write
 * the global version 1 layout by hand, with raw pixels in place of image files.
 */
#include <mediacore/StreamAnimation.h>

#include "FetchTestSupport.h"
#include "StreamFixtures.h"

#include <vaultfs/RiffFile.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <limits>

using namespace streamtest;
using fetchtest::FetchMode;
using Mode = FetchScheduler::Mode;

namespace {

constexpr int32_t kLongMax = std::numeric_limits<int32_t>::max();

// The manual clock at 1000 and manual fetches, recorded.
class StreamAnimationTest : public ::testing::Test {
protected:
    // The mode member is declared before the animation, so it is set up first and torn down last,
    // and the animation lives wholly within it. The clock turns manual in the constructor body,
    // after the animation exists, and is switched back before the animation is destroyed.
    StreamAnimationTest() : mode(Mode::kManual) { platform::enableManualClock(1000); }
    ~StreamAnimationTest() override { platform::disableManualClock(); }

    const std::vector<FetchRecord>& records() { return globalFetchScheduler->getRecords(); }

    FetchMode mode;
    StRBasic<StreamAnimation> animation;
};

// Five images 10..50, the object resting on image 30, "walk" over 10, 20, 40.
std::vector<ImageRecord> fiveImages()
{
    std::vector<ImageRecord> out;
    // Width and colour follow the index so that a loaded bitmap can be told from its neighbours:
    // image 30 is 3 x 2 in colour 0x3000.
    for (int32_t i = 1; i <= 5; ++i)
        out.push_back({10 * i, imageFile(i, 2, 0x1000u * static_cast<uint32_t>(i))});
    return out;
}

} // namespace

TEST_F(StreamAnimationTest, TheOldFormIsRefused)
{
    animtest::Bytes data;
    data.be16(2);
    const std::vector<uint8_t> mani = animtest::Bytes::riff("MANI", animtest::Bytes().chunk("DATA", data)).data;
    animtest::ChangeCounter changes(animation);
    EXPECT_FALSE(animation.loadAnimation(static_cast<IFile*>(memoryFile(mani))));
    EXPECT_EQ(changes.count, 0);
    EXPECT_TRUE(records().empty());
}

// Sorted ids are split so that the left side fills first: of five entries, position 3 counted from
// zero becomes the root, which is id 40. The three before it split at 20, with 10 and 30 below,
// and 50 is left alone on the right.
TEST_F(StreamAnimationTest, TheTreeOfABlockOfFiveHasRootThree)
{
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(aniFile(fiveImages(), 30, {10})))));
    AnimImage* root = animation.getImageList()->getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getId(), 40);
    ASSERT_TRUE(root->getLeft() && root->getRight());
    EXPECT_EQ(root->getLeft()->getId(), 20);
    EXPECT_EQ(root->getRight()->getId(), 50);
    EXPECT_EQ(root->getLeft()->getLeft()->getId(), 10);
    EXPECT_EQ(root->getLeft()->getRight()->getId(), 30);
    EXPECT_EQ(root->getRight()->getLeft(), nullptr);
    for (int32_t id = 10; id <= 50; id += 10)
        EXPECT_EQ(animation.getImage(id)->getId(), id);
}

// Ids have to rise strictly, so an equal pair fails just as a falling one does. In the last case
// 10 to 30 is fine, and the fall from 30 to 20 refuses the table.
TEST_F(StreamAnimationTest, AnImageTableOutOfIdOrderFails)
{
    struct Case {
        const char* what;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {{"descending", {20, 10}}, {"repeated", {10, 10}}, {"unsorted", {10, 30, 20}}};
    for (const Case& c : cases) {
        std::vector<ImageRecord> images;
        for (int32_t id : c.ids)
            images.push_back({id, imageFile(1, 1, 0)});
        animtest::ChangeCounter changes(animation);
        EXPECT_FALSE(animation.loadAnimation(static_cast<IFile*>(memoryFile(aniFile(images, 10, {10}))))) << c.what;
        EXPECT_EQ(changes.count, 0) << c.what;
        EXPECT_EQ(animation.getImageList()->getRoot(), nullptr) << c.what;
    }
    EXPECT_TRUE(records().empty());
}

TEST_F(StreamAnimationTest, TheBaseStateIsCheckedUntilItsBytesArrive)
{
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(aniFile(fiveImages(), 30, {10})))));
    StreamAnimImage* base = animation.getStreamImage(30);
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].kind, FetchRecord::kOpen);
    // Load time 1000 less 10 gives 990, and the largest int32_t as the end leaves the window open.
    EXPECT_EQ(records()[0].from, 990);
    EXPECT_EQ(records()[0].until, kLongMax);
    EXPECT_EQ(records()[0].length, base->getLength());
    EXPECT_FALSE(animation.checkBaseState());
    animation.takeImages();
    EXPECT_FALSE(base->isLoaded());
    EXPECT_EQ(globalFetchScheduler->runPending(), 1);
    // Arrived bytes are enough for the base state; the bitmap is there after takeImages, when the
    // image has also let go of its file object.
    EXPECT_TRUE(animation.checkBaseState());
    animation.takeImages();
    EXPECT_TRUE(base->isLoaded());
    EXPECT_EQ(base->getFileObject(), nullptr);
    EXPECT_EQ(base->getBitmap()->getBitmapSize(), MSPoint(3, 2));
    EXPECT_TRUE(base->getBitmap()->isEqual(animtest::makeImage(3, 2, 0x3000)));
}

TEST_F(StreamAnimationTest, AnImageOfLengthZeroIsLoadedWithoutAFetch)
{
    std::vector<ImageRecord> images = fiveImages();
    images[2].bytes.clear();
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(aniFile(images, 30, {10})))));
    EXPECT_TRUE(animation.getStreamImage(30)->isLoaded());
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(animation.checkBaseState());
}

TEST_F(StreamAnimationTest, ASecondRequestWidensTheWindowAndARestartDropsTheUnwanted)
{
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(aniFile(fiveImages(), 30, {10})))));
    globalFetchScheduler->runPending();
    animation.takeImages();
    animation.startRequest(false);
    // The window becomes the union of the requests: 500..600 and 400..550 give 400..600. The third
    // pair, as unsigned 0xFFFFFFFB, moves the end out and leaves the start at 400.
    animation.requestImage(50, 500, 600);
    animation.requestImage(50, 400, 550);
    // Ticks compare unsigned: -5 lies after every other tick.
    animation.requestImage(50, -5, -5);
    animation.requestImage(-1, 0, 0);
    StreamAnimImage* image = animation.getStreamImage(50);
    EXPECT_EQ(image->getFrom(), 400u);
    EXPECT_EQ(image->getUntil(), 0xFFFFFFFBu);
    EXPECT_EQ(std::count(animation.getRequests().begin(), animation.getRequests().end(), image), 1);
    animation.endRequest();
    ASSERT_NE(image->getFileObject(), nullptr);
    EXPECT_EQ(image->getOpenedFrom(), 400);
    globalFetchScheduler->runPending();
    animation.takeImages();
    ASSERT_TRUE(image->isLoaded());
    EXPECT_NE(image->getBitmap()->getMemPtr(), nullptr);

    // A restarted pass without image 50: it loses its memory and the list.
    animation.startRequest(true);
    animation.endRequest();
    EXPECT_FALSE(image->isLoaded());
    EXPECT_EQ(image->getBitmap()->getMemPtr(), nullptr);
    EXPECT_EQ(image->getRequestIndex(), -1);
    EXPECT_TRUE(animation.getStreamImage(30)->isLoaded());
    // Taking an entry out can shift others, so each image's stored index is checked against its
    // real place.
    for (size_t i = 0; i < animation.getRequests().size(); ++i)
        EXPECT_EQ(animation.getRequests()[i]->getRequestIndex(), static_cast<int32_t>(i));
}

// The fetch for image 30 is still pending from the load, with a window from 990 to the maximum.
// Asking for 100..200 moves the start to 100 and keeps the later end, and the scheduler records a
// change of time in place of a second open.
TEST_F(StreamAnimationTest, ARetimedRequestRetimesItsFetch)
{
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(aniFile(fiveImages(), 30, {10})))));
    animation.startRequest(false);
    animation.requestImage(30, 100, 200);
    animation.endRequest();
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1].kind, FetchRecord::kChangeTime);
    EXPECT_EQ(records()[1].from, 100);
    EXPECT_EQ(records()[1].until, kLongMax);
}

TEST_F(StreamAnimationTest, RunningClipsRequestTheirFramesAhead)
{
    // Six frames over images 1..6, started at frame 2 with a 100 ms offset.
    std::vector<ImageRecord> images;
    for (int32_t id = 1; id <= 7; ++id)
        images.push_back({id, imageFile(1, 1, 0)});
    animation.setAddBuffer("walk", 2, 100);
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(aniFile(images, 7, {1, 2, 3, 4, 5, 6})))));
    for (int32_t k = 0; k < 6; ++k) {
        // Frame k after the start is cell (k + 2) % 6, and ids run one above cells: k = 0 gives
        // image 3, and k = 4 wraps to image 1. Their fetches start at 990 + 0 + 100 + 2000 = 3090
        // and 990 + 40 + 100 + 2000 = 3130, while k = 1 on image 4 gets 1100.
        StreamAnimImage* image = animation.getStreamImage((k + 2) % 6 + 1);
        ASSERT_NE(image->getFileObject(), nullptr) << k;
        EXPECT_EQ(image->getOpenedFrom(), 1000 - 10 + 10 * k + 100 + (k % 4 == 0 ? 2000 : 0)) << k;
        EXPECT_EQ(image->getOpenedUntil(), kLongMax) << k;
    }
    EXPECT_EQ(animation.getStreamImage(7)->getOpenedFrom(), 990);
    EXPECT_EQ(records().size(), 7u);
}

TEST_F(StreamAnimationTest, ClearingClosesEveryFetch)
{
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(aniFile(fiveImages(), 30, {10})))));
    animation.clearAll();
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[1].kind, FetchRecord::kClose);
    EXPECT_EQ(globalFetchScheduler->runPending(), 0);
    EXPECT_EQ(animation.getImageList()->getRoot(), nullptr);
}

namespace {

// Global version 1: "ADAT" lists an optional "ICNT", then the tree of
// "MPIC" lists (root 4, left child 2); "AIMG" holds their raw pixels, whose
// lines are reached through line tables (colour lines packed).
std::vector<uint8_t> versionOne(RBitmap* root, RBitmap* left, int32_t count)
{
    PRBasic<RMemFile> file = new RMemFile;
    RiffFile riff;
    const auto picture = [&](int32_t id, RBitmap* b, int32_t offset) {
        return riff.createList("MPIC") && riff.createChunk("AINF") && riff.writeLong68k(id) &&
               riff.writeLong68k(offset) && riff.writeLong68k(static_cast<int32_t>(b->getMemSize())) &&
               b->writeBasicChunks(&riff) && riff.goUp();
    };
    const int32_t leftAt = static_cast<int32_t>(root->getMemSize());
    bool ok = riff.createRiff(file, "ANI2") && riff.createChunk("AHDR") && riff.writeWord68k(uint16_t{1}) &&
              riff.writeLong68k(int32_t{0}) && riff.writeLong68k(int32_t{0}) && riff.writeLong68k(int32_t{800}) &&
              riff.writeLong68k(int32_t{600}) && riff.write("", 1);
    // The fields come in the order aniFile uses; the last one here is the resting image, 4, and
    // the four zeros after it are the object's place and size.
    ok = ok && riff.createChunk("AOBJ") && riff.writeWord68k(uint16_t{1}) && riff.writeLong68k(int32_t{1}) &&
         riff.writeLong68k(int32_t{0}) && riff.writeLong68k(int32_t{-1}) && riff.writeLong68k(int32_t{-1}) &&
         riff.writeLong68k(uint32_t{1}) && riff.writeLong68k(int32_t{1}) && riff.writeLong68k(uint32_t{4});
    for (int i = 0; i < 4; ++i)
        ok = ok && riff.writeLong68k(int32_t{0});
    ok = ok && riff.write("default", 8) && riff.writeLong68k(int32_t{0}) && riff.writeLong68k(int32_t{0});
    ok = ok && riff.createList("ALST") && riff.createChunk("NAME") && riff.writeWord68k(uint16_t{1}) &&
         riff.write("", 1) && riff.goUp();
    ok = ok && riff.createList("ADAT");
    if (count >= 0)
        ok = ok && riff.createChunk("ICNT") && riff.writeLong68k(count);
    // The tree is written node first, then left, then right, with "NONE" for an absent child: two
    // for image 2 and one for the right side of image 4.
    ok = ok && picture(4, root, 0) && picture(2, left, leftAt) && riff.createChunk("NONE") &&
         riff.createChunk("NONE") && riff.createChunk("NONE") && riff.goUp();
    ok = ok && riff.createChunk("AIMG") && riff.write(root->getMemPtr(), leftAt) &&
         riff.write(left->getMemPtr(), static_cast<int32_t>(left->getMemSize())) && riff.close();
    EXPECT_TRUE(ok);
    const unsigned char* at = file->getMemPtr();
    return std::vector<uint8_t>(at, at + file->getLength());
}

PRBasic<RBitmap> packedImage(int32_t w, int32_t h, uint32_t colour)
{
    PRBasic<RBitmap> b = animtest::makeImage(w, h, colour);
    GfxFormat packed = b->getFormat();
    // The first argument sets the colour pack, which gives the pixels the line table these tests
    // are about.
    packed.setPack(1, 0, 0, 0);
    b->convertFormat(packed);
    return b;
}

} // namespace

TEST_F(StreamAnimationTest, RawImagesOfGlobalVersionOneKeepTheirLineTablesAsOffsets)
{
    PRBasic<RBitmap> root = packedImage(5, 3, 0x0000FF);
    PRBasic<RBitmap> left = packedImage(2, 2, 0x00FF00);
    ASSERT_NE(root->getFormat().getColorPack(), 0);
    // The same images must load without a count and with the exact count of 2; the second round
    // also reloads an animation that already holds loaded images.
    for (const int32_t count : {-1, 2}) {
        ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(versionOne(root, left, count)))))
            << count;
        AnimImage* top = animation.getImageList()->getRoot();
        ASSERT_TRUE(top && top->getLeft());
        EXPECT_EQ(top->getId(), 4);
        EXPECT_EQ(top->getLeft()->getId(), 2);
        EXPECT_EQ(animation.getStreamImage(4)->getKind(), StreamAnimImage::kKindRaw);
        // The load fetches the resting image 4; image 2 has to be asked for.
        animation.startRequest(false);
        animation.requestImage(2, 0, 0);
        animation.endRequest();
        EXPECT_FALSE(animation.checkBaseState());
        globalFetchScheduler->runPending();
        EXPECT_TRUE(animation.checkBaseState());
        animation.takeImages();
        ASSERT_TRUE(animation.getStreamImage(4)->isLoaded());
        EXPECT_TRUE(animation.getImage(4)->getBitmap()->isEqual(root)) << count;
        EXPECT_TRUE(animation.getImage(2)->getBitmap()->isEqual(left)) << count;
    }
}

// The pictures are still in the file, yet a count of 0 gives an empty tree. The load counts as a
// success with one change, and the object's single channel is read.
TEST_F(StreamAnimationTest, AnImageCountOfZeroLoadsNoImages)
{
    PRBasic<RBitmap> root = packedImage(2, 2, 0x0000FF);
    animtest::ChangeCounter changes(animation);
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(memoryFile(versionOne(root, root, 0)))));
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(animation.getImageList()->getRoot(), nullptr);
    EXPECT_EQ(animation.getObjects()->getFirst()->getChannels(), 1);
    EXPECT_TRUE(records().empty());
}

TEST_F(StreamAnimationTest, AnImageCountBeyondTheFileFails)
{
    PRBasic<RBitmap> root = packedImage(2, 2, 0x0000FF);
    EXPECT_FALSE(animation.loadAnimation(static_cast<IFile*>(memoryFile(versionOne(root, root, 0x7FFFFFFF)))));
    // A count of 1 is too small for the two pictures in the tree and fails as well.
    EXPECT_FALSE(animation.loadAnimation(static_cast<IFile*>(memoryFile(versionOne(root, root, 1)))));
}
