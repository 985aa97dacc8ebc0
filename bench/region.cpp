// Region union and clipping beside pixman's 32-bit regions on the same
// rectangles: 256 rectangles of 8 to 128 pixels a side at random places in a
// 1024x768 area (seeded), added one by one, then clipped to (100, 80, 900, 700).

#include <corelib/RRegion.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <vector>

namespace {

constexpr int kRectCount = 256;
const MSRect kClip(100, 80, 900, 700);

const std::vector<MSRect>& rectangles()
{
    static const std::vector<MSRect> rects = [] {
        std::mt19937 rng(20240601);
        std::uniform_int_distribution<int> side(8, 128);
        std::vector<MSRect> out;
        for (int i = 0; i < kRectCount; ++i) {
            const int w = side(rng), h = side(rng);
            const int x = std::uniform_int_distribution<int>(0, 1024 - w)(rng);
            const int y = std::uniform_int_distribution<int>(0, 768 - h)(rng);
            out.emplace_back(x, y, x + w, y + h);
        }
        return out;
    }();
    return rects;
}

void buildRegion(RRegion& region)
{
    for (const MSRect& r : rectangles())
        region.add(r);
}

void buildPixman(pixman_region32_t& region)
{
    for (const MSRect& r : rectangles())
        pixman_region32_union_rect(&region, &region, r.x1, r.y1, static_cast<unsigned>(r.getW()),
                                   static_cast<unsigned>(r.getH()));
}

void BM_RRegionUnion(benchmark::State& state)
{
    RRegion region;
    for (auto _ : state) {
        region.clear();
        buildRegion(region);
        benchmark::DoNotOptimize(region.getSize());
    }
    state.counters["rects"] = region.getSize();
    state.SetItemsProcessed(state.iterations() * kRectCount);
}
BENCHMARK(BM_RRegionUnion);

void BM_PixmanUnion(benchmark::State& state)
{
    pixman_region32_t region;
    pixman_region32_init(&region);
    for (auto _ : state) {
        pixman_region32_clear(&region);
        buildPixman(region);
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
    }
    state.counters["rects"] = pixman_region32_n_rects(&region);
    pixman_region32_fini(&region);
    state.SetItemsProcessed(state.iterations() * kRectCount);
}
BENCHMARK(BM_PixmanUnion);

// Copying the built region and clipping the copy.
void BM_RRegionClip(benchmark::State& state)
{
    RRegion source;
    buildRegion(source);
    RRegion region;
    for (auto _ : state) {
        region.clearClippingRect();
        region.set(source);
        region.setClippingRect(kClip);
        benchmark::DoNotOptimize(region.getSize());
    }
    state.counters["rects"] = region.getSize();
}
BENCHMARK(BM_RRegionClip);

void BM_PixmanClip(benchmark::State& state)
{
    pixman_region32_t source, region;
    pixman_region32_init(&source);
    pixman_region32_init(&region);
    buildPixman(source);
    for (auto _ : state) {
        pixman_region32_intersect_rect(&region, &source, kClip.x1, kClip.y1, static_cast<unsigned>(kClip.getW()),
                                       static_cast<unsigned>(kClip.getH()));
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
    }
    state.counters["rects"] = pixman_region32_n_rects(&region);
    pixman_region32_fini(&region);
    pixman_region32_fini(&source);
}
BENCHMARK(BM_PixmanClip);

} // namespace
