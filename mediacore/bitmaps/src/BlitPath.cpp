/*
 * Chooses between the AVX2 and the scalar row functions through one process-wide setting, which
 * the first lookup fills in unless setBlitPath has done so before.
 */
#include <mediacore/BlitPath.h>

#include "BlitRows.h"

#include <platform/Simd.h>

#include <atomic>

namespace {

// -1 until the first use decides.
std::atomic<int> chosenPath{-1};

} // namespace

bool cpuHasAvx2()
{
    return __builtin_cpu_supports("avx2");
}

BlitPath getBlitPath()
{
    // Relaxed order is enough, as the number stands alone and publishes no other data.
    int path = chosenPath.load(std::memory_order_relaxed);
    if (path < 0) {
        path = static_cast<int>(!platform::simdSwitchedOff() && platform::cpuHasAvx2() ? BlitPath::Avx2
                                                                                        : BlitPath::Scalar);
        chosenPath.store(path, std::memory_order_relaxed);
    }
    return static_cast<BlitPath>(path);
}

bool setBlitPath(BlitPath path)
{
    if (path == BlitPath::Avx2 && !platform::cpuHasAvx2())
        return false;
    chosenPath.store(static_cast<int>(path), std::memory_order_relaxed);
    return true;
}

RowFn rowFunction(Row row)
{
    if (getBlitPath() == BlitPath::Avx2) {
        // Rows without an AVX2 loop, such as Copy16, fall through to the scalar table.
        if (const RowFn fast = avx2Row(row))
            return fast;
    }
    return kScalarRows[static_cast<int>(row)];
}
