#include <corelib/LineCalc.h>

bool LineCalc::calcLineIntersectInt(const MSPoint& a1, const MSPoint& a2, const MSPoint& b1, const MSPoint& b2,
                                    double& ua, double& ub)
{
    // Differences of 32-bit values need 33 bits, their products 66: 128-bit
    // integers keep the parallel test exact.
    using Wide = __int128;
    const Wide adx = Wide(a2.x) - a1.x, ady = Wide(a2.y) - a1.y;
    const Wide bdx = Wide(b2.x) - b1.x, bdy = Wide(b2.y) - b1.y;
    const Wide den = adx * bdy - ady * bdx;
    if (den == 0) {
        ua = 0;
        ub = 0;
        return false;
    }
    const Wide ox = Wide(a1.x) - b1.x, oy = Wide(a1.y) - b1.y;
    ua = static_cast<double>(oy * bdx - ox * bdy) / static_cast<double>(den);
    ub = static_cast<double>(oy * adx - ox * ady) / static_cast<double>(den);
    return true;
}
