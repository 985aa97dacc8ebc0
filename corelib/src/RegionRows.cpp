#include "RegionRows.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

static_assert(sizeof(MSRect) == 4 * sizeof(int32_t), "the overlap test loads rectangles as four 32-bit edges");

// meetsPiece in SSE2 registers (every x86-64 has them). With r = (x1, y1,
// x2, y2) and p the same, r meets p when each lane of (r.x1, r.y1, p.x1,
// p.y1) lies below that of (p.x2, p.y2, r.x2, r.y2); two unpacks form those
// from r and p, and one comparison tests all four.
class MeetsPiece {
public:
    explicit MeetsPiece(const MSRect& p) : piece(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&p))) {}
    bool operator()(const MSRect& r) const
    {
        const __m128i edges = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&r));
        const __m128i below = _mm_cmplt_epi32(_mm_unpacklo_epi64(edges, piece), _mm_unpackhi_epi64(piece, edges));
        return _mm_movemask_ps(_mm_castsi128_ps(below)) == 0xF;
    }

private:
    __m128i piece;
};

#else

class MeetsPiece {
public:
    explicit MeetsPiece(const MSRect& p) : piece(p) {}
    bool operator()(const MSRect& r) const { return meetsPiece(piece, r); }

private:
    MSRect piece;
};

#endif

// Eight rectangles per jump: the usual miss costs no mispredicted branch.
template <class Meets>
LONG scanInBlocks(const MSRect* rects, LONG from, LONG count, Meets meets)
{
    constexpr LONG kBlock = 8;
    LONG i = from;
    for (; i + kBlock <= count; i += kBlock) {
        unsigned hits = 0;
        for (LONG k = 0; k < kBlock; ++k)
            hits |= unsigned(meets(rects[i + k])) << k;
        if (hits != 0)
            return i + __builtin_ctz(hits);
    }
    for (; i < count; ++i) {
        if (meets(rects[i]))
            return i;
    }
    return count;
}

} // namespace

LONG firstOverlapByScanScalar(const MSRect* rects, LONG from, LONG count, const MSRect& p)
{
    return scanInBlocks(rects, from, count, [&p](const MSRect& r) { return meetsPiece(p, r); });
}

LONG firstOverlapByScan(const MSRect* rects, LONG from, LONG count, const MSRect& p)
{
    return scanInBlocks(rects, from, count, MeetsPiece(p));
}

template <class T>
bool RegionRows::Array<T>::grow()
{
    if (capacity > UINT32_MAX / 2 / sizeof(T))
        return false;
    const uint32_t grown = capacity == 0 ? 8 : capacity * 2;
    void* block = std::realloc(data, sizeof(T) * grown);
    if (!block)
        return false;
    data = static_cast<T*>(block);
    capacity = grown;
    return true;
}

// The overlap test meets r in rows where a piece can share pixels with it:
// rows y1 .. y2 - 1 of a normalized r. The list may also hold a rectangle
// without height (set() keeps one) or one reversed by a move that wrapped
// round; a piece the test finds meeting such an r covers its lower edge
// min(y1, y2), so the row of that edge files it.
bool RegionRows::rowsOf(const MSRect& r, LONG& first, LONG& last)
{
    const LONG low = std::min(r.y1, r.y2);
    const LONG high = std::max(r.y1, r.y2);
    first = low >> kRowShift;
    last = (high > low ? high - 1 : low) >> kRowShift;
    return int64_t{last} - first < kMaxRows;
}

template <class Visit>
void RegionRows::forEachBucket(const MSRect& r, Visit visit)
{
    LONG first, last;
    if (!rowsOf(r, first, last)) {
        visit(tall);
        return;
    }
    for (LONG row = first;; ++row) {
        visit(bucketOf(row));
        if (row == last)
            break;
    }
}

bool RegionRows::takeId(uint32_t& id)
{
    if (freeIds != kNoId) {
        id = freeIds;
        freeIds = indexOf.data[id] & ~kFree;
        return true;
    }
    id = indexOf.count;
    return id < kNoId && indexOf.push(kFree | kNoId);
}

void RegionRows::releaseId(uint32_t id)
{
    indexOf.data[id] = kFree | freeIds;
    freeIds = id;
}

bool RegionRows::build(const MSRect* rects, LONG count)
{
    for (Bucket& b : buckets)
        b.count = 0;
    tall.count = 0;
    ids.count = 0;
    indexOf.count = 0;
    freeIds = kNoId;
    for (LONG i = 0; i < count; ++i) {
        if (!append(rects[i]))
            return false;
    }
    return true;
}

bool RegionRows::append(const MSRect& r)
{
    uint32_t id;
    if (!takeId(id))
        return false;
    if (!ids.push(id)) {
        releaseId(id);
        return false;
    }
    indexOf.data[id] = ids.count - 1;
    bool stored = true;
    forEachBucket(r, [&](Bucket& b) { stored = stored && b.push(Entry{r, id}); });
    return stored;
}

// Every id the region reports is filed in each bucket visited for it. The
// search reads the whole bucket rather than stopping at the match, whose
// place no branch predicts.
void RegionRows::remove(LONG index, const MSRect& r)
{
    const uint32_t id = ids.data[index];
    forEachBucket(r, [id](Bucket& b) {
        if (b.count == 0)
            return;
        uint32_t slot = 0;
        for (uint32_t k = 0; k < b.count; ++k)
            slot = b.data[k].id == id ? k : slot;
        b.data[slot] = b.data[--b.count];
    });
    releaseId(id);
    const uint32_t moved = ids.data[--ids.count];
    if (static_cast<uint32_t>(index) != ids.count) {
        ids.data[index] = moved;
        indexOf.data[moved] = static_cast<uint32_t>(index);
    }
}

// A rectangle filed under several rows is met once per row; the smallest
// index wins whichever way it is found. A miss turns the index into the
// largest value, so the minimum takes every entry without a branch on the
// test (which the hits make unpredictable).
void RegionRows::lowerBest(const Bucket& b, uint32_t from, const MSRect& p, uint32_t& best) const
{
    const MeetsPiece meets(p);
    uint32_t low = best;
    for (uint32_t k = 0; k < b.count; ++k) {
        const Entry& e = b.data[k];
        const uint32_t index = indexOf.data[e.id];
        const uint32_t hit = uint32_t(index >= from) & uint32_t(meets(e.rect));
        low = std::min(low, index | (hit - 1));
    }
    best = low;
}

LONG RegionRows::firstOverlap(const MSRect* rects, LONG from, LONG count, const MSRect& p) const
{
    LONG first, last;
    if (!rowsOf(p, first, last))
        return firstOverlapByScan(rects, from, count, p);
    uint32_t best = static_cast<uint32_t>(count);
    for (LONG row = first;; ++row) {
        lowerBest(bucketOf(row), static_cast<uint32_t>(from), p, best);
        if (row == last)
            break;
    }
    if (tall.count > 0)
        lowerBest(tall, static_cast<uint32_t>(from), p, best);
    return static_cast<LONG>(best);
}
