/*
 * Pins the geometry of ZnPolygon with small shapes whose results can be worked out by hand. Two
 * helpers build polygons from corner lists, and a third compares points within a tolerance. The
 * tests go from the empty state and point storage, through the offset, zoom and angle that yield
 * the processed points, to hit tests, outline crossings and expansion. Several tests change one
 * polygon step by step, so their expectations depend on the order of the calls before them.
 */
#include <mediacore/ZnPolygon.h>

#include <corelib/RBasic.h>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.141592653589793;

// Appends in list order, so index i of the polygon is entry i of the list; tests that read points
// by index rely on that.
PRBasic<ZnPolygon> polygon(std::initializer_list<ZnPoint> points)
{
    PRBasic<ZnPolygon> p = new ZnPolygon();
    for (const ZnPoint& point : points)
        p->insertPointTail(point);
    return p;
}

// The corners run from (x, y) along growing x, then growing y, so point 2 is the far corner. The
// direction matters: the expansion test needs it to know which way is inwards.
PRBasic<ZnPolygon> square(double x, double y, double side)
{
    return polygon({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

// For results that went through a rotation or expansion, where rounding may leave a tiny remainder
// instead of an exact 0. Values reached by plain sums and doublings are compared exactly
// elsewhere.
void expectNear(const ZnPoint& actual, const ZnPoint& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
}

TEST(ZnPolygon, NewPolygonIsEmptyWithIdentityTransform)
{
    ZnPolygon p;
    EXPECT_EQ(p.getZoom(), 1.0);
    EXPECT_EQ(p.getAngle(), 0.0);
    EXPECT_EQ(p.getOffset(), ZnPoint());
    EXPECT_EQ(p.getRadius(), 0.0);
    EXPECT_EQ(p.getRadiusProcessed(), 0.0);
    EXPECT_EQ(p.getBoundingRect(), ZnRect(0, 0, 0, 0));
    EXPECT_EQ(p.getBoundingRectProcessed(), ZnRect(0, 0, 0, 0));
    // Without points not even the origin is inside, although the bounding rectangle is (0, 0, 0,
    // 0).
    EXPECT_FALSE(p.isPointInside(ZnPoint(), ZnPoint()));
}

TEST(ZnPolygon, ProcessedPointsMoveThenZoomThenTurn)
{
    ZnPolygon p;
    p.insertPointTail(ZnPoint(0, 0));
    p.insertPointTail(ZnPoint(1, 2));
    p.setOffset(ZnPoint(1, 0));
    p.setZoom(2);
    p.setAngle(kPi / 2);
    // (0, 0) + (1, 0) = (1, 0), zoomed (2, 0), turned to (0, -2). A positive quarter turn takes
    // (x, y) to (y, -x). Zooming before the offset would give (0, -1) instead.
    expectNear(p.getPointProcessed(0), ZnPoint(0, -2));
    // (1, 2) + (1, 0) = (2, 2), zoomed (4, 4), turned to (4, -4).
    expectNear(p.getPointProcessed(1), ZnPoint(4, -4));
    EXPECT_EQ(p.getPoint(1), ZnPoint(1, 2));

    // The same turn applied to the stored points by rotate.
    ZnPolygon q;
    q.insertPointTail(ZnPoint(4, 4));
    q.rotate(kPi / 2);
    expectNear(q.getPoint(0), ZnPoint(4, -4));
}

TEST(ZnPolygon, InsertionsKeepOrder)
{
    PRBasic<ZnPolygon> p = polygon({{1, 1}, {2, 2}});
    p->insertPointHead(ZnPoint(0, 0));
    // The index counts after the head insertion: the list is (0, 0), (1, 1), (2, 2) by now, so the
    // new point lands in front of (2, 2).
    p->insertPointAt(ZnPoint(1.5, 1.5), 2);
    const ZnPoint expected[] = {{0, 0}, {1, 1}, {1.5, 1.5}, {2, 2}};
    ASSERT_EQ(p->getAnzPoints(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(p->getPoint(i), expected[i]);
    ASSERT_TRUE(p->removePoint(0));
    EXPECT_EQ(p->getPoint(0), ZnPoint(1, 1));
    EXPECT_EQ(p->getAnzPoints(), 3);
}

TEST(ZnPolygon, CopiesTakePointsButNotTheTransform)
{
    PRBasic<ZnPolygon> p = polygon({{1, 2}, {3, 4}});
    p->setZoom(2);
    p->setAngle(1);
    p->setOffset(ZnPoint(5, 5));
    ZnPolygon copy(*p);
    EXPECT_EQ(copy.getZoom(), 1.0);
    EXPECT_EQ(copy.getAngle(), 0.0);
    EXPECT_EQ(copy.getOffset(), ZnPoint());
    ASSERT_EQ(copy.getAnzPoints(), 2);
    EXPECT_EQ(copy.getPoint(1), ZnPoint(3, 4));

    ZnPolygon assigned;
    // The target starts with a point and a zoom of its own, so the checks show that assignment
    // replaces the points instead of appending and puts the zoom back to 1.
    assigned.insertPointTail(ZnPoint(9, 9));
    assigned.setZoom(3);
    assigned = *p;
    EXPECT_EQ(assigned.getZoom(), 1.0);
    ASSERT_EQ(assigned.getAnzPoints(), 2);
    EXPECT_EQ(assigned.getPoint(0), ZnPoint(1, 2));
    // Assigning an object to itself must keep its points; clearing the target before reading the
    // source would leave none.
    const ZnPolygon& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.getAnzPoints(), 2);
}

TEST(ZnPolygon, CachesFollowPointAndTransformChanges)
{
    PRBasic<ZnPolygon> p = polygon({{3, 4}, {-1, 0}, {0, -2}});
    // The radius is the largest distance of a point from the origin: (3, 4) gives 5, the others 1
    // and 2.
    EXPECT_EQ(p->getRadius(), 5.0);
    EXPECT_EQ(p->getBoundingRect(), ZnRect(-1, -2, 3, 4));
    // Reading the processed radius before the zoom changes gives a cache the chance to fill, so a
    // stale 5 would show up below.
    EXPECT_EQ(p->getRadiusProcessed(), 5.0);

    // A transform change leaves the stored caches and renews the processed ones.
    p->setZoom(2);
    EXPECT_EQ(p->getRadius(), 5.0);
    EXPECT_EQ(p->getRadiusProcessed(), 10.0);
    EXPECT_EQ(p->getBoundingRectProcessed(), ZnRect(-2, -4, 6, 8));
    p->setOffset(ZnPoint(1, 0));
    // The offset counts before the zoom: x runs from (-1 + 1) * 2 = 0 to (3 + 1) * 2 = 8.
    EXPECT_EQ(p->getBoundingRectProcessed(), ZnRect(0, -4, 8, 8));

    // Point changes renew all four.
    p->move(0, 1);
    EXPECT_EQ(p->getBoundingRect(), ZnRect(-1, -1, 3, 5));
    EXPECT_EQ(p->getBoundingRectProcessed(), ZnRect(0, -2, 8, 10));
    p->scale(2);
    EXPECT_EQ(p->getBoundingRect(), ZnRect(-2, -2, 6, 10));
    p->mirrorx();
    // mirrorx negates x and leaves y: -2..6 becomes -6..2.
    EXPECT_EQ(p->getBoundingRect(), ZnRect(-6, -2, 2, 10));
    p->insertPointTail(ZnPoint(20, 0));
    EXPECT_EQ(p->getRadius(), 20.0);
    // Index 3 is the point just appended, the farthest one. The radius has to shrink to that of
    // (-6, 10), which is (3, 4) after the move, scale and mirror.
    p->removePoint(3);
    EXPECT_DOUBLE_EQ(p->getRadius(), std::sqrt(36.0 + 100.0));
    p->clear();
    EXPECT_EQ(p->getRadius(), 0.0);
    EXPECT_EQ(p->getRadiusProcessed(), 0.0);
    // clear drops the transform along with the points; the zoom was still 2.
    EXPECT_EQ(p->getZoom(), 1.0);
}

TEST(ZnPolygon, InsideTableOfTheSquare)
{
    PRBasic<ZnPolygon> sq = square(0, 0, 10);
    struct Case {
        ZnPoint pos;
        ZnPoint p;
        bool inside;
    };
    // Left and top edges belong to the square, right and bottom ones do not, so squares laid side
    // by side do not both claim a point on their shared edge. pos shifts the polygon, not the
    // point: at (100, 50) the square covers 100..110 by 50..60.
    const Case kCases[] = {
        {{0, 0}, {5, 5}, true},
        {{0, 0}, {0, 5}, true},     // left edge
        {{0, 0}, {10, 5}, false},   // right edge
        {{0, 0}, {5, 0}, true},     // top edge
        {{0, 0}, {5, 10}, false},   // bottom edge
        {{0, 0}, {0, 0}, true},     // top-left corner
        {{0, 0}, {-0.001, 5}, false},
        {{0, 0}, {5, -0.001}, false},
        {{0, 0}, {11, 5}, false},
        {{100, 50}, {105, 55}, true},
        {{100, 50}, {5, 5}, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(sq->isPointInside(c.pos, c.p), c.inside) << c.pos.x << "," << c.pos.y << " " << c.p.x << "," << c.p.y;

    // A horizontal edge never counts: the point level with the top edge but
    // left of the square is outside.
    EXPECT_FALSE(sq->isPointInside(ZnPoint(), ZnPoint(-5, 0)));

    // Turned by a quarter the square covers x 0..10, y -10..0.
    sq->setAngle(kPi / 2);
    // The hit test works on the processed outline: (5, 5), inside before the turn, is outside
    // after it.
    EXPECT_TRUE(sq->isPointInside(ZnPoint(), ZnPoint(5, -5)));
    EXPECT_FALSE(sq->isPointInside(ZnPoint(), ZnPoint(5, 5)));
}

TEST(ZnPolygon, CrossingOutlinesGiveTheirCrossingPoints)
{
    PRBasic<ZnPolygon> a = square(0, 0, 10);
    PRBasic<ZnPolygon> b = square(0, 0, 10);
    // b placed at (5, 5): its top edge crosses a's right edge at (10, 5), its
    // left edge a's bottom edge at (5, 10).
    PRBasic<ZnPointList> points = a->calcOverlapPointsProcessed(ZnPoint(), b, ZnPoint(5, 5));
    ASSERT_EQ(points->getAnzPoints(), 2);
    // The order is pinned too: the crossing on a's right edge comes before the one on its bottom
    // edge, as the corners of a run.
    EXPECT_EQ(points->getPoint(0), ZnPoint(10, 5));
    EXPECT_EQ(points->getPoint(1), ZnPoint(5, 10));
    // The caller's holder has the only reference; a higher count would keep the list alive after
    // the holder lets go.
    EXPECT_EQ(PRBasic<ZnPointList>::getRefCount(points), 1);
    EXPECT_TRUE(a->isOverlap(ZnPoint(), b, ZnPoint(5, 5)));
    EXPECT_FALSE(a->isPolygonInside(ZnPoint(), b, ZnPoint(5, 5)));
}

TEST(ZnPolygon, OverlapIsOneSidedForShapesInsideOthers)
{
    PRBasic<ZnPolygon> outer = square(0, 0, 10);
    PRBasic<ZnPolygon> inner = square(0, 0, 2);
    const ZnPoint innerPos(4, 4);
    PRBasic<ZnPointList> points = outer->calcOverlapPointsProcessed(ZnPoint(), inner, innerPos);
    EXPECT_EQ(points->getAnzPoints(), 0);
    // The outlines do not meet, as inner covers 4..6 on both axes; its lying within outer is
    // enough for an overlap.
    EXPECT_TRUE(outer->isOverlap(ZnPoint(), inner, innerPos));
    EXPECT_TRUE(outer->isPolygonInside(ZnPoint(), inner, innerPos));
    // Asked the other way round the answer is false, since no corner of outer lies in inner. A
    // caller who wants a symmetric answer has to ask both ways.
    EXPECT_FALSE(inner->isOverlap(innerPos, outer, ZnPoint()));
    EXPECT_FALSE(inner->isPolygonInside(innerPos, outer, ZnPoint()));
}

TEST(ZnPolygon, FarApartOrEmptyOthersGiveNoCrossing)
{
    // Radii 5 and 5 (circles about the stored origins); positions 10 apart
    // touch and count as apart, although the outlines themselves meet.
    PRBasic<ZnPolygon> a = polygon({{-3, -4}, {3, -4}, {3, 4}, {-3, 4}});
    PRBasic<ZnPolygon> b = polygon({{-3, -4}, {3, -4}, {3, 4}, {-3, 4}});
    // The distance is sqrt(36 + 64) = 10, exactly the sum of the radii, and the corners meet at
    // (3, 4). With 7.99 it is about 9.992, so the outlines do get compared.
    PRBasic<ZnPointList> apart = a->calcOverlapPointsProcessed(ZnPoint(0, 0), b, ZnPoint(6, 8));
    EXPECT_EQ(apart->getAnzPoints(), 0);
    PRBasic<ZnPointList> near = a->calcOverlapPointsProcessed(ZnPoint(0, 0), b, ZnPoint(6, 7.99));
    EXPECT_GT(near->getAnzPoints(), 0);

    PRBasic<ZnPolygon> empty = new ZnPolygon();
    EXPECT_FALSE(a->isOverlap(ZnPoint(), empty, ZnPoint()));
    EXPECT_FALSE(a->isPolygonInside(ZnPoint(), empty, ZnPoint()));
    EXPECT_FALSE(a->isOverlap(ZnPoint(), nullptr, ZnPoint()));
    EXPECT_FALSE(a->isPolygonInside(ZnPoint(), nullptr, ZnPoint()));
    // A null other polygon still yields a list, an empty one, so the count can be read without a
    // null check.
    PRBasic<ZnPointList> none = a->calcOverlapPointsProcessed(ZnPoint(), nullptr, ZnPoint());
    EXPECT_EQ(none->getAnzPoints(), 0);
}

TEST(ZnPolygon, ExpandMovesEveryEdgeByTheDistance)
{
    // With y pointing down the square (0, 0), (10, 0), (10, 10), (0, 10) runs
    // clockwise on screen; each edge moves along (-dy, dx), that is inwards.
    for (bool flag : {true, false}) {
        // Each pass needs a fresh square because expand changes the stored points. Both flag
        // values must give the same corners here.
        PRBasic<ZnPolygon> sq = square(0, 0, 10);
        ASSERT_TRUE(sq->expand(1, flag));
        // The top edge has (dx, dy) = (10, 0) and moves along (0, 10), to y = 1; the left edge has
        // (0, -10) and moves to x = 1. They meet in (1, 1).
        const ZnPoint expected[] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
        for (int32_t i = 0; i < 4; ++i)
            expectNear(sq->getPoint(i), expected[i]);
        EXPECT_NEAR(sq->getBoundingRect().x2, 9, 1e-12);
    }
    PRBasic<ZnPolygon> sq = square(0, 0, 10);
    ASSERT_TRUE(sq->expand(-2, true));
    // A negative distance moves the edges outwards, so with this corner order it enlarges the
    // square: (10, 10) goes to (12, 12).
    expectNear(sq->getPoint(2), ZnPoint(12, 12));
}

} // namespace
