// The AVX2 kernels of the region buckets: a whole chunk of eight slots per
// test. Only called when the processor has AVX2.

#include "RegionBuckets.h"

#if defined(__x86_64__)

#include <immintrin.h>

#define KULISSE_AVX2 __attribute__((target("avx2")))

namespace {

constexpr uint32_t kSlots = RegionChunk::kSlots;

KULISSE_AVX2 inline __m256i load8(const int32_t* edges)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(edges));
}

struct PieceAvx2 {
    KULISSE_AVX2 explicit PieceAvx2(const MSRect& p, LONG from, LONG none)
        : x1(_mm256_set1_epi32(p.x1)), y1(_mm256_set1_epi32(p.y1)), x2(_mm256_set1_epi32(p.x2)),
          y2(_mm256_set1_epi32(p.y2)), below(_mm256_set1_epi32(from - 1)), none(_mm256_set1_epi32(none))
    {
    }
    __m256i x1, y1, x2, y2, below, none;
};

// The slots past the count hold kNoEntry, which never lowers the best.
KULISSE_AVX2 inline void lowerAvx2(const RegionBucket& bucket, const PieceAvx2& p, __m256i& best)
{
    const RegionChunk* c = bucket.chunks;
    for (uint32_t slot = 0; slot < bucket.count; slot += kSlots, ++c) {
        const __m256i index = load8(c->index);
        const __m256i meets = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi32(load8(c->x2), p.x1), _mm256_cmpgt_epi32(p.x2, load8(c->x1))),
            _mm256_and_si256(_mm256_cmpgt_epi32(load8(c->y2), p.y1), _mm256_cmpgt_epi32(p.y2, load8(c->y1))));
        const __m256i hit = _mm256_and_si256(meets, _mm256_cmpgt_epi32(index, p.below));
        best = _mm256_min_epi32(best, _mm256_blendv_epi8(p.none, index, hit));
    }
}

KULISSE_AVX2 LONG lowestHitAvx2(const RegionBucket* rows, LONG first, LONG last, const RegionBucket& extra,
                                const MSRect& p, LONG from, LONG none)
{
    const PieceAvx2 piece(p, from, none);
    __m256i best = piece.none;
    for (LONG row = first;; ++row) {
        lowerAvx2(rows[static_cast<uint32_t>(row) & (kRegionBuckets - 1)], piece, best);
        if (row == last)
            break;
    }
    lowerAvx2(extra, piece, best);
    __m128i low = _mm_min_epi32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    low = _mm_min_epi32(low, _mm_shuffle_epi32(low, 0x4E));
    low = _mm_min_epi32(low, _mm_shuffle_epi32(low, 0xB1));
    return _mm_cvtsi128_si32(low);
}

constexpr RegionKernels kAvx2{lowestHitAvx2};

} // namespace

const RegionKernels& regionKernelsAvx2()
{
    return kAvx2;
}

#endif
