// Point3D: a homogeneous point or direction of four single-precision
// components (w is 1 for a point), transformed as a row vector by Matrix.
// A plain value, copied by value, usable from any thread.
#pragma once

#include <mediacore/Matrix.h>

class Point3D {
public:
    Point3D() { setOrigin(); }

    void setOrigin() { setPoint(0.0f, 0.0f, 0.0f); }
    // Sets x, y and z; w becomes 1 whatever it was.
    void setPoint(float px, float py, float pz)
    {
        x = px;
        y = py;
        z = pz;
        w = 1.0f;
    }
    void setPoint(const Point3D& p) { *this = p; }

    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }
    float getW() const { return w; }

    // this = (x, y, z, w) x m, w included and no division by w afterwards,
    // so a translation takes effect in proportion to w.
    Point3D& operator*=(const Matrix& m);
    // The four components, w included.
    Point3D& operator*=(float s);
    Point3D& operator+=(const Point3D& p);
    Point3D& operator-=(const Point3D& p);

    // this = a x b over x, y and z; w = 1. Either operand may be this point.
    void setVectorProduct(const Point3D& a, const Point3D& b);
    // The length of x, y and z; w is not used.
    float getLength() const;
    // Scales x, y and z to length 1, w unchanged; a point of length 0 (or
    // NaN) stays as it is.
    void normalize();

private:
    float x;
    float y;
    float z;
    float w;
};
