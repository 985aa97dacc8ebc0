/*
 * Wraps the inline AVX2 look-up in a kernel table for regionKernels().
 */
#include "RegionBucketsAvx2.h"

#if defined(__x86_64__)

namespace {

constexpr RegionKernels kAvx2{lowestHitAvx2};

} // namespace

const RegionKernels& regionKernelsAvx2()
{
    return kAvx2;
}

#endif
