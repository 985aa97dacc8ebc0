// The look-up behind RRegion's merge: which is the first rectangle of the
// region's list, at or after a given index, that overlaps a piece. The plain
// answer scans the list; RegionRows answers from the rows of 8 pixels each
// rectangle covers, so a piece meets only the rectangles filed under its own
// rows. Both give the same index. Rectangles taller than a few rows are
// filed apart and looked at by every query; a piece that tall scans the list.
//
// The index files a copy of each rectangle under a stable id and keeps the
// id's list index in one table, so a rectangle moving to another index
// changes one cell and the filed entries stay. The region reports every
// append and removal. Owned by one region.
#pragma once

#include <corelib/MSRect.h>

#include <cstdint>
#include <cstdlib>

// The overlap test of the merge, for a normalized piece p and any list
// rectangle r; its four tests are combined without branches.
inline bool meetsPiece(const MSRect& p, const MSRect& r)
{
    return (p.x1 < r.x2) & (p.x2 > r.x1) & (p.y1 < r.y2) & (p.y2 > r.y1);
}

// Index of the first of rects[from .. count) that overlaps the normalized p,
// or count, by scanning: with SSE2 (every x86-64 has it) where there is.
LONG firstOverlapByScan(const MSRect* rects, LONG from, LONG count, const MSRect& p);
// The same with meetsPiece, which the SSE2 test answers as.
LONG firstOverlapByScanScalar(const MSRect* rects, LONG from, LONG count, const MSRect& p);

class RegionRows {
public:
    RegionRows() = default;
    RegionRows(const RegionRows&) = delete;
    RegionRows& operator=(const RegionRows&) = delete;

    // Files rects[0 .. count) anew. Each filing call answers false when
    // memory ran out; the index is then incomplete and must be built again.
    bool build(const MSRect* rects, LONG count);
    // r is appended to the list.
    bool append(const MSRect& r);
    // List rectangle `index`, which is r, is taken out and the last one
    // moves into its place.
    void remove(LONG index, const MSRect& r);

    // As firstOverlapByScan on the list the index was told about.
    LONG firstOverlap(const MSRect* rects, LONG from, LONG count, const MSRect& p) const;

private:
    // A malloc'ed array of plain values, doubled when full, never shrunk.
    template <class T>
    struct Array {
        Array() = default;
        Array(const Array&) = delete;
        Array& operator=(const Array&) = delete;
        ~Array() { std::free(data); }
        bool push(const T& value) { return (count < capacity || grow()) && (data[count++] = value, true); }
        bool grow();

        T* data = nullptr;
        uint32_t count = 0;
        uint32_t capacity = 0;
    };
    struct Entry {
        MSRect rect;
        uint32_t id;
    };
    using Bucket = Array<Entry>;

    static constexpr int kRowShift = 3;
    // Rows map to buckets modulo their number; a rectangle spanning more
    // rows than kMaxRows goes to the tall bucket, so no rectangle reaches the
    // same bucket through two rows.
    static constexpr uint32_t kBuckets = 256;
    static constexpr int64_t kMaxRows = 32;
    // The list index of an id without a rectangle has this bit set (the
    // rest links the free ids), so it lies above every list index.
    static constexpr uint32_t kFree = 0x80000000u;
    static constexpr uint32_t kNoId = kFree - 1;

    // The rows r is filed under, and whether it is filed under rows at all
    // (else as tall). See the source for rectangles without area.
    static bool rowsOf(const MSRect& r, LONG& first, LONG& last);
    Bucket& bucketOf(LONG row) { return buckets[static_cast<uint32_t>(row) & (kBuckets - 1)]; }
    const Bucket& bucketOf(LONG row) const { return buckets[static_cast<uint32_t>(row) & (kBuckets - 1)]; }
    template <class Visit>
    void forEachBucket(const MSRect& r, Visit visit);

    // A free id, or a new one; false when memory ran out.
    bool takeId(uint32_t& id);
    void releaseId(uint32_t id);
    void lowerBest(const Bucket& b, uint32_t from, const MSRect& p, uint32_t& best) const;

    Bucket buckets[kBuckets];
    Bucket tall;
    // The id of each list rectangle, in list order.
    Array<uint32_t> ids;
    // The list index of each id, or kFree with the next free id.
    Array<uint32_t> indexOf;
    uint32_t freeIds = kNoId;
};
