/*
 * Checks how an animation finds clips, reports state changes and builds the pictures of its
 * objects. A build starts with initBuild, takes any number of addBuild calls that each apply one
 * frame of a clip, and shows its result in the objects' sprites after finishBuild. Further tests
 * cover children composed into a parent, growth of frame tables, moving an object, the forced wait
 * and the mask around all pictures. Most use a fixture with a fresh animation, filled through the
 * shared helpers.
 */
#include <mediacore/Animation.h>
#include <mediacore/MemAnimation.h>

#include "AnimTestSupport.h"
#include "bitmaps/tests/ConvertTestSupport.h"

#include <platform/Clock.h>

#include <gtest/gtest.h>

using namespace animtest;

namespace {

// An animation that never has its base state, for the forced wait.
class NeverReady : public MemAnimation {
public:
    bool checkBaseState() override
    {
        // Counts the polls, from which the wait test derives the number of sleeps.
        ++checks;
        return false;
    }
    int checks = 0;
};

class AnimationLayer : public testing::Test {
protected:
    StRBasic<MemAnimation> animation;
    AnimListList* root = animation.getRootList();
};

TEST_F(AnimationLayer, BareNamesSearchTheBaseListAndPathsTheRoot)
{
    // The same clip name exists in the root and two folders down, so the result tells which folder
    // was searched.
    AnimListAnim* top = addClip(animation, root, "idle", 1, {});
    AnimListList* people = addFolder(animation, root, "people");
    AnimListList* walkers = addFolder(animation, people, "walkers");
    AnimListAnim* inner = addClip(animation, walkers, "idle", 1, {});
    EXPECT_EQ(animation.findAnim("idle"), top);
    EXPECT_EQ(animation.findAnim("people/walkers/idle"), inner);
    EXPECT_EQ(animation.findAnim("\\people\\walkers\\idle"), inner) << "one leading separator";
    EXPECT_EQ(animation.findAnim("people/idle"), nullptr);
    // Letter case and doubled trailing separators do not matter when the path is resolved.
    animation.setBaseList("People/Walkers//");
    EXPECT_EQ(animation.getBaseList(), walkers);
    EXPECT_EQ(animation.findAnim("idle"), inner) << "bare name in the base list";
    // The arguments are path, start state, name and end state.
    EXPECT_EQ(animation.findAnim("people/walkers/", "default", "idle", "default"), inner);
    EXPECT_EQ(animation.findAnim("/idle"), inner) << "an empty path before the separator: the base list";
    EXPECT_EQ(animation.findAnim("people/walkers/"), nullptr) << "no clip name after the last separator";
    EXPECT_EQ(animation.findAnim("PEOPLE\\walkers/IDLE"), inner);
    // A path that cannot be resolved leaves no base list, so bare names fall back to the root
    // instead of failing.
    animation.setBaseList("people/nobody");
    EXPECT_EQ(animation.getBaseList(), nullptr);
    EXPECT_EQ(animation.findAnim("idle"), top) << "no base list: the root";
}

TEST_F(AnimationLayer, StateChangesSendOnceAndOnlyWhenSomethingChanged)
{
    AnimListAnim* idle = addClip(animation, root, "idle", 1, {});
    // Created after the clip, so that only the state changes below are counted.
    ChangeCounter counter(animation);
    animation.setBaseState("idle");
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(animation.getBaseClip(), idle);
    animation.setBaseState("IDLE");
    EXPECT_EQ(counter.count, 1) << "another letter case is the same state";
    animation.setAddBuffer("walk", 1, 2);
    animation.setAddBuffer("WALK", 1, 2);
    EXPECT_EQ(counter.count, 2) << "the same add buffer twice sends once";
    animation.setAddBuffer("walk", 1, 3);
    EXPECT_EQ(counter.count, 3);
    AddBuffer buffers[2];
    buffers[0].name = "idle";
    // No clip has this name; the buffer is kept all the same, with a null clip.
    buffers[1].name = "none";
    animation.setMultiAddBuffer(buffers, 2);
    animation.setMultiAddBuffer(buffers, 2);
    // Both calls send, although the second passes equal buffers: 3 + 2 = 5.
    EXPECT_EQ(counter.count, 5) << "always replaces";
    EXPECT_EQ(animation.getAddBuffers()[0].clip, idle);
    EXPECT_EQ(animation.getAddBuffers()[1].clip, nullptr);
    animation.setBaseList("");
    EXPECT_EQ(counter.count, 5) << "an equal base list";
    // Sends even though no state was altered, unlike the setters above.
    animation.recalcStateData();
    EXPECT_EQ(counter.count, 6);
}

TEST_F(AnimationLayer, ClearingResolvesTheStateDataAgainWithoutAnEvent)
{
    AnimListList* folder = addFolder(animation, root, "f");
    addClip(animation, folder, "idle", 1, {});
    animation.setBaseList("f");
    animation.setBaseState("idle");
    animation.setAddBuffer("idle", 0, 0);
    // Without this check the null expectations after clearAll would also pass if the name had
    // never been resolved.
    ASSERT_NE(animation.getBaseClip(), nullptr);
    ChangeCounter counter(animation);
    animation.clearAll();
    EXPECT_EQ(animation.getBaseClip(), nullptr);
    EXPECT_EQ(animation.getBaseList(), nullptr);
    EXPECT_EQ(animation.getAddBuffers()[0].clip, nullptr);
    EXPECT_EQ(counter.count, 0);
    // Building an emptied animation must run through; there is nothing left to compare.
    animation.initBuild();
    animation.finishBuild();
}

TEST_F(AnimationLayer, ModeOneClipsAddTheirMovesAndModeTwoClipsReplaceThePicture)
{
    addImage(animation, 1, 4, 4, 0x0000FF);
    addImage(animation, 2, 2, 2, 0x00FF00);
    AnimObject* object = addObject(animation, 0, 1);
    setCell(object->getBaseFrame(0), 1, 10, 20);
    AnimListAnim* move = addClip(animation, root, "move", 2, {{0, AnimObjectFrames::kModeMove, 1}});
    // Only frame 1 gets a displacement, and the builds below ask for that frame.
    setCell(tableOf(move, 0)->getFrame(1, 0), 0, 3, -4);
    AnimListAnim* cells = addClip(animation, root, "cells", 1, {{0, AnimObjectFrames::kModeCells, 1}});
    setCell(tableOf(cells, 0)->getFrame(0, 0), 2, 5, 6);

    // Without any clip the sprite shows the base cell: image 1 at 10,20, fully opaque.
    animation.initBuild();
    animation.finishBuild();
    EXPECT_EQ(object->getSprite()->getBitmap(), animation.getImage(1)->getBitmap());
    EXPECT_EQ(object->getSprite()->getOffset(), MSPoint(10, 20));
    EXPECT_EQ(object->getSprite()->getAlpha(), 255);

    // Applying the clip twice adds twice: 10 + 3 + 3 = 16 and 20 - 4 - 4 = 12.
    animation.initBuild();
    animation.addBuild(move, 1);
    animation.addBuild(move, 1);
    animation.finishBuild();
    EXPECT_EQ(object->getSprite()->getOffset(), MSPoint(16, 12)) << "the sum of both cells";

    // initBuild drops the earlier sum. The cell clip swaps in image 2 at 10 + 5, 20 + 6, and the
    // move adds 3,-4, which gives 18,22.
    animation.initBuild();
    animation.addBuild(cells, 0);
    animation.addBuild(move, 1);
    animation.finishBuild();
    EXPECT_EQ(object->getSprite()->getBitmap(), animation.getImage(2)->getBitmap());
    EXPECT_EQ(object->getSprite()->getOffset(), MSPoint(18, 22)) << "relative to the base position, then moved";

    tableOf(cells, 0)->setVisible(false);
    animation.initBuild();
    animation.addBuild(cells, 0);
    animation.finishBuild();
    EXPECT_EQ(object->getSprite()->getAlpha(), 0) << "the clip hides the object";
}

TEST_F(AnimationLayer, ChildrenAreComposedIntoTheirParentLastFirst)
{
    addImage(animation, 1, 4, 1, 0x000000);
    PRBasic<MemAnimImage> map = new MemAnimImage;
    map->setId(2);
    std::unique_ptr<RBitmap> coords = mappingBitmap(4, 1);
    for (int32_t x = 0; x < 4; ++x)
        coords->getLineAdr(0, kChannelColor, 0)[x] = 255;
    // The image gets a copy of its own, because the unique_ptr deletes the original at the end of
    // the test.
    map->setBitmap(new RBitmap(*coords));
    animation.getImageList()->setImage(map);
    addImage(animation, 3, 2, 2, 0x0000FF);
    addImage(animation, 4, 2, 2, 0xFF0000);
    AnimObject* parent = addObject(animation, 0, 3);
    // The sub ids 1 and 2 pair the children with the parent's channels 1 and 2; channel 0 is the
    // parent's own picture.
    AnimObject* first = addObject(animation, 1, 1, 0, 1);
    AnimObject* second = addObject(animation, 2, 1, 0, 2);
    setCell(parent->getBaseFrame(0), 1, 7, 8);
    // Both channels use the same map over the same 4x1 area, so the children cover each other and
    // the drawing order decides the colour.
    setCell(parent->getBaseFrame(1), 2, 0, 0, 4, 1);
    setCell(parent->getBaseFrame(2), 2, 0, 0, 4, 1);
    setCell(first->getBaseFrame(0), 3, 0, 0);
    setCell(second->getBaseFrame(0), 4, 0, 0);

    animation.initBuild();
    animation.finishBuild();
    RBitmap* shown = parent->getSprite()->getBitmap();
    ASSERT_EQ(shown, parent->getComposed());
    EXPECT_EQ(parent->getSprite()->getOffset(), MSPoint(7, 8));
    // The first child is red and the second blue; drawn in list order, blue would be on top.
    EXPECT_EQ(shown->getPixel(MSPoint(2, 0)), 0x0000FFu)
        << "the first child is drawn last";
    // The children already appear in the parent's picture, so their own sprites are emptied and
    // hidden; otherwise they would show twice.
    for (AnimObject* child : {first, second}) {
        EXPECT_EQ(child->getSprite()->getAlpha(), 0);
        EXPECT_EQ(child->getSprite()->getBitmap(), nullptr);
    }
}

TEST_F(AnimationLayer, ACompositionWithTooFewChildrenOrAStraySubIdDrawsWhatIsThere)
{
    addImage(animation, 1, 4, 1, 0x000000);
    // Four channels but one child, whose sub id 9 matches none of them. The parent is still
    // composed, and the stray child is hidden because it names a parent.
    AnimObject* parent = addObject(animation, 0, 4);
    AnimObject* stray = addObject(animation, 1, 1, 0, 9);
    setCell(parent->getBaseFrame(0), 1, 0, 0);
    setCell(stray->getBaseFrame(0), 1, 0, 0);
    animation.initBuild();
    animation.finishBuild();
    EXPECT_EQ(parent->getSprite()->getBitmap(), parent->getComposed());
    EXPECT_EQ(stray->getSprite()->getAlpha(), 0);
}

TEST(AnimFrames, BoundsAndGrowthOfATable)
{
    PRBasic<AnimObjectFrames> table = new AnimObjectFrames(nullptr);
    table->setAnzFC(3, 2);
    // Fills the last frame only, since that is the frame the growth below copies from.
    for (int32_t c = 0; c < 2; ++c)
        setCell(table->getFrame(2, c), 7, 10 + c, 20 + c);
    AnimFrameImage* kept = table->getFrame(1, 0);
    EXPECT_EQ(table->getFrame(-1, 0), nullptr);
    EXPECT_EQ(table->getFrame(3, 0), nullptr);
    EXPECT_EQ(table->getFrame(0, 2), nullptr);
    // Grows both ways at once, from 3 to 5 frames and from 2 to 3 channels.
    table->setAnzFC(5, 3);
    EXPECT_EQ(table->getFrame(1, 0), kept) << "kept cells are shared";
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t f : {3, 4}) {
            const AnimFrameImage* grown = table->getFrame(f, c);
            // Grown cells have the values of the last frame but are separate objects, so changing
            // one leaves frame 2 alone.
            EXPECT_NE(grown, table->getFrame(2, c));
            EXPECT_EQ(grown->getImageno(), 7u);
            EXPECT_EQ(grown->getX(), 10 + c);
            EXPECT_EQ(grown->getY(), 20 + c);
        }
    EXPECT_EQ(table->getFrame(4, 2)->getImageno(), AnimFrameImage::kNoImage) << "a new channel is blank";
    EXPECT_NE(table->getFrame(4, 4 - 4), nullptr);
    EXPECT_EQ(table->getFrame(5, 0), nullptr);
}

TEST_F(AnimationLayer, MovingAnObjectMovesItsClipCellsBack)
{
    AnimObject* object = addObject(animation, 3, 1);
    setCell(object->getBaseFrame(0), 0, 10, 10);
    AnimListList* folder = addFolder(animation, root, "f");
    AnimListAnim* clip = addClip(animation, folder, "c", 2, {{3, AnimObjectFrames::kModeCells, 1}});
    // The clip lies in a subfolder, so the move must descend from the root to reach this cell.
    setCell(tableOf(clip, 0)->getFrame(1, 0), 0, 5, 5);
    // The base goes up by the move and the clip's cell goes down by it: 10 + 5 = 15 before, 12 + 3
    // = 15 after, so the clip's picture stays in place.
    object->move(root, 0, MSPoint(2, -1));
    EXPECT_EQ(object->getBaseFrame(0)->getX(), 12);
    EXPECT_EQ(tableOf(clip, 0)->getFrame(1, 0)->getX(), 3);
    EXPECT_EQ(tableOf(clip, 0)->getFrame(1, 0)->getY(), 6);
}

TEST(AnimationWait, GivesUpAfterFortySleepsOfTheManualClock)
{
    platform::enableManualClock(1000);
    StRBasic<NeverReady> animation;
    // A limit of 2000 ms in sleeps of 50 ms makes 40 polls and takes the clock from 1000 to 3000.
    EXPECT_FALSE(animation.waitBaseState(2000, 50));
    EXPECT_EQ(animation.checks, 40);
    EXPECT_EQ(GetTickCount(), 3000u);
    // The manual clock is global and would otherwise stay on for the tests that follow.
    platform::disableManualClock();
}

TEST_F(AnimationLayer, TheMaskHoldsEveryObjectPicture)
{
    addImage(animation, 1, 3, 2, 0x0000FF);
    addImage(animation, 2, 2, 2, 0x00FF00);
    // The 3x2 picture covers x -2 to 0 and y 5 to 6, the 2x2 one x 4 to 5 and y 6 to 7. Together
    // that is 8 by 3 pixels.
    setCell(addObject(animation, 0, 1)->getBaseFrame(0), 1, -2, 5);
    setCell(addObject(animation, 1, 1)->getBaseFrame(0), 2, 4, 6);
    animation.initBuild();
    animation.finishBuild();
    MSPoint offset;
    std::unique_ptr<RBitmap> mask(animation.getMask(&offset));
    // The offset is the negated top left corner -2,5: adding it to a position gives the mask
    // pixel.
    EXPECT_EQ(offset, MSPoint(2, -5));
    EXPECT_EQ(mask->getBitmapSize(), MSPoint(8, 3));
    EXPECT_EQ(mask->getChannel(MSPoint(0, 0), kChannelColor), 0x7C00u) << "red in 5-5-5";
    EXPECT_EQ(mask->getChannel(MSPoint(7, 2), kChannelColor), 0x03E0u) << "green in 5-5-5";
    // Mask pixel 7,0 is position 5,5, one row above the second picture.
    EXPECT_EQ(mask->getChannel(MSPoint(7, 0), kChannelColor), 0u) << "no picture";
}

} // namespace
