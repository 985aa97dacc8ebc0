// The integer pixel point of the engine: a plain value, copied by value and
// passed by reference, usable from any thread.
//
// Arithmetic on the coordinates wraps at 32 bits (as the Win32 LONG it mirrors
// did) instead of overflowing.
#pragma once

#include <platform/WinTypes.h>

#include <cstdint>

namespace corelib_detail {

constexpr LONG wrapAdd(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr LONG wrapSub(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace corelib_detail

class MSPoint {
public:
    LONG x = 0;
    LONG y = 0;

    constexpr MSPoint() = default;
    constexpr MSPoint(LONG px, LONG py) : x(px), y(py) {}
    constexpr MSPoint(const tagPOINT& p) : x(p.x), y(p.y) {}

    constexpr MSPoint& operator=(const tagPOINT& p)
    {
        x = p.x;
        y = p.y;
        return *this;
    }
    constexpr operator tagPOINT() const { return tagPOINT{x, y}; }

    constexpr MSPoint& set(LONG px, LONG py)
    {
        x = px;
        y = py;
        return *this;
    }
    constexpr MSPoint& setX(LONG px)
    {
        x = px;
        return *this;
    }
    constexpr MSPoint& setY(LONG py)
    {
        y = py;
        return *this;
    }

    constexpr LONG getX() const { return x; }
    constexpr LONG getY() const { return y; }

    constexpr bool operator==(const MSPoint& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const MSPoint& o) const { return !(*this == o); }

    constexpr MSPoint& operator+=(const MSPoint& o)
    {
        x = corelib_detail::wrapAdd(x, o.x);
        y = corelib_detail::wrapAdd(y, o.y);
        return *this;
    }
    constexpr MSPoint& operator-=(const MSPoint& o)
    {
        x = corelib_detail::wrapSub(x, o.x);
        y = corelib_detail::wrapSub(y, o.y);
        return *this;
    }
};
