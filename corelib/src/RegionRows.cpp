/*
 * Files each rectangle as one entry per row bucket and keeps, under its id, the address of each
 * entry's index word. append goes from id to entries: newId hands out the id, push writes an entry
 * and the returned address goes into the Filing. remove goes back the same way, with slotAt
 * turning an address into a slot and take closing the gap. Because filings point straight into the
 * chunks, anything that moves an entry, as grow and take do, must rewrite its address at once. The
 * two scans at the top need no index.
 */
#include "RegionRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)

static_assert(sizeof(MSRect) == 4 * sizeof(int32_t), "the overlap test loads rectangles as four 32-bit edges");

// MSRect::overlapQuick in SSE2 registers (every x86-64 has them). With
// r = (x1, y1, x2, y2) and p the same, r meets p when each lane of
// (r.x1, r.y1, p.x1, p.y1) lies below that of (p.x2, p.y2, r.x2, r.y2); two
// unpacks form those from r and p, and one comparison tests all four.
class MeetsPiece {
public:
    // Unaligned, as here and below a rectangle may start anywhere its 32-bit edges allow.
    explicit MeetsPiece(const MSRect& p) : piece(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&p))) {}
    bool operator()(const MSRect& r) const
    {
        const __m128i edges = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&r));
        // With r = (0, 0, 10, 10) and p = (5, 5, 20, 20) the lanes compare (0, 0, 5, 5) with (20,
        // 20, 10, 10) and the mask is 0xF. With p = (10, 0, 20, 10) the third lane asks 10 < 10,
        // the mask is 0xB, and rectangles that only touch do not meet.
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
    bool operator()(const MSRect& r) const { return r.overlapQuick(piece); }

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
        // Bit k stands for rects[i + k], so the lowest set bit is the first overlap: hits of 0x28
        // at i = 8 give 11. The test must come first, since __builtin_ctz is undefined for 0.
        if (hits != 0)
            return i + __builtin_ctz(hits);
    }
    // The last rectangles, fewer than eight. When from is at or past count neither loop runs and
    // the answer is count.
    for (; i < count; ++i) {
        if (meets(rects[i]))
            return i;
    }
    return count;
}

} // namespace

LONG firstOverlapByScanScalar(const MSRect* rects, LONG from, LONG count, const MSRect& p)
{
    return scanInBlocks(rects, from, count, [&p](const MSRect& r) { return r.overlapQuick(p); });
}

LONG firstOverlapByScan(const MSRect* rects, LONG from, LONG count, const MSRect& p)
{
    return scanInBlocks(rects, from, count, MeetsPiece(p));
}

RegionRows::RegionRows(RegionLanes lanes) : lanesInUse(lanes), kernels(regionKernels(lanes)) {}

RegionRows::~RegionRows()
{
    for (RegionBucket& b : buckets) {
        std::free(b.chunks);
        std::free(b.ids);
    }
    std::free(tall.chunks);
    std::free(tall.ids);
}

// Doubles the slots; the new ones hold no entry. The chunks move to a block
// aligned for whole vector loads (realloc keeps no alignment), and the
// filings of the entries follow them.
bool RegionRows::grow(RegionBucket& b)
{
    constexpr uint32_t kSlots = RegionChunk::kSlots;
    // Keeps the doubling below from wrapping round in 32 bits.
    if (b.capacity > (UINT32_MAX >> 2))
        return false;
    const uint32_t grown = b.capacity == 0 ? kSlots : b.capacity * 2;
    void* ids = std::realloc(b.ids, sizeof(uint32_t) * grown);
    if (!ids)
        return false;
    // Stored before the chunks are allocated, because realloc may have freed the old block. If the
    // next allocation fails, capacity is unchanged and the bucket still works with a roomier id
    // array.
    b.ids = static_cast<uint32_t*>(ids);
    void* block = std::aligned_alloc(alignof(RegionChunk), sizeof(RegionChunk) * (grown / kSlots));
    if (!block)
        return false;
    if (b.chunks)
        std::memcpy(block, b.chunks, sizeof(RegionChunk) * (b.capacity / kSlots));
    std::free(b.chunks);
    b.chunks = static_cast<RegionChunk*>(block);
    for (uint32_t c = b.capacity / kSlots; c < grown / kSlots; ++c) {
        RegionChunk& chunk = b.chunks[c];
        std::memset(&chunk, 0, sizeof chunk);
        std::fill(std::begin(chunk.index), std::end(chunk.index), kNoEntry);
    }
    b.capacity = grown;
    // Every filed address into the old chunks is now stale. The stored edges tell which row of its
    // rectangle an entry belongs to, and so which word of the filing to rewrite; parked entries
    // are covered too, as they still sit in the bucket.
    for (uint32_t slot = 0; slot < b.count; ++slot) {
        RegionChunk& c = b.chunks[slot / kSlots];
        const uint32_t k = slot % kSlots;
        filings.data[b.ids[slot]].index[rowWithin(b, c.y1[k], c.y2[k])] = &c.index[k];
    }
    return true;
}

template <class T>
bool RegionRows::PlainArray<T>::grow(uint32_t n)
{
    if (n > (UINT32_MAX >> 1))
        return false;
    // n exceeds capacity when reserve calls, and n is below 2^31, so the doubling cannot wrap.
    const uint32_t grown = std::max(n, capacity == 0 ? 64u : capacity * 2);
    void* block = std::realloc(data, sizeof(T) * size_t{grown});
    if (!block)
        return false;
    data = static_cast<T*>(block);
    capacity = grown;
    return true;
}

// The header's inline unpark reaches grow through reserve, so the code for these types has to be
// emitted here for other sources to link.
template struct RegionRows::PlainArray<uint32_t>;
template struct RegionRows::PlainArray<RegionRows::Filing>;

// The returned address holds only until grow or take moves the entry, and both then update the
// filing, not the caller's copy.
int32_t* RegionRows::push(RegionBucket& b, const MSRect& r, LONG index, uint32_t id)
{
    if (b.count == b.capacity && !grow(b))
        return nullptr;
    RegionChunk& c = b.chunks[b.count / RegionChunk::kSlots];
    const uint32_t k = b.count % RegionChunk::kSlots;
    c.x1[k] = r.x1;
    c.y1[k] = r.y1;
    c.x2[k] = r.x2;
    c.y2[k] = r.y2;
    c.index[k] = index;
    b.ids[b.count++] = id;
    return &c.index[k];
}

template <class Visit>
void RegionRows::forEachBucket(const MSRect& r, Visit visit)
{
    LONG first, last;
    if (!rowsOf(r, first, last)) {
        visit(tall, 0);
        return;
    }
    // rowsOf allows at most kMaxRows rows here, so k stays inside Filing::index.
    for (LONG row = first;; ++row) {
        visit(bucketOf(row), row - first);
        if (row == last)
            break;
    }
}

LONG RegionRows::rowWithin(const RegionBucket& b, int32_t y1, int32_t y2) const
{
    if (&b == &tall)
        return 0;
    const uint32_t firstRow = uint32_t(std::min(y1, y2) >> kRowShift);
    // Undoes the masking of bucketOf. A rectangle whose first row is -1 lies in the last bucket
    // and then in bucket 0, where 0 - (-1) gives k = 1; the unsigned subtraction and the mask make
    // the wrap come out right. The first row must be computed from the lower edge, as in rowsOf.
    return LONG((uint32_t(&b - buckets) - firstRow) & (kBuckets - 1));
}

// Without a branch on where the entries lie: the last one is copied even
// onto itself.
void RegionRows::take(RegionBucket& b, uint32_t slot)
{
    const uint32_t last = b.count - 1;
    RegionChunk& from = b.chunks[last / RegionChunk::kSlots];
    RegionChunk& to = b.chunks[slot / RegionChunk::kSlots];
    const uint32_t f = last % RegionChunk::kSlots, t = slot % RegionChunk::kSlots;
    const int32_t y1 = from.y1[f], y2 = from.y2[f];
    const uint32_t moved = b.ids[last];
    to.x1[t] = from.x1[f];
    to.y1[t] = y1;
    to.x2[t] = from.x2[f];
    to.y2[t] = y2;
    to.index[t] = from.index[f];
    // Must follow the copy: when slot is itself the last one, both are the same word, and it has
    // to end as kNoEntry.
    from.index[f] = kNoEntry;
    b.ids[slot] = moved;
    // If the dropped entry was the last, this writes to its own filing, at a row remove has
    // already read.
    filings.data[moved].index[rowWithin(b, y1, y2)] = &to.index[t];
    b.count = last;
}

void RegionRows::empty(RegionBucket& b)
{
    // Slots from count on already hold kNoEntry, so only chunks in use need clearing. The blocks
    // stay allocated for the next filing.
    for (uint32_t c = 0; c * RegionChunk::kSlots < b.count; ++c)
        std::fill(std::begin(b.chunks[c].index), std::end(b.chunks[c].index), kNoEntry);
    b.count = 0;
}

// Starts the ids again from 0, so ids of rectangles parked earlier are no longer valid.
bool RegionRows::build(const MSRect* rects, LONG count)
{
    for (RegionBucket& b : buckets)
        empty(b);
    empty(tall);
    size = 0;
    idsMade = 0;
    freeCount = 0;
    for (LONG i = 0; i < count; ++i) {
        if (!append(rects[i]))
            return false;
    }
    return true;
}

bool RegionRows::newId(uint32_t& id)
{
    if (freeCount > 0) {
        id = freeIds.data[--freeCount];
        return true;
    }
    // Room in freeIds is reserved along with the id, so that remove, which cannot report a
    // failure, never has to allocate when it gives the id back.
    if (idsMade >= kMaxIds || !filings.reserve(idsMade + 1) || !freeIds.reserve(idsMade + 1))
        return false;
    id = idsMade++;
    return true;
}

bool RegionRows::append(const MSRect& r)
{
    uint32_t id;
    if (!idAt.reserve(static_cast<uint32_t>(size) + 1) || !newId(id))
        return false;
    const LONG index = size++;
    idAt.data[index] = id;
    filings.data[id].rows = 0;
    bool stored = true;
    forEachBucket(r, [&](RegionBucket& b, LONG k) {
        // After the first failure nothing more is pushed. The stored addresses then fill the front
        // of the filing and rows counts just those, so renumber meets no null.
        int32_t* const at = stored ? push(b, r, index, id) : nullptr;
        filings.data[id].index[k] = at;
        filings.data[id].rows += at != nullptr;
        stored = at != nullptr;
    });
    return stored;
}

// A chunk is five arrays of kSlots words, the index words last.
uint32_t RegionRows::slotAt(const RegionBucket& b, const int32_t* word)
{
    constexpr uint32_t kWords = sizeof(RegionChunk) / sizeof(int32_t);
    constexpr uint32_t kIndexWords = offsetof(RegionChunk, index) / sizeof(int32_t);
    const auto offset = uint32_t(word - reinterpret_cast<const int32_t*>(b.chunks));
    // If kSlots were 8, a chunk would have 40 words with the index words from 32 on; word 75 would
    // be chunk 1, slot 3, and so slot 11 of the bucket.
    return offset / kWords * RegionChunk::kSlots + (offset % kWords - kIndexWords);
}

void RegionRows::remove(const MSRect* rects, LONG index)
{
    const uint32_t id = idAt.data[index];
    // rects[index] picks the buckets, so the caller may change its list only after this call.
    forEachBucket(rects[index], [&](RegionBucket& b, LONG k) { take(b, slotAt(b, filings.data[id].index[k])); });
    freeIds.data[freeCount++] = id;
    moveLast(index);
}

