// Matrix: a 4x4 single-precision transform in row-major order, for row
// vectors multiplied from the left (Direct3D's convention): rows 1-3,
// columns 1-3 hold the linear part, row 4 the translation. Rows and columns
// count from 1. A plain value, copied by value, usable from any thread.
#pragma once

class Point3D;

class Matrix {
public:
    Matrix() { setIdentity(); }

    void setIdentity();
    void setMatrix(const Matrix& m) { *this = m; }
    // Sets the element in row and column (each 1 to 4); outside that range
    // nothing is written (asserted in debug builds).
    void setValue(unsigned short row, unsigned short column, float value);
    // this = this x m: the transform that applies the old matrix first and m
    // second. Each element is a single-precision sum built k = 1 to 4;
    // squaring (m being this matrix) multiplies by the old value.
    Matrix& operator*=(const Matrix& m);
    // The rotation by angle (radians) about the axis through the origin given
    // by the point's x, y and z, which must have length 1. A positive angle
    // about (0, 0, 1) turns (1, 0, 0) towards (0, 1, 0). Worked out in double
    // precision, each element rounded to single precision once.
    void setRotate(const Point3D& axis, float angle);

private:
    friend class Point3D;

    float at(int row, int column) const { return values[(row - 1) * 4 + (column - 1)]; }

    float values[16];
};
