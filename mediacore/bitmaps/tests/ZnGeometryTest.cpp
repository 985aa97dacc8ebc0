/*
 * Checks that points, rectangles and triangles start at zero and compare their coordinates
 * exactly, without a tolerance. The unequal cases change one coordinate at a time, so a comparison
 * that skipped it would show up.
 */
#include <mediacore/ZnGeometry.h>

#include <gtest/gtest.h>

namespace {

TEST(ZnGeometry, PointsCompareExactlyAndAdd)
{
    constexpr ZnPoint origin;
    static_assert(origin.getX() == 0.0 && origin.getY() == 0.0);
    ZnPoint p(1.5, -2.0);
    ZnPoint& same = (p += ZnPoint(0.5, 2.0));
    EXPECT_EQ(&same, &p);
    EXPECT_EQ(p, ZnPoint(2.0, 0.0));
    EXPECT_NE(p, ZnPoint(2.0, 1e-300));
    // In doubles 0.1 + 0.2 is slightly more than 0.3, and even that last-bit difference has to
    // count.
    EXPECT_NE(ZnPoint(0.1 + 0.2, 0), ZnPoint(0.3, 0));
}

TEST(ZnGeometry, RectanglesAndTrianglesCompareEveryValue)
{
    const ZnRect fromPoints(ZnPoint(1, 2), ZnPoint(3, 4));
    EXPECT_EQ(fromPoints, ZnRect(1, 2, 3, 4));
    EXPECT_NE(fromPoints, ZnRect(1, 2, 3, 5));
    EXPECT_NE(fromPoints, ZnRect(0, 2, 3, 4));
    EXPECT_EQ(ZnRect(), ZnRect(0, 0, 0, 0));

    const ZnTriangle t(ZnPoint(0, 0), ZnPoint(1, 0), ZnPoint(0, 1));
    ZnTriangle copy;
    EXPECT_EQ(copy, ZnTriangle(ZnPoint(), ZnPoint(), ZnPoint()));
    copy = t;
    EXPECT_EQ(copy, t);
    EXPECT_NE(copy, ZnTriangle(ZnPoint(0, 0), ZnPoint(1, 0), ZnPoint(0, 2)));
    EXPECT_NE(copy, ZnTriangle(ZnPoint(0, 1), ZnPoint(1, 0), ZnPoint(0, 1)));
}

} // namespace
