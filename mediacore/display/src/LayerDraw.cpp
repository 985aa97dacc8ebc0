#include "LayerDraw.h"

#include <algorithm>

void drawPlaced(const LayerCopyData& data, RBitmap* bitmap, const MSPoint& handle, float zoom, const MSRect& dest,
                uint8_t alpha, bool copyOnly)
{
    RBitmap* target = data.target;
    if (!target || !data.dirty || !bitmap || !bitmap->isCreated() || dest.isEmpty())
        return;
    const MSPoint o = data.offset;
    const MSPoint size = bitmap->getBitmapSize();
    forEachDirtyPart(data, dest, [&](MSRect part) {
        MSRect source = part;
        if (zoom == 1.0f) {
            source.move(handle.x - o.x, handle.y - o.y);
        } else {
            const LONG x1 = std::max<LONG>(0, roundToLong((part.x1 - o.x) / static_cast<double>(zoom)) + handle.x);
            const LONG y1 = std::max<LONG>(0, roundToLong((part.y1 - o.y) / static_cast<double>(zoom)) + handle.y);
            source.set(x1, y1, std::min<LONG>(size.x, x1 + roundToLong(part.getW() / static_cast<double>(zoom))),
                       std::min<LONG>(size.y, y1 + roundToLong(part.getH() / static_cast<double>(zoom))));
        }
        part.move(data.targetShift);
        if (copyOnly)
            target->copy(part, bitmap, source);
        else
            target->blit(part, bitmap, source, alpha, data.zOffset);
    });
}
