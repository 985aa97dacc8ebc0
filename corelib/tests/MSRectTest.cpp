/*
 * Checks the point and rectangle types with hand-worked values, then the split of two rectangles
 * into disjoint bands with seeded random ones. The band tests lean on branchingSplit, a plain
 * reference that needs normalized, non-empty, overlapping input. randomRect supplies such
 * rectangles from kCoordinateSets, and what coo__combineRects, keepsWhole and CrossBands give is
 * compared with the reference. Pairs that miss its precondition are skipped, so both of these
 * tests count the pairs they really compared and demand a minimum.
 */
#include <corelib/MSRect.h>

#include "src/RectBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(MSPoint, SettersChainAndArithmeticWraps)
{
    MSPoint p;
    EXPECT_EQ(p, MSPoint(0, 0));
    // set and setX return the point itself, so the += acts on p: (3, 4) becomes (5, 4) and then
    // (6, 5).
    p.set(3, 4).setX(5) += MSPoint(1, 1);
    EXPECT_EQ(p, MSPoint(6, 5));
    p -= MSPoint(10, 10);
    EXPECT_EQ(p, MSPoint(-4, -5));
    EXPECT_NE(p, MSPoint(-4, 5));

    // Both operators wrap at the ends of the 32-bit range: INT32_MAX + 1 gives INT32_MIN, and
    // INT32_MIN - 1 gives INT32_MAX. Signed overflow is undefined in C++, so they must not rely on
    // it.
    MSPoint big(INT32_MAX, INT32_MIN);
    big += MSPoint(1, 0);
    big -= MSPoint(0, 1);
    EXPECT_EQ(big, MSPoint(INT32_MIN, INT32_MAX));
}

TEST(MSPoint, Win32ConversionKeepsValues)
{
    const tagPOINT w{-7, 9};
    MSPoint p(w);
    EXPECT_EQ(p.getX(), -7);
    EXPECT_EQ(p.getY(), 9);
    const tagPOINT back = MSPoint(1, 2);
    EXPECT_EQ(back.x, 1);
    EXPECT_EQ(back.y, 2);
}

TEST(MSRect, EmptinessAndReversedRectangles)
{
    // Equal edges on one axis are enough to be empty: here x runs from 5 to 5 although y has a
    // height of 4.
    EXPECT_TRUE(MSRect(5, 5, 5, 9).isEmpty());
    EXPECT_TRUE(MSRect(1, 5, 9, 5).isEmpty());
    EXPECT_TRUE(MSRect().isEmpty());

    // Reversed corners do not make a rectangle empty. The width keeps its sign, 5 - 9 = -4, while
    // contain sorts the edges first: the smaller edge 5 is inside and the larger edge 9 is
    // outside.
    const MSRect reversed(9, 1, 5, 3);
    EXPECT_FALSE(reversed.isEmpty());
    EXPECT_EQ(reversed.getW(), -4);
    EXPECT_EQ(reversed.getH(), 2);
    EXPECT_TRUE(reversed.contain(MSPoint(6, 2)));
    EXPECT_TRUE(reversed.contain(MSPoint(5, 1)));
    EXPECT_FALSE(reversed.contain(MSPoint(9, 2)));

    MSRect n = reversed;
    EXPECT_EQ(n.normalize(), MSRect(5, 1, 9, 3));
}

TEST(MSRect, SettersGettersAndWin32)
{
    MSRect r;
    // setW and setH place the second corner from the first as it stands at that moment: 2 + 10 =
    // 12 and 3 - 4 = -1. The negative height is kept, not normalized.
    r.setP1(MSPoint(2, 3)).setW(10).setH(-4);
    EXPECT_EQ(r, MSRect(2, 3, 12, -1));
    MSPoint p1, p2, size;
    r.getP1(p1);
    r.getP2(p2);
    r.getSize(size);
    EXPECT_EQ(p1, MSPoint(2, 3));
    EXPECT_EQ(p2, MSPoint(12, -1));
    EXPECT_EQ(size, MSPoint(10, -4));

    const tagRECT w = MSRect(1, 2, 3, 4);
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.top, 2);
    EXPECT_EQ(w.right, 3);
    EXPECT_EQ(w.bottom, 4);
    MSRect fromW;
    fromW = tagRECT{5, 6, 7, 8};
    EXPECT_EQ(fromW, MSRect(MSPoint(5, 6), MSPoint(7, 8)));

    // Both forms of move shift all four edges and return the rectangle, so the steps add up: 3 + 1
    // = 4 in x and -1 + 1 = 0 in y.
    EXPECT_EQ(MSRect(0, 0, 2, 2).move(3, -1).move(MSPoint(1, 1)), MSRect(4, 0, 6, 2));
}

TEST(MSRect, EqualityDiffersInEachValue)
{
    const MSRect base(1, 2, 3, 4);
    // Each entry differs from base in one edge, so a comparison that leaves out an edge fails on
    // that entry.
    const MSRect others[] = {{9, 2, 3, 4}, {1, 9, 3, 4}, {1, 2, 9, 4}, {1, 2, 3, 9}};
    EXPECT_TRUE(base == MSRect(1, 2, 3, 4));
    EXPECT_FALSE(base != MSRect(1, 2, 3, 4));
    for (const MSRect& o : others) {
        EXPECT_FALSE(base == o);
        EXPECT_TRUE(base != o);
    }
}

TEST(MSRect, HalfOpenPointAndClosedRectContainment)
{
    const MSRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contain(MSPoint(0, 0)));
    EXPECT_TRUE(r.contain(MSPoint(9, 9)));
    EXPECT_FALSE(r.contain(MSPoint(10, 5)));
    EXPECT_FALSE(r.contain(MSPoint(5, 10)));
    EXPECT_TRUE(r.containQuick(MSPoint(9, 0)));
    EXPECT_FALSE(r.containQuick(MSPoint(10, 0)));

    // An inner rectangle may share the outer edge 10, since being half-open it covers no pixel
    // beyond it. contain takes reversed corners on either side; the quick form is given ordered
    // ones only.
    EXPECT_TRUE(r.contain(r));
    EXPECT_TRUE(r.contain(MSRect(2, 2, 10, 10)));
    EXPECT_TRUE(r.contain(MSRect(10, 10, 2, 2)));
    EXPECT_FALSE(r.contain(MSRect(2, 2, 11, 10)));
    EXPECT_TRUE(MSRect(10, 10, 0, 0).contain(MSRect(2, 2, 10, 10)));
    EXPECT_TRUE(r.containQuick(MSRect(2, 2, 10, 10)));
    EXPECT_FALSE(r.containQuick(MSRect(-1, 2, 10, 10)));
}

// A pair and the answers expected for it. Overlapping pairs also touch, but a shared edge or
// corner touches without overlapping.
struct PairCase {
    MSRect a, b;
    bool overlap, touch;
};

TEST(MSRect, OverlapAndTouchTable)
{
    // Overlap compares edges and does not look for shared pixels: {5, 2, 5, 8} is empty for
    // isEmpty, yet it overlaps because 0 < 5 < 10.
    constexpr PairCase kCases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, true},   // shared edge
        {{0, 0, 10, 10}, {10, 10, 20, 20}, false, true},  // shared corner
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false, false},  // apart
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, true},
        {{0, 0, 10, 10}, {5, 2, 5, 8}, true, true},       // zero width strictly inside
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, true},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, true},
    };
    for (const PairCase& c : kCases) {
        EXPECT_EQ(c.a.overlap(c.b), c.overlap) << c.a.x1 << "," << c.b.x1 << "," << c.b.y1;
        EXPECT_EQ(c.b.overlap(c.a), c.overlap);
        EXPECT_EQ(c.a.touch(c.b), c.touch);
        EXPECT_EQ(c.a.overlapQuick(c.b), c.overlap);
        EXPECT_EQ(c.a.touchQuick(c.b), c.touch);
        // The exact tests do not care about corner order.
        const MSRect ra(c.a.x2, c.a.y2, c.a.x1, c.a.y1);
        // ra is reversed on both axes and rb on x alone, so each axis has to be sorted by itself.
        const MSRect rb(c.b.x2, c.b.y1, c.b.x1, c.b.y2);
        EXPECT_EQ(ra.overlap(rb), c.overlap);
        EXPECT_EQ(ra.touch(rb), c.touch);
    }
}

TEST(MSRect, UnionAndOverlapRectangles)
{
    MSRect r;
    // An empty rectangle still takes part in a union: the point at 0, 0 pulls the corner of the
    // result there.
    EXPECT_EQ(r.unionRect(MSRect(0, 0, 0, 0), MSRect(5, 5, 8, 8)), MSRect(0, 0, 8, 8));
    EXPECT_EQ(r.unionRect(MSRect(9, 9, 1, 1), MSRect(5, 12, 8, 8)), MSRect(1, 1, 9, 12));

    MSRect o;
    o.overlapRect(MSRect(0, 0, 10, 10), MSRect(10, 0, 20, 10));
    EXPECT_EQ(o, MSRect(10, 0, 10, 10));
    EXPECT_TRUE(o.isEmpty());
    EXPECT_EQ(o.overlapRect(MSRect(10, 10, 0, 0), MSRect(5, 5, 15, 15)), MSRect(5, 5, 10, 10));
    // For rectangles that are apart, the larger start 6 lies beyond the smaller end 4. The end is
    // then raised to the start, which gives an empty rectangle and not one with negative size.
    EXPECT_EQ(o.overlapRect(MSRect(0, 0, 4, 4), MSRect(6, 6, 9, 9)), MSRect(6, 6, 6, 6));

    // Either argument may be the rectangle itself.
    MSRect self(0, 0, 10, 10);
    // The edges of an argument must be read before the result overwrites them. self is the second
    // argument here and the first one in the union below.
    self.overlapRect(MSRect(5, 5, 15, 15), self);
    EXPECT_EQ(self, MSRect(5, 5, 10, 10));
    self.unionRect(self, MSRect(0, 0, 1, 1));
    EXPECT_EQ(self, MSRect(0, 0, 10, 10));
}

TEST(MSRect, IntervalHelpers)
{
    MSPoint out;
    // The helpers work on one axis: out holds the start of the interval in x and its end in y. A
    // pair may be reversed, like 5 to -3.
    coo__union2values(5, -3, 8, 2, out);
    EXPECT_EQ(out, MSPoint(-3, 8));
    coo__overlap2values(0, 10, 5, 20, out);
    EXPECT_EQ(out, MSPoint(5, 10));
    coo__overlap2values(0, 4, 7, 9, out);
    EXPECT_EQ(out, MSPoint(7, 7));
}

// Entries of out beyond count are not compared; the others must come in the order given.
struct CombineCase {
    MSRect a, b;
    LONG count;
    MSRect out[3];
};

TEST(CombineRects, WorkedExamples)
{
    // In the first case rows 0 to 5 belong to a, rows 5 to 10 to both, with the full width 0 to
    // 15, and rows 10 to 15 to b. A band as wide as the middle one is joined to it, so the second
    // case gives a single piece. An empty rectangle is dropped.
    const CombineCase kCases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, 3, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
        {{0, 0, 10, 10}, {0, 5, 10, 20}, 1, {{0, 0, 10, 20}}},
        {{0, 0, 10, 10}, {20, 0, 30, 10}, 2, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        {{10, 10, 0, 0}, {3, 3, 3, 3}, 1, {{0, 0, 10, 10}}},
        {{3, 3, 3, 9}, {0, 0, 4, 4}, 1, {{0, 0, 4, 4}}},
        {{0, 0, 10, 10}, {-5, 0, 5, 10}, 1, {{-5, 0, 10, 10}}},           // same rows
        {{0, 0, 10, 10}, {5, 0, 15, 4}, 2, {{0, 0, 15, 4}, {0, 4, 10, 10}}}, // shared top
    };
    for (const CombineCase& c : kCases) {
        MSRect o[3];
        // A wrong count ends the test here, because the count is the bound for reading o and
        // c.out.
        ASSERT_EQ(coo__combineRects(c.a, c.b, o[0], o[1], o[2]), c.count) << c.b.x1;
        for (LONG i = 0; i < c.count; ++i)
            EXPECT_EQ(o[i], c.out[i]) << "piece " << i << " of case b.x1=" << c.b.x1;
    }
}

TEST(CombineRects, TwoEmptyRectanglesWriteNothing)
{
    // The sentinel is neither empty nor equal to a default rectangle, so an output that was merely
    // cleared would show.
    const MSRect sentinel(1, 2, 3, 4);
    MSRect o1 = sentinel, o2 = sentinel, o3 = sentinel;
    EXPECT_EQ(coo__combineRects(MSRect(5, 5, 5, 9), MSRect(0, 0, 7, 0), o1, o2, o3), 0);
    EXPECT_EQ(o1, sentinel);
    EXPECT_EQ(o2, sentinel);
    EXPECT_EQ(o3, sentinel);
}

// Every result is disjoint and covers exactly the pixels of a or b.
TEST(CombineRects, PiecesAreDisjointAndCoverTheUnion)
{
    // The corners are drawn without order, so reversed and empty rectangles come up as well.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> coord(0, 12);
    for (int round = 0; round < 3000; ++round) {
        const MSRect a(coord(rng), coord(rng), coord(rng), coord(rng));
        const MSRect b(coord(rng), coord(rng), coord(rng), coord(rng));
        MSRect o[3];
        const LONG n = coo__combineRects(a, b, o[0], o[1], o[2]);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 3);
        for (LONG i = 0; i < n; ++i) {
            EXPECT_FALSE(o[i].isEmpty());
            EXPECT_LE(o[i].x1, o[i].x2);
            EXPECT_LE(o[i].y1, o[i].y2);
        }
        // coo__combineRects got the raw corners; the pixel test uses normalized copies because
        // containQuick is given ordered edges only.
        MSRect na = a, nb = b;
        na.normalize();
        nb.normalize();
        // Edges go up to 12 and are half-open, so the last pixel a rectangle can cover is 11. Row
        // and column 12 must stay free and catch a piece that is too large.
        for (LONG y = 0; y < 13; ++y) {
            for (LONG x = 0; x < 13; ++x) {
                const MSPoint p(x, y);
                const bool inUnion = (!na.isEmpty() && na.containQuick(p)) || (!nb.isEmpty() && nb.containQuick(p));
                int hits = 0;
                for (LONG i = 0; i < n; ++i)
                    hits += o[i].containQuick(p) ? 1 : 0;
                // Two hits mean pieces that overlap, no hit on a pixel of the union means a gap.
                ASSERT_EQ(hits, inUnion ? 1 : 0) << "round " << round << " pixel " << x << "," << y;
            }
        }
    }
}

// The split as first written, branching on each band, for normalized,
// non-empty, overlapping a and b: the bands and their order must be its.
LONG branchingSplit(const MSRect& a, const MSRect& b, MSRect o[3])
{
    // Sorting the y edges gives four cuts: top band, middle and bottom band lie between them. For
    // (0, 0, 10, 10) and (5, 5, 15, 15) the cuts are 0, 5, 10 and 15.
    const LONG topY = std::min(a.y1, b.y1);
    const LONG midTop = std::max(a.y1, b.y1);
    // With equal tops either choice will do: the band then has no height and is dropped. The same
    // holds for equal bottoms.
    const MSRect& top = a.y1 < b.y1 ? a : b;
    const LONG botY1 = std::min(a.y2, b.y2);
    const LONG botY2 = std::max(a.y2, b.y2);
    const MSRect& bottom = a.y2 >= b.y2 ? a : b;
    MSRect o1(top.x1, topY, top.x2, midTop);
    // The middle may run from the smallest to the largest x only because a and b overlap;
    // otherwise it would cover the gap between them.
    MSRect o2(std::min(a.x1, b.x1), midTop, std::max(a.x2, b.x2), botY1);
    MSRect o3(bottom.x1, botY1, bottom.x2, botY2);
    bool keepTop = !o1.isEmpty();
    bool keepBottom = !o3.isEmpty();
    // Joining changes only the y edges of o2. The bottom test therefore still compares the
    // middle's width, and all three bands can become one.
    if (keepTop && o1.x1 == o2.x1 && o1.x2 == o2.x2) {
        o2.y1 = topY;
        keepTop = false;
    }
    if (keepBottom && o2.x1 == o3.x1 && o2.x2 == o3.x2) {
        o2.y2 = botY2;
        keepBottom = false;
    }
    LONG n = 0;
    if (keepTop)
        o[n++] = o1;
    // Overlapping, non-empty rectangles share at least one row, so the middle band is never empty
    // and n is 1 to 3.
    o[n++] = o2;
    if (keepBottom)
        o[n++] = o3;
    return n;
}

// Seven coordinates a case draws from: few values make shared edges, equal
// widths and bands without height common, in every combination of joined
// and kept bands; at the ends of the range every edge comparison must still
// be a signed one, without a difference that overflows.
struct CoordinateSet {
    const char* name;
    LONG values[7];
};
constexpr CoordinateSet kCoordinateSets[] = {
    {"small", {0, 1, 2, 3, 4, 5, 6}},
    {"lowest", {INT32_MIN, INT32_MIN + 1, INT32_MIN + 2, INT32_MIN + 3, INT32_MIN + 4, INT32_MIN + 5, INT32_MIN + 6}},
    {"highest", {INT32_MAX - 6, INT32_MAX - 5, INT32_MAX - 4, INT32_MAX - 3, INT32_MAX - 2, INT32_MAX - 1, INT32_MAX}},
    {"across", {INT32_MIN, INT32_MIN / 2, -1, 0, 1, INT32_MAX / 2, INT32_MAX}},
};

// A random normalized rectangle with edges from the set.
MSRect randomRect(std::mt19937& rng, const CoordinateSet& set)
{
    std::uniform_int_distribution<int> pick(0, 6);
    // C++ leaves the order open in which the four arguments are evaluated, so another compiler may
    // draw other rectangles from the same seed.
    MSRect r(set.values[pick(rng)], set.values[pick(rng)], set.values[pick(rng)], set.values[pick(rng)]);
    return r.normalize();
}

TEST(CombineRects, GivesTheBandsOfTheBranchingSplit)
{
    for (const CoordinateSet& set : kCoordinateSets) {
        // Every set restarts with the same seed and so sees the same indexes; the sets differ in
        // their values alone.
        std::mt19937 rng(9876);
        int overlapping = 0;
        for (int round = 0; round < 20000; ++round) {
            const MSRect a = randomRect(rng, set);
            const MSRect b = randomRect(rng, set);
            if (a.isEmpty() || b.isEmpty() || !a.overlapQuick(b))
                continue;
            ++overlapping;
            MSRect expected[3], got[3];
            const LONG n = branchingSplit(a, b, expected);
            ASSERT_EQ(coo__combineRects(a, b, got[0], got[1], got[2]), n) << set.name << " round " << round;
            for (LONG i = 0; i < n; ++i)
                ASSERT_EQ(got[i], expected[i]) << set.name << " round " << round << " piece " << i;
        }
        EXPECT_GT(overlapping, 2000) << set.name;
    }
}

// The merge's cut that keeps the list rectangle a whole: the test holds
// exactly where one band of the split of a and b is a itself, and the bands
// it gives are the split's, in its order.
TEST(CombineRects, WholeCutGivesTheSplitsBandsWhereOneIsTheCutRectangle)
{
    for (const CoordinateSet& set : kCoordinateSets) {
        std::mt19937 rng(1357);
        int whole = 0;
        for (int round = 0; round < 20000; ++round) {
            const MSRect a = randomRect(rng, set);
            const MSRect b = randomRect(rng, set);
            // Where a contains b, the split is just a and there is nothing to cut, so such pairs
            // are left out.
            if (a.isEmpty() || b.isEmpty() || !a.overlapQuick(b) || a.containQuick(b))
                continue;
            MSRect split[3];
            const LONG n = branchingSplit(a, b, split);
            // With a = (0, 2, 6, 4) and b = (1, 0, 3, 6) the split is (1, 0, 3, 2), then a itself,
            // then (1, 4, 3, 6): a stays whole and b is cut into the parts above and below it.
            const bool aIsBand = std::find(split, split + n, a) != split + n;
            ASSERT_EQ(keepsWhole(a, b), aIsBand) << set.name << " round " << round;
            if (!aIsBand)
                continue;
            ++whole;
            // The bands are asked for only after keepsWhole has agreed. a goes between them
            // because the split runs from top to bottom.
            const CrossBands bands(a, b);
            std::vector<MSRect> got;
            if (bands.hasAbove())
                got.push_back(bands.above());
            got.push_back(a);
            if (bands.hasBelow())
                got.push_back(bands.below());
            ASSERT_EQ(got, std::vector<MSRect>(split, split + n)) << set.name << " round " << round;
        }
        EXPECT_GT(whole, 200) << set.name;
    }
}

// The merge's test whether a band lies inside the rectangle it was cut from.
TEST(CombineRects, InsideTestAnswersAsContainQuick)
{
    for (const CoordinateSet& set : kCoordinateSets) {
        std::mt19937 rng(4242);
        int inside = 0;
        for (int round = 0; round < 20000; ++round) {
            const MSRect a = randomRect(rng, set);
            const MSRect b = randomRect(rng, set);
            // Empty rectangles are not skipped here: both tests must agree on them too.
            ASSERT_EQ(insideQuick(a, b), a.containQuick(b)) << set.name << " round " << round;
            inside += a.containQuick(b) ? 1 : 0;
        }
        EXPECT_GT(inside, 1000) << set.name;
    }
}

} // namespace
