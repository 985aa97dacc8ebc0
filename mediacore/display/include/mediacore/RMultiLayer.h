// A layer that holds child layers: kept in ascending priority (the first is
// drawn first, at the bottom), drawn with the accumulated offset, opacity,
// zoom and clip, optionally through a buffer bitmap, sent the group's events
// from the top down, and hit-tested from the top down. Each child holds a
// reference from the list while it is in the group. Belongs to the thread
// that owns the display.
//
// The buffer. A buffered group keeps an opaque picture of its children (over
// black, in the buffer's format, which must be one the blit draws from and
// into: 5-6-5) covering the buffer rectangle in group coordinates. precopy
// brings it up to date: the children's changes are collected at the buffer's
// origin, those areas are cleared and the children drawn into them; the
// changed areas, placed like the group, go to the frame's dirty region, and
// the whole buffer rectangle at its old and new place when the group itself
// moved, faded, zoomed, changed priority or clip, or the buffer was remade.
// With autosize the rectangle is the bounding rectangle of everything the
// children show, found on each precopy; the buffer is remade (and redrawn
// whole) when that rectangle changes. copy blits the buffer with the group's
// accumulated opacity.
#pragma once

#include <mediacore/GfxFormat.h>
#include <mediacore/RBitmap.h>
#include <mediacore/RLayer.h>

#include <corelib/RDList.h>
#include <corelib/RRegion.h>

#include <span>
#include <vector>

class RMultiLayer : public RLayer {
public:
    RMultiLayer();
    ~RMultiLayer() override;

    RRegion& getCoverage() override { return coverage; }
    bool getBehaviourFlags() override { return true; }
    RMultiLayer* getMultiLayerPtr() override { return this; }
    bool isMultiLayer() const { return true; }

    // Moves the layer into this group (out of any other, whose area becomes
    // dirty) before the first child of equal or greater priority.
    void addLayer(RLayer* layer);
    // Takes out a child, marking the area it covered dirty.
    void removeLayer(RLayer* layer);
    void removeAllLayers();
    RLayer* getFirstLayer() const { return children.getFirst(); }
    RLayer* getLastLayer() const { return children.getLast(); }
    // The next child above (below) `layer`; null at the end.
    RLayer* getNextLayer(RLayer* layer) const;
    RLayer* getPrevLayer(RLayer* layer) const;

    // A hit on any child answers with the group.
    void setClaimHits(bool claim) { claimHits = claim; }
    void setClipRect(const MSRect& rect);
    void clearClipRect();
    // Group coordinates.
    void addOddDirty(const MSRect& rect);
    // Writable: from the first call on, the group keeps no settled answer
    // across frames.
    RRegion& getDirtyRegion() override;

    void setBufferAutosize(const GfxFormat& format);
    void setBufferSized(const GfxFormat& format, const MSRect& rect);
    void setUnbuffered();
    bool isBuffered() const { return buffered; }
    const MSRect& getBufferRect() const { return bufferRect; }

    void precopy(LayerCopyData* data) override;
    void copy(LayerCopyData* data) override;
    void postcopy(LayerCopyData* data) override;
    // A plain group passes a time step on to its children and nothing else.
    bool idleOnTime() const override;
    // An unbuffered plain group with no change of its own and every child
    // settled is Settled.
    SinceDrawn sinceDrawn(const FrameStamp* frame) const override;

protected:
    // The group's own handlers would do nothing and neither would any child.
    bool groupIdleOnTime() const;
    // Settled with no change of its own and every child settled; else
    // Changed.
    SinceDrawn groupSinceDrawn(const FrameStamp* frame) const;
    // The union of the children's drawn bounds, for a settled group drawn by
    // this class's copy: kept from one frame to the next until a child is
    // added or taken out, or a layer anywhere below is recorded as drawn.
    MSRect drawnBounds(const MSPoint& at, float zoomAbove) const override;
    bool cbThisPre(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool cbThisPost(int32_t& result, uint32_t id, RBasic* param, void* user);

private:
    // The walks of cbThisPre, apart from its tests so that a group whose
    // children are all idle answers at little cost: the time step to each
    // child that may not be idle, from the top down; another event to every
    // child from the top down, up to the first that handles it when
    // `untilHandled`, answering whether one did.
    void stepActiveChildren(int32_t& result, RBasic* param);
    bool sendFromTop(int32_t& result, uint32_t id, RBasic* param, bool untilHandled);
    friend class RLayer;

    // What the group gives all its children from the record at this group
    // (groupData), then a child's own place (placeChild).
    LayerCopyData groupData(const LayerCopyData& caller) const;
    static void placeChild(const LayerCopyData& caller, RLayer* child, LayerCopyData& out);
    // Walks the child by `step` over its record: `shared` placed for it by
    // placeChild, in place when it is the only child of the walk (nothing
    // reads `shared` after the walk's last child) or its answer `since` is
    // known, else in a copy.
    static void stepChild(RLayer* child, const LayerCopyData& walk, LayerCopyData& shared, bool only,
                          SinceDrawn since, void (RLayer::*step)(LayerCopyData*));
    // Walks every child by `step` over its record from `walk` and `shared`.
    static void walkEach(std::span<RLayer* const> layers, const LayerCopyData& walk, LayerCopyData& shared,
                         void (RLayer::*step)(LayerCopyData*));
    class DrawWalk;
    // Draws every child of the walk over its record from `walk` and
    // `shared`, passing by those that would draw nothing; `shared` may be
    // `walk` itself for an only child, read only before it is placed.
    static void copyChildren(const DrawWalk& held, const LayerCopyData& walk, LayerCopyData& shared);
    // Whether a settled child whose drawn bounds, cut to the clip, are `area`
    // draws nothing under `shared`: the area misses the bounding rectangle
    // of the walk's region (found into `shared` when it is not known for the
    // frame's number) or, where the walk's index describes the region, every
    // piece of it.
    static bool drawsNothing(const MSRect& area, LayerCopyData& shared);
    // The bounding rectangle of the walk's region, found into `shared` when
    // it is not known for the frame's number.
    static const MSRect& regionBounds(LayerCopyData& shared);
    // Bit j set for each child 64 * word + j whose kept area (areaBits)
    // draws nothing under `shared`, as drawsNothing answers.
    uint64_t keptPassing(size_t word, LayerCopyData& shared) const;
    // Where the walk's index describes its region: whether `area` misses
    // every piece.
    static bool missesPieces(const MSRect& area, const LayerCopyData& shared);
    // The kept drawn bounds of this group and the groups above no longer
    // hold.
    void forgetDrawnBounds();
    // What this group's own state changed since the last frame.
    bool placeChanged() const;
    bool hitTest(int32_t& result, MouseNotify* hit);
    void precopyBuffer(LayerCopyData* data, bool changed);
    // Whether a frame's walk of the group's only child may go over the
    // caller's record itself: groupData would hand its opacity, zoom and clip
    // on unchanged, now and as last drawn, and the child's walks are the
    // engine's own. A yes is kept for the frame in lendsAt.
    bool lendsRecord(const DrawWalk& held, FrameStamp* frame) const;
    // Whether lendsRecord said yes for the frame's number and the list has
    // not changed since.
    bool keptLending(const FrameStamp* frame) const;
    // The only child where the yes is kept and the child holds no layers:
    // walked over the lent record it runs no code but its own passes, so
    // nothing can take it out or destroy the group, and it goes without a
    // DrawWalk.
    RLayer* keptLentLeaf(const FrameStamp* frame) const;
    // Walks the children of a walk over `data`: where the group lends its
    // record (as kept, else as lendsRecord answers), by
    // walkLent(only child) over `data` itself, put back after; else by
    // walkOver(held, shared) over the group's record from groupData. The
    // children are held by a DrawWalk, but for a kept lent leaf.
    template <class WalkLent, class WalkOver>
    void stepChildren(LayerCopyData& data, WalkLent walkLent, WalkOver walkOver);
    // Walks the children of a precopy (postcopy) over `shared`, placed for
    // each from `walk`; `shared` may be `walk` itself for an only child,
    // read only before it is placed.
    static void precopyChildren(const DrawWalk& held, const LayerCopyData& walk, LayerCopyData& shared, bool changed,
                                bool steadyHere);
    static void postcopyChildren(const DrawWalk& held, const LayerCopyData& walk, LayerCopyData& shared);
    // One child's step of each pass, as the walks above take it: placed from
    // `walk` into `shared`, in place when `only`; a settled child is passed
    // by where the pass has nothing for it.
    static void precopyChild(RLayer* child, const LayerCopyData& walk, LayerCopyData& shared, bool only, bool changed,
                             bool steadyHere);
    static void copyOnlyChild(RLayer* child, const LayerCopyData& walk, LayerCopyData& shared);
    static void postcopyChild(RLayer* child, const LayerCopyData& walk, LayerCopyData& shared, bool only);
    // A settled child's drawn bounds under `shared`, cut to its clip.
    static MSRect settledArea(const RLayer* child, const LayerCopyData& walk, const LayerCopyData& shared);
    // The children's walk at the buffer's origin.
    LayerCopyData bufferData(RRegion* region, int32_t mode, RBitmap* target, FrameStamp* frame) const;

    // Whether `test` holds for every child, in list order: a single child
    // straight from the list, more read from the kept array where it is up
    // to date; the array is not refilled while a test runs.
    template <class Test>
    bool everyChild(const Test& test) const;
    // The children in list order into `out`.
    void fillChildren(std::vector<RLayer*>& out) const;
    // Fills walkChildren anew if the list changed since it was filled; only
    // while it is not lent.
    void refreshChildArray() const;
    // Sets the child's bit, for its place in walkChildren, in `bits`.
    void markChild(std::vector<uint64_t>& bits, const RLayer* child) const;
    // The child dropped its settled answer: its bit in unkeptBits is set and
    // its kept area no longer holds.
    void markUnkept(const RLayer* child);
    // Whether childAreas may be used and filled by a copy over the kept
    // array with records `walk` and `shared` at the epoch: the marks hold
    // for it. Forgets the areas of another placement.
    bool areasUsable(const LayerCopyData& walk, const LayerCopyData& shared, uint64_t epoch) const;
    // No child's area is kept.
    void forgetAreas() const;
    // Keeps the normalized `area` of child i.
    void keepArea(size_t i, const MSRect& area) const;

    // The group's own state a settledness check reads first, then the
    // children and their array: the walks over the children in progress
    // (draws and event deliveries): the innermost, each naming the one it
    // interrupted, and the array of children lent to one of them, the
    // children at the list's change count walkChildrenAt (none yet: the count
    // starts below it).
    bool buffered = false;
    bool clipOn = false;
    bool lastClipOn = false;
    bool claimHits = false;
    bool dirtyHandedOut = false;
    mutable bool walkChildrenLent = false;
    MSRect clipRect;
    MSRect lastClipRect;
    MSRect bufferRect;
    MSRect lastBufferRect;
    uint64_t listChanges = 0;
    mutable uint64_t walkChildrenAt = UINT64_MAX;
    mutable std::vector<RLayer*> walkChildren;
    // One bit per child of walkChildren: set for each that may keep no
    // settled answer. A clear bit means the child keeps one at the epoch
    // unkeptAt (FrameStamp::keptEpoch); the bits hold while the epoch
    // stands there (none yet: the epoch never gets that far).
    mutable std::vector<uint64_t> unkeptBits;
    mutable uint64_t unkeptAt = UINT64_MAX;
    // One bit per child of walkChildren: set for each that may keep no idle
    // answer for time steps; set for every child when the array is filled.
    mutable std::vector<uint64_t> activeBits;
    // For copies: each settled child's drawn bounds cut to the clip and
    // normalized, under a record at areasOrigin with areasZoom and the clip
    // areasClip (when areasClipOn); bit i of areaBits is set while
    // childAreas[i] holds: the child has kept its answer since it was found,
    // at the epoch unkeptAt.
    mutable std::vector<MSRect> childAreas;
    mutable std::vector<uint64_t> areaBits;
    // For each block of kAreaBlock children with a kept area: a rectangle
    // holding every area kept for them since none of the block's was, so
    // that a copy tests a block before its children.
    static constexpr size_t kAreaBlock = 8;
    mutable std::vector<MSRect> blockAreas;
    mutable MSPoint areasOrigin;
    mutable float areasZoom = 0.0f;
    mutable bool areasClipOn = false;
    mutable MSRect areasClip;
    // The number of the frame lendsRecord last said yes for, which holds
    // for the frame while the list stands at lentChanges (none yet: no
    // frame has number 0), and whether the child then held no layers.
    mutable uint64_t lendsAt = 0;
    mutable uint64_t lentChanges = 0;
    mutable bool lendsToLeaf = false;
    DrawWalk* innermostWalk = nullptr;
    StRBasic<RDList<RLayer>> children;
    RRegion dirty;
    RRegion coverage;
    bool bufferAutosize = false;
    GfxFormat bufferFormat;
    PRBasic<RBitmap> buffer;
    // drawnBounds' answer for the place and zoom it was asked for, while
    // boundsKept. A group keeps them only while every group below does.
    mutable bool boundsKept = false;
    mutable MSPoint boundsPlace;
    mutable float boundsZoom = 0.0f;
    mutable MSRect boundsArea;
};
