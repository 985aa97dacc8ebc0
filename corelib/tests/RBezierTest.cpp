/*
 * Checks RBezier, a path of cubic Bezier segments, and the integer line intersection of LineCalc.
 * Each point stores an incoming control c1 and an outgoing control c2, so segment s runs from
 * point s over its c2 and the c1 of point s + 1. The walks by parameter, line and distance are
 * used alike: a startDraw call sets the current point to the start, nextPoint() moves it, and
 * isEnd() tells when the last point is reached. Expected values come from curveAt(), which
 * evaluates a segment on its own, or from shapes with known length and direction.
 */
#include <corelib/LineCalc.h>
#include <corelib/RBezier.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Pos {
    float x, y;
};

// Point of segment `s` of `path` at parameter t, from the Bernstein form.
Pos curveAt(const RBezier& path, LONG s, double t)
{
    // Both points start zeroed, so a failed getPoint() still leaves defined values to calculate
    // with.
    RBezierPoint a{}, b{};
    EXPECT_TRUE(path.getPoint(s, a));
    EXPECT_TRUE(path.getPoint(s + 1, b));
    const double u = 1 - t;
    // The four weights add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8; at t = 0 only the
    // first point counts and at t = 1 only the second. The sums stay in double and are rounded to
    // float once, at the end.
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {static_cast<float>(w0 * a.x + w1 * a.c2x + w2 * b.c1x + w3 * b.x),
            static_cast<float>(w0 * a.y + w1 * a.c2y + w2 * b.c1y + w3 * b.y)};
}

// Two segments whose x grows strictly from 0 to 200, bending up and down.
RBezier wavePath()
{
    RBezier path;
    // The arguments are the point, then c1, then c2. The c1 of the first point and the c2 of the
    // last belong to no segment and stay 0. Within a segment the x values 0, 30, 70, 100 rise, so
    // x never turns back; the distance walk test relies on that.
    path.addPointTail(0, 0, 0, 0, 30, -60);
    path.addPointTail(100, 0, 70, 60, 130, -60);
    path.addPointTail(200, 0, 170, 60, 0, 0);
    return path;
}

TEST(RBezier, InsertPositionsAreClamped)
{
    // Step by step the x values are 1; then 2 1, as -5 becomes the front; then 2 1 3, as 99
    // becomes the end; then 2 4 1 3; and finally 5 2 4 1 3.
    RBezier path;
    path.addPointTail(1, 1, 0, 0, 0, 0);
    path.addPoint(-5, 2, 2, 0, 0, 0, 0);
    path.addPoint(99, 3, 3, 0, 0, 0, 0);
    path.addPoint(1, 4, 4, 0, 0, 0, 0);
    path.addPointHead(5, 5, 0, 0, 0, 0);
    ASSERT_EQ(path.getAnzPoints(), 5);
    const float expected[] = {5, 2, 4, 1, 3};
    for (LONG i = 0; i < 5; ++i) {
        RBezierPoint p{};
        ASSERT_TRUE(path.getPoint(i, p));
        EXPECT_EQ(p.x, expected[i]) << i;
    }
    RBezierPoint none{};
    EXPECT_FALSE(path.getPoint(5, none));
    EXPECT_FALSE(path.getPoint(-1, none));
}

TEST(RBezier, PointEditorsIgnoreIndicesOutside)
{
    RBezier path;
    // This call takes the controls as offsets from the point: 10 - 1 = 9 and 20 - 2 = 18 for c1,
    // 10 + 3 = 13 and 20 + 4 = 24 for c2.
    path.addPointDC(0, 10, 20, -1, -2, 3, 4);
    RBezierPoint p{};
    ASSERT_TRUE(path.getPoint(0, p));
    EXPECT_EQ(p.c1x, 9);
    EXPECT_EQ(p.c1y, 18);
    EXPECT_EQ(p.c2x, 13);
    EXPECT_EQ(p.c2y, 24);

    // Index 1 lies just behind the only point and -1 just before it.
    for (LONG bad : {1, -1}) {
        path.setLinePoint(bad, 7, 7);
        path.setControl1(bad, 7, 7);
        path.setControl2(bad, 7, 7);
        path.setPoint(bad, 7, 7, 7, 7, 7, 7);
    }
    RBezierPoint after{};
    path.getPoint(0, after);
    EXPECT_EQ(after.x, 10);
    EXPECT_EQ(after.c1x, 9);
    EXPECT_EQ(after.c2x, 13);

    path.setLinePoint(0, 1, 2);
    path.setControl1(0, 3, 4);
    path.setControl2(0, 5, 6);
    path.getPoint(0, after);
    EXPECT_EQ(after.x, 1);
    EXPECT_EQ(after.y, 2);
    EXPECT_EQ(after.c1x, 3);
    EXPECT_EQ(after.c1y, 4);
    EXPECT_EQ(after.c2x, 5);
    EXPECT_EQ(after.c2y, 6);
}

TEST(RBezier, SegmentTailSetsControlsOnBothEnds)
{
    RBezier path;
    path.addSegmentTail(1, 1, 2, 2, 5, 5); // an empty path just gains the point
    // The first pair becomes the c2 of the point that was last, and the second pair the c1 of the
    // new point, whose own c2 stays 0 until another segment follows. In the call before, there was
    // no earlier point to take the pair 1, 1.
    path.addSegmentTail(6, 6, 8, 8, 10, 10);
    ASSERT_EQ(path.getAnzPoints(), 2);
    RBezierPoint first{}, last{};
    path.getPoint(0, first);
    path.getPoint(1, last);
    EXPECT_EQ(first.x, 5);
    EXPECT_EQ(first.c1x, 2);
    EXPECT_EQ(first.c2x, 6);
    EXPECT_EQ(first.c2y, 6);
    EXPECT_EQ(last.x, 10);
    EXPECT_EQ(last.c1x, 8);
    EXPECT_EQ(last.c1y, 8);
    EXPECT_EQ(last.c2x, 0);
    EXPECT_EQ(last.c2y, 0);
}

TEST(RBezier, PointCountAndCopies)
{
    RBezier path = wavePath();
    // Growing adds zeroed points at the end and shrinking keeps the first ones, so point 1 still
    // has x = 100 afterwards.
    path.setAnzPoints(20);
    EXPECT_EQ(path.getAnzPoints(), 20);
    RBezierPoint p{};
    ASSERT_TRUE(path.getPoint(19, p));
    EXPECT_EQ(p.x, 0);
    path.setAnzPoints(2);
    ASSERT_TRUE(path.getPoint(1, p));
    EXPECT_EQ(p.x, 100);

    RBezier copy(path);
    EXPECT_EQ(copy.getAnzPoints(), 2);
    // The copy owns its points: emptying the original must not reach it.
    path.setAnzPoints(0);
    EXPECT_EQ(path.getAnzPoints(), 0);
    ASSERT_TRUE(copy.getPoint(1, p));
    EXPECT_EQ(p.x, 100);
    path.setAnzPoints(-4);
    EXPECT_EQ(path.getAnzPoints(), 0);
}

TEST(RBezier, ShortPathsEndAtOnce)
{
    RBezier empty;
    EXPECT_TRUE(empty.isEnd());
    // Without a segment a walk is over as soon as it starts. An empty path reports 0 as its
    // position, a single point reports itself, and a further nextPoint() changes nothing.
    empty.startDrawDistance(1, 8, 1);
    EXPECT_TRUE(empty.isEnd());
    EXPECT_EQ(empty.getActX(), 0);

    RBezier one;
    one.addPointTail(7, 9, 0, 0, 0, 0);
    one.startDrawTSpaced(0.1f);
    EXPECT_TRUE(one.isEnd());
    EXPECT_EQ(one.getActX(), 7);
    EXPECT_EQ(one.getActY(), 9);
    one.startDrawLines(4, 1);
    EXPECT_TRUE(one.isEnd());
    one.nextPoint();
    EXPECT_EQ(one.getActX(), 7);
}

TEST(RBezier, ParameterWalkCarriesAcrossSegments)
{
    RBezier path = wavePath();
    // The parameter runs over the whole path, here from 0 to 2: the whole part picks the segment
    // and the rest is t, so a step across a point keeps its remainder.
    path.startDrawTSpaced(0.3f);
    EXPECT_FALSE(path.isEnd());
    EXPECT_EQ(path.getActX(), 0);
    for (int i = 0; i < 4; ++i)
        path.nextPoint();
    // u = 1.2: segment 1 at t = 0.2.
    const Pos expected = curveAt(path, 1, 0.2);
    EXPECT_NEAR(path.getActX(), expected.x, 1e-3);
    EXPECT_NEAR(path.getActY(), expected.y, 1e-3);
    int steps = 4;
    // The limit on steps only keeps a walk that never ends from hanging the test.
    while (!path.isEnd() && steps < 100) {
        path.nextPoint();
        ++steps;
    }
    EXPECT_EQ(steps, 7); // 0.3 * 7 = 2.1 >= 2
    // The last step overshoots to 2.1 but stops on the last point itself, so the comparison is
    // exact.
    EXPECT_EQ(path.getActX(), 200);
    EXPECT_EQ(path.getActY(), 0);

    // A step that is not a positive number walks one segment per step.
    path.startDrawTSpaced(0);
    path.nextPoint();
    EXPECT_EQ(path.getActX(), 100);
    path.nextPoint();
    EXPECT_TRUE(path.isEnd());
    // NaN is tried apart from 0 because it fails every ordered comparison, so a plain test for
    // values up to 0 would let it through.
    path.startDrawTSpaced(std::nanf(""));
    path.nextPoint();
    EXPECT_EQ(path.getActX(), 100);
}

TEST(RBezier, LineWalkVisitsVerticesOnTheCurve)
{
    RBezier path = wavePath();
    path.startDrawLines(4, 1000); // the coarse precision asks for nothing more
    std::vector<Pos> seen;
    while (!path.isEnd() && seen.size() < 100) {
        path.nextPoint();
        seen.push_back({path.getActX(), path.getActY()});
    }
    // Two segments of four lines each. The start point is missing from the list because the loop
    // moves before it reads.
    ASSERT_EQ(seen.size(), 8u);
    for (size_t i = 0; i < seen.size(); ++i) {
        // Vertex i ends line i % 4 of segment i / 4: vertex 3 is segment 0 at t = 1, and vertex 5
        // is segment 1 at t = 0.5.
        const Pos on = curveAt(path, static_cast<LONG>(i / 4), double(i % 4 + 1) / 4);
        EXPECT_NEAR(seen[i].x, on.x, 1e-3) << i;
        EXPECT_NEAR(seen[i].y, on.y, 1e-3) << i;
    }
    EXPECT_EQ(seen.back().x, 200);

    // A fine precision cuts each segment into more lines, within the cap.
    path.startDrawLines(1, 0.01f);
    int steps = 0;
    while (!path.isEnd() && steps < 5000) {
        path.nextPoint();
        ++steps;
    }
    EXPECT_GT(steps, 8);
    EXPECT_LE(steps, 2 * 1024);
    // Zero for both the line count and the precision drives every segment to the cap of 1024
    // lines.
    path.startDrawLines(0, 0);
    steps = 0;
    while (!path.isEnd() && steps < 5000) {
        path.nextPoint();
        ++steps;
    }
    EXPECT_EQ(steps, 2 * 1024);
}

// The distance walk's invariants on the wave: starts at the first point,
// never moves farther than asked, never goes back, stays near the curve and
// ends exactly at the last point after about length / step steps.
TEST(RBezier, DistanceWalkKeepsItsInvariants)
{
    RBezier path = wavePath();
    // The reference length is the sum of both segments, measured with a finer precision than the
    // walk uses.
    const double length = path.calcLength(0, 0.01f) + path.calcLength(1, 0.01f);
    for (float step : {0.5f, 3.0f, 25.0f}) {
        path.startDrawDistance(step, 8, 0.05f);
        Pos prev{path.getActX(), path.getActY()};
        EXPECT_EQ(prev.x, 0);
        EXPECT_EQ(prev.y, 0);
        int steps = 0;
        double travelled = 0;
        while (!path.isEnd() && steps < 10000) {
            path.nextPoint();
            ++steps;
            const Pos now{path.getActX(), path.getActY()};
            const double moved = std::hypot(now.x - prev.x, now.y - prev.y);
            // The move is measured as a straight line, which can be shorter than the way along the
            // curve but not longer; the small allowance is for float rounding.
            EXPECT_LE(moved, step + 1e-3) << "step " << steps;
            EXPECT_GE(now.x, prev.x - 1e-4f) << "step " << steps;
            travelled += moved;
            prev = now;
        }
        EXPECT_EQ(prev.x, 200);
        EXPECT_EQ(prev.y, 0);
        // The last step stops early at the end of the path, which is why the quotient is rounded
        // up.
        EXPECT_NEAR(steps, std::ceil(length / step), 2) << step;
        // Straight moves cut corners, so they add up to a little less than
        // the length for long steps.
        EXPECT_LE(travelled, length + 1e-2) << step;
        // Only steps of 0.5 and 3 follow the bends closely enough for a bound of one percent.
        if (step < 5) {
            EXPECT_NEAR(travelled, length, length * 0.01) << step;
        }
    }
}

TEST(RBezier, DistanceWalkTakesTheGivenDistance)
{
    RBezier line;
    // With controls at 30 and 60 of 90 the curve is simply x = 90t, so distances can be read
    // straight from x.
    line.addPointTail(0, 0, 0, 0, 30, 0);
    line.addPointTail(90, 0, 60, 0, 0, 0);
    line.startDrawDistance(10, 8, 1);
    line.nextPoint();
    EXPECT_NEAR(line.getActX(), 10, 1e-3);
    // A distance given here counts for this move in place of the 10 from the start: 10 + 25 = 35.
    line.nextPoint(25);
    EXPECT_NEAR(line.getActX(), 35, 1e-3);
    // Negative and NaN distances leave the current point where it is.
    line.nextPoint(-5);
    line.nextPoint(std::nanf(""));
    EXPECT_NEAR(line.getActX(), 35, 1e-3);
    EXPECT_NEAR(line.getActAngle(), 0, 1e-6);
    // A distance beyond the end stops on the last point.
    line.nextPoint(1000);
    EXPECT_TRUE(line.isEnd());
    EXPECT_EQ(line.getActX(), 90);
    EXPECT_NEAR(line.calcLength(0, 0.1f), 90, 1e-3);
    // Two points make one segment, so segment 1 does not exist and has length 0.
    EXPECT_EQ(line.calcLength(1, 0.1f), 0);
    EXPECT_EQ(RBezier::calcDist(0, 0, 3, 4), 5);
}

TEST(RBezier, QuarterCircleLength)
{
    // The usual cubic approximation of a quarter circle of radius 100.
    constexpr float k = 55.2285f;
    // The controls lie on the tangents at both ends, k away from them; k is the radius times 4/3 *
    // (sqrt(2) - 1).
    RBezier arc;
    arc.addPointTail(100, 0, 0, 0, 100, k);
    arc.addPointTail(0, 100, k, 100, 0, 0);
    // The true arc measures about 157.08; the tolerance covers both the approximation and the
    // measuring.
    EXPECT_NEAR(arc.calcLength(0, 0.01f), 100 * std::numbers::pi / 2, 0.1);
}

TEST(RBezier, AnglesFollowTheTangentWithYDown)
{
    struct Case {
        float toX, toY, angle;
    };
    const double pi = std::numbers::pi;
    // Since y grows downwards, a line to (0, -100) points up and has the angle pi / 2. Angles grow
    // counterclockwise on the screen and stay below 2 pi, so down and right is 7 pi / 4 and not a
    // negative value.
    const Case kCases[] = {
        {100, 0, 0}, {0, -100, float(pi / 2)}, {-100, 0, float(pi)}, {0, 100, float(3 * pi / 2)},
        {100, -100, float(pi / 4)}, {100, 100, float(7 * pi / 4)},
    };
    for (const Case& c : kCases) {
        RBezier line;
        // Controls on the line points: the derivative vanishes at the ends
        // and the tangent falls back to the control polygon.
        line.addPointTail(0, 0, 0, 0, 0, 0);
        line.addPointTail(c.toX, c.toY, c.toX, c.toY, 0, 0);
        // Half steps visit t = 0, 0.5 and 1, so the angle is checked at both ends, where the
        // derivative vanishes, and in the middle, where it does not.
        line.startDrawTSpaced(0.5f);
        EXPECT_NEAR(line.getActAngle(), c.angle, 1e-5) << c.toX << "," << c.toY;
        line.nextPoint();
        EXPECT_NEAR(line.getActAngle(), c.angle, 1e-5) << c.toX << "," << c.toY;
        line.nextPoint();
        EXPECT_TRUE(line.isEnd());
        EXPECT_NEAR(line.getActAngle(), c.angle, 1e-5) << c.toX << "," << c.toY;
    }
    RBezier still;
    EXPECT_EQ(still.getActAngle(), 0);
}

TEST(RBezier, ChangingThePointCountEndsTheWalk)
{
    RBezier path = wavePath();
    path.startDrawDistance(1, 8, 1);
    path.nextPoint();
    ASSERT_FALSE(path.isEnd());
    // A changed point count must end the walk, because its segment may no longer exist.
    path.setAnzPoints(1);
    EXPECT_TRUE(path.isEnd());
    path.nextPoint(); // must not touch the dropped table
    path.clear();
    EXPECT_EQ(path.getAnzPoints(), 0);
    EXPECT_EQ(path.getActX(), 0);
}

struct IntersectCase {
    MSPoint a1, a2, b1, b2;
    bool crosses;
    // Where the crossing lies along each line: 0 at its first point, 1 at its second. Lines are
    // not cut at their points, so a2 = (10, 0) with a crossing at x = 15 gives ua = 1.5 and still
    // counts; a caller that needs segments has to check both values for the range 0 to 1.
    double ua, ub;
};

TEST(LineCalc, IntersectionTable)
{
    // In the row with 2000000000 the differences are 4000000000, beyond 32 bits, and a product of
    // two of them is 1.6e19, beyond signed 64 bits. In the last row both directions have equal x
    // and y parts, so the lines are parallel although their lengths differ by one unit.
    const IntersectCase kCases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, 0.5, 0.5},
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false, 0, 0},        // parallel
        {{0, 0}, {10, 0}, {20, 0}, {30, 0}, false, 0, 0},       // collinear
        {{0, 0}, {0, 0}, {0, 5}, {10, 5}, false, 0, 0},         // degenerate
        {{0, 0}, {10, 0}, {15, -5}, {15, 5}, true, 1.5, 0.5},   // beyond a2
        {{0, 0}, {4, 0}, {1, 0}, {1, 8}, true, 0.25, 0},
        // Products far beyond 64 bits stay exact.
        {{-2000000000, 0}, {2000000000, 0}, {0, -2000000000}, {0, 2000000000}, true, 0.5, 0.5},
        {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN + 1, INT32_MIN}, {INT32_MAX, INT32_MAX - 1}, false, 0, 0},
    };
    for (const IntersectCase& c : kCases) {
        // The start value -9 shows that both results are written in each case, as 0 when there is
        // no crossing.
        double ua = -9, ub = -9;
        EXPECT_EQ(LineCalc::calcLineIntersectInt(c.a1, c.a2, c.b1, c.b2, ua, ub), c.crosses) << c.b1.x;
        EXPECT_DOUBLE_EQ(ua, c.ua) << c.b1.x;
        EXPECT_DOUBLE_EQ(ub, c.ub) << c.b1.x;
    }
}

} // namespace
