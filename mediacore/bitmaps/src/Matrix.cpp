/*
 * Keeps a 4 x 4 matrix row by row in one array, with rows and columns counted from 1, and fills it
 * as an identity or a rotation or multiplies it in place.
 */
#include <mediacore/Matrix.h>
#include <mediacore/Point3D.h>

#include <cassert>
#include <cmath>

void Matrix::setIdentity()
{
    for (int i = 0; i < 16; ++i)
        values[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void Matrix::setValue(unsigned short row, unsigned short column, float value)
{
    assert(row >= 1 && row <= 4 && column >= 1 && column <= 4);
    if (row < 1 || row > 4 || column < 1 || column > 4)
        return;
    values[(row - 1) * 4 + (column - 1)] = value;
}

Matrix& Matrix::operator*=(const Matrix& m)
{
    // The product overwrites the values it is computed from, so the old ones are copied first; `m
    // *= m` must read that copy on both sides.
    const Matrix left = *this;
    const Matrix& right = &m == this ? left : m;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            float sum = 0.0f;
            for (int k = 1; k <= 4; ++k)
                sum += left.at(i, k) * right.at(k, j);
            values[(i - 1) * 4 + (j - 1)] = sum;
        }
    return *this;
}

// The axis must have length 1, as nothing here normalizes it; the angle is in radians. Points
// multiply as rows from the left: axis (0, 0, 1) with a quarter turn makes row 1 (0, 1, 0), so (1,
// 0, 0) goes to (0, 1, 0).
void Matrix::setRotate(const Point3D& axis, float angle)
{
    const double x = axis.getX();
    const double y = axis.getY();
    const double z = axis.getZ();
    const double c = std::cos(double(angle));
    const double s = std::sin(double(angle));
    setIdentity();
    setValue(1, 1, float(c * (1 - x * x) + x * x));
    setValue(1, 2, float((1 - c) * x * y + s * z));
    setValue(1, 3, float((1 - c) * x * z - s * y));
    setValue(2, 1, float((1 - c) * x * y - s * z));
    setValue(2, 2, float(c * (1 - y * y) + y * y));
    setValue(2, 3, float((1 - c) * y * z + s * x));
    setValue(3, 1, float((1 - c) * x * z + s * y));
    setValue(3, 2, float((1 - c) * y * z - s * x));
    setValue(3, 3, float(c * (1 - z * z) + z * z));
}
