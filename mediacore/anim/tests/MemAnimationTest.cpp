/*
 * Checks the bounding rectangle of an animation, what a shallow clone shares with its source, and
 * the unpacking of pool bitmaps. Animations are built in memory from images, objects, clips and
 * folders, without a file. The clone tests follow ownership: images, clip tree and resting frames
 * are shared, while objects and sprites are separate. Clearing one animation must therefore leave
 * the others intact.
 */
#include <mediacore/MemAnimation.h>

#include "AnimDescribe.h"
#include "AnimTestSupport.h"

#include <gtest/gtest.h>

using namespace animtest;

namespace {

TEST(MemAnimationBounds, AnEmptyAnimationGivesAnEmptyRectangleAtItsOffset)
{
    StRBasic<MemAnimation> animation;
    animation.setOffset(MSPoint(30, 40));
    const MSRect r = animation.getBoundingRect();
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r, MSRect(30, 40, 30, 40));
}

TEST(MemAnimationBounds, AnImageCountsOnceWhereItIsFirstMet)
{
    StRBasic<MemAnimation> animation;
    animation.setOffset(MSPoint(100, 0));
    addImage(animation, 1, 4, 4, 0xFF);
    addImage(animation, 2, 2, 2, 0xFF00);
    AnimObject* object = addObject(animation, 0, 1);
    setCell(object->getBaseFrame(0), 1, 10, 10);
    AnimListAnim* a = addClip(animation, animation.getRootList(), "a", 1, {{0, AnimObjectFrames::kModeCells, 1}});
    AnimListList* folder = addFolder(animation, animation.getRootList(), "f");
    AnimListAnim* b = addClip(animation, folder, "b", 2, {{0, AnimObjectFrames::kModeCells, 1}});
    setCell(tableOf(a, 0)->getFrame(0, 0), 2, -5, 0);
    // Image 2 would lie at (60,60)-(62,62) here, but clip "a" has already placed it, so this cell
    // must not widen the result.
    setCell(tableOf(b, 0)->getFrame(1, 0), 2, 50, 50);
    setCell(tableOf(b, 0)->getFrame(0, 0), AnimFrameImage::kNoImage, 1, 2);
    // Resting picture (10,10)-(14,14); image 2 at (5,10)-(7,12) only; the
    // frame without image shows the resting image at (11,12)-(15,16).
    EXPECT_EQ(animation.getBoundingRect(), MSRect(105, 10, 115, 16));
}

TEST(MemAnimationClone, AShallowCloneShowsTheSourcesPicturesWithObjectsOfItsOwn)
{
    StRBasic<MemAnimation> source;
    source.setOffset(MSPoint(3, 4));
    addImage(source, 1, 4, 4, 0xFF);
    AnimObject* original = addObject(source, 5, 2);
    original->setFlags(1);
    setCell(original->getBaseFrame(0), 1, 10, 10);
    original->setChannelName(1, "arm");
    // The values and the channel name are set on channel 1 rather than 0, so a clone that copied
    // just the first channel would fail below.
    original->setValues(1, 7, 8);
    addClip(source, source.getRootList(), "idle", 1, {{5, AnimObjectFrames::kModeCells, 2}});
    StRBasic<MemAnimation> clone;
    clone.shallowClone(&source);
    EXPECT_EQ(clone.getRootList(), source.getRootList());
    EXPECT_EQ(clone.getImageList(), source.getImageList());
    EXPECT_EQ(clone.getOffset(), MSPoint(3, 4));
    AnimObject* copy = clone.getObjects()->getFirst();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_NE(copy->getSprite(), original->getSprite());
    EXPECT_EQ(copy->getBaseFrame(0), original->getBaseFrame(0)) << "resting frames are shared";
    EXPECT_STREQ(copy->getChannelName(1).getStr(), "arm");
    EXPECT_EQ(copy->getValueB(1), 8);
    EXPECT_EQ(describe(clone), describe(source));
    source.initBuild();
    source.finishBuild();
    clone.initBuild();
    clone.finishBuild();
    // The sprites are separate objects, so the comparison is by bitmap content. Each animation has
    // to go through its own initBuild and finishBuild first.
    EXPECT_TRUE(copy->getSprite()->getBitmap()->isEqual(original->getSprite()->getBitmap()));
    EXPECT_EQ(copy->getSprite()->getOffset(), original->getSprite()->getOffset());
    // Clearing gives the source another root list instead of emptying the shared one, which is why
    // the clone can still find "idle".
    source.clearAll();
    EXPECT_NE(clone.getRootList(), source.getRootList()) << "the clone keeps the old tree";
    EXPECT_EQ(clone.findAnim("idle") != nullptr, true);
}

// Clearing (as every load does) one of the animations sharing a pool leaves
// the others their pictures; an animation of its own empties its pool.
TEST(MemAnimationClone, ClearingOneOfTheAnimationsSharingAPoolLeavesTheOthersTheirImages)
{
    // Both directions are run, because neither the source nor a clone may act as the owner of the
    // pool.
    for (const bool clearSource : {false, true}) {
        StRBasic<MemAnimation> source;
        addImage(source, 1, 4, 4, 0xFF);
        StRBasic<MemAnimation> clone;
        clone.shallowClone(&source);
        StRBasic<MemAnimation> other;
        other.shallowClone(&source);
        MemAnimation& cleared = clearSource ? static_cast<MemAnimation&>(source) : clone;
        cleared.clearAll();
        EXPECT_EQ(cleared.getImage(1), nullptr) << clearSource;
        EXPECT_NE(other.getImage(1), nullptr) << clearSource;
        EXPECT_NE((clearSource ? clone : source).getImage(1), nullptr) << clearSource;
    }
    StRBasic<MemAnimation> alone;
    addImage(alone, 1, 4, 4, 0xFF);
    // The address is taken before clearing to tell emptying in place from replacing the pool,
    // since both would make getImage(1) null.
    AnimImageList* pool = alone.getImageList();
    alone.clearAll();
    EXPECT_EQ(alone.getImageList(), pool) << "an unshared pool is emptied in place";
    EXPECT_EQ(alone.getImage(1), nullptr);
}

TEST(MemAnimationUnpack, PackedPoolBitmapsAreUnpackedInPlace)
{
    StRBasic<MemAnimation> animation;
    MemAnimImage* image = addImage(animation, 1, 8, 2, 0xFF);
    image->getBitmap()->packData(1);
    // Guards the test itself: if packing had done nothing, the check after unpackGfx would pass
    // without proving anything.
    ASSERT_NE(image->getBitmap()->getFormat().getGlobalPack(), 0);
    animation.unpackGfx();
    EXPECT_EQ(image->getBitmap()->getFormat().getGlobalPack(), 0);
    // (7,1) is the last pixel of the 8 by 2 bitmap, so the unpacked data has to reach its end.
    EXPECT_EQ(image->getBitmap()->getPixel(MSPoint(7, 1)), 0xFFu);
}

} // namespace
