// The runs at either end of a text whose characters are all in a set (or,
// for a tail with inSet false, all outside it): what views and strings trim.
#pragma once

#include <corelib/MCharset.h>

#include <cstdint>

inline int32_t headRun(MCharset const& set, char const* s, int32_t length)
{
    int32_t n = 0;
    while (n < length && set.isInSet(s[n]))
        ++n;
    return n;
}

inline int32_t tailRun(MCharset const& set, char const* s, int32_t length, bool inSet = true)
{
    int32_t n = 0;
    while (n < length && set.isInSet(s[length - 1 - n]) == inSet)
        ++n;
    return n;
}
