#include "RegionRows.h"

#include <algorithm>
#include <cstdlib>

LONG firstOverlapByScan(const MSRect* rects, LONG from, LONG count, const MSRect& p)
{
    // Eight rectangles per jump: the usual miss costs no mispredicted branch.
    constexpr LONG kBlock = 8;
    LONG i = from;
    for (; i + kBlock <= count; i += kBlock) {
        unsigned hits = 0;
        for (LONG k = 0; k < kBlock; ++k)
            hits |= unsigned(meetsPiece(p, rects[i + k])) << k;
        if (hits != 0)
            return i + __builtin_ctz(hits);
    }
    for (; i < count; ++i) {
        if (meetsPiece(p, rects[i]))
            return i;
    }
    return count;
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
    uint32_t low = best;
    for (uint32_t k = 0; k < b.count; ++k) {
        const Entry& e = b.data[k];
        const uint32_t index = indexOf.data[e.id];
        const uint32_t hit = uint32_t(index >= from) & uint32_t(meetsPiece(p, e.rect));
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
