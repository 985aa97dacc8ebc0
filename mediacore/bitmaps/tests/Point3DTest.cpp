/*
 * Checks the row-vector arithmetic of Point3D and Matrix. A point is multiplied from the left, so
 * translation sits in the fourth matrix row and a product of matrices applies its left factor
 * first. The helpers build points with any w and look at the raw matrix elements, which lets the
 * tests compare complete results. Several cases use one object as both operand and target to show
 * that old values are read before they are overwritten.
 */
#include <mediacore/Matrix.h>
#include <mediacore/Point3D.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

// A point with any w: (x, y, z, 1) times the identity whose last element is w.
Point3D point(float x, float y, float z, float w)
{
    Point3D p;
    // setPoint always leaves w at 1, so the requested w has to come from the multiplication below.
    // The identity's other elements leave x, y and z alone.
    p.setPoint(x, y, z);
    Matrix weight;
    weight.setValue(4, 4, w);
    p *= weight;
    return p;
}

// With the default tolerance of 0 the components must be exactly equal, and a NaN fails.
void expectPoint(const Point3D& p, float x, float y, float z, float w, float tolerance = 0.0f)
{
    EXPECT_NEAR(p.getX(), x, tolerance);
    EXPECT_NEAR(p.getY(), y, tolerance);
    EXPECT_NEAR(p.getZ(), z, tolerance);
    EXPECT_NEAR(p.getW(), w, tolerance);
}

void elements(const Matrix& m, float out[16])
{
    // The copy below reads the object as 16 plain floats; an added member or virtual method stops
    // the build here.
    static_assert(std::is_trivially_copyable_v<Matrix> && sizeof(Matrix) == 16 * sizeof(float));
    std::memcpy(out, &m, sizeof(Matrix));
}

void expectIdentity(const Matrix& m, float tolerance = 0.0f)
{
    float e[16];
    elements(m, e);
    // In a 4 x 4 matrix stored in one row, the diagonal elements are 0, 5, 10 and 15, the
    // multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(e[i], i % 5 == 0 ? 1.0f : 0.0f, tolerance) << "element " << i;
}

TEST(Point3D, DefaultsAndComponentArithmetic)
{
    expectPoint(Point3D(), 0, 0, 0, 1);
    expectIdentity(Matrix());

    Point3D p = point(1, 2, 3, 1);
    // Adding, subtracting and scaling treat w like the other components, so two points with w 1
    // give w 2. Only setPoint and setOrigin bring it back to 1.
    p += point(1, 1, 1, 1);
    expectPoint(p, 2, 3, 4, 2);
    Point3D q = point(1, 2, 3, 1);
    q -= q;
    expectPoint(q, 0, 0, 0, 0);
    Point3D r = point(1, 2, 3, 1);
    r *= 2.0f;
    expectPoint(r, 2, 4, 6, 2);
    r.setPoint(1, 2, 3);
    expectPoint(r, 1, 2, 3, 1);
    q.setPoint(r);
    expectPoint(q, 1, 2, 3, 1);
    q.setOrigin();
    expectPoint(q, 0, 0, 0, 1);
}

TEST(Point3D, IdentityAndTranslation)
{
    Point3D p = point(2, 3, 4, 1);
    p *= Matrix();
    expectPoint(p, 2, 3, 4, 1);

    Matrix move;
    // Elements (4, 1) to (4, 3) are added to x, y and z in proportion to w. A point with w 1 moves
    // by (10, 20, 30), and a direction with w 0 does not move.
    move.setValue(4, 1, 10);
    move.setValue(4, 2, 20);
    move.setValue(4, 3, 30);
    p *= move;
    expectPoint(p, 12, 23, 34, 1);

    Point3D direction = point(2, 3, 4, 0);
    expectPoint(direction, 2, 3, 4, 0);
    direction *= move;
    expectPoint(direction, 2, 3, 4, 0);
}

TEST(Point3D, CrossProductLengthAndNormalize)
{
    Point3D c;
    // The w values 7 and 0 take no part in the product, whose own w is 1.
    c.setVectorProduct(point(1, 0, 0, 7), point(0, 1, 0, 0));
    expectPoint(c, 0, 0, 1, 1);
    // The target may be an operand: (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    c.setVectorProduct(c, point(1, 0, 0, 1));
    expectPoint(c, 0, 1, 0, 1);

    Point3D p = point(3, 0, 4, 7);
    // The length is the root of 9 + 16 and leaves w out; normalize likewise keeps w at 7.
    EXPECT_EQ(p.getLength(), 5.0f);
    p.normalize();
    EXPECT_FLOAT_EQ(p.getX(), 0.6f);
    EXPECT_EQ(p.getY(), 0.0f);
    EXPECT_FLOAT_EQ(p.getZ(), 0.8f);
    EXPECT_EQ(p.getW(), 7.0f);

    Point3D origin;
    // A zero vector has no direction and stays unchanged, which avoids a division by zero.
    origin.normalize();
    expectPoint(origin, 0, 0, 0, 1);
    Point3D nan;
    nan.setPoint(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    nan.normalize();
    EXPECT_TRUE(std::isnan(nan.getX()));
    // Dividing by a NaN length would turn y into NaN too, so y at 0 shows that the vector was left
    // alone.
    EXPECT_EQ(nan.getY(), 0.0f);
}

TEST(Matrix, SetValueWritesRowMajor)
{
    Matrix m;
    // Row and column count from 1, so the element index is (row - 1) * 4 + column - 1: (1, 4) is
    // element 3 and (4, 1) is element 12.
    m.setValue(1, 4, 5.0f);
    m.setValue(4, 1, 7.0f);
    float e[16];
    elements(m, e);
    EXPECT_EQ(e[3], 5.0f);
    EXPECT_EQ(e[12], 7.0f);
}

// Release builds write nothing; debug builds assert.
TEST(MatrixDeathTest, SetValueOutsideWritesNothing)
{
    // The threadsafe style runs the test binary anew for each death check instead of continuing in
    // a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Matrix untouched;
    EXPECT_DEBUG_DEATH(untouched.setValue(0, 1, 9.0f), "");
    // Column 5 of row 1 would compute to element 4, a valid slot that belongs to row 2, so the row
    // and column must each be checked.
    EXPECT_DEBUG_DEATH(untouched.setValue(1, 5, 9.0f), "");
    EXPECT_DEBUG_DEATH(untouched.setValue(5, 5, 9.0f), "");
    // In a release build the calls above run in this process, so this check sees whether one of
    // them wrote. In a debug build they run in a child.
    expectIdentity(untouched);
}

TEST(Matrix, RotationsTurnTheStatedWay)
{
    struct Case {
        float axis[3];
        float from[3];
        float to[3];
    };
    // A positive quarter turn takes x to y about z, y to z about x, and z to x about y.
    constexpr Case kCases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : kCases) {
        Point3D axis = point(c.axis[0], c.axis[1], c.axis[2], 1);
        Matrix turn;
        turn.setRotate(axis, kHalfPi);
        Point3D p = point(c.from[0], c.from[1], c.from[2], 1);
        p *= turn;
        expectPoint(p, c.to[0], c.to[1], c.to[2], 1, 1e-6f);

        Matrix none;
        // The stray value proves that setRotate replaces the whole matrix and does not only fill
        // in the rotation part.
        none.setValue(2, 3, 42.0f);
        none.setRotate(axis, 0.0f);
        expectIdentity(none);
    }
    // An axis off the coordinate axes: a full turn in four quarters comes back.
    Point3D axis = point(1, 1, 1, 1);
    axis.normalize();
    Matrix quarter;
    quarter.setRotate(axis, kHalfPi);
    Point3D p = point(1, 2, 3, 1);
    for (int i = 0; i < 4; ++i)
        p *= quarter;
    expectPoint(p, 1, 2, 3, 1, 1e-5f);
}

TEST(Matrix, ProductAppliesLeftThenRight)
{
    Matrix a;
    a.setRotate(point(0, 0, 1, 1), 0.3f);
    a.setValue(4, 1, 2);
    a.setValue(4, 3, -1);
    Matrix b;
    b.setRotate(point(1, 0, 0, 1), -1.1f);
    // Elements outside a pure rotation make the two matrices general, so that swapping the factors
    // could not pass by accident.
    b.setValue(1, 2, 0.5f);
    b.setValue(4, 2, 3);

    Point3D stepwise = point(1, 2, 3, 1);
    stepwise *= a;
    stepwise *= b;
    Matrix ab = a;
    ab *= b;
    Point3D once = point(1, 2, 3, 1);
    once *= ab;
    // The two ways round in a different order, hence the small tolerance.
    expectPoint(once, stepwise.getX(), stepwise.getY(), stepwise.getZ(), stepwise.getW(), 1e-5f);

    // Squaring in place multiplies by the old value.
    Matrix copy = a;
    Matrix squared = a;
    squared *= copy;
    // The target is also the right factor here; writing results straight into it would spoil
    // elements still to be read. Both ways do the same arithmetic, so equality is exact.
    a *= a;
    float e1[16], e2[16];
    elements(a, e1);
    elements(squared, e2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(e1[i], e2[i]) << "element " << i;
}

} // namespace
