// The AVX2 look-up of the region buckets: a whole chunk of eight slots per
// test. Inline, so a caller built for AVX2 (the merge's AVX2 loop) takes it
// without a call; only called when the processor has AVX2.
#pragma once

#include "RegionBuckets.h"

#if defined(__x86_64__)

#include <immintrin.h>

#define KULISSE_AVX2 __attribute__((target("avx2")))

namespace region_avx2 {

constexpr uint32_t kSlots = RegionChunk::kSlots;

KULISSE_AVX2 inline __m256i load8(const int32_t* edges)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(edges));
}

struct Piece {
    KULISSE_AVX2 explicit Piece(const MSRect& p, LONG from, LONG none)
        : x1(_mm256_set1_epi32(p.x1)), y1(_mm256_set1_epi32(p.y1)), x2(_mm256_set1_epi32(p.x2)),
          y2(_mm256_set1_epi32(p.y2)), below(_mm256_set1_epi32(from - 1)), none(_mm256_set1_epi32(none))
    {
    }
    __m256i x1, y1, x2, y2, below, none;
};

// The slots past the count hold kNoEntry, which never lowers the best.
KULISSE_AVX2 inline void lower(const RegionBucket& bucket, const Piece& p, __m256i& best)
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

} // namespace region_avx2

// RegionKernels::lowestHit with AVX2.
KULISSE_AVX2 inline LONG lowestHitAvx2(const RegionBucket* rows, LONG first, LONG last, const RegionBucket& extra,
                                       const MSRect& p, LONG from, LONG none)
{
    using namespace region_avx2;
    const Piece piece(p, from, none);
    __m256i best = piece.none;
    for (LONG row = first;; ++row) {
        lower(rows[static_cast<uint32_t>(row) & (kRegionBuckets - 1)], piece, best);
        if (row == last)
            break;
    }
    lower(extra, piece, best);
    __m128i low = _mm_min_epi32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    low = _mm_min_epi32(low, _mm_shuffle_epi32(low, 0x4E));
    low = _mm_min_epi32(low, _mm_shuffle_epi32(low, 0xB1));
    return _mm_cvtsi128_si32(low);
}

#endif
