// The band split behind coo__combineRects, inline for the region's merge.
// The bands go to out[0 .. n) for the returned n; the rest of out may be
// overwritten. The bands are computed and then chosen by the flags, rather
// than built in branches on the band shapes, which a merge meets in no
// predictable order.
#pragma once

#include <corelib/MSRect.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>

// Edge k of v in every lane.
template <int k>
inline __m128i broadcastEdge(__m128i v)
{
    return _mm_shuffle_epi32(v, k * 0x55);
}

// yes where the mask is set, else no.
inline __m128i selectLanes(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

static_assert(sizeof(MSRect) == 4 * sizeof(int32_t), "a rectangle loads as four 32-bit edges");

inline __m128i loadRect(const MSRect& r)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&r));
}

inline MSRect storeRect(__m128i v)
{
    MSRect out;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&out), v);
    return out;
}
#endif

// Normalized, non-empty, overlapping a and b: above the later top edge only
// one rectangle is present, between the later top and the earlier bottom
// both are (and, overlapping, span minX..maxX without a gap), below that
// only the other one. A top or bottom band as wide as the middle one joins
// it.
#if defined(__SSE2__)
// With the four edges of a rectangle in one SSE2 register (every x86-64
// has them) each choice is a mask: from the plain choices of the form below
// the compiler made branches on the band shapes again.
inline LONG splitOverlapping(const MSRect& a, const MSRect& b, MSRect out[3])
{
    const __m128i ra = loadRect(a);
    const __m128i rb = loadRect(b);
    const __m128i aAbove = _mm_cmpgt_epi32(ra, rb);
    const __m128i bAbove = _mm_cmpgt_epi32(rb, ra);
    // Edge by edge: (minX, topY, min x2, botY1) and (max x1, midTop, maxX, botY2).
    const __m128i low = selectLanes(aAbove, rb, ra);
    const __m128i high = selectLanes(aAbove, ra, rb);
    // The rectangle with the earlier top (b on a tie) and the one with the
    // later bottom (a on a tie).
    const __m128i top = selectLanes(broadcastEdge<1>(bAbove), ra, rb);
    const __m128i bottom = selectLanes(broadcastEdge<3>(bAbove), rb, ra);
    // (minX, topY, maxX, botY2).
    const __m128i bound = _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(low), _mm_castsi128_pd(high), 2));
    // All lanes set where r spans minX..maxX: its x1 and x2 differ from bound's in no bit.
    const auto joins = [&](__m128i r) {
        const __m128i apart = _mm_xor_si128(r, bound);
        return broadcastEdge<0>(_mm_cmpeq_epi32(_mm_or_si128(apart, _mm_srli_si128(apart, 8)), _mm_setzero_si128()));
    };
    const __m128i joinTop = joins(top);
    const __m128i joinBottom = joins(bottom);
    const __m128i same = _mm_cmpeq_epi32(ra, rb);
    const __m128i keepTop = _mm_andnot_si128(_mm_or_si128(joinTop, broadcastEdge<1>(same)), _mm_set1_epi32(-1));
    const __m128i keepBottom = _mm_andnot_si128(_mm_or_si128(joinBottom, broadcastEdge<3>(same)), _mm_set1_epi32(-1));
    // (x, topY, x, midTop) and (x, botY1, x, botY2) with the x of top or bottom.
    const __m128i xLanes = _mm_set_epi32(0, -1, 0, -1);
    const __m128i topBand = selectLanes(xLanes, top, _mm_unpacklo_epi64(low, high));
    const __m128i bottomBand = selectLanes(xLanes, bottom, _mm_unpackhi_epi64(low, high));
    // (minX, midTop, maxX, botY1), taking topY and botY2 of bound where a band joins.
    const __m128i overlap = selectLanes(_mm_set_epi32(-1, 0, 0, -1), low, high);
    const __m128i joined = _mm_or_si128(_mm_and_si128(joinTop, _mm_set_epi32(0, 0, -1, 0)),
                                        _mm_and_si128(joinBottom, _mm_set_epi32(-1, 0, 0, 0)));
    const __m128i middle = selectLanes(joined, bound, overlap);
    out[0] = storeRect(selectLanes(keepTop, topBand, middle));
    out[1] = storeRect(selectLanes(keepTop, middle, bottomBand));
    out[2] = storeRect(bottomBand);
    const auto kept = [](__m128i keep) { return LONG(_mm_movemask_ps(_mm_castsi128_ps(keep)) & 1); };
    return 1 + kept(keepTop) + kept(keepBottom);
}
#else
// a if `first`, else b, edge by edge.
inline MSRect pickRect(bool first, const MSRect& a, const MSRect& b)
{
    return MSRect(first ? a.x1 : b.x1, first ? a.y1 : b.y1, first ? a.x2 : b.x2, first ? a.y2 : b.y2);
}

inline LONG splitOverlapping(const MSRect& a, const MSRect& b, MSRect out[3])
{
    const MSRect& top = a.y1 < b.y1 ? a : b;
    const MSRect& bottom = a.y2 >= b.y2 ? a : b;
    const LONG topY = std::min(a.y1, b.y1);
    const LONG midTop = std::max(a.y1, b.y1);
    const LONG botY1 = std::min(a.y2, b.y2);
    const LONG botY2 = std::max(a.y2, b.y2);
    const LONG minX = std::min(a.x1, b.x1);
    const LONG maxX = std::max(a.x2, b.x2);

    const bool joinTop = (top.x1 == minX) & (top.x2 == maxX);
    const bool joinBottom = (bottom.x1 == minX) & (bottom.x2 == maxX);
    const bool keepTop = (topY != midTop) & !joinTop;
    const bool keepBottom = (botY1 != botY2) & !joinBottom;
    const MSRect topBand(top.x1, topY, top.x2, midTop);
    const MSRect middle(minX, joinTop ? topY : midTop, maxX, joinBottom ? botY2 : botY1);
    const MSRect bottomBand(bottom.x1, botY1, bottom.x2, botY2);
    out[0] = pickRect(keepTop, topBand, middle);
    out[1] = pickRect(keepTop, middle, bottomBand);
    out[2] = bottomBand;
    return 1 + LONG(keepTop) + LONG(keepBottom);
}
#endif

// Whether b lies inside a, as a.containQuick(b): in SSE2 registers where
// there are, so the bands just split there are not taken apart edge by edge.
inline bool insideQuick(const MSRect& a, const MSRect& b)
{
#if defined(__SSE2__)
    const __m128i ra = loadRect(a);
    const __m128i rb = loadRect(b);
    // b starts before a (x1, y1) or ends after it (x2, y2).
    const __m128i out = _mm_or_si128(_mm_and_si128(_mm_cmpgt_epi32(ra, rb), _mm_set_epi32(0, 0, -1, -1)),
                                     _mm_and_si128(_mm_cmpgt_epi32(rb, ra), _mm_set_epi32(-1, -1, 0, 0)));
    return _mm_movemask_ps(_mm_castsi128_ps(out)) == 0;
#else
    return a.containQuick(b);
#endif
}

// Whether the band split of normalized, overlapping a and b, b not inside a,
// gives a itself as one band: b lies within a's columns without spanning all
// of them, so a's own parts above and below b join the middle band and b's
// parts do not.
inline bool keepsWhole(const MSRect& a, const MSRect& b)
{
#if defined(__SSE2__)
    // Edge by edge (x1, y1, x2, y2): where a lies above b, and b above a.
    const __m128i ra = loadRect(a);
    const __m128i rb = loadRect(b);
    const int aAbove = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(ra, rb)));
    const int bAbove = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(rb, ra)));
    const int lanes = aAbove | bAbove << 4;
    // Never a.x1 > b.x1 or b.x2 > a.x2; and a.x2 > b.x2 or b.x1 > a.x1.
    return (lanes & 0x41) == 0 && (lanes & 0x14) != 0;
#else
    return (b.x1 >= a.x1) & (b.x2 <= a.x2) & ((b.x1 > a.x1) | (b.x2 < a.x2));
#endif
}

// The bands of normalized a and b where keepsWhole(a, b), from the top
// down: b's part above a where b starts higher, a itself, and b's part below
// a where b ends lower.
class CrossBands {
public:
#if defined(__SSE2__)
    CrossBands(const MSRect& a, const MSRect& b) : ra(loadRect(a)), rb(loadRect(b)) {}
    bool hasAbove() const { return (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(ra, rb))) & 2) != 0; }
    bool hasBelow() const { return (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(rb, ra))) & 8) != 0; }
    // b with its bottom at a's top, and with its top at a's bottom.
    MSRect above() const { return storeRect(selectLanes(_mm_set_epi32(-1, 0, 0, 0), broadcastEdge<1>(ra), rb)); }
    MSRect below() const { return storeRect(selectLanes(_mm_set_epi32(0, 0, -1, 0), broadcastEdge<3>(ra), rb)); }

private:
    __m128i ra, rb;
#else
    CrossBands(const MSRect& a, const MSRect& b) : a(a), b(b) {}
    bool hasAbove() const { return b.y1 < a.y1; }
    bool hasBelow() const { return b.y2 > a.y2; }
    MSRect above() const { return MSRect(b.x1, b.y1, b.x2, a.y1); }
    MSRect below() const { return MSRect(b.x1, a.y2, b.x2, b.y2); }

private:
    MSRect a, b;
#endif
};

// coo__combineRects into out.
inline LONG combineInto(const MSRect& a, const MSRect& b, MSRect out[3])
{
    MSRect ra = a;
    MSRect rb = b;
    ra.normalize();
    rb.normalize();
    if (ra.isEmpty()) {
        out[0] = rb;
        return rb.isEmpty() ? 0 : 1;
    }
    if (rb.isEmpty()) {
        out[0] = ra;
        return 1;
    }
    if (!ra.overlapQuick(rb)) {
        out[0] = ra;
        out[1] = rb;
        return 2;
    }
    return splitOverlapping(ra, rb, out);
}
