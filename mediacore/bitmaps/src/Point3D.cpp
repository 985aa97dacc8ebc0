/*
 * Does arithmetic on points of four floats: products with a matrix or a number, sums, cross
 * product, and length and scaling over x, y and z.
 */
#include <mediacore/Point3D.h>

#include <cmath>

Point3D& Point3D::operator*=(const Matrix& m)
{
    // The old coordinates are copied because each result needs all four. The point is a row times
    // the matrix, so result i uses column i.
    const float in[4] = {x, y, z, w};
    float* out[4] = {&x, &y, &z, &w};
    for (int i = 1; i <= 4; ++i) {
        float sum = 0.0f;
        for (int k = 1; k <= 4; ++k)
            sum += in[k - 1] * m.at(k, i);
        *out[i - 1] = sum;
    }
    return *this;
}

Point3D& Point3D::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
}

Point3D& Point3D::operator+=(const Point3D& p)
{
    x += p.x;
    y += p.y;
    z += p.z;
    w += p.w;
    return *this;
}

Point3D& Point3D::operator-=(const Point3D& p)
{
    x -= p.x;
    y -= p.y;
    z -= p.z;
    w -= p.w;
    return *this;
}

// The results are computed before they are stored, so `a` or `b` may be this point.
void Point3D::setVectorProduct(const Point3D& a, const Point3D& b)
{
    const float cx = a.y * b.z - a.z * b.y;
    const float cy = a.z * b.x - a.x * b.z;
    const float cz = a.x * b.y - a.y * b.x;
    setPoint(cx, cy, cz);
}

float Point3D::getLength() const { return std::sqrt(x * x + y * y + z * z); }

void Point3D::normalize()
{
    const float length = getLength();
    // A zero or NaN length leaves the point unchanged. Otherwise (3, 0, 4) with length 5 becomes
    // (0.6, 0, 0.8); w is kept.
    if (length == 0.0f || std::isnan(length))
        return;
    const float scale = 1.0f / length;
    x *= scale;
    y *= scale;
    z *= scale;
}
