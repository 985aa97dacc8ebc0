// The range rule of setR for views and strings: the ends of a reversed range
// are swapped (and the caller's mistake reported), then both are limited to
// the text.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>

// False for an empty text, which leaves no range to take.
inline bool limitRange(int32_t length, int32_t& from, int32_t& to, char const* reversedWarning)
{
    if (to < from) {
        WMSG("%s", reversedWarning);
        int32_t t = from;
        from = to;
        to = t;
    }
    if (length == 0)
        return false;
    auto limit = [&](int32_t i) { return i < 0 ? 0 : (i > length - 1 ? length - 1 : i); };
    from = limit(from);
    to = limit(to);
    return true;
}
