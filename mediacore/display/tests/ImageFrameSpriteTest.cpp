// The image frame sprite: corners, repeated borders and the uniform centre,
// the border strips a resize or move reports, frames too small for their
// borders, unsupported format pairs and the hit by the source's alpha.
#include "SpriteTestSupport.h"

#include <mediacore/ImageFrameSprite.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// The fixed seed gives the same pixels on every run, so a failure can be reproduced.
PRBasic<RBitmap> randomSource(uint16_t format, int32_t w, int32_t h, uint32_t seed)
{
    std::mt19937 rng(seed);
    PRBasic<RBitmap> b(makeBitmap(format, w, h).release());
    randomize(*b, rng);
    return b;
}

// All borders are 4, so a 16 x 16 source gives 4 x 4 corners, and a frame needs more than 8 pixels
// each way to have a centre.
PRBasic<ImageFrameSprite> frameOf(RBitmap* source, const MSPoint& at, const MSPoint& size)
{
    PRBasic<ImageFrameSprite> sprite(new ImageFrameSprite);
    sprite->setBitmap(source);
    sprite->setBorders(4, 4, 4, 4);
    sprite->setOffset(at);
    sprite->setSize(size);
    return sprite;
}

TEST(ImageFrameSprite, CornersStayBordersRepeatAndTheCentreIsOnePixel)
{
    PRBasic<RBitmap> source = randomSource(6, 16, 16, 3);
    PRBasic<RMultiLayer> root(new RMultiLayer);
    const MSPoint at(5, 7);
    root->addLayer(frameOf(source, at, MSPoint(100, 30)));
    PRBasic<RBitmap> frame = drawWhole(*root, MSPoint(120, 40));

    // The source point each frame point shows.
    auto sourceX = [](int32_t x) { return x < 4 ? x : x < 96 ? 4 : x - 100 + 16; };
    // Below 4 the source is read directly, the middle repeats row 4, and the far border counts
    // back from the end: y = 26 reads row 12 and y = 29 reads row 15. sourceX works alike, with x
    // = 99 reading column 15.
    auto sourceY = [](int32_t y) { return y < 4 ? y : y < 26 ? 4 : y - 30 + 16; };
    // Mismatches are counted, so a fault gives one failure instead of up to 3000.
    int wrong = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 100; ++x)
            wrong += word(*frame, at.x + x, at.y + y) != word(*source, sourceX(x), sourceY(y));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(word(*frame, at.x + 50, at.y + 15), word(*source, 4, 4));
    EXPECT_EQ(word(*frame, at.x + 99, at.y + 29), word(*source, 15, 15)) << "bottom-right corner";
    EXPECT_EQ(countPixels(*frame, [&](int32_t x, int32_t y) {
                  return (x < at.x || x >= at.x + 100 || y < at.y || y >= at.y + 30) && word(*frame, x, y) != 0;
              }),
              0)
        << "nothing drawn outside the frame";
}

TEST(ImageFrameSprite, GrowingInPlaceReportsOnlyTheBorderStrips)
{
    PRBasic<RBitmap> source = randomSource(6, 16, 16, 4);
    PRBasic<ImageFrameSprite> sprite = frameOf(source, MSPoint(10, 10), MSPoint(40, 30));
    // The first collection and the finished frame use up the initial dirty area, which leaves only
    // later changes to be reported.
    collect(*sprite);
    finishFrame(*sprite);
    EXPECT_TRUE(collect(*sprite).isEmpty());

    sprite->setSize(60, 40);
    const RRegion dirty = collect(*sprite);
    // The old frame ended at (50, 40), so its right border began at 46 and its bottom border at
    // 36. These old borders now show centre and must be redrawn along with the new area. The old
    // centre, (14, 14) to (46, 36), looks the same and is left out.
    const MSRect strips[] = {MSRect(10, 10, 70, 14), MSRect(10, 14, 14, 36), MSRect(46, 14, 70, 36),
                             MSRect(10, 36, 70, 50)};
    int wrong = 0;
    // Compared point by point, since a region may cut the same area into different rectangles. The
    // scan reaches past the new frame's end at (70, 50), so excess area is caught too.
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            const MSPoint p(x, y);
            const bool inStrip = std::any_of(std::begin(strips), std::end(strips), [&](const MSRect& r) {
                return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
            });
            wrong += dirty.containPoint(p) != inStrip;
        }
    EXPECT_EQ(wrong, 0) << ::testing::PrintToString(rects(dirty));
    EXPECT_FALSE(dirty.containPoint(MSPoint(30, 25))) << "the uniform centre is not redrawn";

    // Anything but size and place reports the whole frame.
    finishFrame(*sprite);
    // One border grows from 4 to 5 while size and place stay, and still the full rectangle is
    // reported.
    sprite->setBorders(4, 4, 4, 5);
    EXPECT_EQ(rects(collect(*sprite)), std::vector<std::string>{"10,10-70,50"});
}

TEST(ImageFrameSprite, IncrementalFramesEqualFullRedraws)
{
    PRBasic<RBitmap> source = randomSource(6, 16, 16, 5);
    // A random backdrop makes stale pixels visible: where the sprite leaves an area without
    // reporting it, the old content differs from the backdrop.
    PRBasic<RBitmap> backdrop = randomSource(6, 120, 80, 6);
    PRBasic<RMultiLayer> root(new RMultiLayer);
    PRBasic<RImageSprite> background(new RImageSprite);
    background->setBitmap(backdrop);
    // Priority -1 puts the backdrop below the sprite.
    background->setPriority(-1);
    root->addLayer(background);
    PRBasic<ImageFrameSprite> sprite = frameOf(source, MSPoint(10, 10), MSPoint(40, 30));
    root->addLayer(sprite);

    // The steps build on each other and must keep their order: "big again", for example, tests the
    // return from a size at which nothing is drawn.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"first frame", [] {}},
        {"grows", [&] { sprite->setSize(60, 40); }},
        {"moves", [&] { sprite->setOffset(MSPoint(14, 12)); }},
        {"moves and shrinks", [&] { sprite->setOffset(MSPoint(30, 20)); sprite->setSize(20, 20); }},
        {"fades", [&] { sprite->setAlpha(120); }},
        {"too small for its borders", [&] { sprite->setSize(8, 20); }},
        {"big again", [&] { sprite->setSize(50, 50); }},
        {"borders change", [&] { sprite->setBorders(2, 3, 5, 6); }},
    };
    // This bitmap is kept through all steps and receives only the reported changes, so an area
    // missed in one step remains visible as a difference from the full redraw.
    PRBasic<RBitmap> frame(makeBitmap(6, 120, 80).release());
    for (const auto& [name, change] : steps) {
        change();
        RRegion dirty;
        drawChanges(*root, frame, dirty);
        EXPECT_EQ(mismatchedPixels(*frame, *drawWhole(*root, MSPoint(120, 80))), 0) << name;
    }
}

TEST(ImageFrameSprite, TooSmallForItsBordersDrawsAndReportsNothing)
{
    PRBasic<RBitmap> source = randomSource(6, 16, 16, 7);
    // Two borders of 4 use up 8 pixels, so a side of 8 leaves no centre. One such side is enough:
    // 9 x 8 fails by its height alone.
    for (const MSPoint& size : {MSPoint(8, 30), MSPoint(30, 8), MSPoint(9, 8)}) {
        PRBasic<RMultiLayer> root(new RMultiLayer);
        PRBasic<ImageFrameSprite> sprite = frameOf(source, MSPoint(0, 0), size);
        root->addLayer(sprite);
        EXPECT_TRUE(collect(*sprite).isEmpty()) << size.x << "x" << size.y;
        PRBasic<RBitmap> frame = drawWhole(*root, MSPoint(40, 40));
        EXPECT_EQ(countPixels(*frame, [&](int32_t x, int32_t y) { return word(*frame, x, y) != 0; }), 0);
    }
    // 9 x 9 is the smallest frame that draws, with a centre of a single pixel.
    PRBasic<ImageFrameSprite> fits = frameOf(source, MSPoint(0, 0), MSPoint(9, 9));
    EXPECT_EQ(rects(collect(*fits)), std::vector<std::string>{"0,0-9,9"});
}

TEST(ImageFrameSprite, FormatPairsWithoutBorderDrawingDrawNothing)
{
    struct Case {
        uint16_t target;
        uint16_t source;
        bool draws;
    };
    // Support depends on the pair, not on either format alone: source 7 draws on target 6 but not
    // on 18, and target 6 takes source 7 but not 18.
    constexpr Case kCases[] = {{6, 6, true}, {6, 7, true}, {18, 6, true}, {18, 7, false}, {6, 18, false}};
    for (const Case& c : kCases) {
        PRBasic<RBitmap> source = randomSource(c.source, 16, 16, 8);
        PRBasic<RMultiLayer> root(new RMultiLayer);
        root->addLayer(frameOf(source, MSPoint(0, 0), MSPoint(30, 30)));
        PRBasic<RBitmap> frame = drawWhole(*root, MSPoint(30, 30), c.target);
        // The source is random, so a frame that is drawn leaves some nonzero pixels, while a
        // refused pair leaves the target at zero.
        const int drawn = countPixels(*frame, [&](int32_t x, int32_t y) { return word(*frame, x, y) != 0; });
        EXPECT_EQ(drawn > 0, c.draws) << "target " << c.target << " source " << c.source;
    }
}

TEST(ImageFrameSprite, HitFollowsTheSourceAlphaOfTheShownPixel)
{
    PRBasic<RBitmap> source = solidBitmap(16, 16, 0x001F, 255);
    *bytesAt(*source, 4, 4, kChannelAlpha) = 100;  // shown by the whole centre
    *bytesAt(*source, 0, 0, kChannelAlpha) = 128;
    PRBasic<ImageFrameSprite> sprite = frameOf(source, MSPoint(0, 0), MSPoint(100, 30));
    struct Case {
        int32_t x, y;
        bool hit;
    };
    // (50, 15) shows source pixel (4, 4) with alpha 100 and misses, while (0, 0) with 128 hits, so
    // the limit lies between them. (98, 28) shows source (14, 14) with alpha 255. The last two
    // points lie just outside the frame.
    constexpr Case kCases[] = {{50, 15, false}, {2, 2, true}, {0, 0, true}, {98, 28, true}, {100, 0, false},
                               {-1, 5, false}};
    for (const Case& c : kCases) {
        const HitAnswer answer = hitAt(*sprite, c.x, c.y);
        // A miss is still a handled query; it differs from a hit only by the null layer.
        EXPECT_TRUE(answer.handled);
        EXPECT_EQ(answer.layer != nullptr, c.hit) << c.x << "," << c.y;
    }
    sprite->setBitmap(nullptr);
    EXPECT_TRUE(sprite->getCoverage().isEmpty());
    // (2, 2) hit above. Without a bitmap the sprite covers nothing and the same point misses.
    EXPECT_EQ(hitAt(*sprite, 2, 2).layer, nullptr);
}

} // namespace
