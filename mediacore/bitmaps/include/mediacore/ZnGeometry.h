// The plain 2D values of the host's geometry in double precision: ZnPoint,
// ZnRect (two corners) and ZnTriangle (three points). Copied by value, usable
// from any thread; equality is exact comparison of the doubles.
#pragma once

class ZnPoint {
public:
    constexpr ZnPoint() = default;
    constexpr ZnPoint(double x, double y) : x(x), y(y) {}

    constexpr bool operator==(const ZnPoint& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const ZnPoint& other) const { return !(*this == other); }
    constexpr ZnPoint& operator+=(const ZnPoint& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }

    constexpr double getX() const { return x; }
    constexpr double getY() const { return y; }

    double x = 0.0;
    double y = 0.0;
};

// The first corner in x1, y1, the second in x2, y2; bounding boxes keep the
// minimum corner first. A default rectangle is (0, 0, 0, 0).
class ZnRect {
public:
    constexpr ZnRect() = default;
    constexpr ZnRect(double x1, double y1, double x2, double y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
    constexpr ZnRect(const ZnPoint& a, const ZnPoint& b) : x1(a.x), y1(a.y), x2(b.x), y2(b.y) {}

    constexpr bool operator==(const ZnRect& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
    constexpr bool operator!=(const ZnRect& o) const { return !(*this == o); }

    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

class ZnTriangle {
public:
    constexpr ZnTriangle() = default;
    constexpr ZnTriangle(const ZnPoint& p1, const ZnPoint& p2, const ZnPoint& p3) : p1(p1), p2(p2), p3(p3) {}

    constexpr bool operator==(const ZnTriangle& o) const { return p1 == o.p1 && p2 == o.p2 && p3 == o.p3; }
    constexpr bool operator!=(const ZnTriangle& o) const { return !(*this == o); }

    ZnPoint p1;
    ZnPoint p2;
    ZnPoint p3;
};
