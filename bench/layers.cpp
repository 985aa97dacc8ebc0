// The layer tree's per-frame work. PrecopyDirty: 100 image sprites of 24x24
// pixels at seeded places in a 1024x768 frame all move 3 pixels a frame
// (eight frames to and fro); one frame is setting the offsets, precopy
// collecting the old and new rectangles into the dirty region, and postcopy.
// Beside it pixman unites the same 200 rectangles per frame into a 32-bit
// region. HitTest: a point that only the bottom sprite of a 1000-sprite tree
// (root, 10 groups of 100) covers, so every sprite above it is asked first;
// it has no yardstick.

#include <mediacore/DisplayNotify.h>
#include <mediacore/RImageSprite.h>
#include <mediacore/RMultiLayer.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <vector>

namespace {

constexpr int kSide = 24;
constexpr int kSteps = 8;

PRBasic<RBitmap> spriteBitmap()
{
    PRBasic<RBitmap> bitmap(new RBitmap);
    GfxFormat format;
    format.setStdGfxFormat(6);
    bitmap->setFormat(format);
    bitmap->setBaseSize(MSPoint(kSide, kSide));
    bitmap->createMem();
    return bitmap;
}

std::vector<MSPoint> places(int count, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<MSPoint> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(std::uniform_int_distribution<int>(0, 1024 - kSide - 3 * kSteps)(rng),
                         std::uniform_int_distribution<int>(0, 768 - kSide)(rng));
    return out;
}

// Frame f of the to-and-fro walk: 0, 3, ..., 21, 24, 21, ... pixels right.
int shiftAt(int64_t frame)
{
    const int phase = static_cast<int>(frame % (2 * kSteps));
    return 3 * (phase <= kSteps ? phase : 2 * kSteps - phase);
}

void PrecopyDirty_Kulisse(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<MSPoint> at = places(count, 115);
    PRBasic<RBitmap> bitmap = spriteBitmap();
    PRBasic<RMultiLayer> root(new RMultiLayer);
    std::vector<PRBasic<RImageSprite>> sprites;
    for (const MSPoint& p : at) {
        sprites.emplace_back(new RImageSprite);
        sprites.back()->setBitmap(bitmap);
        sprites.back()->setOffset(p);
        root->addLayer(sprites.back());
    }
    RRegion dirty;
    LayerCopyData data;
    data.dirty = &dirty;
    data.mode = kCollectChanges;
    root->precopy(&data);
    root->postcopy(&data);
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const int dx = shiftAt(frame);
        for (int i = 0; i < count; ++i)
            sprites[static_cast<size_t>(i)]->setOffset(MSPoint(at[static_cast<size_t>(i)].x + dx, at[static_cast<size_t>(i)].y));
        dirty.clear();
        root->precopy(&data);
        root->postcopy(&data);
        benchmark::DoNotOptimize(dirty.getSize());
    }
    state.counters["rects"] = static_cast<double>(dirty.getSize());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(PrecopyDirty_Kulisse)->Arg(100);

void PrecopyDirty_YardstickPixman(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<MSPoint> at = places(count, 115);
    pixman_region32_t region;
    pixman_region32_init(&region);
    int64_t frame = 0;
    for (auto _ : state) {
        ++frame;
        const int before = shiftAt(frame - 1);
        const int now = shiftAt(frame);
        pixman_region32_clear(&region);
        for (const MSPoint& p : at) {
            pixman_region32_union_rect(&region, &region, p.x + before, p.y, kSide, kSide);
            pixman_region32_union_rect(&region, &region, p.x + now, p.y, kSide, kSide);
        }
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
    }
    state.counters["rects"] = pixman_region32_n_rects(&region);
    state.SetItemsProcessed(state.iterations() * count);
    pixman_region32_fini(&region);
}
BENCHMARK(PrecopyDirty_YardstickPixman)->Arg(100);

void HitTest_Kulisse(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    constexpr int kGroups = 10;
    PRBasic<RBitmap> bitmap = spriteBitmap();
    PRBasic<RMultiLayer> root(new RMultiLayer);
    std::vector<PRBasic<RMultiLayer>> groups;
    for (int g = 0; g < kGroups; ++g) {
        groups.emplace_back(new RMultiLayer);
        groups.back()->setPriority(g);
        root->addLayer(groups.back());
    }
    // Sprite 0, at the bottom of the bottom group, is the only one at (5, 5).
    for (int i = 0; i < count; ++i) {
        PRBasic<RImageSprite> sprite(new RImageSprite);
        sprite->setBitmap(bitmap);
        sprite->setPriority(i);
        sprite->setOffset(i == 0 ? MSPoint(0, 0) : MSPoint(40 + (i % 30) * 30, 40 + (i / 30) * 20));
        groups[static_cast<size_t>(i * kGroups / count)]->addLayer(sprite);
    }
    PRBasic<MouseNotify> hit(new MouseNotify(nullptr, static_cast<int32_t>(kMsgHitTest), 0, 5, 5));
    for (auto _ : state) {
        hit->x = 5;
        hit->y = 5;
        int32_t result = 0;
        root->getProducer().sendCallback(result, kMsgHitTest, hit);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(HitTest_Kulisse)->Arg(1000);

} // namespace
