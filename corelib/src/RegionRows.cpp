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

RegionRows::~RegionRows()
{
    for (Bucket& b : buckets)
        std::free(b.data);
    std::free(tall.data);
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

bool RegionRows::push(Bucket& b, const Entry& e)
{
    if (b.count == b.capacity) {
        const uint32_t grown = b.capacity == 0 ? 8 : b.capacity * 2;
        void* block = std::realloc(b.data, sizeof(Entry) * grown);
        if (!block)
            return false;
        b.data = static_cast<Entry*>(block);
        b.capacity = grown;
    }
    b.data[b.count++] = e;
    return true;
}

bool RegionRows::build(const MSRect* rects, LONG count)
{
    for (Bucket& b : buckets)
        b.count = 0;
    tall.count = 0;
    for (LONG i = 0; i < count; ++i) {
        if (!insert(i, rects[i]))
            return false;
    }
    return true;
}

bool RegionRows::insert(LONG index, const MSRect& r)
{
    bool stored = true;
    forEachBucket(r, [&](Bucket& b) { stored = stored && push(b, Entry{r, index}); });
    return stored;
}

// Every index the region reports is filed in each bucket visited for it.
// The search reads the whole bucket rather than stopping at the match,
// whose place no branch predicts.
uint32_t RegionRows::slotOf(const Bucket& b, LONG index)
{
    uint32_t slot = 0;
    for (uint32_t k = 0; k < b.count; ++k)
        slot = b.data[k].index == index ? k : slot;
    return slot;
}

void RegionRows::erase(LONG index, const MSRect& r)
{
    forEachBucket(r, [index](Bucket& b) {
        if (b.count > 0) {
            const uint32_t slot = slotOf(b, index);
            b.data[slot] = b.data[--b.count];
        }
    });
}

void RegionRows::renumber(LONG from, LONG to, const MSRect& r)
{
    forEachBucket(r, [from, to](Bucket& b) {
        if (b.count > 0)
            b.data[slotOf(b, from)].index = to;
    });
}

// A rectangle filed under several rows is met once per row; the smallest
// index wins whichever way it is found. A miss turns the index into the
// largest value, so the minimum takes every entry without a branch on the
// test (which the hits make unpredictable).
void RegionRows::lowerBest(const Bucket& b, LONG from, const MSRect& p, LONG& best)
{
    uint32_t low = static_cast<uint32_t>(best);
    for (uint32_t k = 0; k < b.count; ++k) {
        const Entry& e = b.data[k];
        const uint32_t hit = uint32_t(e.index >= from) & uint32_t(meetsPiece(p, e.rect));
        const uint32_t found = static_cast<uint32_t>(e.index) | (hit - 1);
        low = std::min(low, found);
    }
    best = static_cast<LONG>(low);
}

LONG RegionRows::firstOverlap(const MSRect* rects, LONG from, LONG count, const MSRect& p) const
{
    LONG first, last;
    if (!rowsOf(p, first, last))
        return firstOverlapByScan(rects, from, count, p);
    LONG best = count;
    for (LONG row = first;; ++row) {
        lowerBest(bucketOf(row), from, p, best);
        if (row == last)
            break;
    }
    lowerBest(tall, from, p, best);
    return best;
}
