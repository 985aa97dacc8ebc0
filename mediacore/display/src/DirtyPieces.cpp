#include "DirtyPieces.h"

#include <algorithm>
#include <atomic>

namespace {

// The number of the next walk of any index.
std::atomic<uint64_t> nextWalk{1};

} // namespace

void DirtyPieces::make(const RRegion& region)
{
    source = &region;
    count = region.getSize();
    built = false;
}

void DirtyPieces::beginWalk(const RRegion& region, const MSRect& clip)
{
    walkId = nextWalk.fetch_add(1, std::memory_order_relaxed);
    walkRegion = &region;
    walkClip = clip;
    source = nullptr;
    count = 0;
    built = false;
}

MSRect DirtyPieces::knownInside(uint64_t addedIn, const MSRect& added) const
{
    MSRect inside;
    if (addedIn != 0 && addedIn == walkId && source == walkRegion)
        inside.overlapRect(added, walkClip);
    return inside;
}

void DirtyPieces::build() const
{
    built = true;
    filed = false;
    cellShift = kMinCellShift;
    pieces.resize(size_t(count));
    for (LONG i = 0; i < count; ++i)
        pieces[size_t(i)] = MSRect((*source)[i]).normalize();
    if (count >= kFileFrom)
        file();
    if (!filed)
        lineUp();
}

void DirtyPieces::lineUp() const
{
    size_t shown = 0;
    for (const MSRect& p : pieces)
        shown += !p.isEmpty();
    sideRun = (shown + kLanes - 1) / kLanes * kLanes;
    // A padding piece lies left of and above everything.
    sides.assign(4 * sideRun, INT32_MIN);
    size_t k = 0;
    for (const MSRect& p : pieces) {
        if (p.isEmpty())
            continue;
        sides[k] = p.x1;
        sides[sideRun + k] = p.y1;
        sides[2 * sideRun + k] = p.x2;
        sides[3 * sideRun + k] = p.y2;
        ++k;
    }
}

bool DirtyPieces::meetsAny(const MSRect& rect) const
{
    const MSRect r = MSRect(rect).normalize();
    if (r.isEmpty())
        return false;
    if (!built)
        build();
    if (filed)
        return !collect(r).empty();
    // Each piece is tested without a branch, a step of kLanes pieces at a
    // time, which the compiler turns into vector compares.
    const LONG* left = sides.data();
    const LONG* top = left + sideRun;
    const LONG* right = top + sideRun;
    const LONG* bottom = right + sideRun;
    LONG hits[kLanes] = {};
    for (size_t i = 0; i < sideRun; i += kLanes)
        for (size_t k = 0; k < kLanes; ++k)
            hits[k] |= LONG(left[i + k] < r.x2) & LONG(right[i + k] > r.x1) & LONG(top[i + k] < r.y2)
                       & LONG(bottom[i + k] > r.y1);
    LONG any = 0;
    for (const LONG h : hits)
        any |= h;
    return any != 0;
}

uint32_t DirtyPieces::cellX(int64_t x) const
{
    const int64_t d = std::clamp<int64_t>(x - bounds.x1, 0, int64_t(bounds.x2) - bounds.x1 - 1);
    return uint32_t(d >> cellShift);
}

uint32_t DirtyPieces::cellY(int64_t y) const
{
    const int64_t d = std::clamp<int64_t>(y - bounds.y1, 0, int64_t(bounds.y2) - bounds.y1 - 1);
    return uint32_t(d >> cellShift);
}

void DirtyPieces::file() const
{
    bool any = false;
    for (const MSRect& p : pieces) {
        if (p.isEmpty())
            continue;
        if (!any)
            bounds = p;
        else
            bounds.unionRect(bounds, p);
        any = true;
    }
    if (!any)
        return;
    const int64_t width = int64_t(bounds.x2) - bounds.x1;
    const int64_t height = int64_t(bounds.y2) - bounds.y1;
    while (((width - 1) >> cellShift) >= kMaxCells || ((height - 1) >> cellShift) >= kMaxCells)
        ++cellShift;
    columns = uint32_t(((width - 1) >> cellShift) + 1);
    rows = uint32_t(((height - 1) >> cellShift) + 1);

    // Counts first, so a region whose pieces would be filed in too many cells
    // (overlapping pieces the size of the screen) keeps the scan.
    starts.assign(size_t(columns) * rows + 1, 0);
    int64_t total = 0;
    for (const MSRect& p : pieces) {
        if (p.isEmpty())
            continue;
        const uint32_t x1 = cellX(p.x1), x2 = cellX(int64_t(p.x2) - 1);
        const uint32_t y1 = cellY(p.y1), y2 = cellY(int64_t(p.y2) - 1);
        total += int64_t(x2 - x1 + 1) * (y2 - y1 + 1);
        for (uint32_t y = y1; y <= y2; ++y)
            for (uint32_t x = x1; x <= x2; ++x)
                ++starts[size_t(y) * columns + x + 1];
    }
    if (total > 16 * int64_t(count) + int64_t(columns) * rows) {
        starts.clear();
        return;
    }
    for (size_t c = 1; c < starts.size(); ++c)
        starts[c] += starts[c - 1];
    entries.resize(size_t(total));
    found.resize(pieces.size() + 1);
    nextEntry.assign(starts.begin(), starts.end() - 1);
    for (LONG i = 0; i < count; ++i) {
        const MSRect& p = pieces[size_t(i)];
        if (p.isEmpty())
            continue;
        const uint32_t x1 = cellX(p.x1), x2 = cellX(int64_t(p.x2) - 1);
        const uint32_t y1 = cellY(p.y1), y2 = cellY(int64_t(p.y2) - 1);
        for (uint32_t y = y1; y <= y2; ++y)
            for (uint32_t x = x1; x <= x2; ++x)
                entries[nextEntry[size_t(y) * columns + x]++] =
                    Entry{p, i, uint16_t(x), uint16_t((x == x1 ? kFirstColumn : 0) | (y == y1 ? kFirstRow : 0))};
    }
    filed = true;
}

std::span<const LONG> DirtyPieces::collect(const MSRect& r) const
{
    if (!r.overlapQuick(bounds))
        return {};
    const uint32_t x1 = cellX(r.x1), x2 = cellX(int64_t(r.x2) - 1);
    const uint32_t y1 = cellY(r.y1), y2 = cellY(int64_t(r.y2) - 1);
    // Each row of cells is one run of entries. Every entry is written and
    // kept by its test, without a branch on the test, which the pieces make
    // unpredictable. The query is held in locals, as the writes through
    // `out` could otherwise change r.
    const LONG rx1 = r.x1, ry1 = r.y1, rx2 = r.x2, ry2 = r.y2;
    LONG* out = found.data();
    size_t n = 0;
    for (uint32_t y = y1; y <= y2; ++y) {
        const uint16_t firstRow = y == y1 ? kFirstRow : 0;
        const size_t row = size_t(y) * columns;
        const Entry* end = entries.data() + starts[row + x2 + 1];
        for (const Entry* e = entries.data() + starts[row + x1]; e != end; ++e) {
            // A piece filed in several of the cells is taken in the first of
            // them that the query covers: in the query's first column or the
            // piece's, and the same for rows.
            const uint16_t firstOfQuery = uint16_t((e->column == x1 ? kFirstColumn : 0) | firstRow);
            const bool take = ((e->edges | firstOfQuery) == (kFirstColumn | kFirstRow)) & (e->piece.x1 < rx2)
                              & (e->piece.x2 > rx1) & (e->piece.y1 < ry2) & (e->piece.y2 > ry1);
            out[n] = e->index;
            n += take;
        }
    }
    // A query meets a few pieces: an insertion sort beats the general one.
    if (n <= kInsertionSortUpTo) {
        for (size_t k = 1; k < n; ++k) {
            const LONG v = out[k];
            size_t j = k;
            for (; j > 0 && out[j - 1] > v; --j)
                out[j] = out[j - 1];
            out[j] = v;
        }
    } else {
        std::sort(out, out + n);
    }
    return {out, n};
}
