// The dirty-area and clipping region: a set of pixels held as a list of
// disjoint, normalized, non-empty MSRects. The display and the layers collect
// the areas to redraw here, clip them to the screen, move them when
// scrolling and walk the rectangles with getSize() and operator[].
//
// A region belongs to one thread at a time (the one that draws) and has no
// lock. Copies copy the rectangles. Subtraction, sorting, simplifying and
// region containment are not implemented: they show "Not implemented yet:"
// and end the process with a failure status.
#pragma once

#include <corelib/MSRect.h>
#include <corelib/RBasic.h>

#include <cassert>
#include <memory>

class RegionRows;

class RRegion : public RBasic {
public:
    RRegion();
    explicit RRegion(const MSRect& rect);
    RRegion(const RRegion& other);
    RRegion& operator=(const RRegion& other) { return set(other); }
    RRegion& operator=(const MSRect& rect) { return set(rect); }
    ~RRegion() override;

    int32_t getCID() const override { return 0x100A; }

    // Frees both arrays; the clipping and recording settings stay.
    RRegion& clear();

    // Clips the present rectangles at once and every later one.
    void setClippingRect(const MSRect& clip);
    // Later rectangles are no longer clipped; the present ones stay.
    void clearClippingRect();
    // Allocation steps of the rectangle list and of the record of added
    // rectangles (256 each at first; steps below 1 count as 1).
    void setMemGranularity(LONG granularity);
    void setStoreGranularity(LONG granularity);
    // Records every rectangle added from now on (after clipping).
    void enableStore(bool enable);

    // The region becomes that one rectangle, normalized and clipped; it is
    // not tested for emptiness, so an empty rectangle stays as the region's
    // single rectangle.
    RRegion& set(const MSRect& rect);
    // Copies the rectangles of the other region and clips them.
    RRegion& set(const RRegion& other);

    RRegion& add(const MSRect& rect);
    RRegion& add(const RRegion& other);
    RRegion& add(const RRegion& other, const MSPoint& offset);
    RRegion& operator+=(const MSRect& rect) { return add(rect); }
    RRegion& operator+=(const RRegion& other) { return add(other); }

    RRegion& sub(const MSRect& rect);
    RRegion& sub(const RRegion& other);
    RRegion& operator-=(const MSRect& rect) { return sub(rect); }
    RRegion& operator-=(const RRegion& other) { return sub(other); }
    void sort();
    void simplify();
    bool containRect(const MSRect& rect) const;
    bool containRegion(const RRegion& other) const;

    // Moves every rectangle, then clips (dropping what moved outside).
    RRegion& move(const MSPoint& offset);

    bool containPoint(const MSPoint& point) const;
    bool overlapRect(const MSRect& rect) const;
    bool overlapRegion(const RRegion& other) const;

    // (0, 0, 0, 0) for an empty region.
    MSRect getBoundingRect() const;
    // The bounding rectangle and, in ratio, the fraction of it the region
    // covers (0 for an empty region or a bounding rectangle without area).
    MSRect getBoundingRectEx(double& ratio) const;
    // Diagnostic: reports overlapping pairs through DMSG; true when any.
    bool checkDoubles() const;

    LONG getSize() const { return rects.count; }
    bool isEmpty() const { return rects.count == 0; }
    // Rectangle i; the caller keeps i below getSize() (checked in debug
    // builds only). The writable form lets the caller change the rectangle,
    // so the merge index is built again before the next add and the list is
    // no longer known to be disjoint.
    MSRect& operator[](LONG i)
    {
        assert(i >= 0 && i < rects.count);
        rowsValid = false;
        disjoint = false;
        return rects.data[i];
    }
    const MSRect& operator[](LONG i) const
    {
        assert(i >= 0 && i < rects.count);
        return rects.data[i];
    }

private:
    // A malloc'ed block of plain values grown in steps of `granularity`.
    template <class T>
    struct HeapArray {
        explicit HeapArray(LONG step) noexcept : granularity(step) {}
        HeapArray(const HeapArray&) = delete;
        HeapArray& operator=(const HeapArray&) = delete;
        ~HeapArray();

        // Inline, as most calls find room: only a change divides.
        bool reserve(LONG n, bool shrink) { return (n <= capacity && (!shrink || n == capacity)) || resize(n, shrink); }
        bool resize(LONG n, bool shrink);
        bool append(const T& value)
        {
            if (count < capacity) {
                data[count++] = value;
                return true;
            }
            return appendGrowing(value);
        }
        bool appendGrowing(const T& value);
        // Moves the last element into place i.
        void removeAt(LONG i) { data[i] = data[--count]; }

        T* data = nullptr;
        LONG count = 0;
        LONG capacity = 0;
        LONG granularity;
    };
    using RectArray = HeapArray<MSRect>;

    // A piece waiting to be merged, and the index from which the list can
    // still hold rectangles that overlap it (those before it are known not to).
    // A piece cut from a disjoint list's rectangle and lying inside it meets
    // nothing (see merge) and is appended without a look-up: inside is 1 for
    // such a piece, or kParkedFrom plus the id under which the row index
    // parked it for the cut rectangle itself, else 0 (a whole word: a byte
    // here slows the copies).
    struct PendingPiece {
        MSRect rect;
        LONG scanFrom;
        LONG inside;
    };
    static constexpr LONG kParkedFrom = 2;

    static constexpr LONG kDefaultGranularity = 256;
    // Below this many rectangles the merge scans the list; from there on it
    // asks the row index. Up to a few hundred rectangles the scan, eight at
    // a time without a branch, costs no more than reading the buckets of
    // the rows a piece covers.
    static constexpr LONG kRowsFrom = 256;

    void clipInPlace();
    // Clips `rect` and merges it unless that leaves it empty.
    void addOne(MSRect rect);
    void merge(const MSRect& rect);
    // The merge's loop over the pieces, with `lowestHit` as the row index's
    // look-up kernel (see RegionRows::firstOverlap).
    template <class LowestHit>
    void mergePieces(const MSRect& rect, LowestHit lowestHit);
    // mergePieces built for AVX2, with its look-up kernel inline.
    void mergePiecesAvx2(const MSRect& rect);
    // Index of the first list rectangle the pending piece (whose rectangle
    // is the non-empty p) overlaps, or the count when it meets none.
    template <class LowestHit>
    LONG firstOverlap(const PendingPiece& piece, const MSRect& p, LowestHit lowestHit) const;
    // Appends a piece that meets no rectangle of the list.
    void appendRect(const PendingPiece& piece);
    // Tells the row index of the piece just appended, or `stored` false,
    // lost; false when the index must be made anew.
    bool fileAppended(const PendingPiece& piece, bool stored);
    // Cuts the piece with list rectangle i, which overlaps it and does not
    // contain it: the piece becomes the first band, the others wait, and
    // the rectangle goes. False, with nothing changed, when there is no room.
    bool cut(PendingPiece& piece, LONG i);
    // cut where the band split keeps r whole (keepsWhole).
    void wholeCut(PendingPiece& piece, LONG i, const MSRect& r);
    // The pending piece for o, cut at list index i from the rectangle r.
    PendingPiece cutPiece(const MSRect& o, LONG i, const MSRect& r) const;
    // Removes list rectangle i (the last one takes its place).
    void removeRect(LONG i);

    RectArray rects{kDefaultGranularity};
    // Whether every list rectangle is normalized, non-empty and shares no
    // pixel with another: true for lists made by the merge alone, from an
    // empty list or one rectangle, and kept by clipping and moves that wrap
    // no rectangle round.
    bool disjoint = true;
    bool storeEnabled = false;
    RectArray store{kDefaultGranularity};
    bool clipping = false;
    MSRect clipRect;
    // The pieces waiting while add merges another; kept between calls so
    // adding does not allocate once the region is warm.
    HeapArray<PendingPiece> pending{16};
    // The row index of the list, made when the list grows past kRowsFrom and
    // kept up to date by the merge while rowsValid; every other change of
    // the list (set, clip, move, clear, a writable operator[]) invalidates
    // it. Copies do not carry it.
    std::unique_ptr<RegionRows> rows;
    bool rowsValid = false;
};

// A region that stays empty, for callers that need one with nothing in it.
extern StRBasic<RRegion> globalEmptyRegion;
