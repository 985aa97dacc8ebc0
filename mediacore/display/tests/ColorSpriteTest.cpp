// The colour sprite (fill, what precopy reports, hit area) and the frame
// sprite made of four of them.
#include "SpriteTestSupport.h"

#include <mediacore/RColorSprite.h>
#include <mediacore/RFrameSprite.h>

#include <gtest/gtest.h>

namespace {

// Red sits in the low byte. In the 16-bit frames it appears as 0xF800, the five top bits.
constexpr uint32_t kRed = 0x020000FF;

TEST(ColorSprite, SizeZeroDrawsNothingAndCoversNothing)
{
    PRBasic<RMultiLayer> root(new RMultiLayer);
    PRBasic<RColorSprite> sprite(new RColorSprite);
    sprite->setColor(kRed);
    sprite->setSize(0, 0);
    sprite->setOffset(MSPoint(5, 5));
    root->addLayer(sprite);
    EXPECT_TRUE(sprite->getCoverage().isEmpty());
    EXPECT_TRUE(collect(*sprite).isEmpty());
    PRBasic<RBitmap> frame = drawWhole(*root, MSPoint(20, 20));
    // Counts each non-zero pixel, so this relies on the frame starting out black.
    EXPECT_EQ(countPixels(*frame, [&](int32_t x, int32_t y) { return word(*frame, x, y) != 0; }), 0);
    EXPECT_EQ(hitAt(*root, 5, 5).layer, nullptr);
}

TEST(ColorSprite, FillsItsRectangleWithTheColourAndAlpha)
{
    PRBasic<RMultiLayer> root(new RMultiLayer);
    PRBasic<RColorSprite> sprite(new RColorSprite);
    EXPECT_EQ(sprite->getColor(), 0x02000000u) << "black at first";
    sprite->setColor(kRed);
    sprite->setSize(MSPoint(4, 3));
    sprite->setOffset(MSPoint(2, 1));
    root->addLayer(sprite);
    PRBasic<RBitmap> frame = drawWhole(*root, MSPoint(10, 10));
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // Offset (2,1) and size 4x3 give x 2 to 5 and y 1 to 3; the right and bottom edges are
            // exclusive.
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(word(*frame, x, y), inside ? 0xF800 : 0) << x << "," << y;
        }
    sprite->setColor(0x02FFFFFF);
    sprite->setAlpha(128);
    frame = drawWhole(*root, MSPoint(10, 10));
    // Half of white in 5-6-5: 31 becomes 15 and 63 becomes 31, rounded down, which packs to 0x7800
    // + 0x03E0 + 0x000F.
    EXPECT_EQ(word(*frame, 2, 1), 0x7BEF) << "white at alpha 128 over black";
}

TEST(ColorSprite, PrecopyReportsColourSizeAndPlaceChanges)
{
    PRBasic<RColorSprite> sprite(new RColorSprite);
    sprite->setSize(10, 5);
    sprite->setOffset(MSPoint(20, 30));
    EXPECT_EQ(rects(collect(*sprite)), std::vector<std::string>{"20,30-30,35"}) << "the first frame counts as changed";
    // Closes the frame, making the present state the one that later changes are measured against.
    // Without it the next collect would still report the first frame.
    finishFrame(*sprite);
    EXPECT_TRUE(collect(*sprite).isEmpty());

    sprite->setColor(kRed);
    EXPECT_EQ(rects(collect(*sprite)), std::vector<std::string>{"20,30-30,35"});
    finishFrame(*sprite);
    EXPECT_TRUE(collect(*sprite).isEmpty()) << "a colour change is reported once";

    // setValue changes the drawn width but not the coverage. The report has to span the old 20 to
    // 30, since the strip from 24 on must be repainted.
    sprite->setValue(kValueWidth, 4);
    EXPECT_EQ(sprite->getValue(kValueWidth), 4);
    EXPECT_EQ(rects(collect(*sprite)), std::vector<std::string>{"20,30-30,35"}) << "old rectangle covers the new";
    EXPECT_EQ(rects(sprite->getCoverage()), std::vector<std::string>{"0,0-10,5"}) << "hit area kept until setSize";
    finishFrame(*sprite);

    sprite->setAlpha(0);
    // Turning invisible is reported once more, with the area last drawn (width 4, so up to 24), so
    // that what lies beneath is painted again.
    EXPECT_EQ(rects(collect(*sprite)), std::vector<std::string>{"20,30-24,35"});
    finishFrame(*sprite);
    EXPECT_TRUE(collect(*sprite).isEmpty()) << "an invisible sprite adds nothing";
}

TEST(ColorSprite, HitWhereverCoveredWhenAlphaReachesTheThreshold)
{
    struct Case {
        int32_t alpha;
        int32_t threshold;
        bool hit;
    };
    // Equality is enough, as 128 at 128 shows, and so a fully transparent sprite hits at threshold
    // 0. Threshold 256 cannot be reached and switches hits off.
    constexpr Case kCases[] = {{255, 128, true}, {128, 128, true}, {127, 128, false}, {0, 0, true}, {255, 256, false}};
    for (const Case& c : kCases) {
        PRBasic<RColorSprite> sprite(new RColorSprite);
        sprite->setSize(8, 8);
        sprite->setAlpha(c.alpha);
        sprite->setClickThreshold(c.threshold);
        const HitAnswer answer = hitAt(*sprite, 3, 3);
        EXPECT_TRUE(answer.handled);
        // The conversion is spelled out because both branches of the conditional need a common
        // pointer type.
        EXPECT_EQ(answer.layer, c.hit ? sprite.operator RColorSprite*() : nullptr)
            << "alpha " << c.alpha << " threshold " << c.threshold;
    }
}

TEST(FrameSprite, PaintsTheOutlineAroundTheRectangle)
{
    PRBasic<RMultiLayer> root(new RMultiLayer);
    PRBasic<RFrameSprite> frameSprite(new RFrameSprite);
    // The last argument is the thickness. It grows outwards: the rectangle 100 to 110 stays free
    // and the outline fills 98 to 112.
    EXPECT_TRUE(frameSprite->setFrame(MSPoint(100, 100), MSPoint(10, 10), 255, kRed, 2));
    root->addLayer(frameSprite);
    PRBasic<RBitmap> frame = drawWhole(*root, MSPoint(130, 130));
    // The scan starts 8 pixels outside the outline, so paint on either side of it is noticed.
    // ASSERT stops at the first wrong pixel instead of reporting up to 900.
    for (int32_t y = 90; y < 120; ++y)
        for (int32_t x = 90; x < 120; ++x) {
            const bool outer = x >= 98 && x < 112 && y >= 98 && y < 112;
            const bool inner = x >= 100 && x < 110 && y >= 100 && y < 110;
            ASSERT_EQ(word(*frame, x, y), outer && !inner ? 0xF800 : 0) << x << "," << y;
        }

    // Hits in the group's coordinates: an edge answers with the frame, the
    // inside with nothing.
    EXPECT_EQ(hitAt(*root, 99, 105).layer, frameSprite.operator RFrameSprite*());
    // (111,111) is the last corner pixel of the outline; x 112 is already outside.
    EXPECT_EQ(hitAt(*root, 111, 111).layer, frameSprite.operator RFrameSprite*());
    EXPECT_EQ(hitAt(*root, 105, 105).layer, nullptr);
    EXPECT_EQ(hitAt(*root, 112, 105).layer, nullptr);
}

} // namespace
