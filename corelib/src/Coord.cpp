/*
 * Turns the float results of the mapF overloads into whole LONG coordinates; integer arguments are
 * converted to float on the way.
 */
#include <corelib/Coord.h>

#include <corelib/MString.h>
#include <corelib/Rounding.h>

MCoord& MCoord::operator=(MString const& s)
{
    setStr(MCString(s));
    return *this;
}

LONG MCoord::map() const { return roundToLong(mapF()); }
LONG MCoord::map(float a) const { return roundToLong(mapF(a)); }
LONG MCoord::map(float a, float b) const { return roundToLong(mapF(a, b)); }
LONG MCoord::map(float a, float b, float c) const { return roundToLong(mapF(a, b, c)); }
// A float holds every whole number only up to 2^24: 16777217 reaches mapF as 16777216.
LONG MCoord::map(LONG a) const { return map(static_cast<float>(a)); }
LONG MCoord::map(LONG a, LONG b) const { return map(static_cast<float>(a), static_cast<float>(b)); }
LONG MCoord::map(LONG a, LONG b, LONG c) const
{
    return map(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c));
}

void MCPoint::map(LONG, LONG, LONG, LONG, MSPoint&) const {}

void MCRect::map(LONG, LONG, LONG, LONG, MSRect&) const {}
