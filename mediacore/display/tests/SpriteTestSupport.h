// Drawing helpers of the sprite tests: a scene drawn whole into a fresh
// frame, one incremental frame over what precopy collected, and pixel
// comparisons of 16-bit frames.
#pragma once

#include "LayerTestSupport.h"

#include <functional>

// The whole scene drawn into a new frame of `format`.
inline PRBasic<RBitmap> drawWhole(RLayer& root, const MSPoint& size, uint16_t format = 6)
{
    PRBasic<RBitmap> frame(makeBitmap(format, size.x, size.y).release());
    root.renderToBitmap(MSRect(0, 0, size.x, size.y), frame, MSPoint(0, 0), false);
    return frame;
}

// Collects what changed into `dirty`, draws it into `frame` and remembers
// the frame as drawn.
inline void drawChanges(RLayer& root, RBitmap* frame, RRegion& dirty)
{
    const MSPoint size = frame->getBitmapSize();
    dirty.clear();
    dirty.setClippingRect(MSRect(0, 0, size.x, size.y));
    LayerCopyData data;
    data.target = frame;
    data.dirty = &dirty;
    data.mode = kCollectChanges;
    root.precopy(&data);
    root.copy(&data);
    root.postcopy(&data);
}

// The points of a 16-bit frame where `differs` holds.
inline int countPixels(const RBitmap& frame, const std::function<bool(int32_t, int32_t)>& differs)
{
    int count = 0;
    const MSPoint size = frame.getBitmapSize();
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x)
            count += differs(x, y);
    return count;
}

// Every point of the rectangle lies in the region.
inline bool coversRect(const RRegion& region, const MSRect& rect)
{
    for (int32_t y = rect.y1; y < rect.y2; ++y)
        for (int32_t x = rect.x1; x < rect.x2; ++x)
            if (!region.containPoint(MSPoint(x, y)))
                return false;
    return true;
}

inline int mismatchedPixels(const RBitmap& a, const RBitmap& b)
{
    return countPixels(a, [&](int32_t x, int32_t y) { return word(a, x, y) != word(b, x, y); });
}
