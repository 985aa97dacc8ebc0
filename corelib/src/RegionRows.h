// The look-up behind RRegion's merge: which is the first rectangle of the
// region's list, at or after a given index, that overlaps a piece. The plain
// answer scans the list; RegionRows answers from the rows of 8 pixels each
// rectangle covers, so a piece meets only the rectangles filed under its own
// rows. Both give the same index. Rectangles taller than a few rows are
// filed apart and looked at by every query; a piece that tall scans the list.
//
// The index keeps a copy of each rectangle with its list index, so the
// region reports every append, removal and renumbering. Owned by one region.
#pragma once

#include <corelib/MSRect.h>

#include <cstdint>

// The overlap test of the merge, for a normalized piece p and any list
// rectangle r; its four tests are combined without branches.
inline bool meetsPiece(const MSRect& p, const MSRect& r)
{
    return (p.x1 < r.x2) & (p.x2 > r.x1) & (p.y1 < r.y2) & (p.y2 > r.y1);
}

// Index of the first of rects[from .. count) that overlaps the normalized p,
// or count, by scanning.
LONG firstOverlapByScan(const MSRect* rects, LONG from, LONG count, const MSRect& p);

class RegionRows {
public:
    RegionRows() = default;
    RegionRows(const RegionRows&) = delete;
    RegionRows& operator=(const RegionRows&) = delete;
    ~RegionRows();

    // Files rects[0 .. count) anew. Each filing call answers false when
    // memory ran out; the index is then incomplete and must be built again.
    bool build(const MSRect* rects, LONG count);
    bool insert(LONG index, const MSRect& r);
    // Takes out list rectangle `index`, which is r.
    void erase(LONG index, const MSRect& r);
    // List rectangle r moves from index `from` to `to`.
    void renumber(LONG from, LONG to, const MSRect& r);

    // As firstOverlapByScan on the list the index was told about.
    LONG firstOverlap(const MSRect* rects, LONG from, LONG count, const MSRect& p) const;

private:
    struct Entry {
        MSRect rect;
        LONG index;
    };
    // A malloc'ed array of entries, doubled when full, never shrunk.
    struct Bucket {
        Entry* data = nullptr;
        uint32_t count = 0;
        uint32_t capacity = 0;
    };

    static constexpr int kRowShift = 3;
    // Rows map to buckets modulo their number; a rectangle spanning more
    // rows than kMaxRows goes to the tall bucket, so no rectangle reaches the
    // same bucket through two rows.
    static constexpr uint32_t kBuckets = 256;
    static constexpr int64_t kMaxRows = 32;

    // The rows r is filed under, and whether it is filed under rows at all
    // (else as tall). See the source for rectangles without area.
    static bool rowsOf(const MSRect& r, LONG& first, LONG& last);
    Bucket& bucketOf(LONG row) { return buckets[static_cast<uint32_t>(row) & (kBuckets - 1)]; }
    const Bucket& bucketOf(LONG row) const { return buckets[static_cast<uint32_t>(row) & (kBuckets - 1)]; }
    template <class Visit>
    void forEachBucket(const MSRect& r, Visit visit);

    static bool push(Bucket& b, const Entry& e);
    // The place of list index `index` in b.
    static uint32_t slotOf(const Bucket& b, LONG index);
    static void lowerBest(const Bucket& b, LONG from, const MSRect& p, LONG& best);

    Bucket buckets[kBuckets];
    Bucket tall;
};
