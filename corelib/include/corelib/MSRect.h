// The integer pixel rectangle of the engine and the interval arithmetic that
// rectangles and regions are built on. A plain value, usable from any thread.
//
// Coverage is half-open: a normalized rectangle covers x1 <= x < x2 and
// y1 <= y < y2, as a Win32 RECT does. Nothing keeps the corners ordered; a
// reversed rectangle (x2 < x1 or y2 < y1) stays so until normalize(). The
// exact tests (contain, overlap, touch) accept either order on each axis; the
// *Quick tests and the region need normalized rectangles. A rectangle is empty
// only when x1 == x2 or y1 == y2.
#pragma once

#include <corelib/MSPoint.h>

#include <algorithm>

// out.x = the smallest of the four values, out.y = the largest.
constexpr void coo__union2values(LONG a1, LONG a2, LONG b1, LONG b2, MSPoint& out)
{
    out.x = std::min(std::min(a1, a2), std::min(b1, b2));
    out.y = std::max(std::max(a1, a2), std::max(b1, b2));
}

// The intersection of the intervals [a1, a2] and [b1, b2] (either order); an
// empty intersection becomes the zero-length interval at out.x.
constexpr void coo__overlap2values(LONG a1, LONG a2, LONG b1, LONG b2, MSPoint& out)
{
    out.x = std::max(std::min(a1, a2), std::min(b1, b2));
    out.y = std::min(std::max(a1, a2), std::max(b1, b2));
    if (out.y < out.x)
        out.y = out.x;
}

class MSRect {
public:
    LONG x1 = 0;
    LONG y1 = 0;
    LONG x2 = 0;
    LONG y2 = 0;

    constexpr MSRect() = default;
    constexpr MSRect(LONG px1, LONG py1, LONG px2, LONG py2) : x1(px1), y1(py1), x2(px2), y2(py2) {}
    constexpr MSRect(const MSPoint& p1, const MSPoint& p2) : x1(p1.x), y1(p1.y), x2(p2.x), y2(p2.y) {}
    constexpr MSRect(const tagRECT& r) : x1(r.left), y1(r.top), x2(r.right), y2(r.bottom) {}

    constexpr MSRect& operator=(const tagRECT& r) { return set(r.left, r.top, r.right, r.bottom); }
    constexpr operator tagRECT() const { return tagRECT{x1, y1, x2, y2}; }

    constexpr MSRect& set(LONG px1, LONG py1, LONG px2, LONG py2)
    {
        x1 = px1;
        y1 = py1;
        x2 = px2;
        y2 = py2;
        return *this;
    }
    constexpr MSRect& set(const MSPoint& p1, const MSPoint& p2) { return set(p1.x, p1.y, p2.x, p2.y); }

    constexpr MSRect& setX1(LONG v) { x1 = v; return *this; }
    constexpr MSRect& setY1(LONG v) { y1 = v; return *this; }
    constexpr MSRect& setX2(LONG v) { x2 = v; return *this; }
    constexpr MSRect& setY2(LONG v) { y2 = v; return *this; }
    constexpr MSRect& setP1(const MSPoint& p) { x1 = p.x; y1 = p.y; return *this; }
    constexpr MSRect& setP2(const MSPoint& p) { x2 = p.x; y2 = p.y; return *this; }
    constexpr MSRect& setW(LONG w) { x2 = corelib_detail::wrapAdd(x1, w); return *this; }
    constexpr MSRect& setH(LONG h) { y2 = corelib_detail::wrapAdd(y1, h); return *this; }

    constexpr LONG getX1() const { return x1; }
    constexpr LONG getY1() const { return y1; }
    constexpr LONG getX2() const { return x2; }
    constexpr LONG getY2() const { return y2; }
    // Signed: negative for a reversed rectangle.
    constexpr LONG getW() const { return corelib_detail::wrapSub(x2, x1); }
    constexpr LONG getH() const { return corelib_detail::wrapSub(y2, y1); }
    constexpr void getP1(MSPoint& p) const { p.set(x1, y1); }
    constexpr void getP2(MSPoint& p) const { p.set(x2, y2); }
    constexpr void getSize(MSPoint& p) const { p.set(getW(), getH()); }

    constexpr bool operator==(const MSRect& o) const { return x1 == o.x1 && x2 == o.x2 && y1 == o.y1 && y2 == o.y2; }
    constexpr bool operator!=(const MSRect& o) const { return !(*this == o); }

    constexpr bool isEmpty() const { return x1 == x2 || y1 == y2; }

    constexpr MSRect& move(LONG dx, LONG dy)
    {
        using corelib_detail::wrapAdd;
        return set(wrapAdd(x1, dx), wrapAdd(y1, dy), wrapAdd(x2, dx), wrapAdd(y2, dy));
    }
    constexpr MSRect& move(const MSPoint& d) { return move(d.x, d.y); }

    constexpr MSRect& normalize()
    {
        if (x2 < x1)
            std::swap(x1, x2);
        if (y2 < y1)
            std::swap(y1, y2);
        return *this;
    }

    // Exact tests: either corner order on each axis.
    constexpr bool contain(const MSPoint& p) const
    {
        return std::min(x1, x2) <= p.x && p.x < std::max(x1, x2)
            && std::min(y1, y2) <= p.y && p.y < std::max(y1, y2);
    }
    // Closed test: b's edges may lie on this rectangle's edges.
    constexpr bool contain(const MSRect& b) const
    {
        return inClosed(b.x1, x1, x2) && inClosed(b.x2, x1, x2)
            && inClosed(b.y1, y1, y2) && inClosed(b.y2, y1, y2);
    }
    // Rectangles that only share an edge do not overlap.
    constexpr bool overlap(const MSRect& b) const
    {
        return std::min(b.x1, b.x2) < std::max(x1, x2) && std::max(b.x1, b.x2) > std::min(x1, x2)
            && std::min(b.y1, b.y2) < std::max(y1, y2) && std::max(b.y1, b.y2) > std::min(y1, y2);
    }
    // Shared edges and corners touch.
    constexpr bool touch(const MSRect& b) const
    {
        return std::min(b.x1, b.x2) <= std::max(x1, x2) && std::max(b.x1, b.x2) >= std::min(x1, x2)
            && std::min(b.y1, b.y2) <= std::max(y1, y2) && std::max(b.y1, b.y2) >= std::min(y1, y2);
    }

    // The same tests for normalized rectangles. Containment and overlap of
    // rectangles combine their four tests without branches: in a region
    // merge whether a piece lies inside or meets a rectangle follows no
    // pattern.
    constexpr bool containQuick(const MSPoint& p) const { return x1 <= p.x && p.x < x2 && y1 <= p.y && p.y < y2; }
    constexpr bool containQuick(const MSRect& b) const
    {
        return (b.x1 >= x1) & (b.x2 <= x2) & (b.y1 >= y1) & (b.y2 <= y2);
    }
    constexpr bool overlapQuick(const MSRect& b) const
    {
        return (b.x1 < x2) & (b.x2 > x1) & (b.y1 < y2) & (b.y2 > y1);
    }
    constexpr bool touchQuick(const MSRect& b) const { return b.x1 <= x2 && b.x2 >= x1 && b.y1 <= y2 && b.y2 >= y1; }

    // this = the bounding rectangle of a and b (normalized). Empty arguments
    // count like any other. Either argument may be this rectangle.
    constexpr MSRect& unionRect(const MSRect& a, const MSRect& b)
    {
        MSPoint h, v;
        coo__union2values(a.x1, a.x2, b.x1, b.x2, h);
        coo__union2values(a.y1, a.y2, b.y1, b.y2, v);
        return set(h.x, v.x, h.y, v.y);
    }
    // this = the intersection of a and b (normalized), empty when they do not
    // overlap. Either argument may be this rectangle.
    constexpr MSRect& overlapRect(const MSRect& a, const MSRect& b)
    {
        MSPoint h, v;
        coo__overlap2values(a.x1, a.x2, b.x1, b.x2, h);
        coo__overlap2values(a.y1, a.y2, b.y1, b.y2, v);
        return set(h.x, v.x, h.y, v.y);
    }

private:
    static constexpr bool inClosed(LONG v, LONG a, LONG b) { return std::min(a, b) <= v && v <= std::max(a, b); }
};

// Splits the union of a and b into at most three disjoint normalized
// rectangles (top band, middle band, bottom band, with bands joined where
// their x extents agree) and returns how many of o1, o2, o3 it filled, always
// from o1 on. Two empty rectangles give 0 and write nothing; rectangles that
// do not overlap come back as they are (normalized).
LONG coo__combineRects(const MSRect& a, const MSRect& b, MSRect& o1, MSRect& o2, MSRect& o3);
