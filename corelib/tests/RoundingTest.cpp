/*
 * Runs roundToLong over a table of halves, range limits, infinities and NaNs.
 */
#include <corelib/Rounding.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(Rounding, HalvesRoundUpAndLimitsClampAndNaNIsZero)
{
    struct Case {
        double value;
        LONG expected;
    };
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Halves go towards positive infinity, so -1.5 gives -1, while the value just below -0.5 gives
    // -1 and not 0. At the limits, 2147483646.5 rounds up to exactly INT32_MAX, and larger values
    // stay there.
    const Case kCases[] = {
        {0.5, 1},
        {-0.5, 0},
        {1.5, 2},
        {-1.5, -1},
        {-0.50000000000000011, -1},
        {2.4, 2},
        {-2.6, -3},
        {2147483646.5, INT32_MAX},
        {2147483647.0, INT32_MAX},
        {2147483647.4, INT32_MAX},
        {1e12, INT32_MAX},
        {kInf, INT32_MAX},
        {-2147483647.5, -2147483647},
        {-2147483648.0, INT32_MIN},
        {-2147483648.6, INT32_MIN},
        {-1e12, INT32_MIN},
        {-kInf, INT32_MIN},
        {std::nan(""), 0},
        {-std::nan(""), 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(roundToLong(c.value), c.expected) << c.value;
}

} // namespace
