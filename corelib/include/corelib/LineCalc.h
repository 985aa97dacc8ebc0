// Intersection of two lines given by integer points. Holds no data; any
// thread may call it.
#pragma once

#include <corelib/MSPoint.h>
#include <corelib/RBasic.h>

class LineCalc : public RBasic {
public:
    // Intersects the line a1-a2 with the line b1-b2. ua is the parameter of
    // the crossing along a1 -> a2 (0 at a1, 1 at a2), ub along b1 -> b2; the
    // segments cross when both lie in [0, 1]. Parallel or degenerate lines
    // give ua = ub = 0 and false. The products are exact for any 32-bit
    // coordinates.
    static bool calcLineIntersectInt(const MSPoint& a1, const MSPoint& a2, const MSPoint& b1, const MSPoint& b2,
                                     double& ua, double& ub);
};
