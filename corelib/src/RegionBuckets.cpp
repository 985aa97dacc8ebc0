/*
 * Finds the lowest list index among the bucketed rectangles that overlap a piece, and picks which
 * form of that search to run. A look-up walks the buckets of the piece's rows and then the extra
 * bucket, carrying one running best through all of them, so each bucket can only lower the answer.
 * The scalar and SSE2 forms live here; regionLanesInUse() settles on a form and regionKernels()
 * turns it into a table.
 */
#include "RegionBuckets.h"

#include <platform/Simd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kSlots = RegionChunk::kSlots;

// Entry by entry, over the bucket's count only.
void lowerScalar(const RegionBucket& bucket, const MSRect& p, LONG from, LONG& best)
{
    for (uint32_t slot = 0; slot < bucket.count; ++slot) {
        const RegionChunk& c = bucket.chunks[slot / kSlots];
        const uint32_t k = slot % kSlots;
        const LONG index = c.index[k];
        // The comparison with best is strict: as best starts at none, an index equal to none or
        // above is passed over, and an entry met again in another bucket changes nothing.
        if (index >= from && index < best && MSRect(c.x1[k], c.y1[k], c.x2[k], c.y2[k]).overlapQuick(p))
            best = index;
    }
}

LONG lowestHitScalar(const RegionBucket* rows, LONG first, LONG last, const RegionBucket& extra, const MSRect& p,
                     LONG from, LONG none)
{
    LONG best = none;
    // Needs first <= last. The test for last follows the body, so a single row is visited once and
    // row is not incremented past last. The mask wraps rows onto buckets, negative ones too: row
    // 256 reads bucket 0, row -1 bucket 255.
    for (LONG row = first;; ++row) {
        lowerScalar(rows[static_cast<uint32_t>(row) & (kRegionBuckets - 1)], p, from, best);
        if (row == last)
            break;
    }
    lowerScalar(extra, p, from, best);
    return best;
}

constexpr RegionKernels kScalar{lowestHitScalar};

#if defined(__SSE2__)

__m128i load4(const int32_t* edges)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(edges));
}

struct PieceSse2 {
    // SSE2 code here compares with greater-than only, so index >= from becomes index > from - 1;
    // from must lie above the smallest LONG or the subtraction overflows.
    explicit PieceSse2(const MSRect& p, LONG from)
        : x1(_mm_set1_epi32(p.x1)), y1(_mm_set1_epi32(p.y1)), x2(_mm_set1_epi32(p.x2)), y2(_mm_set1_epi32(p.y2)),
          below(_mm_set1_epi32(from - 1))
    {
    }
    __m128i x1, y1, x2, y2, below;
};

// Four slots at a time over whole chunks: the slots past the count hold
// kNoEntry, which loses every comparison with the best so far. Without a
// minimum instruction in SSE2, the lower index is blended in by mask.
void lowerSse2(const RegionBucket& bucket, const PieceSse2& p, __m128i& best)
{
    const RegionChunk* c = bucket.chunks;
    // A count of 9 reads two whole chunks, so the seven unused slots of the second must hold
    // kNoEntry; a count of 0 reads none.
    for (uint32_t slot = 0; slot < bucket.count; slot += kSlots, ++c) {
        for (uint32_t k = 0; k < kSlots; k += 4) {
            const __m128i index = load4(c->index + k);
            const __m128i meets = _mm_and_si128(
                _mm_and_si128(_mm_cmpgt_epi32(load4(c->x2 + k), p.x1), _mm_cmpgt_epi32(p.x2, load4(c->x1 + k))),
                _mm_and_si128(_mm_cmpgt_epi32(load4(c->y2 + k), p.y1), _mm_cmpgt_epi32(p.y2, load4(c->y1 + k))));
            const __m128i lower =
                _mm_and_si128(_mm_and_si128(meets, _mm_cmpgt_epi32(index, p.below)), _mm_cmpgt_epi32(best, index));
            best = _mm_or_si128(_mm_and_si128(lower, index), _mm_andnot_si128(lower, best));
        }
    }
}

LONG lowestHitSse2(const RegionBucket* rows, LONG first, LONG last, const RegionBucket& extra, const MSRect& p,
                   LONG from, LONG none)
{
    const PieceSse2 piece(p, from);
    __m128i best = _mm_set1_epi32(none);
    for (LONG row = first;; ++row) {
        lowerSse2(rows[static_cast<uint32_t>(row) & (kRegionBuckets - 1)], piece, best);
        if (row == last)
            break;
    }
    lowerSse2(extra, piece, best);
    // Each lane has kept the minimum of its own slots only, lane 0 for slots 0, 4, 8 and so on, so
    // the answer is the least of the four.
    int32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), best);
    LONG low = lanes[0];
    for (int k = 1; k < 4; ++k)
        low = lanes[k] < low ? lanes[k] : low;
    return low;
}

constexpr RegionKernels kSse2{lowestHitSse2};

#endif

} // namespace

bool regionLanesSupported(RegionLanes lanes)
{
    switch (lanes) {
    case RegionLanes::Scalar:
        return true;
    case RegionLanes::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case RegionLanes::Avx2:
        return platform::cpuHasAvx2();
    }
    return false;
}

const RegionKernels& regionKernels(RegionLanes lanes)
{
#if defined(__x86_64__)
    if (lanes == RegionLanes::Avx2)
        return regionKernelsAvx2();
#endif
#if defined(__SSE2__)
    if (lanes == RegionLanes::Sse2)
        return kSse2;
#endif
    // Also reached for lanes this build has no kernels for.
    return kScalar;
}

RegionLanes regionLanesInUse()
{
    // Chosen once, on the first call; later calls return the same lanes.
    static const RegionLanes chosen = [] {
        if (platform::simdSwitchedOff())
            return RegionLanes::Scalar;
        // Widest first, as the first supported entry wins.
        for (const RegionLanes lanes : {RegionLanes::Avx2, RegionLanes::Sse2}) {
            if (regionLanesSupported(lanes))
                return lanes;
        }
        return RegionLanes::Scalar;
    }();
    return chosen;
}
