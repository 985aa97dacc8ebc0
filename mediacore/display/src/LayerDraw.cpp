#include "LayerDraw.h"

#include <algorithm>

namespace {

// The source rectangle of the part `window` of a placed bitmap.
MSRect sourceOf(const MSRect& window, const MSPoint& offset, const MSPoint& handle, float zoom, const MSPoint& size)
{
    if (zoom == 1.0f)
        return MSRect(window).move(handle.x - offset.x, handle.y - offset.y);
    const LONG x1 = std::max<LONG>(0, roundToLong((window.x1 - offset.x) / static_cast<double>(zoom)) + handle.x);
    const LONG y1 = std::max<LONG>(0, roundToLong((window.y1 - offset.y) / static_cast<double>(zoom)) + handle.y);
    return MSRect(x1, y1, std::min<LONG>(size.x, x1 + roundToLong(window.getW() / static_cast<double>(zoom))),
                  std::min<LONG>(size.y, y1 + roundToLong(window.getH() / static_cast<double>(zoom))));
}

} // namespace

void drawPlaced(const LayerCopyData& data, RBitmap* bitmap, const MSPoint& handle, float zoom, const MSRect& dest,
                uint8_t alpha, bool copyOnly, const MSRect& inside)
{
    RBitmap* target = data.target;
    if (!target || !data.dirty || !bitmap || !bitmap->isCreated() || dest.isEmpty())
        return;
    // The source rectangle is rounded once, for the part of `dest` the target
    // holds, as a full draw rounds it: a pixel shows the same source pixel
    // however the dirty region is cut.
    const MSPoint shift = data.targetShift;
    const MSPoint targetSize = target->getBitmapSize();
    MSRect window;
    window.overlapRect(dest, MSRect(heldCoordinate(-int64_t(shift.x)), heldCoordinate(-int64_t(shift.y)),
                                    heldCoordinate(int64_t(targetSize.x) - shift.x),
                                    heldCoordinate(int64_t(targetSize.y) - shift.y)));
    if (window.isEmpty())
        return;
    const MSRect source = sourceOf(window, data.offset, handle, zoom, bitmap->getBitmapSize());
    const MSRect placed = MSRect(window).move(shift);
    const auto draw = [&](MSRect part) {
        if (copyOnly) {
            // A copy moves pixels unscaled from the source start.
            MSRect from(source.x1 + part.x1 - window.x1, source.y1 + part.y1 - window.y1, 0, 0);
            from.x2 = std::min(source.x2, from.x1 + part.getW());
            from.y2 = std::min(source.y2, from.y1 + part.getH());
            if (from.x2 > from.x1 && from.y2 > from.y1)
                target->copy(part.move(shift), bitmap, from);
        } else {
            target->blit(placed, bitmap, source, alpha, data.zOffset, part.move(shift));
        }
    };
    // Inside the region, the window is one part, each of its pixels in
    // exactly one piece.
    if (!inside.isEmpty() && inside.containQuick(window) && data.pieces && data.pieces->describes(data.dirty))
        draw(window);
    else
        forEachDirtyPart(data, window, draw);
}
