// The geometry the layers share when they place a bitmap in a walk: the
// rectangle it covers in target coordinates and the drawing of that
// rectangle, piece by piece over the walk's dirty region. Used by the image
// sprite and the buffered group.
#pragma once

#include <mediacore/RLayer.h>

#include <corelib/Rounding.h>

// The rectangle of a bitmap of size `size` whose pixel `handle` lies on `at`,
// drawn with zoom `zoom`.
inline MSRect placedRect(const MSPoint& at, float zoom, const MSPoint& handle, const MSPoint& size)
{
    if (zoom == 1.0f)
        return MSRect(at.x - handle.x, at.y - handle.y, at.x - handle.x + size.x, at.y - handle.y + size.y);
    return MSRect(at.x - roundToLong(static_cast<double>(handle.x) * zoom),
                  at.y - roundToLong(static_cast<double>(handle.y) * zoom),
                  at.x + roundToLong(static_cast<double>(size.x - handle.x) * zoom),
                  at.y + roundToLong(static_cast<double>(size.y - handle.y) * zoom));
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

// Draws `bitmap` placed at the walk's current offset into the walk's target,
// over every rectangle of the dirty region that meets `dest`: a plain copy
// when `copyOnly`, else a blit with `alpha` and the walk's z value.
void drawPlaced(const LayerCopyData& data, RBitmap* bitmap, const MSPoint& handle, float zoom, const MSRect& dest,
                uint8_t alpha, bool copyOnly);
