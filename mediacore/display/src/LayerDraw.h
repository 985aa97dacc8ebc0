// The geometry the layers share when they place a bitmap in a walk: the
// rectangle it covers in target coordinates and the drawing of that
// rectangle, piece by piece over the walk's dirty region. Used by the image
// sprite and the buffered group.
#pragma once

#include "DirtyPieces.h"

#include <mediacore/RLayer.h>

#include <corelib/Rounding.h>

#include <algorithm>
#include <cstdint>

// A coordinate computed in 64 bits, held to the 32-bit range: offsets near
// the limits (from files or scripts) keep the rectangle far away instead of
// wrapping it onto the screen.
inline int32_t heldCoordinate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The rectangle of a bitmap of size `size` whose pixel `handle` lies on `at`,
// drawn with zoom `zoom`.
inline MSRect placedRect(const MSPoint& at, float zoom, const MSPoint& handle, const MSPoint& size)
{
    const int64_t x = at.x;
    const int64_t y = at.y;
    if (zoom == 1.0f)
        return MSRect(heldCoordinate(x - handle.x), heldCoordinate(y - handle.y),
                      heldCoordinate(x - handle.x + size.x), heldCoordinate(y - handle.y + size.y));
    return MSRect(heldCoordinate(x - roundToLong(static_cast<double>(handle.x) * zoom)),
                  heldCoordinate(y - roundToLong(static_cast<double>(handle.y) * zoom)),
                  heldCoordinate(x + roundToLong(static_cast<double>(int64_t(size.x) - handle.x) * zoom)),
                  heldCoordinate(y + roundToLong(static_cast<double>(int64_t(size.y) - handle.y) * zoom)));
}

// The rectangle cut to the clip when the clip is on.
inline MSRect clippedTo(const MSRect& rect, bool clipOn, const MSRect& clip)
{
    if (!clipOn)
        return rect;
    MSRect out;
    out.overlapRect(rect, clip);
    return out;
}

// Calls visit(part) with the part of `dest` in every piece of the walk's
// dirty region that meets it, in the region's order.
template <class Visit>
void forEachDirtyPart(const LayerCopyData& data, const MSRect& dest, Visit visit)
{
    const RRegion& dirty = *data.dirty;
    auto meet = [&](LONG i) {
        MSRect part;
        part.overlapRect(dest, dirty[i]);
        if (!part.isEmpty())
            visit(part);
    };
    if (data.pieces && data.pieces->describes(data.dirty)) {
        data.pieces->forEachMeeting(dest, meet);
        return;
    }
    for (LONG i = 0; i < dirty.getSize(); ++i)
        meet(i);
}

// Draws `bitmap` placed at the walk's current offset into the walk's target,
// over every rectangle of the dirty region that meets `dest`: a plain copy
// when `copyOnly`, else a blit with `alpha` and the walk's z value.
void drawPlaced(const LayerCopyData& data, RBitmap* bitmap, const MSPoint& handle, float zoom, const MSRect& dest,
                uint8_t alpha, bool copyOnly);
