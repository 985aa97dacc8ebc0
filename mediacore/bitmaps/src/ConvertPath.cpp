/*
 * Remembers whether conversions take the general or the fast path. The first query decides by the
 * platform's SIMD switch unless setConvertPath has already stored a choice; a later set replaces
 * it.
 */
#include <mediacore/ConvertPath.h>

#include <platform/Simd.h>

#include <atomic>

namespace {

// -1 until the first use decides.
std::atomic<int> chosenPath{-1};

} // namespace

ConvertPath getConvertPath()
{
    int path = chosenPath.load(std::memory_order_relaxed);
    if (path < 0) {
        path = static_cast<int>(platform::simdSwitchedOff() ? ConvertPath::General : ConvertPath::Fast);
        chosenPath.store(path, std::memory_order_relaxed);
    }
    return static_cast<ConvertPath>(path);
}

void setConvertPath(ConvertPath path)
{
    chosenPath.store(static_cast<int>(path), std::memory_order_relaxed);
}
