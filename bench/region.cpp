// Region union and clipping beside pixman's 32-bit regions on the same
// rectangles: n rectangles of 8 to 128 pixels a side at random places in a
// 1024x768 area (seeded), added one by one; the clip copies the region of 256
// and clips it to (100, 80, 900, 700).

#include <corelib/RRegion.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <map>
#include <random>
#include <vector>

namespace {

// Feeds one list of rectangles to RRegion and to pixman and times building a region and clipping
// it. rectangles() makes the list, and buildRegion and buildPixman add it to a region that the
// caller has emptied or newly initialised. The union benchmarks rebuild the region in every pass,
// whereas the clip benchmarks build a source once before timing and leave it unchanged. The rects
// counter reports the size of the last result.
constexpr int kClipRectCount = 256;
const MSRect kClip(100, 80, 900, 700);

const std::vector<MSRect>& rectangles(int count)
{
    // Filled on first use for each count. The generator starts from the same seed every time, so
    // the list for 64 is the beginning of the list for 4096.
    static std::map<int, std::vector<MSRect>> cache;
    std::vector<MSRect>& rects = cache[count];
    if (rects.empty()) {
        std::mt19937 rng(20240601);
        std::uniform_int_distribution<int> side(8, 128);
        for (int i = 0; i < count; ++i) {
            const int w = side(rng), h = side(rng);
            // The upper bound depends on the width drawn before, which keeps the right edge inside
            // the area: a width of 128 allows x up to 896.
            const int x = std::uniform_int_distribution<int>(0, 1024 - w)(rng);
            const int y = std::uniform_int_distribution<int>(0, 768 - h)(rng);
            rects.emplace_back(x, y, x + w, y + h);
        }
    }
    return rects;
}

void buildRegion(RRegion& region, int count)
{
    for (const MSRect& r : rectangles(count))
        region.add(r);
}

void buildPixman(pixman_region32_t& region, int count)
{
    for (const MSRect& r : rectangles(count))
        pixman_region32_union_rect(&region, &region, r.x1, r.y1, static_cast<unsigned>(r.getW()),
                                   static_cast<unsigned>(r.getH()));
}

void RegionUnion_Kulisse(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    RRegion region;
    for (auto _ : state) {
        // Without this, later passes would add the rectangles to a region that already covers
        // them.
        region.clear();
        buildRegion(region, count);
        benchmark::DoNotOptimize(region.getSize());
    }
    state.counters["rects"] = region.getSize();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(RegionUnion_Kulisse)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);

void RegionUnion_YardstickPixman(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    pixman_region32_t region;
    pixman_region32_init(&region);
    for (auto _ : state) {
        pixman_region32_clear(&region);
        buildPixman(region, count);
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
    }
    // Read before pixman_region32_fini, which frees the rectangles.
    state.counters["rects"] = pixman_region32_n_rects(&region);
    pixman_region32_fini(&region);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(RegionUnion_YardstickPixman)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096);

// Copying the built region and clipping the copy.
void RegionClip_Kulisse(benchmark::State& state)
{
    RRegion source;
    buildRegion(source, kClipRectCount);
    RRegion region;
    for (auto _ : state) {
        // Drops the clip left by the previous pass, so that each pass sets the source on an
        // unclipped region.
        region.clearClippingRect();
        region.set(source);
        region.setClippingRect(kClip);
        benchmark::DoNotOptimize(region.getSize());
    }
    state.counters["rects"] = region.getSize();
}
// The argument only labels the row with the rectangle count; the function uses the constant and
// doesn't read it.
BENCHMARK(RegionClip_Kulisse)->Arg(kClipRectCount);

void RegionClip_YardstickPixman(benchmark::State& state)
{
    pixman_region32_t source, region;
    pixman_region32_init(&source);
    pixman_region32_init(&region);
    buildPixman(source, kClipRectCount);
    for (auto _ : state) {
        // Writes the clipped result straight into region and leaves source as it is, so copying
        // and clipping are a single call and region needs no clearing. pixman takes width and
        // height instead of a second corner.
        pixman_region32_intersect_rect(&region, &source, kClip.x1, kClip.y1, static_cast<unsigned>(kClip.getW()),
                                       static_cast<unsigned>(kClip.getH()));
        benchmark::DoNotOptimize(pixman_region32_n_rects(&region));
    }
    state.counters["rects"] = pixman_region32_n_rects(&region);
    pixman_region32_fini(&region);
    pixman_region32_fini(&source);
}
BENCHMARK(RegionClip_YardstickPixman)->Arg(kClipRectCount);

} // namespace
