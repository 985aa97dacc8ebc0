// The piece index of a draw walk answers exactly what testing every piece
// answers, in the region's order, whatever the region holds.
#include "src/DirtyPieces.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

std::vector<LONG> byIndex(const DirtyPieces& index, const MSRect& rect)
{
    std::vector<LONG> out;
    index.forEachMeeting(rect, [&](LONG i) { out.push_back(i); });
    return out;
}

// The pieces sharing a pixel with rect, found by testing each.
std::vector<LONG> byScan(const RRegion& region, const MSRect& rect)
{
    std::vector<LONG> out;
    for (LONG i = 0; i < region.getSize(); ++i) {
        MSRect part;
        part.overlapRect(rect, region[i]);
        if (!part.isEmpty())
            out.push_back(i);
    }
    return out;
}

MSRect randomRect(std::mt19937& rng, LONG origin, LONG extent, LONG maxSide)
{
    std::uniform_int_distribution<LONG> at(origin, origin + extent);
    std::uniform_int_distribution<LONG> side(0, maxSide);
    const LONG x = at(rng);
    const LONG y = at(rng);
    return MSRect(x, y, x + side(rng), y + side(rng));
}

// Random queries, many of them reversed, empty or reaching outside.
void expectSameAnswers(const RRegion& region, LONG origin, LONG extent, LONG maxSide, uint32_t seed)
{
    std::mt19937 rng(seed);
    const DirtyPieces index(region);
    ASSERT_TRUE(index.describes(&region));
    for (int q = 0; q < 2000; ++q) {
        MSRect query = randomRect(rng, origin - maxSide, extent + 2 * maxSide, maxSide);
        if (q % 3 == 0)
            query = MSRect(query.x2, query.y2, query.x1, query.y1);
        const std::vector<LONG> scanned = byScan(region, query);
        ASSERT_EQ(index.meetsAny(query), !scanned.empty()) << "query " << q;
        ASSERT_EQ(byIndex(index, query), scanned) << "query " << q;
    }
}

TEST(DirtyPieces, AnswersAsTheScanDoes)
{
    struct Case {
        const char* name;
        LONG origin;
        LONG extent;
        LONG maxSide;
        int rects;
    };
    const Case cases[] = {
        {"below the filing size", 0, 200, 40, 6},
        {"sprites on a screen", 0, 640, 40, 150},
        {"a few large areas", -300, 1000, 400, 40},
        {"thin strips", 0, 2000, 3, 300},
        {"coordinates near the limits", INT32_MAX - 8000, 4000, 900, 60},
        {"spread over a quarter of the range", -(1 << 30), 1 << 30, 1 << 27, 60},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(seed);
        RRegion region;
        for (int i = 0; i < c.rects; ++i)
            region.add(randomRect(rng, c.origin, c.extent, c.maxSide));
        expectSameAnswers(region, c.origin, c.extent, c.maxSide, ++seed);
    }
}

// Pieces changed in place may overlap, be reversed or empty: the index files
// them as the scan sees them, or keeps the scan when they would fill it.
TEST(DirtyPieces, PiecesChangedInPlace)
{
    std::mt19937 rng(9);
    RRegion region;
    for (int i = 0; i < 60; ++i)
        region.add(randomRect(rng, 0, 600, 30));
    ASSERT_GE(region.getSize(), 16);
    region[0] = MSRect(100, 100, 20, 20);
    region[1] = MSRect(50, 50, 50, 90);
    region[2] = MSRect(0, 0, 600, 600);
    expectSameAnswers(region, 0, 600, 30, 10);

    for (LONG i = 0; i < region.getSize(); ++i)
        region[i] = MSRect(-i, -i, 5000 + i, 5000 + i);
    expectSameAnswers(region, 0, 5000, 300, 11);

    // Below the filing size too.
    RRegion few;
    for (LONG i = 0; i < 7; ++i)
        few.add(MSRect(i * 40, i * 30, i * 40 + 25, i * 30 + 20));
    ASSERT_LT(few.getSize(), 16);
    few[0] = MSRect(25, 20, 0, 0);
    few[1] = MSRect(50, 30, 50, 60);
    few[2] = MSRect(80, 60, 110, 60);
    expectSameAnswers(few, 0, 300, 30, 12);
}

// Every count of pieces up to past the filing size, each laid out apart.
TEST(DirtyPieces, AnswersAsTheScanDoesForEveryFewPieces)
{
    for (LONG n = 0; n <= 18; ++n) {
        SCOPED_TRACE(n);
        RRegion region;
        for (LONG i = 0; i < n; ++i)
            region.add(MSRect(i % 5 * 30, i / 5 * 30, i % 5 * 30 + 20, i / 5 * 30 + 20));
        ASSERT_EQ(region.getSize(), n);
        expectSameAnswers(region, 0, 150, 25, uint32_t(20 + n));
    }
}

TEST(DirtyPieces, DescribesOnlyTheRegionAsItWas)
{
    RRegion region;
    for (LONG i = 0; i < 20; ++i)
        region.add(MSRect(i * 10, 0, i * 10 + 5, 5));
    RRegion other(region);
    const DirtyPieces index(region);
    EXPECT_TRUE(index.describes(&region));
    EXPECT_FALSE(index.describes(&other));
    region.add(MSRect(500, 0, 505, 5));
    EXPECT_FALSE(index.describes(&region));
}

// What a walk's owner promises reaches the layers of that walk only, adding
// to the walk's region, once the index is made from that region, and only
// within the walk's clip.
TEST(DirtyPieces, KnowsWhatItsWalkAddedWithinTheClip)
{
    RRegion region;
    region.add(MSRect(0, 0, 50, 50));
    RRegion elsewhere;
    DirtyPieces index;
    DirtyPieces other;
    EXPECT_EQ(index.walkAddingTo(&region), 0u);
    index.beginWalk(region, MSRect(0, 0, 100, 100));
    other.beginWalk(region, MSRect(0, 0, 100, 100));
    const uint64_t walk = index.walkAddingTo(&region);
    EXPECT_NE(walk, 0u);
    EXPECT_NE(other.walkAddingTo(&region), walk);
    EXPECT_EQ(index.walkAddingTo(&elsewhere), 0u) << "adding to another region";
    const MSRect added(90, 90, 120, 120);
    EXPECT_TRUE(index.knownInside(walk, added).isEmpty()) << "before the region is indexed";
    index.make(elsewhere);
    EXPECT_TRUE(index.knownInside(walk, added).isEmpty()) << "made from another region";
    index.make(region);
    EXPECT_EQ(index.knownInside(walk, added), MSRect(90, 90, 100, 100));
    EXPECT_TRUE(index.knownInside(0, added).isEmpty()) << "added in no walk";
    EXPECT_TRUE(index.knownInside(other.walkAddingTo(&region), added).isEmpty()) << "added in another index's walk";
    index.breakWalk();
    EXPECT_TRUE(index.knownInside(walk, added).isEmpty()) << "a broken promise";
    EXPECT_EQ(index.walkAddingTo(&region), 0u);
    index.beginWalk(region, MSRect(0, 0, 100, 100));
    index.make(region);
    EXPECT_TRUE(index.knownInside(walk, added).isEmpty()) << "added in an earlier walk";
}

} // namespace
