// The click sprite: hit strictly above the threshold by mask alpha, the
// coverage from the mask and handle, and the mask loaded from an image file
// with its stored offset.
#include "SpriteTestSupport.h"

#include <mediacore/ClickSprite.h>

#include <platform/Clock.h>
#include <vaultfs/FileManager.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

namespace {

// A mask image on disk, loaded by the sprite through the file manager.
class ClickSpriteTest : public ::testing::Test {
protected:
    // The save folder is created before its path is handed to the file manager, and the manager
    // has to be in place before the first loadBitmap.
    ClickSpriteTest()
    {
        tree.folder("save");
        globalFileManagement = new FileManager((tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
    }
    // Runs before the member tree is destroyed, so the manager goes while its folders still exist.
    ~ClickSpriteTest() override { PRBasic<FileManager>::release(globalFileManagement); }

    // Loads a w x h mask of one alpha (or none) stored with `offset`.
    PRBasic<ClickSprite> spriteWithMask(int32_t w, int32_t h, int alpha, const MSPoint& offset = MSPoint(0, 0))
    {
        PRBasic<RBitmap> mask = solidBitmap(w, h, 0xFFFF, alpha);
        // The offset has to be set before saving, because the sprite takes its place from the
        // file.
        mask->setOffset(offset);
        const std::string path = tree.windows("mask.myp");
        // EXPECT and not ASSERT: the fatal macros return without a value, which a function with a
        // result cannot do.
        EXPECT_TRUE(mask->saveImage(MCString(path.c_str())));
        PRBasic<ClickSprite> sprite(new ClickSprite);
        EXPECT_TRUE(sprite->loadBitmap(path.c_str()));
        return sprite;
    }

    // Coverage is rebuilt in a time step, so tests call this before they read it. The false answer
    // means the sprite leaves the message to other listeners.
    void timeStep(ClickSprite& sprite)
    {
        PRBasic<TimeNotify> step(new TimeNotify(nullptr, 0, 0));
        int32_t result = 0;
        EXPECT_FALSE(sprite.getProducer().sendCallback(result, kMsgTime, step)) << "time steps pass on";
    }

    TempTree tree;
};

TEST_F(ClickSpriteTest, HitsOnlyAboveItsThresholdWhereTheImageSpriteHitsAtIt)
{
    struct Case {
        int maskAlpha;
        int32_t layerAlpha;
        int32_t threshold;
        bool clickHit;
        bool imageHit;
    };
    // Mask 128 at threshold 128 separates the two rules: the image sprite hits at equality, the
    // click sprite needs 129. In the third row layer alpha 128 lowers a full mask to exactly 128,
    // with the same split. At threshold 255 the click sprite has nothing left to hit, and 256 is
    // out of reach for both. A mask without alpha (-1) still beats 254, so it counts as opaque.
    constexpr Case kCases[] = {
        {129, 255, 128, true, true},   {128, 255, 128, false, true}, {255, 128, 128, false, true},
        {255, 255, 255, false, true},  {255, 255, 256, false, false}, {0, 255, 0, false, true},
        {-1, 255, 254, true, true},
    };
    for (const Case& c : kCases) {
        PRBasic<ClickSprite> click = spriteWithMask(8, 8, c.maskAlpha);
        PRBasic<RImageSprite> image(new RImageSprite);
        // Both sprites share one bitmap, so a different answer can only come from their hit rules.
        image->setBitmap(click->getBitmap());
        for (RLayer* layer : {static_cast<RLayer*>(click), static_cast<RLayer*>(image)}) {
            layer->setAlpha(c.layerAlpha);
            layer->setClickThreshold(c.threshold);
        }
        const HitAnswer clickAnswer = hitAt(*click, 3, 3);
        // A miss is handled too; only the returned layer tells a hit from a miss.
        EXPECT_TRUE(clickAnswer.handled);
        EXPECT_EQ(clickAnswer.layer != nullptr, c.clickHit)
            << "click sprite: mask " << c.maskAlpha << " layer " << c.layerAlpha << " threshold " << c.threshold;
        EXPECT_EQ(hitAt(*image, 3, 3).layer != nullptr, c.imageHit)
            << "image sprite: mask " << c.maskAlpha << " layer " << c.layerAlpha << " threshold " << c.threshold;
    }
}

TEST_F(ClickSpriteTest, CoverageFollowsMaskAndHandleAndOutsideIsNeverHit)
{
    PRBasic<ClickSprite> sprite = spriteWithMask(10, 6, -1);
    EXPECT_EQ(sprite->getValue(kValueWidth), 10);
    EXPECT_EQ(sprite->getValue(kValueHeight), 6);
    timeStep(*sprite);
    EXPECT_EQ(rects(sprite->getCoverage()), std::vector<std::string>{"0,0-10,6"});
    sprite->setHandle(MSPoint(5, 3));
    // The handle is subtracted from the mask rectangle: 0-5 and 0-3 up to 10-5 and 6-3. setHandle
    // does this at once, without a time step.
    EXPECT_EQ(rects(sprite->getCoverage()), std::vector<std::string>{"-5,-3-5,3"});
    EXPECT_EQ(hitAt(*sprite, -5, -3).layer, sprite.operator ClickSprite*());
    EXPECT_EQ(hitAt(*sprite, 5, 0).layer, nullptr) << "past the mask";

    // setValue moves the handle without rebuilding; the next time step does.
    sprite->setValue(kValueHandleX, 0);
    EXPECT_EQ(sprite->getValue(kValueHandleX), 0);
    EXPECT_EQ(rects(sprite->getCoverage()), std::vector<std::string>{"-5,-3-5,3"});
    timeStep(*sprite);
    // Only x moved back; y keeps the handle 3 from before.
    EXPECT_EQ(rects(sprite->getCoverage()), std::vector<std::string>{"0,-3-10,3"});

    // It never draws.
    sprite->setOffset(MSPoint(20, 20));
    EXPECT_TRUE(collect(*sprite, kCollectAlways).isEmpty());

    sprite->releaseBitmap();
    EXPECT_TRUE(sprite->getCoverage().isEmpty());
    // With threshold 0 a mask alpha of 1 would already hit, so the miss comes from the released
    // mask.
    sprite->setClickThreshold(0);
    EXPECT_EQ(hitAt(*sprite, 1, 1).layer, nullptr);
}

TEST_F(ClickSpriteTest, LoadingMovesTheSpriteToTheImageOffset)
{
    // The negative y shows that the sign survives saving and loading.
    PRBasic<ClickSprite> sprite = spriteWithMask(4, 4, 200, MSPoint(37, -12));
    EXPECT_EQ(sprite->getOffset(), MSPoint(37, -12));

    PRBasic<ClickSprite> missing(new ClickSprite);
    EXPECT_FALSE(missing->loadBitmap(tree.windows("fehlt.myp").c_str()));
    missing->setClickThreshold(0);
    EXPECT_EQ(hitAt(*missing, 0, 0).layer, nullptr);
}

} // namespace
