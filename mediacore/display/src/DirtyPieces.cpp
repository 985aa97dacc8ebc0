#include "DirtyPieces.h"

#include <algorithm>

DirtyPieces::DirtyPieces(const RRegion& region) : source(&region), count(region.getSize())
{
    pieces.reserve(size_t(count));
    for (LONG i = 0; i < count; ++i)
        pieces.push_back(MSRect(region[i]).normalize());
    if (count >= kFileFrom)
        file();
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

void DirtyPieces::file()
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
    firstCells.resize(pieces.size());
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (LONG i = 0; i < count; ++i) {
        const MSRect& p = pieces[size_t(i)];
        if (p.isEmpty())
            continue;
        const uint32_t x1 = cellX(p.x1), x2 = cellX(int64_t(p.x2) - 1);
        const uint32_t y1 = cellY(p.y1), y2 = cellY(int64_t(p.y2) - 1);
        firstCells[size_t(i)] = Cell{uint16_t(x1), uint16_t(y1)};
        for (uint32_t y = y1; y <= y2; ++y)
            for (uint32_t x = x1; x <= x2; ++x)
                entries[next[size_t(y) * columns + x]++] = i;
    }
    filed = true;
}

void DirtyPieces::collect(const MSRect& r) const
{
    found.clear();
    if (!r.overlapQuick(bounds))
        return;
    const uint32_t x1 = cellX(r.x1), x2 = cellX(int64_t(r.x2) - 1);
    const uint32_t y1 = cellY(r.y1), y2 = cellY(int64_t(r.y2) - 1);
    for (uint32_t y = y1; y <= y2; ++y)
        for (uint32_t x = x1; x <= x2; ++x) {
            const size_t c = size_t(y) * columns + x;
            for (uint32_t e = starts[c]; e < starts[c + 1]; ++e) {
                const LONG i = entries[e];
                const Cell first = firstCells[size_t(i)];
                // A piece filed in several of the cells is taken in the
                // first of them that the query covers.
                if (std::max<uint32_t>(first.x, x1) != x || std::max<uint32_t>(first.y, y1) != y
                    || !r.overlapQuick(pieces[size_t(i)]))
                    continue;
                found.push_back(i);
            }
        }
    std::sort(found.begin(), found.end());
}
