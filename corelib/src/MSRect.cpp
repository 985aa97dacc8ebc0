#include <corelib/MSRect.h>

LONG coo__combineRects(const MSRect& a, const MSRect& b, MSRect& o1, MSRect& o2, MSRect& o3)
{
    MSRect ra = a;
    MSRect rb = b;
    ra.normalize();
    rb.normalize();

    if (ra.isEmpty()) {
        if (rb.isEmpty())
            return 0;
        o1 = rb;
        return 1;
    }
    if (rb.isEmpty()) {
        o1 = ra;
        return 1;
    }
    if (!ra.overlapQuick(rb)) {
        o1 = ra;
        o2 = rb;
        return 2;
    }

    // Bands: above the later top edge only one rectangle is present, between
    // the later top and the earlier bottom both are (and, overlapping, span
    // minX..maxX without a gap), below that only the other one.
    const LONG topY = std::min(ra.y1, rb.y1);
    const LONG midTop = std::max(ra.y1, rb.y1);
    const MSRect& top = ra.y1 < rb.y1 ? ra : rb;
    const LONG botY1 = std::min(ra.y2, rb.y2);
    const LONG botY2 = std::max(ra.y2, rb.y2);
    const MSRect& bottom = ra.y2 >= rb.y2 ? ra : rb;
    const LONG minX = std::min(ra.x1, rb.x1);
    const LONG maxX = std::max(ra.x2, rb.x2);

    o1.set(top.x1, topY, top.x2, midTop);
    o2.set(minX, midTop, maxX, botY1);
    o3.set(bottom.x1, botY1, bottom.x2, botY2);

    bool keepTop = !o1.isEmpty();
    bool keepBottom = !o3.isEmpty();
    if (keepTop && o1.x1 == o2.x1 && o1.x2 == o2.x2) {
        o2.y1 = topY;
        keepTop = false;
    }
    if (keepBottom && o2.x1 == o3.x1 && o2.x2 == o3.x2) {
        o2.y2 = botY2;
        keepBottom = false;
    }

    if (keepTop && keepBottom)
        return 3;
    if (keepTop)
        return 2;
    if (keepBottom) {
        o1 = o2;
        o2 = o3;
        return 2;
    }
    o1 = o2;
    return 1;
}
