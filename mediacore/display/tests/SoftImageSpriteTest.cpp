// The soft image sprite's glide and fade on the manual clock, driven by the
// layer's time steps.
#include "SpriteTestSupport.h"

#include <mediacore/RSoftImageSprite.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

namespace {

class SoftImageSpriteTest : public ::testing::Test {
protected:
    // The manual clock runs before the sprite exists, so every time the sprite reads comes from
    // the test.
    void SetUp() override
    {
        platform::enableManualClock(5000);
        sprite = new RSoftImageSprite;
        sprite->setBitmap(solidBitmap(4, 4, 0xFFFF));
    }
    // The sprite is let go while the manual clock is still in force.
    void TearDown() override
    {
        sprite = nullptr;
        platform::disableManualClock();
    }

    // Moves the clock on and sends the layer its time step.
    void step(DWORD ms)
    {
        // The clock has to move first, because the notice carries the tick count read after it.
        platform::advanceClock(ms);
        PRBasic<TimeNotify> notice(new TimeNotify(nullptr, static_cast<int32_t>(GetTickCount()),
                                                  static_cast<int32_t>(GetTickCount())));
        int32_t result = 0;
        sprite->getProducer().sendCallback(result, kMsgTime, notice);
    }

    PRBasic<RSoftImageSprite> sprite;
};

TEST_F(SoftImageSpriteTest, GlidesAndFadesToTheirTargetsOverTheGivenTime)
{
    sprite->setOffset(MSPoint(10, 20));
    sprite->setAlpha(200);
    // Both coordinates travel 100 points in opposite directions, so the loop below expects x to
    // grow and y to fall. The fade takes half as long as the glide, which lets the test see one
    // end before the other.
    sprite->setOffset(MSPoint(110, -80), 1000);
    sprite->setAlpha(0, 500);
    EXPECT_TRUE(sprite->isActive());
    EXPECT_EQ(sprite->getOffset(), MSPoint(10, 20)) << "nothing moves before a time step";

    MSPoint previous = sprite->getOffset();
    int32_t previousAlpha = sprite->getAlpha();
    for (int i = 0; i < 4; ++i) {
        step(100);
        EXPECT_GT(sprite->getOffset().x, previous.x) << "step " << i;
        EXPECT_LT(sprite->getOffset().y, previous.y) << "step " << i;
        EXPECT_LT(sprite->getAlpha(), previousAlpha) << "step " << i;
        previous = sprite->getOffset();
        previousAlpha = sprite->getAlpha();
    }
    // After four steps of 100 ms, 400 of the 500 ms are over: 200 - 160 leaves 40.
    EXPECT_EQ(sprite->getAlpha(), 200 - 200 * 400 / 500) << "the fade is linear";
    step(100);
    EXPECT_EQ(sprite->getAlpha(), 0);
    EXPECT_TRUE(sprite->isActive()) << "the glide still runs";
    // This brings the total to 1000 ms, the full time of the glide.
    step(500);
    EXPECT_EQ(sprite->getOffset(), MSPoint(110, -80));
    EXPECT_FALSE(sprite->isActive());
    step(100);
    EXPECT_EQ(sprite->getOffset(), MSPoint(110, -80)) << "it stays at its target";

    // A plain setter after the glide is a jump the followers keep.
    sprite->setOffset(MSPoint(1, 2));
    // Setting x through its value id must leave y at 2, and the next time step must not pull the
    // sprite back to the old target of the glide.
    sprite->setValue(kValueOffsetX, 7);
    step(100);
    EXPECT_EQ(sprite->getOffset(), MSPoint(7, 2));
}

TEST_F(SoftImageSpriteTest, ZeroTimeActsLikeThePlainSetters)
{
    sprite->setOffset(MSPoint(30, 40), 0);
    sprite->setAlpha(90, 0);
    EXPECT_EQ(sprite->getOffset(), MSPoint(30, 40));
    EXPECT_EQ(sprite->getAlpha(), 90);
    EXPECT_FALSE(sprite->isActive());
    step(50);
    EXPECT_EQ(sprite->getOffset(), MSPoint(30, 40));
    EXPECT_EQ(sprite->getAlpha(), 90);
}

TEST_F(SoftImageSpriteTest, EachGlideStepDirtiesTheOldAndNewPlace)
{
    // Settles the sprite's first appearance, so that what is collected later comes from the glide.
    finishFrame(*sprite);
    sprite->setOffset(MSPoint(100, 0), 400);
    step(200);
    // The place is read back instead of computed: the test requires just that it lies strictly
    // between start and target halfway through the time. The sprite is 4 by 4, hence the
    // rectangles below.
    const MSPoint at = sprite->getOffset();
    ASSERT_GT(at.x, 0);
    ASSERT_LT(at.x, 100);
    EXPECT_TRUE(coversRect(collect(*sprite), MSRect(0, 0, 4, 4)));
    EXPECT_TRUE(coversRect(collect(*sprite), MSRect(at.x, 0, at.x + 4, 4)));
}

} // namespace
