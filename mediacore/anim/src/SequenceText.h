// The small text reads of the sequence script and block file, on borrowed
// views that never look past their length. White space is space, carriage
// return, line feed and tab; numbers are the leading decimal digits (0 when
// there are none), held at the largest 32-bit value when longer.
#pragma once

#include <corelib/MCString.h>

#include <cstdint>

namespace sequence_text {

inline bool isWhite(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline MCString trimmed(MCString const& s)
{
    const char* p = s.getStartAdr();
    int32_t from = 0;
    int32_t to = s.strLen();
    while (from < to && isWhite(p[from]))
        ++from;
    while (to > from && isWhite(p[to - 1]))
        --to;
    return MCString(p + from, to - from);
}

// The first position of c, or -1.
inline int32_t find(MCString const& s, char c)
{
    for (int32_t i = 0; i < s.strLen(); ++i)
        if (s.getStartAdr()[i] == c)
            return i;
    return -1;
}

inline MCString head(MCString const& s, int32_t n)
{
    return MCString(s.getStartAdr(), n);
}

// What follows position `at`.
inline MCString tailAfter(MCString const& s, int32_t at)
{
    return at + 1 >= s.strLen() ? MCString() : MCString(s.getStartAdr() + at + 1, s.strLen() - at - 1);
}

inline int32_t leadingNumber(MCString const& s)
{
    int64_t value = 0;
    for (int32_t i = 0; i < s.strLen() && isDigit(s.getStartAdr()[i]); ++i) {
        value = value * 10 + (s.getStartAdr()[i] - '0');
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

inline bool allDigits(MCString const& s)
{
    for (int32_t i = 0; i < s.strLen(); ++i)
        if (!isDigit(s.getStartAdr()[i]))
            return false;
    return true;
}

// Cuts the next field off `rest`: the text up to the next `separator`,
// trimmed (all of it when there is none).
inline MCString nextField(MCString& rest, char separator = ',')
{
    const int32_t at = find(rest, separator);
    if (at < 0) {
        MCString field = trimmed(rest);
        rest.clear();
        return field;
    }
    MCString field = trimmed(head(rest, at));
    rest = tailAfter(rest, at);
    return field;
}

} // namespace sequence_text
