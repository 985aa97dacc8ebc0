// A small tree of image sprites drawn frame by frame with precopy, copy and
// postcopy over only the collected dirty region: every frame must equal a
// full redraw of the same scene, and no pixel outside the dirty region may
// change.
#include "LayerTestSupport.h"
#include "src/DirtyPieces.h"
#include "src/LayerDraw.h"

#include <mediacore/RColorSprite.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

constexpr int32_t kW = 96;
constexpr int32_t kH = 64;

PRBasic<RBitmap> randomBitmap(uint16_t format, int32_t w, int32_t h, std::mt19937& rng)
{
    PRBasic<RBitmap> b(makeBitmap(format, w, h).release());
    randomize(*b, rng);
    return b;
}

PRBasic<RImageSprite> spriteOf(RBitmap* bitmap, const MSPoint& at, int32_t priority)
{
    PRBasic<RImageSprite> s(new RImageSprite);
    s->setBitmap(bitmap);
    s->setOffset(at);
    s->setPriority(priority);
    return s;
}

// Draws the whole scene into a fresh frame.
PRBasic<RBitmap> fullRedraw(RMultiLayer& root)
{
    PRBasic<RBitmap> frame(makeBitmap(6, kW, kH).release());
    RRegion all;
    all.set(MSRect(0, 0, kW, kH));
    LayerCopyData data;
    data.target = frame;
    data.dirty = &all;
    data.mode = kCollectAll;
    root.copy(&data);
    return frame;
}

// One incremental frame: what changed is collected into `dirty` and drawn,
// through an index of its pieces when `indexed`. `before` receives the frame
// as it was before drawing, when given.
void drawFrame(RMultiLayer& root, RBitmap* frame, RRegion& dirty, RBitmap* before = nullptr, bool indexed = false)
{
    dirty.clear();
    dirty.setClippingRect(MSRect(0, 0, kW, kH));
    LayerCopyData data;
    data.target = frame;
    data.dirty = &dirty;
    data.mode = kCollectChanges;
    root.precopy(&data);
    if (before)
        *before = *frame;
    const DirtyPieces pieces(dirty);
    if (indexed)
        data.pieces = &pieces;
    root.copy(&data);
    data.pieces = nullptr;
    root.postcopy(&data);
}

int outsideChanges(const RBitmap& frame, const RBitmap& before, const RRegion& dirty)
{
    int count = 0;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            count += !dirty.containPoint(MSPoint(x, y)) && word(frame, x, y) != word(before, x, y);
    return count;
}

TEST(LayerDrawing, IncrementalFramesEqualFullRedraws)
{
    std::mt19937 rng(15);
    PRBasic<RMultiLayer> root(new RMultiLayer);
    PRBasic<RImageSprite> background = spriteOf(randomBitmap(6, kW, kH, rng), MSPoint(0, 0), -100);
    PRBasic<RImageSprite> soft = spriteOf(randomBitmap(7, 20, 14, rng), MSPoint(10, 8), 1);
    PRBasic<RImageSprite> handled = spriteOf(randomBitmap(6, 16, 12, rng), MSPoint(50, 20), 2);
    handled->setHandle(MSPoint(8, 6));
    PRBasic<RMultiLayer> group(new RMultiLayer);
    group->setOffset(MSPoint(30, 30));
    group->setPriority(3);
    PRBasic<RImageSprite> inner = spriteOf(randomBitmap(7, 12, 12, rng), MSPoint(4, 2), 0);
    PRBasic<RImageSprite> innerTop = spriteOf(randomBitmap(6, 10, 6, rng), MSPoint(10, 8), 1);
    PRBasic<RImageSprite> zoomed = spriteOf(randomBitmap(6, 6, 5, rng), MSPoint(80, 48), 0);
    for (RLayer* l : {static_cast<RLayer*>(background), static_cast<RLayer*>(soft), static_cast<RLayer*>(handled),
                      static_cast<RLayer*>(group), static_cast<RLayer*>(zoomed)})
        root->addLayer(l);
    group->addLayer(inner);
    group->addLayer(innerTop);

    const std::vector<std::pair<const char*, std::function<void()>>> frames = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"sprite moves", [&] { soft->setOffset(MSPoint(14, 11)); }},
        {"alpha changes", [&] { soft->setAlpha(140); }},
        {"group moves and fades", [&] { group->setOffset(MSPoint(36, 26)); group->setAlpha(180); }},
        {"inner sprite moves under the group", [&] { inner->setOffset(MSPoint(0, 0)); }},
        {"handle moves", [&] { handled->setHandle(MSPoint(0, 0)); }},
        {"sprite removed", [&] { root->removeLayer(handled); }},
        {"inner sprite removed", [&] { group->removeLayer(innerTop); }},
        {"zoom", [&] { zoomed->setZoom(2.0f); zoomed->setOffset(MSPoint(70, 40)); }},
        {"group moves as its sprite goes", [&] { group->setOffset(MSPoint(44, 30)); group->removeLayer(inner); }},
        {"sprite back under a wide clip", [&] { group->addLayer(inner); group->setClipRect(MSRect(0, 0, 14, 14)); }},
        {"clip narrows as its sprite goes", [&] { group->setClipRect(MSRect(0, 0, 3, 3)); group->removeLayer(inner); }},
        {"sprite back in a zoomed group", [&] { group->addLayer(inner); group->clearClipRect(); group->setZoom(2.0f); }},
        {"zoom ends as the sprite goes", [&] { group->setZoom(1.0f); group->removeLayer(inner); }},
        {"order changes", [&] { soft->setPriority(10); soft->setOffset(MSPoint(32, 24)); }},
        {"group hidden", [&] { group->setAlpha(0); }},
        {"sprite returns", [&] { root->addLayer(handled); }},
    };

    PRBasic<RBitmap> frame(makeBitmap(6, kW, kH).release());
    bool first = true;
    for (const auto& [name, change] : frames) {
        change();
        RRegion dirty;
        RBitmap before;
        drawFrame(*root, frame, dirty, &before);
        if (first) {
            EXPECT_EQ(rects(dirty), std::vector<std::string>{"0,0-96,64"});
        }
        first = false;
        EXPECT_EQ(mismatches(*frame, *fullRedraw(*root)), 0) << name;
        EXPECT_EQ(outsideChanges(*frame, before, dirty), 0) << name;
    }
}

// Many small sprites (opaque, soft, coloured, some in a moved group)
// break the dirty region into enough pieces for the index: frames drawn
// through it equal full redraws and touch nothing outside the region.
TEST(LayerDrawing, FramesDrawnThroughThePieceIndex)
{
    std::mt19937 rng(21);
    PRBasic<RMultiLayer> root(new RMultiLayer);
    root->addLayer(spriteOf(randomBitmap(6, kW, kH, rng), MSPoint(0, 0), -100));
    PRBasic<RMultiLayer> group(new RMultiLayer);
    group->setPriority(5);
    root->addLayer(group);
    std::vector<PRBasic<RLayer>> moving;
    std::uniform_int_distribution<int32_t> side(3, 9);
    for (int i = 0; i < 40; ++i) {
        PRBasic<RLayer> layer;
        if (i % 7 == 6) {
            PRBasic<RColorSprite> colour(new RColorSprite);
            colour->setSize(MSPoint(side(rng), side(rng)));
            colour->setColor(0x00FF8000u + uint32_t(i));
            layer = colour;
        } else {
            layer = spriteOf(randomBitmap(i % 2 == 0 ? 6 : 7, side(rng), side(rng), rng), MSPoint(0, 0), i);
        }
        layer->setPriority(i);
        (i % 4 == 3 ? group : root)->addLayer(layer);
        moving.push_back(layer);
    }
    std::uniform_int_distribution<int32_t> x(-4, kW), y(-4, kH);
    PRBasic<RBitmap> frame(makeBitmap(6, kW, kH).release());
    for (int f = 0; f < 12; ++f) {
        for (size_t i = 0; i < moving.size(); ++i)
            if (f == 0 || (i + size_t(f)) % 3 == 0)
                moving[i]->setOffset(MSPoint(x(rng), y(rng)));
        if (f % 4 == 2)
            group->setOffset(MSPoint(f, -f / 2));
        RRegion dirty;
        RBitmap before;
        drawFrame(*root, frame, dirty, &before, true);
        if (f > 0) {
            EXPECT_GE(dirty.getSize(), 16) << "frame " << f;
        }
        EXPECT_EQ(mismatches(*frame, *fullRedraw(*root)), 0) << "frame " << f;
        EXPECT_EQ(outsideChanges(*frame, before, dirty), 0) << "frame " << f;
    }
}

// Zoomed sprites, opaque and soft, with small sprites moving over them at odd
// offsets: the dirty region cuts the zoomed sprites into pieces at odd
// boundaries, and every pixel must still show what a full redraw shows.
TEST(LayerDrawing, ZoomedSpritesCutIntoPiecesEqualFullRedraws)
{
    for (const float zoom : {1.5f, 2.0f, 0.5f}) {
        for (const bool indexed : {false, true}) {
            std::mt19937 rng(31);
            PRBasic<RMultiLayer> root(new RMultiLayer);
            root->addLayer(spriteOf(randomBitmap(6, kW, kH, rng), MSPoint(0, 0), -100));
            PRBasic<RImageSprite> opaque = spriteOf(randomBitmap(6, 23, 17, rng), MSPoint(5, 3), 1);
            PRBasic<RImageSprite> soft = spriteOf(randomBitmap(7, 21, 19, rng), MSPoint(47, 9), 2);
            soft->setHandle(MSPoint(3, 5));
            PRBasic<RImageSprite> edge = spriteOf(randomBitmap(7, 15, 13, rng), MSPoint(kW - 9, kH - 7), 3);
            for (RImageSprite* s : {static_cast<RImageSprite*>(opaque), static_cast<RImageSprite*>(soft),
                                     static_cast<RImageSprite*>(edge)}) {
                s->setZoom(zoom);
                root->addLayer(s);
            }
            std::vector<PRBasic<RImageSprite>> movers;
            for (int i = 0; i < 24; ++i) {
                movers.push_back(spriteOf(randomBitmap(6, 1 + i % 4, 2 + i % 3, rng), MSPoint(0, 0), 10 + i));
                root->addLayer(movers.back());
            }
            std::uniform_int_distribution<int32_t> x(-2, kW), y(-2, kH);
            PRBasic<RBitmap> frame(makeBitmap(6, kW, kH).release());
            for (int f = 0; f < 10; ++f) {
                for (size_t i = 0; i < movers.size(); ++i)
                    movers[i]->setOffset(MSPoint(x(rng) | 1, y(rng) | 1));
                if (f == 6)
                    soft->setOffset(MSPoint(40, 15));
                RRegion dirty;
                drawFrame(*root, frame, dirty, nullptr, indexed);
                EXPECT_EQ(mismatches(*frame, *fullRedraw(*root)), 0)
                    << "zoom " << zoom << " indexed " << indexed << " frame " << f;
            }
        }
    }
}

// A buffered group draws what the same group draws unbuffered, in its opaque
// buffer.
TEST(LayerDrawing, BufferedGroupKeepsItsPictureUpToDate)
{
    std::mt19937 rng(7);
    for (bool autosize : {false, true}) {
        PRBasic<RMultiLayer> root(new RMultiLayer);
        PRBasic<RMultiLayer> group(new RMultiLayer);
        group->setOffset(MSPoint(10, 10));
        if (autosize)
            group->setBufferAutosize(stdFormat(6));
        else
            group->setBufferSized(stdFormat(6), MSRect(0, 0, 40, 30));
        PRBasic<RImageSprite> base = spriteOf(randomBitmap(6, 40, 30, rng), MSPoint(0, 0), 0);
        PRBasic<RImageSprite> top = spriteOf(randomBitmap(7, 10, 10, rng), MSPoint(5, 5), 1);
        group->addLayer(base);
        group->addLayer(top);
        root->addLayer(group);
        root->addLayer(spriteOf(randomBitmap(6, kW, kH, rng), MSPoint(0, 0), -1));

        PRBasic<RBitmap> frame(makeBitmap(6, kW, kH).release());
        const std::vector<std::function<void()>> changes = {
            [] {}, [&] { top->setOffset(MSPoint(20, 12)); }, [&] { group->setOffset(MSPoint(30, 20)); },
            [&] { group->setAlpha(128); }, [&] { group->removeLayer(top); },
            [&] { group->addLayer(top); group->setAlpha(255); }};
        int step = 0;
        for (const auto& change : changes) {
            change();
            RRegion dirty;
            drawFrame(*root, frame, dirty);
            EXPECT_EQ(mismatches(*frame, *fullRedraw(*root)), 0) << "autosize " << autosize << " step " << step;
            ++step;
        }
        EXPECT_EQ(group->getBufferRect(), MSRect(0, 0, 40, 30));
        // Opaque, the buffer shows what the children show unbuffered.
        group->setUnbuffered();
        EXPECT_EQ(mismatches(*frame, *fullRedraw(*root)), 0) << "autosize " << autosize;
    }
}

std::string text(const MSRect& r)
{
    return std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" + std::to_string(r.x2) + "," + std::to_string(r.y2);
}

// The parts a draw of `dest` meets, as text in the order they come.
std::vector<std::string> partsMet(RRegion& dirty, const MSRect& dest, bool indexed)
{
    const DirtyPieces pieces(dirty);
    LayerCopyData data;
    data.dirty = &dirty;
    if (indexed)
        data.pieces = &pieces;
    std::vector<std::string> out;
    forEachDirtyPart(data, dest, [&](const MSRect& part) { out.push_back(text(part)); });
    return out;
}

// Parts that tile a rectangle come as that one rectangle; parts that leave a
// gap, overlap, or are too many to hold come one by one in the region's order.
TEST(LayerDrawing, PartsTilingARectangleComeAsOne)
{
    struct Case {
        const char* name;
        std::vector<MSRect> pieces;
        // A piece written in place over piece 0 (overlapping pieces).
        bool overlapFirst;
        MSRect dest;
        std::vector<std::string> expected;
    };
    std::vector<MSRect> columns;
    std::vector<std::string> columnParts;
    for (LONG x = 0; x < 9; ++x) {
        columns.emplace_back(x, 0, x + 1, 4);
        columnParts.push_back(text(MSRect(x, 0, x + 1, 4)));
    }
    const Case cases[] = {
        {"two bands", {MSRect(0, 0, 10, 5), MSRect(0, 5, 10, 10)}, false, MSRect(0, 0, 10, 10), {"0,0-10,10"}},
        {"bands inside a larger draw", {MSRect(0, 0, 10, 5), MSRect(0, 5, 10, 10)}, false, MSRect(-5, -5, 20, 20),
         {"0,0-10,10"}},
        {"bands cut by the draw", {MSRect(0, 0, 10, 5), MSRect(0, 5, 10, 10), MSRect(30, 0, 40, 10)}, false,
         MSRect(12, 8, 2, 3), {"2,3-10,8"}},
        {"an L leaves a gap", {MSRect(0, 0, 10, 5), MSRect(0, 5, 5, 10)}, false, MSRect(0, 0, 10, 10),
         {"0,0-10,5", "0,5-5,10"}},
        {"overlapping pieces", {MSRect(0, 0, 10, 10), MSRect(20, 0, 30, 10)}, true, MSRect(0, 0, 10, 10),
         {"0,0-10,10", "0,0-10,10"}},
        {"more parts than held", columns, false, MSRect(0, 0, 9, 4), columnParts},
        {"one part", {MSRect(0, 0, 10, 10)}, false, MSRect(4, 4, 6, 6), {"4,4-6,6"}},
        {"no part", {MSRect(0, 0, 10, 10)}, false, MSRect(20, 20, 30, 30), {}},
    };
    for (const Case& c : cases) {
        RRegion dirty;
        for (const MSRect& r : c.pieces)
            dirty.add(r);
        ASSERT_EQ(dirty.getSize(), LONG(c.pieces.size())) << c.name;
        if (c.overlapFirst)
            dirty[1] = dirty[0];
        for (const bool indexed : {false, true})
            EXPECT_EQ(partsMet(dirty, c.dest, indexed), c.expected) << c.name << " indexed " << indexed;
    }
}

// Soft sprites over each other, zoomed ones among them, moving a few pixels
// a frame: their old and new places merge into pieces that tile each
// sprite, which is then drawn whole. Every frame equals a full redraw and
// changes nothing outside the dirty region.
TEST(LayerDrawing, SpritesDrawnWholeOverTiledPiecesEqualFullRedraws)
{
    for (const bool indexed : {false, true}) {
        std::mt19937 rng(44);
        PRBasic<RMultiLayer> root(new RMultiLayer);
        root->addLayer(spriteOf(randomBitmap(6, kW, kH, rng), MSPoint(0, 0), -100));
        const std::vector<PRBasic<RLayer>> moving = addMixedLayers(*root, 30, kW, kH, rng);
        PRBasic<RBitmap> frame(makeBitmap(6, kW, kH).release());
        for (int f = 0; f < 12; ++f) {
            nudge(moving, rng);
            RRegion dirty;
            RBitmap before;
            drawFrame(*root, frame, dirty, &before, indexed);
            EXPECT_EQ(mismatches(*frame, *fullRedraw(*root)), 0) << "indexed " << indexed << " frame " << f;
            EXPECT_EQ(outsideChanges(*frame, before, dirty), 0) << "indexed " << indexed << " frame " << f;
        }
    }
}

// A rectangle known to lie in the region lets a draw inside it skip the
// pieces; a draw reaching past it still draws only the region's pieces.
TEST(LayerDrawing, ADrawReachingPastTheKnownRectangleDrawsOnlyThePieces)
{
    std::mt19937 rng(61);
    PRBasic<RBitmap> sprite = randomBitmap(7, 20, 20, rng);
    PRBasic<RBitmap> start = randomBitmap(6, kW, kH, rng);
    RRegion dirty;
    dirty.add(MSRect(10, 10, 20, 30));
    dirty.add(MSRect(20, 10, 30, 20));
    DirtyPieces pieces;
    pieces.beginWalk(dirty, MSRect(0, 0, kW, kH));
    pieces.make(dirty);
    const auto drawn = [&](const MSRect& inside) {
        PRBasic<RBitmap> frame(new RBitmap(*start));
        LayerCopyData data;
        data.target = frame;
        data.dirty = &dirty;
        data.pieces = &pieces;
        data.offset = MSPoint(10, 10);
        drawPlaced(data, sprite, MSPoint(0, 0), 1.0f, MSRect(10, 10, 30, 30), 200, false, inside);
        return frame;
    };
    const PRBasic<RBitmap> byPieces = drawn(MSRect());
    EXPECT_EQ(outsideChanges(*byPieces, *start, dirty), 0);
    EXPECT_GT(mismatches(*byPieces, *start), 0);
    for (const MSRect& inside : {MSRect(10, 10, 30, 20), MSRect(10, 10, 20, 30), MSRect(12, 12, 28, 28)})
        EXPECT_EQ(mismatches(*drawn(inside), *byPieces), 0) << inside.x1 << "," << inside.y1 << "-" << inside.x2
                                                            << "," << inside.y2;
}

TEST(LayerDrawing, RenderToBitmapDrawsARectangleOfTheTree)
{
    std::mt19937 rng(3);
    PRBasic<RMultiLayer> root(new RMultiLayer);
    PRBasic<RBitmap> image = randomBitmap(6, 8, 6, rng);
    root->addLayer(spriteOf(image, MSPoint(20, 10), 0));
    PRBasic<RBitmap> out(makeBitmap(6, 6, 4).release());
    // Layer rectangle (22,11)-(28,15) lands at (0,0) of the bitmap.
    root->renderToBitmap(MSRect(22, 11, 28, 15), out, MSPoint(0, 0), true);
    int wrong = 0;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            wrong += word(*out, x, y) != word(*image, x + 2, y + 1);
    EXPECT_EQ(wrong, 0);
}

} // namespace
