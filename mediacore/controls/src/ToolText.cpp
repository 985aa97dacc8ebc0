/*
 * Turns pieces of comma-separated text into trimmed fields, numbers and positions. point splits at
 * the first comma and passes both halves through coordinate, which clamps what number reads.
 */
#include "ToolText.h"

#include <corelib/MCharset.h>

#include <algorithm>
#include <limits>

namespace tooltext {

namespace {

constexpr short kWhiteSpaceSet = 16;

} // namespace

bool named(MCString const& text, MCString const& wanted)
{
    return strcmpci(MCNString(text), MCNString(wanted)) == 0;
}

MCString trimmed(MCString text)
{
    MCharset const& white = MCharset::getSet(kWhiteSpaceSet);
    text.removeHead(white);
    text.removeTail(white);
    return text;
}

int32_t number(MCString const& text)
{
    MCharset const& white = MCharset::getSet(kWhiteSpaceSet);
    int32_t i = 0;
    while (i < text.strLen() && white.isInSet(text.getChr(i)))
        ++i;
    bool negative = false;
    if (text.getChr(i) == '-' || text.getChr(i) == '+')
        negative = text.getChr(i++) == '-';
    int64_t value = 0;
    // One above the largest int32_t, so that the digits of -2147483648 fit before the sign is
    // applied. Once value reaches this limit, further digits are passed over without being added:
    // 99999999999 stops at 9999999999, which fits in 64 bits, and returns 2147483647.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.strLen() && text.getChr(i) >= '0' && text.getChr(i) <= '9'; ++i)
        if (value < kLimit)
            value = value * 10 + (text.getChr(i) - '0');
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t coordinate(MCString const& text)
{
    return std::clamp(number(text), -kCoordinateLimit, kCoordinateLimit);
}

MCString nextField(MCNString& rest)
{
    const MCString field = rest.readUntil(',');
    if (rest.getChr() == ',')
        rest.cursorForward();
    return trimmed(field);
}

MSPoint point(MCString const& text)
{
    int32_t comma = 0;
    while (comma < text.strLen() && text.getChr(comma) != ',')
        ++comma;
    MCString rest(text);
    // For "12, 34" comma is 2, so three characters go and " 34" is left; number skips the blank.
    rest.removeHead(comma + 1);
    return MSPoint(coordinate(MCString().setN(text, comma)), coordinate(rest));
}

} // namespace tooltext
