// The engine's one rounding rule from floating point to a 32-bit integer:
// the floor of the value plus 0.5, so halves round up (0.5 to 1, -0.5 to 0).
// Results beyond the 32-bit range are clamped to it and NaN gives 0, since a
// conversion of an out-of-range double to an integer is undefined in C++.
// Used for pixel positions, coordinates and movements; callable from any thread.
#pragma once

#include <platform/WinTypes.h>

#include <cmath>
#include <cstdint>

inline LONG roundToLong(double value)
{
    const double r = std::floor(value + 0.5);
    if (!(r == r))
        return 0;
    if (r <= double(INT32_MIN))
        return INT32_MIN;
    if (r >= double(INT32_MAX))
        return INT32_MAX;
    return static_cast<LONG>(r);
}
