// The union of rectangles met one by one: the first one met is taken whole.
#pragma once

#include <corelib/MSRect.h>

#include <algorithm>

namespace anim_detail {

inline void unite(MSRect& bounds, bool& any, const MSRect& r)
{
    if (!any) {
        bounds = r;
        any = true;
        return;
    }
    bounds.set(std::min(bounds.x1, r.x1), std::min(bounds.y1, r.y1), std::max(bounds.x2, r.x2),
               std::max(bounds.y2, r.y2));
}

} // namespace anim_detail
