// The engine's rounding of float positions to pixels: the floor of the value
// plus 0.5, clamped to the 32-bit range (NaN counts as 0).
#pragma once

#include <platform/WinTypes.h>

#include <cmath>
#include <cstdint>

inline LONG roundHalfUp(double value)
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
