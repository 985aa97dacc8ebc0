#include <corelib/MSRect.h>

#include "RectBands.h"

LONG coo__combineRects(const MSRect& a, const MSRect& b, MSRect& o1, MSRect& o2, MSRect& o3)
{
    MSRect out[3];
    const LONG n = combineInto(a, b, out);
    MSRect* const filled[3] = {&o1, &o2, &o3};
    for (LONG k = 0; k < n; ++k)
        *filled[k] = out[k];
    return n;
}
