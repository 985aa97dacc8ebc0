// The buckets of RegionRows and the kernels that read them. A bucket holds
// copies of list rectangles with their list indices, edge by edge in chunks
// of eight, so a vector register tests four or eight rectangles against a
// piece at once. Slots past the bucket's count hold index kNoEntry, which
// lies above every list index and so never answers a look-up.
//
// Each kernel has a scalar reference and SSE2 (every x86-64) and AVX2 forms
// that answer exactly as it; RegionRows picks one set when it is made.
#pragma once

#include <corelib/MSRect.h>

#include <cstdint>

// Aligned so that no vector load of an edge array crosses a cache line.
struct alignas(32) RegionChunk {
    static constexpr int kSlots = 8;
    int32_t x1[kSlots];
    int32_t y1[kSlots];
    int32_t x2[kSlots];
    int32_t y2[kSlots];
    int32_t index[kSlots];
};

struct RegionBucket {
    RegionChunk* chunks = nullptr;
    // The owner's id of the rectangle in each slot, beside the chunks so
    // the look-ups do not read it.
    uint32_t* ids = nullptr;
    uint32_t count = 0;
    // In slots, a multiple of RegionChunk::kSlots.
    uint32_t capacity = 0;
};

constexpr int32_t kNoEntry = INT32_MAX;

// Rows of 16 pixels map to buckets modulo their number. Rows this tall keep
// most rectangles of a game's dirty area under one or two rows, so a piece
// visits few buckets and a rectangle is filed and taken out few times.
constexpr int kRegionRowShift = 4;
constexpr uint32_t kRegionBuckets = 256;

enum class RegionLanes { Scalar, Sse2, Avx2 };

struct RegionKernels {
    // The smallest list index at or above `from` among the entries that
    // meet the normalized p (MSRect::overlapQuick) in the buckets of rows
    // first .. last (of the kRegionBuckets in `rows`) and in `extra`, or
    // `none` if smaller. Entries whose index is none or above never answer.
    using LowestHit = LONG (*)(const RegionBucket* rows, LONG first, LONG last, const RegionBucket& extra,
                               const MSRect& p, LONG from, LONG none);
    LowestHit lowestHit;
};

// Whether this processor runs the kernels of `lanes`.
bool regionLanesSupported(RegionLanes lanes);
// The kernels of `lanes`, which must be supported.
const RegionKernels& regionKernels(RegionLanes lanes);
// The widest supported lanes, or the scalar reference when the environment
// says KULISSE_SIMD=off.
RegionLanes regionLanesInUse();

#if defined(__x86_64__)
const RegionKernels& regionKernelsAvx2();
#endif
