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

// The parts of one rectangle that a draw meets in the dirty region, held
// back until the last one: parts that tile a rectangle (pairwise disjoint,
// filling their bounding rectangle) are handed on as that one rectangle, so
// a sprite covered by several pieces is drawn with one set-up. Drawing the
// tiled rectangle whole changes each of its pixels exactly as drawing the
// parts does. Past kHeld parts, each is handed on as it comes.
class DirtyParts {
public:
    template <class Visit>
    void add(const MSRect& part, Visit& visit)
    {
        if (count < kHeld) {
            held[count++].rect = part;
            return;
        }
        if (count == kHeld) {
            for (const Slot& p : held)
                visit(p.rect);
            ++count;
        }
        visit(part);
    }

    template <class Visit>
    void finish(Visit& visit) const
    {
        if (count > kHeld)
            return;
        MSRect bounds;
        if (tiled(bounds)) {
            visit(bounds);
            return;
        }
        for (int i = 0; i < count; ++i)
            visit(held[i].rect);
    }

private:
    static constexpr int kHeld = 8;

    // Whether the held parts (normalized, non-empty) tile `bounds`.
    bool tiled(MSRect& bounds) const
    {
        if (count == 0)
            return false;
        bounds = held[0].rect;
        int64_t area = 0;
        for (int i = 0; i < count; ++i) {
            const MSRect& p = held[i].rect;
            for (int j = 0; j < i; ++j)
                if (p.overlapQuick(held[j].rect))
                    return false;
            bounds.unionRect(bounds, p);
            area += (int64_t(p.x2) - p.x1) * (int64_t(p.y2) - p.y1);
        }
        return area == (int64_t(bounds.x2) - bounds.x1) * (int64_t(bounds.y2) - bounds.y1);
    }

    // Left unset until written: a draw that meets one piece pays for no more.
    union Slot {
        Slot() {}
        MSRect rect;
    };
    Slot held[kHeld];
    int count = 0;
};

// Calls visit(part) with the part of `dest` in every piece of the walk's
// dirty region that meets it, in the region's order; parts that tile one
// rectangle come as that rectangle (see DirtyParts). `visit` must change
// each pixel of a part independently of the part's shape.
template <class Visit>
void forEachDirtyPart(const LayerCopyData& data, const MSRect& dest, Visit visit)
{
    const RRegion& dirty = *data.dirty;
    DirtyParts parts;
    // The intersection is the same with a piece in either corner order.
    auto meet = [&](const MSRect& piece) {
        MSRect part;
        part.overlapRect(dest, piece);
        if (!part.isEmpty())
            parts.add(part, visit);
    };
    if (const DirtyPieces* index = data.pieces; index && index->describes(data.dirty))
        index->forEachMeeting(dest, [&](LONG i) { meet(index->piece(i)); });
    else
        for (LONG i = 0; i < dirty.getSize(); ++i)
            meet(dirty[i]);
    parts.finish(visit);
}

// Draws `bitmap` placed at the walk's current offset into the walk's target,
// over every rectangle of the dirty region that meets `dest`: a plain copy
// when `copyOnly`, else a blit with `alpha` and the walk's z value. A part
// of `dest` inside `inside`, a rectangle known to lie in the dirty region
// (DirtyPieces::knownInside), is drawn whole without looking for pieces.
void drawPlaced(const LayerCopyData& data, RBitmap* bitmap, const MSPoint& handle, float zoom, const MSRect& dest,
                uint8_t alpha, bool copyOnly, const MSRect& inside = MSRect());
