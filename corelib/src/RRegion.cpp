#include <corelib/RRegion.h>

#include "RectBands.h"
#include "RegionBucketsAvx2.h"
#include "RegionRows.h"

#include <platform/MessageBox.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

StRBasic<RRegion> globalEmptyRegion;

namespace {

[[noreturn]] void notImplemented(const char* label)
{
    const std::string text = std::string("Not implemented yet:\n") + label;
    platform::fatalExit(text.c_str());
}

} // namespace

template <class T>
RRegion::HeapArray<T>::~HeapArray()
{
    std::free(data);
}

template <class T>
bool RRegion::HeapArray<T>::resize(LONG n, bool shrink)
{
    const int64_t step = granularity;
    const int64_t rounded = n <= 0 ? 0 : (int64_t(n) + step - 1) / step * step;
    if (rounded > INT32_MAX)
        return false;
    const LONG need = static_cast<LONG>(rounded);
    if (need > capacity || (need < capacity && shrink)) {
        if (need == 0) {
            std::free(data);
            data = nullptr;
            capacity = 0;
            return true;
        }
        void* block = std::realloc(data, sizeof(T) * static_cast<size_t>(need));
        if (!block)
            return false;
        data = static_cast<T*>(block);
        capacity = need;
    }
    return true;
}

template <class T>
bool RRegion::HeapArray<T>::appendGrowing(const T& value)
{
    if (count == INT32_MAX || !reserve(count + 1, false))
        return false;
    data[count++] = value;
    return true;
}

template struct RRegion::HeapArray<MSRect>;
template struct RRegion::HeapArray<RRegion::PendingPiece>;

RRegion::RRegion() = default;

RRegion::RRegion(const MSRect& rect)
{
    set(rect);
}

RRegion::RRegion(const RRegion& other) : RBasic(other)
{
    set(other);
}

RRegion::~RRegion()
{
    clear();
}

RRegion& RRegion::clear()
{
    rowsValid = false;
    disjoint = true;
    rects.reserve(0, true);
    rects.count = 0;
    store.reserve(0, true);
    store.count = 0;
    return *this;
}

void RRegion::setClippingRect(const MSRect& clip)
{
    clipRect = clip;
    clipping = true;
    clipInPlace();
}

void RRegion::clearClippingRect()
{
    clipping = false;
}

void RRegion::setMemGranularity(LONG granularity)
{
    rects.granularity = std::max<LONG>(granularity, 1);
    rects.reserve(rects.count, false);
}

void RRegion::setStoreGranularity(LONG granularity)
{
    store.granularity = std::max<LONG>(granularity, 1);
    store.reserve(store.count, false);
}

void RRegion::enableStore(bool enable)
{
    storeEnabled = enable;
}

// Dropped rectangles are replaced by the last one, so the order changes.
void RRegion::clipInPlace()
{
    rowsValid = false;
    LONG i = 0;
    while (i < rects.count) {
        MSRect& r = rects.data[i];
        r.overlapRect(r, clipRect);
        if (r.isEmpty()) {
            rects.removeAt(i);
            rects.reserve(rects.count, false);
        } else {
            ++i;
        }
    }
}

RRegion& RRegion::set(const MSRect& rect)
{
    rowsValid = false;
    MSRect r = rect;
    if (clipping) {
        if (!r.overlap(clipRect)) {
            rects.reserve(0, true);
            rects.count = 0;
            disjoint = true;
            return *this;
        }
        r.overlapRect(r, clipRect);
    }
    // A failed shrink keeps the larger block, which still has room.
    if (!rects.reserve(1, true) && rects.capacity < 1) {
        rects.count = 0;
        disjoint = true;
        return *this;
    }
    rects.count = 1;
    rects.data[0] = r.normalize();
    disjoint = !r.isEmpty();
    return *this;
}

RRegion& RRegion::set(const RRegion& other)
{
    if (&other == this)
        return *this;
    rowsValid = false;
    if (!rects.reserve(other.rects.count, true) && rects.capacity < other.rects.count)
        return *this;
    if (other.rects.count > 0)
        std::memcpy(rects.data, other.rects.data, sizeof(MSRect) * static_cast<size_t>(other.rects.count));
    rects.count = other.rects.count;
    disjoint = other.disjoint;
    if (clipping)
        clipInPlace();
    return *this;
}

void RRegion::addOne(MSRect rect)
{
    rect.normalize();
    if (clipping)
        rect.overlapRect(rect, clipRect);
    if (!rect.isEmpty())
        merge(rect);
}

RRegion& RRegion::add(const MSRect& rect)
{
    addOne(rect);
    return *this;
}

RRegion& RRegion::add(const RRegion& other)
{
    return add(other, MSPoint(0, 0));
}

RRegion& RRegion::add(const RRegion& other, const MSPoint& offset)
{
    if (&other == this) {
        // Adding changes this list while it is read: work on a copy.
        const RRegion copy(other);
        return add(copy, offset);
    }
    for (LONG i = 0; i < other.rects.count; ++i) {
        MSRect r = other.rects.data[i];
        addOne(r.move(offset));
    }
    return *this;
}

// Merges a new rectangle into the list. A piece inside a rectangle of the
// list is dropped; a piece overlapping one is cut with it into at most three
// bands, which replace that rectangle and go round again (they may overlap
// others); a piece that meets nothing is appended. Every piece looks for the
// first rectangle of the list it meets. No piece is empty: the rectangle
// added is not, and a cut of two rectangles of which one is not empty
// gives only bands with area.
//
// In a disjoint list the rectangles before the one a piece came from were
// already found apart from it and from that rectangle, and the pieces lie
// within the two, so their scan starts there. In a list not known to be
// disjoint that rectangle may overlap earlier ones, so its pieces scan from
// the start. All tests run on normalized rectangles, where the quick forms
// give the exact results; for a non-empty piece containment implies
// overlap, so the cheap miss is tested first.
//
// The waiting pieces are taken last in, first out, so until the turn of a
// band q of a cut with r only the bands of that cut taken before q and
// pieces cut from them are merged; each of these, like every rectangle
// appended meanwhile, lies within those bands and the rectangles the list
// held at the cut besides r. In a disjoint list (it stays one, as only
// pieces that meet nothing are appended) that gives two rules:
// - The rectangles before q's scan start meet none of those pieces (they
//   are apart from both bands and rectangles of the list), so none of them
//   is removed and no other moves there (a removal moves the last rectangle
//   into its place): q's start still holds at its turn.
// - A band lying inside r meets nothing at its turn (the bands are disjoint
//   and the other rectangles share no pixel with r), so it is appended
//   without a look-up.
void RRegion::merge(const MSRect& rect)
{
    if (storeEnabled)
        store.append(rect);
    if (rects.count == 0)
        disjoint = true;
    if (!rowsValid && rects.count >= kRowsFrom) {
        if (!rows)
            rows.reset(new (std::nothrow) RegionRows);
        rowsValid = rows && rows->build(rects.data, rects.count);
    }
#if defined(__x86_64__)
    if (rowsValid && rows->lanes() == RegionLanes::Avx2) {
        mergePiecesAvx2(rect);
        return;
    }
#endif
    mergePieces(rect, rowsValid ? rows->lowestHit() : nullptr);
}

// The piece in hand goes on with the first of its bands; the others wait on
// a stack, and the last one put there is taken next.
template <class LowestHit>
inline void RRegion::mergePieces(const MSRect& rect, LowestHit lowestHit)
{
    pending.count = 0;
    PendingPiece piece{rect, 0, 0};
    for (;;) {
        const MSRect p = piece.rect;
        const LONG i = firstOverlap(piece, p, lowestHit);
        if (i == rects.count) {
            appendRect(piece);
        } else if (!rects.data[i].containQuick(p)) {
            if (cut(piece, i))
                continue;
        }
        if (pending.count == 0)
            break;
        piece = pending.data[--pending.count];
    }
}

#if defined(__x86_64__)
// Everything the loop calls is inlined, so the whole loop, the look-up with
// it, is built for AVX2.
__attribute__((target("avx2"), flatten)) void RRegion::mergePiecesAvx2(const MSRect& rect)
{
    mergePieces(rect, lowestHitAvx2);
}
#endif

// A piece within r's columns, but not all of them, cuts it into the piece's
// part above r, r itself and its part below, as the band split gives them
// (r's own parts join its middle band, the piece's are narrower). Nearly
// every cut at a well covered region is one of these: the row index parks
// r, and the band r appends it again under its id when its turn comes (no
// piece merged before that meets r, as merge shows, so none asks the index
// about it while it is parked). The piece's parts lie outside r, so they
// are looked up; at least one of them is there, as r does not contain the
// piece.
inline void RRegion::wholeCut(PendingPiece& piece, LONG i, const MSRect& r)
{
    const CrossBands bands(r, piece.rect);
    if (!bands.hasAbove()) {
        // r is the first band and, in hand, is appended at once: it only
        // trades places with the last rectangle. The part below goes on.
        rows->moveToEnd(i);
        const LONG last = rects.count - 1;
        rects.data[i] = rects.data[last];
        rects.data[last] = r;
        piece = PendingPiece{bands.below(), i, 0};
        return;
    }
    const LONG parked = kParkedFrom + LONG(rows->park(i));
    rects.removeAt(i);
    PendingPiece* const top = pending.data + pending.count;
    top[0] = PendingPiece{r, i, parked};
    top[1] = PendingPiece{bands.below(), i, 0};
    pending.count += 1 + LONG(bands.hasBelow());
    piece = PendingPiece{bands.above(), i, 0};
}

// The pieces must all find room, or the pixels of r would be lost with it:
// without room the piece is dropped instead. r leaves the list and the index
// before the bands are worked out: the next look-up reads the buckets its
// entries left, and the earlier those writes come, the less it waits for
// them. The bands past the first go to the stack in their order; the
// stack's next two slots are written whether or not they are used.
bool RRegion::cut(PendingPiece& piece, LONG i)
{
    if (pending.count > INT32_MAX - 2 || !pending.reserve(pending.count + 2, false))
        return false;
    const MSRect r = rects.data[i];
    if (disjoint && rowsValid && keepsWhole(r, piece.rect)) {
        wholeCut(piece, i, r);
        return true;
    }
    removeRect(i);
    MSRect o[3];
    // In a disjoint list r is normalized and not empty, as every piece is,
    // and the look-up found the two overlapping: the split needs no checks.
    const LONG n = disjoint ? splitOverlapping(r, piece.rect, o) : combineInto(r, piece.rect, o);
    if (n == 0) {
        EMSG("err: case 0 detected (RRegion::add[2])\n");
    } else {
        PendingPiece* const top = pending.data + pending.count;
        top[0] = cutPiece(o[1], i, r);
        top[1] = cutPiece(o[2], i, r);
        pending.count += n - 1;
        piece = cutPiece(o[0], i, r);
    }
    return true;
}

RRegion::PendingPiece RRegion::cutPiece(const MSRect& o, LONG i, const MSRect& r) const
{
    if (!disjoint)
        return PendingPiece{o, 0, 0};
    return PendingPiece{o, i, LONG(insideQuick(r, o))};
}

template <class LowestHit>
inline LONG RRegion::firstOverlap(const PendingPiece& piece, const MSRect& p, LowestHit lowestHit) const
{
    if (piece.inside != 0)
        return rects.count;
    return rowsValid ? rows->firstOverlap(rects.data, piece.scanFrom, rects.count, p, lowestHit)
                     : firstOverlapByScan(rects.data, piece.scanFrom, rects.count, p);
}

// A piece that finds no room is lost; a parked one then leaves its entries
// behind, and the row index is made anew.
void RRegion::appendRect(const PendingPiece& piece)
{
    const bool stored = rects.append(piece.rect);
    if (rowsValid)
        rowsValid = fileAppended(piece, stored);
}

bool RRegion::fileAppended(const PendingPiece& piece, bool stored)
{
    const bool parked = piece.inside >= kParkedFrom;
    if (!stored)
        return !parked;
    return parked ? rows->unpark(uint32_t(piece.inside - kParkedFrom)) : rows->append(piece.rect);
}

void RRegion::removeRect(LONG i)
{
    if (rowsValid)
        rows->remove(rects.data, i);
    rects.removeAt(i);
}

RRegion& RRegion::move(const MSPoint& offset)
{
    rowsValid = false;
    for (LONG i = 0; i < rects.count; ++i) {
        MSRect& r = rects.data[i];
        r.move(offset);
        disjoint = disjoint && r.x1 < r.x2 && r.y1 < r.y2;
    }
    if (clipping)
        clipInPlace();
    return *this;
}

bool RRegion::containPoint(const MSPoint& point) const
{
    for (LONG i = 0; i < rects.count; ++i) {
        if (rects.data[i].containQuick(point))
            return true;
    }
    return false;
}

bool RRegion::overlapRect(const MSRect& rect) const
{
    MSRect r = rect;
    r.normalize();
    for (LONG i = 0; i < rects.count; ++i) {
        if (rects.data[i].overlapQuick(r))
            return true;
    }
    return false;
}

bool RRegion::overlapRegion(const RRegion& other) const
{
    for (LONG i = 0; i < rects.count; ++i) {
        for (LONG j = 0; j < other.rects.count; ++j) {
            if (rects.data[i].overlapQuick(other.rects.data[j]))
                return true;
        }
    }
    return false;
}

MSRect RRegion::getBoundingRect() const
{
    if (rects.count == 0)
        return MSRect();
    MSRect bound = rects.data[0];
    for (LONG i = 1; i < rects.count; ++i)
        bound.unionRect(bound, rects.data[i]);
    return bound;
}

MSRect RRegion::getBoundingRectEx(double& ratio) const
{
    ratio = 0;
    if (rects.count == 0)
        return MSRect();
    const MSRect bound = getBoundingRect();
    // Areas in 64 bits: a 32-bit product overflows from about 46341 squared.
    double covered = 0;
    for (LONG i = 0; i < rects.count; ++i)
        covered += static_cast<double>(int64_t(rects.data[i].getW()) * rects.data[i].getH());
    const double total = static_cast<double>(int64_t(bound.getW()) * bound.getH());
    if (total != 0)
        ratio = covered / total;
    return bound;
}

bool RRegion::checkDoubles() const
{
    bool found = false;
    for (LONG i = 0; i < rects.count; ++i) {
        for (LONG j = i + 1; j < rects.count; ++j) {
            if (rects.data[i].overlap(rects.data[j])) {
                DMSG("\xDC" "berlappung: %d, %d\n", i, j);
                found = true;
            }
        }
    }
    if (found) {
        for (LONG i = 0; i < store.count; ++i) {
            const MSRect& r = store.data[i];
            DMSG("Store %d: %d,%d,%d,%d\n", i, r.x1, r.y1, r.x2, r.y2);
        }
        for (LONG i = 0; i < rects.count; ++i) {
            const MSRect& r = rects.data[i];
            DMSG("Rect %d: %d,%d,%d,%d\n", i, r.x1, r.y1, r.x2, r.y2);
        }
    }
    return found;
}

RRegion& RRegion::sub(const MSRect&)
{
    notImplemented("region: sub");
}

RRegion& RRegion::sub(const RRegion&)
{
    notImplemented("region: sub");
}

void RRegion::sort()
{
    notImplemented("region: sort");
}

void RRegion::simplify()
{
    notImplemented("region: simplify");
}

bool RRegion::containRect(const MSRect&) const
{
    notImplemented("region: contain rect");
}

bool RRegion::containRegion(const RRegion&) const
{
    notImplemented("region: contain rect");
}
