// The look-up behind RRegion's merge: which is the first rectangle of the
// region's list, at or after a given index, that overlaps a piece. The plain
// answer scans the list; RegionRows answers from the rows of 16 pixels each
// rectangle covers, so a piece meets only the rectangles filed under its own
// rows. Both give the same index. Rectangles taller than a few rows are
// filed apart and looked at by every query; a piece that tall scans the list.
//
// The index files a copy of each rectangle with its list index in the
// buckets of its rows (RegionBuckets.h), so a look-up tests a bucket's
// entries several at a time without reading anything else. Each filed
// rectangle has an id for as long as it is filed, under which the places of
// its entries are kept, so taking it out, or renumbering it when a removal
// moves the last rectangle into its index, writes them without a search.
//
// A rectangle can also be parked: it leaves the list, and its entries stay
// where they are, with its old index, until the same rectangle is appended
// again under its id. Meanwhile no piece looked up may meet it, or the
// look-up could answer that old index; a merge parks a rectangle one of
// whose cut bands is the rectangle itself (at a well covered region almost
// every cut), and the pieces merged before that band's turn lie apart
// from it.
// The region reports every append, removal, parking and trade of places.
// Owned by one region.
#pragma once

#include "RegionBuckets.h"

#include <corelib/MSRect.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// Index of the first of rects[from .. count) that overlaps the normalized p,
// or count, by scanning: with SSE2 (every x86-64 has it) where there is.
LONG firstOverlapByScan(const MSRect* rects, LONG from, LONG count, const MSRect& p);
// The same with MSRect::overlapQuick, which the SSE2 test answers as.
LONG firstOverlapByScanScalar(const MSRect* rects, LONG from, LONG count, const MSRect& p);

class RegionRows {
public:
    // With the kernels of `lanes`, which the processor must support.
    explicit RegionRows(RegionLanes lanes = regionLanesInUse());
    RegionRows(const RegionRows&) = delete;
    RegionRows& operator=(const RegionRows&) = delete;
    ~RegionRows();

    // Files rects[0 .. count) anew. Each filing call answers false when
    // memory ran out; the index is then incomplete and must be built again.
    bool build(const MSRect* rects, LONG count);
    // r is appended to the list.
    bool append(const MSRect& r);
    // rects is the list as the index knows it: rects[index] is taken out
    // and the last one moves into its place.
    void remove(const MSRect* rects, LONG index);
    // As remove, but list rectangle `index` stays filed under the id
    // returned, below kMaxIds; until it is unparked, no piece looked up
    // may meet it.
    uint32_t park(LONG index);
    // The rectangle parked under `id` is appended to the list.
    bool unpark(uint32_t id);
    // List rectangle `index` and the last one trade places.
    void moveToEnd(LONG index);

    static constexpr uint32_t kMaxIds = uint32_t(1) << 30;

    // The lanes of the kernels in use, and their look-up.
    RegionLanes lanes() const { return lanesInUse; }
    RegionKernels::LowestHit lowestHit() const { return kernels.lowestHit; }

    // As firstOverlapByScan on the list the index was told about.
    LONG firstOverlap(const MSRect* rects, LONG from, LONG count, const MSRect& p) const
    {
        return firstOverlap(rects, from, count, p, kernels.lowestHit);
    }
    // The same with `lowestHit` as the look-up kernel, which must be that
    // of lanes(): a caller built for those lanes passes the kernel itself
    // and so inlines it.
    template <class LowestHit>
    LONG firstOverlap(const MSRect* rects, LONG from, LONG count, const MSRect& p, LowestHit lowestHit) const;

private:
    static constexpr int kRowShift = kRegionRowShift;
    // A rectangle spanning more rows than kMaxRows goes to the tall bucket,
    // so no rectangle reaches the same bucket through two rows.
    static constexpr uint32_t kBuckets = kRegionBuckets;
    static constexpr int64_t kMaxRows = 32;

    // The rows r is filed under, and whether it is filed under rows at all
    // (else as tall). See the source for rectangles without area.
    static bool rowsOf(const MSRect& r, LONG& first, LONG& last);
    RegionBucket& bucketOf(LONG row) { return buckets[static_cast<uint32_t>(row) & (kBuckets - 1)]; }
    const RegionBucket& bucketOf(LONG row) const { return buckets[static_cast<uint32_t>(row) & (kBuckets - 1)]; }
    // visit(bucket, k) for each bucket r is filed in, k counting its rows
    // from 0 (0 for the tall bucket).
    template <class Visit>
    void forEachBucket(const MSRect& r, Visit visit);
    // Files r with its index and id in b: the entry's index word, or null
    // when memory ran out.
    int32_t* push(RegionBucket& b, const MSRect& r, LONG index, uint32_t id);
    bool grow(RegionBucket& b);
    // Which of its rectangle's rows the entry with top and bottom y1, y2 in
    // b is filed under.
    LONG rowWithin(const RegionBucket& b, int32_t y1, int32_t y2) const;
    // A fresh id, or false when memory ran out.
    bool newId(uint32_t& id);
    // Writes `index` into every entry of rectangle `id`.
    void renumber(uint32_t id, int32_t index);
    // The last rectangle of a list one shorter now moves into `index`.
    void moveLast(LONG index);
    // The slot of b whose index word is `word`.
    static uint32_t slotAt(const RegionBucket& b, const int32_t* word);
    // Drops the entry in `slot`: the bucket's last entry takes its place.
    void take(RegionBucket& b, uint32_t slot);
    // Drops every entry.
    static void empty(RegionBucket& b);

    // A malloc'ed array of plain values, doubled when short, never shrunk.
    template <class T>
    struct PlainArray {
        PlainArray() = default;
        PlainArray(const PlainArray&) = delete;
        PlainArray& operator=(const PlainArray&) = delete;
        ~PlainArray() { std::free(data); }
        bool reserve(uint32_t n) { return n <= capacity || grow(n); }
        bool grow(uint32_t n);

        T* data = nullptr;
        uint32_t capacity = 0;
    };

    // Where the entries of one filed rectangle lie: the index word of its
    // entry in each bucket it is filed in, row by row.
    struct Filing {
        uint32_t rows;
        int32_t* index[kMaxRows];
    };

    const RegionLanes lanesInUse;
    const RegionKernels& kernels;
    RegionBucket buckets[kBuckets];
    RegionBucket tall;
    // How many rectangles the list holds.
    LONG size = 0;
    // The id of each list rectangle.
    PlainArray<uint32_t> idAt;
    // The filing of each id.
    PlainArray<Filing> filings;
    // Ids given out so far, and those of them free again: ids stay below
    // the number of rectangles filed or parked at once.
    uint32_t idsMade = 0;
    PlainArray<uint32_t> freeIds;
    uint32_t freeCount = 0;
};

// The overlap test meets r in rows where a piece can share pixels with it:
// rows y1 .. y2 - 1 of a normalized r. The list may also hold a rectangle
// without height (set() keeps one) or one reversed by a move that wrapped
// round; a piece the test finds meeting such an r covers its lower edge
// min(y1, y2), so the row of that edge files it.
inline bool RegionRows::rowsOf(const MSRect& r, LONG& first, LONG& last)
{
    const LONG low = std::min(r.y1, r.y2);
    const LONG high = std::max(r.y1, r.y2);
    first = low >> kRowShift;
    last = (high > low ? high - 1 : low) >> kRowShift;
    return int64_t{last} - first < kMaxRows;
}

// A rectangle filed under several rows is met once per row; the smallest
// index wins whichever way it is found.
template <class LowestHit>
inline LONG RegionRows::firstOverlap(const MSRect* rects, LONG from, LONG count, const MSRect& p,
                                     LowestHit lowestHit) const
{
    LONG first, last;
    if (!rowsOf(p, first, last))
        return firstOverlapByScan(rects, from, count, p);
    return lowestHit(buckets, first, last, tall, p, from, count);
}

// The count is read once: each store could be to it, as far as the
// compiler knows, and would make every step wait for the one before.
inline void RegionRows::renumber(uint32_t id, int32_t index)
{
    const Filing& f = filings.data[id];
    const uint32_t rows = f.rows;
    for (uint32_t k = 0; k < rows; ++k)
        *f.index[k] = index;
}

inline uint32_t RegionRows::park(LONG index)
{
    const uint32_t id = idAt.data[index];
    moveLast(index);
    return id;
}

inline bool RegionRows::unpark(uint32_t id)
{
    if (!idAt.reserve(static_cast<uint32_t>(size) + 1))
        return false;
    const LONG index = size++;
    idAt.data[index] = id;
    renumber(id, index);
    return true;
}

inline void RegionRows::moveToEnd(LONG index)
{
    const LONG last = size - 1;
    if (index == last)
        return;
    const uint32_t id = idAt.data[index], moved = idAt.data[last];
    renumber(moved, index);
    renumber(id, last);
    idAt.data[index] = moved;
    idAt.data[last] = id;
}

inline void RegionRows::moveLast(LONG index)
{
    const LONG last = --size;
    if (index == last)
        return;
    const uint32_t id = idAt.data[last];
    renumber(id, index);
    idAt.data[index] = id;
}
