// Case-insensitive text helpers for path translation: byte-wise through the
// engine's Windows-1252 upper-case table, so that sorting, prefix tests and
// equality agree with each other.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MCharset.h>

#include <cstdint>

namespace pathtext {

inline unsigned char folded(char c) { return static_cast<unsigned char>(mc_upperChr(c)); }

// <0, 0 or >0 as a sorts before, with or after b.
inline int compare(MCString const& a, MCString const& b)
{
    int32_t n = a.strLen() < b.strLen() ? a.strLen() : b.strLen();
    char const* p = a.getStartAdr();
    char const* q = b.getStartAdr();
    for (int32_t i = 0; i < n; ++i)
        if (folded(p[i]) != folded(q[i]))
            return folded(p[i]) < folded(q[i]) ? -1 : 1;
    return a.strLen() == b.strLen() ? 0 : (a.strLen() < b.strLen() ? -1 : 1);
}

inline bool equal(MCString const& a, MCString const& b) { return a.strLen() == b.strLen() && compare(a, b) == 0; }

// The number of leading characters a and b share.
inline int32_t commonLength(MCString const& a, MCString const& b)
{
    int32_t n = a.strLen() < b.strLen() ? a.strLen() : b.strLen();
    int32_t i = 0;
    while (i < n && folded(a.getStartAdr()[i]) == folded(b.getStartAdr()[i]))
        ++i;
    return i;
}

inline bool startsWith(MCString const& text, MCString const& prefix)
{
    return prefix.strLen() <= text.strLen() && commonLength(text, prefix) == prefix.strLen();
}

// The characters of `text` from `from` on (empty past the end).
inline MCString tail(MCString const& text, int32_t from)
{
    return from >= text.strLen() ? MCString() : MCString(text.getStartAdr() + from, text.strLen() - from);
}

} // namespace pathtext
