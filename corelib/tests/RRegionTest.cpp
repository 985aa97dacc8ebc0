#include <corelib/RRegion.h>

#include <gtest/gtest.h>
#include <testsupport/ExitStatus.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<MSRect> rectsOf(const RRegion& region)
{
    std::vector<MSRect> out;
    for (LONG i = 0; i < region.getSize(); ++i)
        out.push_back(region[i]);
    return out;
}

bool holds(const RRegion& region, const MSRect& r)
{
    const std::vector<MSRect> all = rectsOf(region);
    return std::find(all.begin(), all.end(), r) != all.end();
}

// Rectangles normalized, non-empty and pairwise not overlapping.
void expectInvariants(const RRegion& region)
{
    for (LONG i = 0; i < region.getSize(); ++i) {
        const MSRect& r = region[i];
        EXPECT_LT(r.x1, r.x2);
        EXPECT_LT(r.y1, r.y2);
        for (LONG j = i + 1; j < region.getSize(); ++j)
            EXPECT_FALSE(r.overlap(region[j])) << i << " and " << j;
    }
    EXPECT_FALSE(region.checkDoubles());
}

TEST(RRegion, AddingContainedAndTouchingRectangles)
{
    RRegion region;
    EXPECT_EQ(region.getCID(), 0x100A);
    EXPECT_TRUE(region.isEmpty());
    region.add(MSRect(0, 0, 10, 10));
    EXPECT_EQ(region.getSize(), 1);
    region += MSRect(2, 2, 5, 5);
    EXPECT_EQ(region.getSize(), 1);
    EXPECT_EQ(region[0], MSRect(0, 0, 10, 10));
    region.add(MSRect(10, 0, 20, 10));
    EXPECT_EQ(region.getSize(), 2);
    EXPECT_TRUE(holds(region, MSRect(10, 0, 20, 10)));
}

TEST(RRegion, OverlapBecomesThreeBandsWithCoveredRatio)
{
    RRegion region(MSRect(0, 0, 10, 10));
    region.add(MSRect(5, 5, 15, 15));
    ASSERT_EQ(region.getSize(), 3);
    EXPECT_TRUE(holds(region, MSRect(0, 0, 10, 5)));
    EXPECT_TRUE(holds(region, MSRect(0, 5, 15, 10)));
    EXPECT_TRUE(holds(region, MSRect(5, 10, 15, 15)));
    double ratio = -1;
    EXPECT_EQ(region.getBoundingRectEx(ratio), MSRect(0, 0, 15, 15));
    EXPECT_DOUBLE_EQ(ratio, 175.0 / 225.0);
    EXPECT_EQ(region.getBoundingRect(), MSRect(0, 0, 15, 15));
    expectInvariants(region);
}

TEST(RRegion, ReversedAndEmptyRectangles)
{
    RRegion region;
    region.enableStore(true);
    region.add(MSRect(10, 10, 0, 0));
    ASSERT_EQ(region.getSize(), 1);
    EXPECT_EQ(region[0], MSRect(0, 0, 10, 10));
    region.add(MSRect(20, 20, 20, 30));
    EXPECT_EQ(region.getSize(), 1);

    RRegion single;
    single.set(MSRect(3, 3, 3, 8));
    EXPECT_EQ(single.getSize(), 1);
    EXPECT_FALSE(single.isEmpty());
    double ratio = -1;
    single.getBoundingRectEx(ratio);
    EXPECT_EQ(ratio, 0); // no area to divide by

    RRegion empty;
    EXPECT_EQ(empty.getBoundingRect(), MSRect(0, 0, 0, 0));
    ratio = -1;
    EXPECT_EQ(empty.getBoundingRectEx(ratio), MSRect(0, 0, 0, 0));
    EXPECT_EQ(ratio, 0);
    EXPECT_TRUE(globalEmptyRegion.isEmpty());
}

TEST(RRegion, ClippingAndMoving)
{
    RRegion region;
    region.setClippingRect(MSRect(0, 0, 100, 100));
    region.add(MSRect(90, 90, 120, 120));
    ASSERT_EQ(region.getSize(), 1);
    EXPECT_EQ(region[0], MSRect(90, 90, 100, 100));
    region.add(MSRect(200, 0, 300, 50)); // wholly outside
    EXPECT_EQ(region.getSize(), 1);
    region.move(MSPoint(20, 0));
    EXPECT_TRUE(region.isEmpty());

    // Setting the clip rectangle clips what is there; clearing it keeps it.
    RRegion later;
    later.add(MSRect(0, 0, 50, 50));
    later.add(MSRect(60, 0, 70, 10));
    later.setClippingRect(MSRect(0, 0, 20, 20));
    ASSERT_EQ(later.getSize(), 1);
    EXPECT_EQ(later[0], MSRect(0, 0, 20, 20));
    later.clearClippingRect();
    later.add(MSRect(30, 30, 40, 40));
    EXPECT_EQ(later.getSize(), 2);
    later.move(MSPoint(-5, 5));
    EXPECT_TRUE(holds(later, MSRect(-5, 5, 15, 25)));

    // set() clips too, and a rectangle outside empties the region.
    RRegion s;
    s.setClippingRect(MSRect(0, 0, 10, 10));
    s.set(MSRect(5, 5, -5, 20));
    ASSERT_EQ(s.getSize(), 1);
    EXPECT_EQ(s[0], MSRect(0, 5, 5, 10));
    s = MSRect(10, 0, 20, 10);
    EXPECT_TRUE(s.isEmpty());
}

TEST(RRegion, CopiesAndRegionAddition)
{
    RRegion a(MSRect(0, 0, 10, 10));
    a.add(MSRect(20, 0, 30, 10));
    RRegion copy(a);
    EXPECT_EQ(rectsOf(copy), rectsOf(a));

    RRegion clipped;
    clipped.setClippingRect(MSRect(0, 0, 25, 5));
    clipped = a;
    EXPECT_TRUE(holds(clipped, MSRect(0, 0, 10, 5)));
    EXPECT_TRUE(holds(clipped, MSRect(20, 0, 25, 5)));
    EXPECT_EQ(clipped.getSize(), 2);

    RRegion sum;
    sum.add(a, MSPoint(100, 100));
    EXPECT_TRUE(holds(sum, MSRect(100, 100, 110, 110)));
    EXPECT_TRUE(holds(sum, MSRect(120, 100, 130, 110)));
    sum += a;
    EXPECT_EQ(sum.getSize(), 4);
    EXPECT_EQ(a.getSize(), 2); // the source is not changed

    // Adding a region to itself changes nothing, also moved.
    sum.add(sum);
    EXPECT_EQ(sum.getSize(), 4);
    sum.add(sum, MSPoint(5, 0));
    expectInvariants(sum);
    EXPECT_TRUE(sum.containPoint(MSPoint(34, 0)));
    EXPECT_FALSE(sum.containPoint(MSPoint(35, 0)));

    a.clear();
    EXPECT_TRUE(a.isEmpty());
    a.set(a);
    EXPECT_TRUE(a.isEmpty());
}

TEST(RRegion, PointAndOverlapQueries)
{
    RRegion a(MSRect(0, 0, 10, 10));
    a.add(MSRect(20, 20, 30, 30));
    EXPECT_TRUE(a.containPoint(MSPoint(0, 0)));
    EXPECT_FALSE(a.containPoint(MSPoint(10, 0)));
    EXPECT_TRUE(a.containPoint(MSPoint(29, 29)));
    EXPECT_TRUE(a.overlapRect(MSRect(12, 12, 5, 5)));   // reversed argument
    EXPECT_FALSE(a.overlapRect(MSRect(10, 0, 20, 20))); // touches only
    RRegion b(MSRect(25, 0, 40, 21));
    EXPECT_TRUE(a.overlapRegion(b));
    RRegion c(MSRect(10, 10, 20, 20));
    EXPECT_FALSE(a.overlapRegion(c));
}

TEST(RRegion, GranularityBelowOneIsSafe)
{
    RRegion region;
    region.setMemGranularity(0);
    region.setStoreGranularity(-3);
    region.enableStore(true);
    for (LONG i = 0; i < 10; ++i)
        region.add(MSRect(i * 10, 0, i * 10 + 5, 5));
    EXPECT_EQ(region.getSize(), 10);
    region.setMemGranularity(4);
    EXPECT_EQ(region.getSize(), 10);
}

TEST(RRegion, LargeAreasDoNotOverflowTheRatio)
{
    RRegion region(MSRect(0, 0, 100000, 100000));
    double ratio = 0;
    region.getBoundingRectEx(ratio);
    EXPECT_DOUBLE_EQ(ratio, 1.0);
}

// Random rectangles added one by one, with and without clipping: the result
// keeps the invariants and covers exactly the pixels of the union.
TEST(RRegion, RandomUnionsMatchAPixelMask)
{
    constexpr LONG kSize = 40;
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> coord(-5, kSize + 5);
    for (int round = 0; round < 200; ++round) {
        const bool clip = round % 3 == 0;
        const MSRect clipRect(3, 2, 31, 35);
        RRegion region;
        if (clip)
            region.setClippingRect(clipRect);
        std::vector<char> mask(size_t(kSize + 20) * (kSize + 20), 0);
        auto at = [&](LONG x, LONG y) -> char& { return mask[size_t(y + 10) * (kSize + 20) + size_t(x + 10)]; };
        const int count = 1 + round % 25;
        for (int k = 0; k < count; ++k) {
            MSRect r(coord(rng), coord(rng), coord(rng), coord(rng));
            region.add(r);
            r.normalize();
            for (LONG y = r.y1; y < r.y2; ++y)
                for (LONG x = r.x1; x < r.x2; ++x)
                    if (!clip || clipRect.containQuick(MSPoint(x, y)))
                        at(x, y) = 1;
        }
        expectInvariants(region);
        for (LONG y = -10; y < kSize + 10; ++y)
            for (LONG x = -10; x < kSize + 10; ++x)
                ASSERT_EQ(region.containPoint(MSPoint(x, y)), at(x, y) == 1) << "round " << round << " at " << x << "," << y;
    }
}

// The merge as first written down, scanning every rectangle from the start
// for every piece: the region must give exactly its rectangles, in order.
void referenceAdd(std::vector<MSRect>& list, MSRect r)
{
    r.normalize();
    if (r.isEmpty())
        return;
    std::vector<MSRect> pending{r};
    auto takeFirst = [&] {
        pending[0] = pending.back();
        pending.pop_back();
    };
    while (!pending.empty()) {
        const MSRect p = pending[0];
        if (p.isEmpty()) {
            takeFirst();
            continue;
        }
        bool handled = false;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].contain(p)) {
                takeFirst();
                handled = true;
                break;
            }
            if (list[i].overlap(p)) {
                MSRect o[3];
                const LONG n = coo__combineRects(list[i], p, o[0], o[1], o[2]);
                pending[0] = o[0];
                for (LONG k = 1; k < n; ++k)
                    pending.push_back(o[k]);
                list[i] = list.back();
                list.pop_back();
                handled = true;
                break;
            }
        }
        if (!handled) {
            list.push_back(p);
            takeFirst();
        }
    }
}

TEST(RRegion, MergeGivesTheRectanglesOfThePlainScan)
{
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> side(1, 120);
    std::uniform_int_distribution<int> place(0, 900);
    for (int round = 0; round < 20; ++round) {
        RRegion region;
        std::vector<MSRect> reference;
        for (int k = 0; k < 150; ++k) {
            const int x = place(rng), y = place(rng);
            const MSRect r(x, y, x + side(rng), y + side(rng));
            region.add(r);
            referenceAdd(reference, r);
        }
        ASSERT_EQ(rectsOf(region), reference) << "round " << round;
    }
}

// Pieces cut from a rectangle of a disjoint list meet nothing older; lists
// that are not disjoint (an overlapping write through operator[], a copy of
// such a list, an empty rectangle from set) must still give the rectangles of the plain scan.
TEST(RRegion, MergeOnListsNotKnownDisjointGivesTheRectanglesOfThePlainScan)
{
    enum class Start { Overwrite, CopyOfOverwrite, EmptySet };
    struct Case {
        const char* name;
        Start start;
    };
    constexpr Case kCases[] = {
        {"overlapping write", Start::Overwrite},
        {"copy of an overlapping write", Start::CopyOfOverwrite},
        {"empty rectangle from set", Start::EmptySet},
    };
    for (const Case& c : kCases) {
        RRegion region;
        std::vector<MSRect> reference;
        auto addBoth = [&](const MSRect& r) {
            region.add(r);
            referenceAdd(reference, r);
        };
        switch (c.start) {
        case Start::Overwrite:
        case Start::CopyOfOverwrite:
            addBoth(MSRect(0, 0, 10, 10));
            addBoth(MSRect(20, 0, 30, 10));
            reference[1] = MSRect(5, 0, 30, 10);
            region[1] = reference[1];
            if (c.start == Start::CopyOfOverwrite)
                region = RRegion(region);
            break;
        case Start::EmptySet:
            reference.assign(1, MSRect(0, 5, 30, 5));
            region.set(reference[0]);
            break;
        }
        // Its top band joins the middle one into a piece inside the first
        // rectangle, which the second (written) one overlaps.
        addBoth(MSRect(0, 5, 8, 20));
        addBoth(MSRect(2, 2, 40, 4));
        // Crosses the rectangle without height, which the cut drops for the
        // piece whole, and the written one.
        addBoth(MSRect(12, 3, 16, 9));
        ASSERT_EQ(rectsOf(region), reference) << c.name;
        // Emptied, the list is disjoint again and the merge takes its short cut.
        region.clear();
        reference.clear();
        addBoth(MSRect(0, 0, 100, 2));
        addBoth(MSRect(0, 4, 100, 6));
        addBoth(MSRect(10, 0, 20, 10));
        EXPECT_EQ(rectsOf(region), reference) << c.name << " after clear";
        expectInvariants(region);
    }
}

TEST(RRegionDeathTest, UnimplementedOperationsEndTheProcessWithFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RRegion region(MSRect(0, 0, 10, 10));
    RRegion other(MSRect(5, 5, 6, 6));
    EXPECT_EXIT(region.sub(MSRect(0, 0, 1, 1)), exitedWithFailure, "Not implemented yet:\nregion: sub");
    EXPECT_EXIT(region -= other, exitedWithFailure, "region: sub");
    EXPECT_EXIT(region.sort(), exitedWithFailure, "region: sort");
    EXPECT_EXIT(region.simplify(), exitedWithFailure, "region: simplify");
    EXPECT_EXIT(region.containRect(MSRect(1, 1, 2, 2)), exitedWithFailure, "region: contain rect");
    EXPECT_EXIT(region.containRegion(other), exitedWithFailure, "region: contain rect");
}

TEST(RRegionDeathTest, IndexOutsideAssertsInDebugBuilds)
{
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not check";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    RRegion region(MSRect(0, 0, 1, 1));
    EXPECT_DEATH((void)region[1], "");
    EXPECT_DEATH((void)region[-1], "");
#endif
}

// Long runs, where the merge answers from its row index: the region must
// still give exactly the rectangles of the plain scan, also after the list
// was changed behind the index's back (a write through operator[], a move,
// a set) and with rectangles too tall for the rows, far off the origin, or
// without height.
TEST(RRegion, IndexedMergeGivesTheRectanglesOfThePlainScan)
{
    struct Scene {
        const char* name;
        int adds;
        int maxSide;
        int areaW, areaH;
        int originX, originY;
        bool flatStart; // begins with a rectangle without height right of the area
        bool edits;     // writes through operator[] and moves along the way
    };
    constexpr Scene kScenes[] = {
        {"screen", 1500, 128, 1024, 768, 0, 0, false, false},
        {"small pieces", 1200, 24, 640, 480, 0, 0, false, true},
        {"tall pieces", 1500, 700, 2400, 2400, 0, 0, false, true},
        {"negative and wide", 800, 300, 4000, 3000, -2000, -1500, false, true},
        {"far off", 400, 64, 512, 512, INT32_MAX - 600, INT32_MIN + 100, false, false},
        {"flat start", 400, 80, 800, 600, 0, 0, true, false},
    };
    for (const Scene& scene : kScenes) {
        std::mt19937 rng(777);
        std::uniform_int_distribution<int> side(1, scene.maxSide);
        std::uniform_int_distribution<int> placeX(0, scene.areaW - 1), placeY(0, scene.areaH - 1);
        RRegion region;
        std::vector<MSRect> reference;
        if (scene.flatStart) {
            const MSRect flat(scene.originX + scene.areaW + 10, scene.originY + scene.areaH / 2,
                              scene.originX + scene.areaW + 90, scene.originY + scene.areaH / 2);
            region.set(flat);
            reference.assign(1, flat);
        }
        for (int k = 0; k < scene.adds; ++k) {
            const int x = scene.originX + placeX(rng), y = scene.originY + placeY(rng);
            const MSRect r(x, y, x + side(rng), y + side(rng));
            region.add(r);
            referenceAdd(reference, r);
            if (scene.edits && k % 97 == 50 && !reference.empty()) {
                // Shrinks one rectangle to its top-left pixel: the list stays disjoint.
                const size_t i = size_t(k) % reference.size();
                reference[i].set(reference[i].x1, reference[i].y1, reference[i].x1 + 1, reference[i].y1 + 1);
                region[LONG(i)] = reference[i];
            }
            if (scene.edits && k % 151 == 75) {
                const MSPoint offset(k % 7 - 3, k % 5 - 2);
                region.move(offset);
                for (MSRect& m : reference)
                    m.move(offset);
            }
            if (k % 100 == 99) {
                ASSERT_EQ(rectsOf(region), reference) << scene.name << " after " << k + 1;
            }
        }
        if (scene.flatStart) {
            // Crosses the flat rectangle, if it is still there, from the index.
            const MSRect across(scene.originX + scene.areaW - 20, scene.originY + scene.areaH / 2 - 12,
                                scene.originX + scene.areaW + 120, scene.originY + scene.areaH / 2 + 12);
            region.add(across);
            referenceAdd(reference, across);
        }
        ASSERT_EQ(rectsOf(region), reference) << scene.name;
        expectInvariants(region);

        // A copy starts without the index and goes on the same way.
        RRegion copy(region);
        region.clear();
        EXPECT_TRUE(region.isEmpty());
        for (int k = 0; k < 200; ++k) {
            const int x = scene.originX + placeX(rng), y = scene.originY + placeY(rng);
            const MSRect r(x, y, x + side(rng), y + side(rng));
            copy.add(r);
            referenceAdd(reference, r);
        }
        ASSERT_EQ(rectsOf(copy), reference) << scene.name << " copy";
    }
}

// Clips the list as the region does: a dropped rectangle is replaced by the last.
void referenceClip(std::vector<MSRect>& list, const MSRect& clip)
{
    size_t i = 0;
    while (i < list.size()) {
        list[i].overlapRect(list[i], clip);
        if (list[i].isEmpty()) {
            list[i] = list.back();
            list.pop_back();
        } else {
            ++i;
        }
    }
}

// Random runs through every path of the merge: lists below and above the
// size where the row index starts, pieces too tall for the rows, dense areas
// where pieces cut inside a rectangle meet pieces appended after the cut,
// clipping set and changed along the way, and lists made not disjoint by
// overlapping writes through operator[] (also copied). Each must give
// exactly the rectangles of the plain scan, in order.
TEST(RRegion, MergeShortcutsGiveTheRectanglesOfThePlainScan)
{
    struct Scene {
        const char* name;
        int adds;
        int minSide, maxSide;
        int areaW, areaH;
        int clipEvery;    // sets a new clip rectangle every so many adds (0: never)
        int overlapEvery; // writes an overlapping rectangle every so many adds (0: never)
    };
    constexpr Scene kScenes[] = {
        {"as the benchmark", 4096, 8, 128, 1024, 768, 0, 0},
        {"around the index threshold", 900, 2, 30, 240, 240, 0, 0},
        {"dense small area", 2500, 1, 12, 96, 96, 0, 0},
        {"tall pieces", 2000, 100, 700, 3600, 3600, 0, 0},
        {"clipped", 1500, 8, 128, 1024, 768, 300, 0},
        {"not disjoint", 1200, 4, 96, 640, 480, 0, 40},
        {"not disjoint and clipped", 900, 4, 96, 640, 480, 250, 60},
    };
    for (const Scene& scene : kScenes) {
        std::mt19937 rng(31337);
        std::uniform_int_distribution<int> side(scene.minSide, scene.maxSide);
        std::uniform_int_distribution<int> placeX(-8, scene.areaW), placeY(-8, scene.areaH);
        RRegion region;
        std::vector<MSRect> reference;
        bool clipping = false;
        MSRect clip;
        for (int k = 0; k < scene.adds; ++k) {
            if (scene.clipEvery > 0 && k % scene.clipEvery == scene.clipEvery / 2) {
                const int x = placeX(rng) / 4, y = placeY(rng) / 4;
                clip.set(x, y, x + scene.areaW / 2 + side(rng), y + scene.areaH / 2 + side(rng));
                clipping = true;
                region.setClippingRect(clip);
                referenceClip(reference, clip);
            }
            if (scene.overlapEvery > 0 && k % scene.overlapEvery == scene.overlapEvery - 1 && reference.size() > 1) {
                // Widens one rectangle over its neighbour in the list.
                const size_t i = size_t(k) % (reference.size() - 1);
                reference[i].unionRect(reference[i], reference[i + 1]);
                region[LONG(i)] = reference[i];
                if (k % (3 * scene.overlapEvery) == scene.overlapEvery - 1)
                    region = RRegion(region);
            }
            const int x = placeX(rng), y = placeY(rng);
            MSRect r(x, y, x + side(rng), y + side(rng));
            region.add(r);
            if (clipping)
                r.overlapRect(r, clip);
            referenceAdd(reference, r);
            if (k % 64 == 63) {
                ASSERT_EQ(rectsOf(region), reference) << scene.name << " after " << k + 1;
            }
        }
        ASSERT_EQ(rectsOf(region), reference) << scene.name;
        if (scene.overlapEvery == 0)
            expectInvariants(region);
    }
}

} // namespace
