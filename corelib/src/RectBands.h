// The band split behind coo__combineRects, inline for the region's merge.
// The bands go to out[0 .. n) for the returned n; the rest of out may be
// overwritten. The bands are computed and then chosen by the flags, rather
// than built in branches on the band shapes, which a merge meets in no
// predictable order.
#pragma once

#include <corelib/MSRect.h>

#include <algorithm>

// a if `first`, else b, edge by edge.
inline MSRect pickRect(bool first, const MSRect& a, const MSRect& b)
{
    return MSRect(first ? a.x1 : b.x1, first ? a.y1 : b.y1, first ? a.x2 : b.x2, first ? a.y2 : b.y2);
}

// Normalized, non-empty, overlapping a and b: above the later top edge only
// one rectangle is present, between the later top and the earlier bottom
// both are (and, overlapping, span minX..maxX without a gap), below that
// only the other one. A top or bottom band as wide as the middle one joins
// it.
inline LONG splitOverlapping(const MSRect& a, const MSRect& b, MSRect out[3])
{
    const MSRect& top = a.y1 < b.y1 ? a : b;
    const MSRect& bottom = a.y2 >= b.y2 ? a : b;
    const LONG topY = std::min(a.y1, b.y1);
    const LONG midTop = std::max(a.y1, b.y1);
    const LONG botY1 = std::min(a.y2, b.y2);
    const LONG botY2 = std::max(a.y2, b.y2);
    const LONG minX = std::min(a.x1, b.x1);
    const LONG maxX = std::max(a.x2, b.x2);

    const bool joinTop = (top.x1 == minX) & (top.x2 == maxX);
    const bool joinBottom = (bottom.x1 == minX) & (bottom.x2 == maxX);
    const bool keepTop = (topY != midTop) & !joinTop;
    const bool keepBottom = (botY1 != botY2) & !joinBottom;
    const MSRect topBand(top.x1, topY, top.x2, midTop);
    const MSRect middle(minX, joinTop ? topY : midTop, maxX, joinBottom ? botY2 : botY1);
    const MSRect bottomBand(bottom.x1, botY1, bottom.x2, botY2);
    out[0] = pickRect(keepTop, topBand, middle);
    out[1] = pickRect(keepTop, middle, bottomBand);
    out[2] = bottomBand;
    return 1 + LONG(keepTop) + LONG(keepBottom);
}

// coo__combineRects into out.
inline LONG combineInto(const MSRect& a, const MSRect& b, MSRect out[3])
{
    MSRect ra = a;
    MSRect rb = b;
    ra.normalize();
    rb.normalize();
    if (ra.isEmpty()) {
        out[0] = rb;
        return rb.isEmpty() ? 0 : 1;
    }
    if (rb.isEmpty()) {
        out[0] = ra;
        return 1;
    }
    if (!ra.overlapQuick(rb)) {
        out[0] = ra;
        out[1] = rb;
        return 2;
    }
    return splitOverlapping(ra, rb, out);
}
