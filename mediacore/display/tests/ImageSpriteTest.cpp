// The image sprite: its rectangles, what precopy reports for each kind of
// change, and the hit by pixel alpha.
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Places are worked out as offset minus handle times zoom, with the size scaled too. Coverage and
// centre are in the sprite's own units and leave zoom out.
TEST(ImageSprite, ZoomAndHandlePlaceTheRectangle)
{
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(solidBitmap(40, 20, 0x07E0));
    sprite->setHandle(MSPoint(10, 10));
    sprite->setOffset(MSPoint(100, 100));
    sprite->setZoom(2.0f);
    // Left and top are 100 - 10 * 2 = 80; the 40x20 bitmap doubles to 80x40, so right and bottom
    // are 160 and 120.
    EXPECT_EQ(rects(collect(*sprite)), std::vector<std::string>{"80,80-160,120"});
    EXPECT_EQ(rects(sprite->getCoverage()), std::vector<std::string>{"-10,-10-30,10"});
    // The centre is half the bitmap size; handle and zoom don't enter. The absolute centre adds
    // the offset: 100 + 20 and 100 + 10.
    EXPECT_EQ(sprite->getCenter(), MSPoint(20, 10));
    EXPECT_EQ(sprite->getAbsCenter(), MSPoint(120, 110));
    // Centring on (0,0) subtracts the same half size, so the offset becomes (-20,-10).
    sprite->setCenterOffset(MSPoint(0, 0));
    EXPECT_EQ(sprite->getOffset(), MSPoint(-20, -10));

    EXPECT_EQ(sprite->getValue(kValueWidth), 40);
    EXPECT_EQ(sprite->getValue(kValueHeight), 20);
    sprite->setValue(kValueHandleX, 3);
    EXPECT_EQ(sprite->getHandle(), MSPoint(3, 10));
    sprite->setValue(kValueOffsetY, 7);
    EXPECT_EQ(sprite->getOffset().y, 7);

    sprite->releaseBitmap();
    EXPECT_EQ(sprite->getValue(kValueWidth), 0);
    EXPECT_EQ(rects(sprite->getCoverage()), std::vector<std::string>{});
}

// Offsets near the 32-bit limits (they come from files) keep the rectangle
// at the limit instead of overflowing onto the screen.
TEST(ImageSprite, OffsetsNearTheLimitsHoldTheRectangleThere)
{
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(solidBitmap(40, 20, 0x07E0));
    sprite->setHandle(MSPoint(-10, 0));
    // With handle x -10 the left edge would be INT32_MAX - 5 + 10, five past the largest value.
    // Held at the limit, both side edges coincide and the rectangle is empty. Zoom 2 doubles the
    // handle's share and takes the sum further past.
    sprite->setOffset(MSPoint(INT32_MAX - 5, INT32_MIN + 5));
    EXPECT_EQ(rects(collect(*sprite)), std::vector<std::string>{});
    sprite->setZoom(2.0f);
    EXPECT_EQ(rects(collect(*sprite)), std::vector<std::string>{});
}

TEST(ImageSprite, PrecopyReportsWhatEachChangeTouched)
{
    const std::string oldPlace = "10,10-30,20";
    struct Case {
        const char* change;
        std::function<void(RImageSprite&)> apply;
        int32_t mode;
        std::vector<std::string> expected;
    };
    // Same size as the sprite's own bitmap, so a swap leaves the rectangle alone and just one
    // place is expected.
    PRBasic<RBitmap> other = solidBitmap(20, 10, 0x001F);
    // Expected lists run from top to bottom, then left to right, not old before new: handle y 15
    // puts the new top at 10 - 15 = -5, ahead of the old place. A sprite that vanishes, by alpha 0
    // or a released bitmap, must still report its old place, or its pixels would stay on screen.
    const std::vector<Case> cases = {
        {"nothing", [](RImageSprite&) {}, kCollectChanges, {}},
        {"full redraw collects nothing", [](RImageSprite& s) { s.setOffset(MSPoint(0, 0)); }, kCollectAll, {}},
        {"move", [](RImageSprite& s) { s.setOffset(MSPoint(40, 10)); }, kCollectChanges, {"10,10-30,20", "40,10-60,20"}},
        {"handle", [](RImageSprite& s) { s.setHandle(MSPoint(0, 15)); }, kCollectChanges, {"10,-5-30,5", "10,10-30,20"}},
        {"alpha", [](RImageSprite& s) { s.setAlpha(100); }, kCollectChanges, {oldPlace}},
        {"alpha to 0", [](RImageSprite& s) { s.setAlpha(0); }, kCollectChanges, {oldPlace}},
        {"new bitmap", [&](RImageSprite& s) { s.setBitmap(other); }, kCollectChanges, {oldPlace}},
        {"bitmap changed", [](RImageSprite& s) { s.getBitmap()->setChanged(true); }, kCollectChanges, {oldPlace}},
        {"priority", [](RImageSprite& s) { s.setPriority(2); }, kCollectChanges, {oldPlace}},
        {"z offset", [](RImageSprite& s) { s.setZBufferOffset(1.0f); }, kCollectChanges, {oldPlace}},
        {"collect always", [](RImageSprite&) {}, kCollectAlways, {oldPlace}},
        {"bitmap released", [](RImageSprite& s) { s.releaseBitmap(); }, kCollectChanges, {oldPlace}},
        {"no precopy hint", [](RImageSprite& s) { s.setOffset(MSPoint(50, 50)); s.setHints(kHintNoPrecopy); },
         kCollectChanges, {}},
    };
    for (const Case& c : cases) {
        PRBasic<RImageSprite> sprite(new RImageSprite);
        sprite->setBitmap(solidBitmap(20, 10, 0xF800));
        sprite->setOffset(MSPoint(10, 10));
        // Finishing a frame records (10,10) as the place last drawn, so the next precopy reports
        // just what the case changes.
        finishFrame(*sprite);
        c.apply(*sprite);
        EXPECT_EQ(rects(collect(*sprite, c.mode)), c.expected) << c.change;
    }

    // A walk whose own offset moved (the group above moved) reports both places.
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(solidBitmap(20, 10, 0xF800));
    finishFrame(*sprite);
    RRegion dirty;
    LayerCopyData data;
    data.dirty = &dirty;
    data.mode = kCollectChanges;
    // The sprite itself is unchanged; the walk's offset alone differs from the one of the finished
    // frame.
    data.offset = MSPoint(30, 0);
    sprite->precopy(&data);
    EXPECT_EQ(rects(dirty), (std::vector<std::string>{"0,0-20,10", "30,0-50,10"}));

    // The clip cuts both rectangles.
    dirty.clear();
    data.offset = MSPoint(0, 0);
    data.clipOn = true;
    data.clip = MSRect(0, 0, 4, 4);
    data.lastClipOn = true;
    data.lastClip = MSRect(0, 0, 8, 8);
    sprite->precopy(&data);
    // The old place is cut by the last clip to 8x8 and the new one by the current clip to 4x4,
    // which lies inside it, so one rectangle remains. The precopy at offset 30 had no postcopy, so
    // the recorded place is still the one at 0.
    EXPECT_EQ(rects(dirty), (std::vector<std::string>{"0,0-8,8"}));
}

TEST(ImageSprite, HitFollowsPixelAlphaTimesLayerAlpha)
{
    PRBasic<RBitmap> image = solidBitmap(4, 1, 0xFFFF, 255);
    *bytesAt(*image, 0, 0, kChannelAlpha) = 127;
    *bytesAt(*image, 1, 0, kChannelAlpha) = 128;
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(image);
    struct Case {
        int32_t layerAlpha;
        int32_t threshold;
        int32_t x;
        bool hit;
    };
    // A pixel hits when its alpha scaled by the layer's reaches the threshold: 255 at layer alpha
    // 128 gives 128 and hits, at 127 it misses. Threshold 256 is out of reach even for an opaque
    // pixel, while 0 hits even at x 9, outside the 4-pixel bitmap.
    constexpr Case kCases[] = {
        {255, 128, 0, false}, {255, 128, 1, true},  {128, 128, 2, true},  {127, 128, 2, false},
        {255, 256, 2, false}, {255, 0, 9, true},    {255, 1, 9, false},   {255, 128, -1, false},
    };
    for (const Case& c : kCases) {
        sprite->setAlpha(c.layerAlpha);
        sprite->setClickThreshold(c.threshold);
        const HitAnswer answer = hitAt(*sprite, c.x, 0);
        // A miss is also answered as handled; only the returned layer tells the two apart.
        EXPECT_TRUE(answer.handled);
        EXPECT_EQ(answer.layer == sprite, c.hit) << c.layerAlpha << " " << c.threshold << " " << c.x;
    }

    // Without an alpha channel every pixel inside counts as opaque; the
    // handle moves the asked point into the bitmap.
    sprite->setBitmap(solidBitmap(4, 4, 0x0000));
    sprite->setAlpha(255);
    sprite->setClickThreshold(128);
    sprite->setHandle(MSPoint(2, 2));
    // Adding the handle turns (-2,1) into pixel (0,3), inside the 4x4 bitmap, and (2,0) into
    // (4,2), one past its last column.
    EXPECT_EQ(hitAt(*sprite, -2, 1).layer, sprite);
    EXPECT_EQ(hitAt(*sprite, 2, 0).layer, nullptr);

    // Without bitmap only threshold 0 hits.
    sprite->releaseBitmap();
    EXPECT_EQ(hitAt(*sprite, 0, 0).layer, nullptr);
    sprite->setClickThreshold(0);
    EXPECT_EQ(hitAt(*sprite, 0, 0).layer, sprite);
}

TEST(ImageSprite, HitReadsMergedAndPackedAlpha)
{
    // Format 5: the alpha byte follows red, green and blue in each pixel.
    PRBasic<RBitmap> merged(makeBitmap(5, 2, 1).release());
    bytesAt(*merged, 0, 0)[3] = 10;
    bytesAt(*merged, 1, 0)[3] = 200;
    // Threshold and layer alpha stay at their defaults here, which must let 200 and 128 hit but
    // not 10 or 85.
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(merged);
    EXPECT_EQ(hitAt(*sprite, 0, 0).layer, nullptr);
    EXPECT_EQ(hitAt(*sprite, 1, 0).layer, sprite);

    // Format 3: 3-bit codes (5 is 128, 4 is 85).
    PRBasic<RBitmap> coded(makeBitmap(3, 2, 1).release());
    *bytesAt(*coded, 0, 0, kChannelAlpha) = 5;
    *bytesAt(*coded, 1, 0, kChannelAlpha) = 4;
    sprite->setBitmap(coded);
    // The code has to be widened to 0-255 before the comparison: taken raw, 5 would miss just as
    // the merged alpha 10 does.
    EXPECT_EQ(hitAt(*sprite, 0, 0).layer, sprite);
    EXPECT_EQ(hitAt(*sprite, 1, 0).layer, nullptr);
}

} // namespace
