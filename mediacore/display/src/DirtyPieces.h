// An index of a dirty region's pieces for one draw walk: which pieces meet a
// rectangle, without testing every piece for every sprite. The pieces are
// filed in a grid of square cells over their bounding rectangle (at most
// kMaxCells a side); a query looks at the cells the rectangle covers only.
// Small regions, and regions whose pieces would fill the grid with too many
// entries, are not filed: queries then test every piece, as without index.
//
// The walk's owner makes the index after the region's last change and keeps
// it for the walk; the pieces are copied and filed at the first query, so a
// walk that asks none pays for none. An owner that draws frame after frame
// keeps one index and makes each frame's into it, so its memory is reused.
//
// The index also carries what a walk's owner promises about the rectangles
// its precopy adds (beginWalk): a layer notes walkAddingTo() with the
// rectangle it adds and, in the copy of the same walk, learns from
// knownInside() which part of it lies in the region, to draw that part
// without a query. The index belongs to the thread that draws.
#pragma once

#include <corelib/MSRect.h>
#include <corelib/RRegion.h>

#include <cstdint>
#include <span>
#include <vector>

class DirtyPieces {
public:
    DirtyPieces() = default;
    explicit DirtyPieces(const RRegion& region) { make(region); }
    DirtyPieces(const DirtyPieces&) = delete;
    DirtyPieces& operator=(const DirtyPieces&) = delete;

    // Indexes `region` as it is now, in place of what was indexed before.
    void make(const RRegion& region);

    // Whether the index was made from `region` as it is now.
    bool describes(const RRegion* region) const { return region == source && region->getSize() == count; }

    // Starts a walk over `region` (and describes no region until the next
    // make). Its owner promises: the walk's precopy adds to `region`, which
    // clips what is added to `clip`, and until the index is made from it the
    // region only grows by adds or by being set to a rectangle, so its
    // pieces stay disjoint and hold every rectangle added, cut to `clip`.
    void beginWalk(const RRegion& region, const MSRect& clip);
    // The promise no longer holds (the region moved).
    void breakWalk() { walkId = 0; }
    // The number of the walk started last, when it adds to `region` and its
    // promise holds; else 0. Every walk of every index has its own number.
    uint64_t walkAddingTo(const RRegion* region) const { return region == walkRegion ? walkId : 0; }
    // The part of `added` that lies in the region, when `added` was added in
    // walk `addedIn` and the index is made from that walk's region; else
    // empty.
    MSRect knownInside(uint64_t addedIn, const MSRect& added) const;

    // Piece i, normalized; valid while forEachMeeting visits i.
    const MSRect& piece(LONG i) const { return pieces[size_t(i)]; }

    // Whether any piece shares a pixel with `rect` (either corner order).
    bool meetsAny(const MSRect& rect) const;

    // Calls visit(i) for the index i of every piece that shares a pixel with
    // `rect` (either corner order), in ascending order.
    template <class Visit>
    void forEachMeeting(const MSRect& rect, Visit visit) const
    {
        const MSRect r = MSRect(rect).normalize();
        if (r.isEmpty())
            return;
        if (!built)
            build();
        if (!filed) {
            // An empty piece shares no pixel, whatever it overlaps.
            for (LONG i = 0; i < count; ++i)
                if (r.overlapQuick(pieces[size_t(i)]) && !pieces[size_t(i)].isEmpty())
                    visit(i);
            return;
        }
        for (const LONG i : collect(r))
            visit(i);
    }

private:
    static constexpr LONG kFileFrom = 16;
    static constexpr int64_t kMaxCells = 64;
    static constexpr int kMinCellShift = 5;
    static constexpr size_t kInsertionSortUpTo = 16;

    // The cell column (row) of x (y), held to the grid.
    uint32_t cellX(int64_t x) const;
    uint32_t cellY(int64_t y) const;
    // Copies and files the pieces of the region made last.
    void build() const;
    void file() const;
    // Lays out `sides` from the pieces.
    void lineUp() const;
    // The pieces meeting the normalized r, ascending.
    std::span<const LONG> collect(const MSRect& r) const;

    const RRegion* source = nullptr;
    LONG count = 0;
    uint64_t walkId = 0;
    const RRegion* walkRegion = nullptr;
    MSRect walkClip;

    // Everything below is made by build(), at the first query.
    mutable bool built = false;
    // Normalized copies of the region's pieces.
    mutable std::vector<MSRect> pieces;
    mutable bool filed = false;
    // Where the pieces are not filed: their non-empty ones side by side, all
    // left edges, then all top, right and bottom edges, each run padded to
    // whole steps of kLanes with pieces that meet nothing, for meetsAny.
    static constexpr size_t kLanes = 4;
    mutable std::vector<LONG> sides;
    mutable size_t sideRun = 0;
    mutable MSRect bounds;
    mutable int cellShift = kMinCellShift;
    mutable uint32_t columns = 0;
    mutable uint32_t rows = 0;
    // A piece filed in the cell of column `column`; the copy of the piece
    // keeps a query's reads in the cell. `edges` tells whether the cell is in
    // the piece's first column (kFirstColumn) and first row (kFirstRow) of
    // cells.
    struct Entry {
        MSRect piece;
        LONG index;
        uint16_t column;
        uint16_t edges;
    };
    static constexpr uint16_t kFirstColumn = 1;
    static constexpr uint16_t kFirstRow = 2;
    // The entries of cell c are entries[starts[c] .. starts[c + 1]),
    // ascending by index; each piece is filed in every cell it covers. The
    // cells of a row follow each other, so a row of cells is one run.
    mutable std::vector<uint32_t> starts;
    mutable std::vector<Entry> entries;
    // Filing scratch: the next free entry of each cell.
    mutable std::vector<uint32_t> nextEntry;
    // Room for every piece once, and one more for the write that a query
    // makes after its last find.
    mutable std::vector<LONG> found;
};
