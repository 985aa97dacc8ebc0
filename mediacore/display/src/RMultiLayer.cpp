#include <mediacore/RMultiLayer.h>

#include "LayerDraw.h"

#include <corelib/RCallback.h>
#include <corelib/Rounding.h>
#include <platform/MessageBox.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <typeinfo>
#include <vector>

namespace {

constexpr uint32_t kMsgTooltipStep = 0x07000002;
constexpr uint32_t kMsgFullscreenSwitched = 0x40100900;
constexpr uint32_t kMsgKey = 0x03000000;

RLayer* nextOf(const RDListElem* element)
{
    RDListElem* n = element->getNext();
    return n && n->isLinked() ? static_cast<RLayer*>(n) : nullptr;
}

RLayer* prevOf(const RDListElem* element)
{
    RDListElem* p = element->getPrev();
    return p && p->isLinked() ? static_cast<RLayer*>(p) : nullptr;
}

uint8_t product(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>(a * b / 255);
}

MSPoint scaled(const MSPoint& p, float zoom)
{
    if (zoom == 1.0f)
        return p;
    return MSPoint(roundToLong(static_cast<double>(p.x) * zoom), roundToLong(static_cast<double>(p.y) * zoom));
}

// Where a child at `offset` in a group drawn at `origin` with `zoom` lies;
// unzoomed, as every pass of a frame places most children, without a call.
inline MSPoint placedAt(const MSPoint& origin, const MSPoint& offset, float zoom)
{
    const MSPoint s = zoom == 1.0f ? offset : scaled(offset, zoom);
    return MSPoint(origin.x + s.x, origin.y + s.y);
}

// A child's answer in a frame's walk; without a frame, only whether it is
// settled counts, and it is asked by the caller.
SinceDrawn answerIn(FrameStamp* frame, const RLayer* child)
{
    return frame ? child->sinceDrawnIn(frame) : SinceDrawn::Unknown;
}

// Walking a child whose walks the engine does not know may have changed any
// layer: the answers kept for the frame no longer hold.
void afterWalking(FrameStamp* frame, SinceDrawn since)
{
    if (frame && since == SinceDrawn::Unknown)
        frame->renew();
}

// A rectangle of group coordinates placed in the target.
MSRect placed(const MSRect& r, const MSPoint& origin, float zoom)
{
    const MSPoint a = scaled(MSPoint(r.x1, r.y1), zoom);
    const MSPoint b = scaled(MSPoint(r.x2, r.y2), zoom);
    return MSRect(origin.x + a.x, origin.y + a.y, origin.x + b.x, origin.y + b.y);
}

// A record collecting changes whose place, opacity, zoom and clip are those
// of the last frame.
bool steady(const LayerCopyData& d)
{
    return d.mode == kCollectChanges && d.offset == d.lastOffset && d.alpha == d.lastAlpha && d.zoom == d.lastZoom
        && d.zOffset == d.lastZOffset && d.clipOn == d.lastClipOn && (!d.clipOn || d.clip == d.lastClip);
}

// The clip of a child: the group's rectangle placed at the caller's offset,
// cut by the caller's clip.
void combineClip(bool groupOn, const MSRect& groupRect, const MSPoint& origin, bool callerOn,
                 const MSRect& callerRect, bool& outOn, MSRect& outRect)
{
    outOn = groupOn || callerOn;
    if (groupOn) {
        MSRect moved = groupRect;
        moved.move(origin);
        if (callerOn)
            outRect.overlapRect(moved, callerRect);
        else
            outRect = moved;
    } else if (callerOn) {
        outRect = callerRect;
    } else {
        outRect = MSRect();
    }
}

// The caller's record lent to a group's only child: placing it for the
// child changes its place, z offset and mode, which are put back when the
// child's walk is over.
class LentRecord {
public:
    explicit LentRecord(LayerCopyData& lent)
        : record(lent), offset(lent.offset), lastOffset(lent.lastOffset), zOffset(lent.zOffset),
          lastZOffset(lent.lastZOffset), mode(lent.mode)
    {
    }
    LentRecord(const LentRecord&) = delete;
    LentRecord& operator=(const LentRecord&) = delete;
    ~LentRecord()
    {
        record.offset = offset;
        record.lastOffset = lastOffset;
        record.zOffset = zOffset;
        record.lastZOffset = lastZOffset;
        record.mode = mode;
    }

private:
    LayerCopyData& record;
    MSPoint offset;
    MSPoint lastOffset;
    float zOffset;
    float lastZOffset;
    int32_t mode;
};

} // namespace

// The children at the moment a walk reaches the group: a draw walk or the
// delivery of one of the group's events. They are not held one by one, so a
// walk takes no reference: a child taken out of the group meanwhile is kept
// by the group's outermost walk until that ends, and a group destroyed
// meanwhile leaves its children and its array to its walks, so a delivery
// may change the list or delete the group. The group lends its array to one
// walk at a time, so a frame does not allocate; a nested walk gets its own.
// The array stays filled between walks and is filled anew only when the list
// changed since (its change count moved): a lent array is never refilled, so
// a change during a walk reaches the next one.
class RMultiLayer::DrawWalk {
public:
    explicit DrawWalk(RMultiLayer& walked)
        : group(&walked), outer(walked.innermostWalk), borrowed(!walked.walkChildrenLent),
          held(borrowed ? &walked.walkChildren : &own)
    {
        if (borrowed)
            walked.refreshChildArray();
        else
            walked.fillChildren(own);
        walked.walkChildrenLent = true;
        walked.innermostWalk = this;
    }
    DrawWalk(const DrawWalk&) = delete;
    DrawWalk& operator=(const DrawWalk&) = delete;
    // The kept children go after the walk has left the group: a child
    // deleted then may start a walk of its own.
    ~DrawWalk()
    {
        if (!group)
            return;
        group->innermostWalk = outer;
        if (borrowed)
            group->walkChildrenLent = false;
    }

    std::span<RLayer* const> layers() const { return *held; }
    // The group, while it exists and the walk holds its kept array.
    RMultiLayer* keptArrayOf() const { return borrowed ? group : nullptr; }

    // Calls visit(child) for the children of a frame's walk that may not be
    // settled, in list order: every one that keeps no settled answer; every
    // one from the moment the epoch moves (the code walked may have changed
    // anything), the group is destroyed, and in a nested walk.
    template <class Visit>
    void eachUnkept(FrameStamp* frame, Visit visit) const;
    // Calls visit(child) from the top down for the children that may not be
    // idle on a time step: every one that keeps no idle answer; every one
    // from the moment the group is destroyed, and in a nested walk.
    template <class Visit>
    void eachActiveFromTop(Visit visit) const;

    // A child taken out of the group while walks run on it.
    static void keep(RMultiLayer& group, RLayer* child)
    {
        DrawWalk* outermost = group.innermostWalk;
        while (outermost->outer)
            outermost = outermost->outer;
        outermost->kept.emplace_back(child);
    }
    // The group is being destroyed: its walks take over the lent array
    // (its block, and so every span of it, stays where it is).
    static void release(RMultiLayer& group)
    {
        for (DrawWalk* walk = group.innermostWalk; walk; walk = walk->outer) {
            if (walk->borrowed) {
                walk->own.swap(group.walkChildren);
                walk->held = &walk->own;
            }
            walk->group = nullptr;
        }
        group.innermostWalk = nullptr;
    }

private:
    RMultiLayer* group;
    DrawWalk* outer;
    bool borrowed;
    std::vector<RLayer*> own;
    std::vector<RLayer*>* held;
    std::vector<PRBasic<RLayer>> kept;
};

namespace {

constexpr size_t kNoBit = SIZE_MAX;

// `words` words of `bits`, each set to `value`; the one word of a group of
// up to 64 children is written in place.
void setWords(std::vector<uint64_t>& bits, size_t words, uint64_t value)
{
    if (words == 1 && bits.size() == 1)
        bits[0] = value;
    else
        bits.assign(words, value);
}

// The index of the first set bit at or after `from`; past the last bit when
// none is.
size_t firstSetFrom(const std::vector<uint64_t>& bits, size_t from)
{
    size_t word = from / 64;
    if (word >= bits.size())
        return bits.size() * 64;
    uint64_t marked = bits[word] & (~uint64_t{0} << (from % 64));
    while (!marked && ++word < bits.size())
        marked = bits[word];
    return marked ? word * 64 + size_t(std::countr_zero(marked)) : bits.size() * 64;
}

// The index of the last set bit before `end`, kNoBit when none is.
size_t lastSetBefore(const std::vector<uint64_t>& bits, size_t end)
{
    size_t word = end / 64;
    uint64_t marked = end % 64 == 0 ? 0 : bits[word] & ~(~uint64_t{0} << (end % 64));
    while (!marked && word > 0)
        marked = bits[--word];
    return marked ? word * 64 + 63 - size_t(std::countl_zero(marked)) : kNoBit;
}

} // namespace

template <class Visit>
void RMultiLayer::DrawWalk::eachUnkept(FrameStamp* frame, Visit visit) const
{
    const std::span<RLayer* const> all = layers();
    size_t next = 0;
    // An only child goes without marks: each visit asks its answer anyway.
    if (frame && borrowed && all.size() > 1) {
        const uint64_t epoch = FrameStamp::keptEpoch();
        std::vector<uint64_t>& bits = group->unkeptBits;
        if (group->unkeptAt != epoch) {
            setWords(bits, (all.size() + 63) / 64, ~uint64_t{0});
            group->forgetAreas();
            group->unkeptAt = epoch;
        }
        for (;;) {
            // The first marked child from `next` on; the bits are read anew
            // after each visit, which may have marked later children.
            const size_t at = firstSetFrom(bits, next);
            if (at >= all.size())
                return;
            RLayer* child = all[at];
            visit(child);
            next = at + 1;
            if (!group || FrameStamp::keptEpoch() != epoch)
                break;
            if (child->keepsSettled(epoch))
                bits[at / 64] &= ~(uint64_t{1} << (at % 64));
            if (next == all.size())
                return;
        }
    }
    for (size_t i = next; i < all.size(); ++i)
        visit(all[i]);
}

template <class Visit>
void RMultiLayer::DrawWalk::eachActiveFromTop(Visit visit) const
{
    const std::span<RLayer* const> all = layers();
    // The children from `end` on are passed.
    size_t end = all.size();
    if (borrowed) {
        const std::vector<uint64_t>& bits = group->activeBits;
        for (;;) {
            // The last marked child before `end`; the bits are read anew
            // after each visit, which may have marked earlier children.
            const size_t at = lastSetBefore(bits, end);
            if (at == kNoBit)
                return;
            RLayer* child = all[at];
            visit(child);
            end = at;
            if (!group)
                break;
            if (child->idleKept)
                group->activeBits[at / 64] &= ~(uint64_t{1} << (at % 64));
        }
    }
    while (end > 0)
        visit(all[--end]);
}

void RMultiLayer::fillChildren(std::vector<RLayer*>& out) const
{
    out.clear();
    for (RLayer* c = getFirstLayer(); c; c = nextOf(c))
        out.push_back(c);
}

void RMultiLayer::refreshChildArray() const
{
    if (walkChildrenAt == listChanges)
        return;
    fillChildren(walkChildren);
    walkChildrenAt = listChanges;
    for (size_t i = 0; i < walkChildren.size(); ++i)
        walkChildren[i]->indexInGroup = uint32_t(i);
    unkeptAt = UINT64_MAX;
    forgetAreas();
    setWords(activeBits, (walkChildren.size() + 63) / 64, ~uint64_t{0});
}

void RMultiLayer::markChild(std::vector<uint64_t>& bits, const RLayer* child) const
{
    const size_t i = child->indexInGroup;
    if (i < walkChildren.size() && walkChildren[i] == child && i / 64 < bits.size())
        bits[i / 64] |= uint64_t{1} << (i % 64);
}

void RMultiLayer::markUnkept(const RLayer* child)
{
    markChild(unkeptBits, child);
    const size_t i = child->indexInGroup;
    if (i / 64 < areaBits.size())
        areaBits[i / 64] &= ~(uint64_t{1} << (i % 64));
}

void RMultiLayer::forgetAreas() const
{
    setWords(areaBits, (walkChildren.size() + 63) / 64, 0);
    // A block's rectangle starts anew with its first area kept.
    blockAreas.resize((walkChildren.size() + kAreaBlock - 1) / kAreaBlock);
}

void RMultiLayer::keepArea(size_t i, const MSRect& area) const
{
    childAreas[i] = area;
    constexpr uint64_t kBlockBits = (uint64_t{1} << kAreaBlock) - 1;
    MSRect& block = blockAreas[i / kAreaBlock];
    uint64_t& word = areaBits[i / 64];
    if ((word >> (i % 64 / kAreaBlock * kAreaBlock)) & kBlockBits)
        block = MSRect(std::min(block.x1, area.x1), std::min(block.y1, area.y1), std::max(block.x2, area.x2),
                       std::max(block.y2, area.y2));
    else
        block = area;
    word |= uint64_t{1} << (i % 64);
}

bool RMultiLayer::areasUsable(const LayerCopyData& walk, const LayerCopyData& shared, uint64_t epoch) const
{
    if (unkeptAt != epoch)
        return false;
    const size_t words = (walkChildren.size() + 63) / 64;
    if (areaBits.size() != words || childAreas.size() != walkChildren.size() || walk.offset != areasOrigin
        || shared.zoom != areasZoom || shared.clipOn != areasClipOn || (shared.clipOn && shared.clip != areasClip)) {
        forgetAreas();
        childAreas.resize(walkChildren.size());
        areasOrigin = walk.offset;
        areasZoom = shared.zoom;
        areasClipOn = shared.clipOn;
        areasClip = shared.clip;
    }
    return true;
}

template <class Test>
bool RMultiLayer::everyChild(const Test& test) const
{
    if (!walkChildrenLent)
        refreshChildArray();
    // A single child is tested straight from the list.
    RLayer* const first = getFirstLayer();
    if (first && first == getLastLayer())
        return test(first);
    if (walkChildrenAt != listChanges) {
        for (RLayer* c = getFirstLayer(); c; c = nextOf(c))
            if (!test(c))
                return false;
        return true;
    }
    const bool lent = walkChildrenLent;
    walkChildrenLent = true;
    bool all = true;
    for (RLayer* c : walkChildren)
        if (!test(c)) {
            all = false;
            break;
        }
    walkChildrenLent = lent;
    return all;
}

RMultiLayer::RMultiLayer() : coverage(MSRect(-100000, -100000, 100000, 100000)), buffer(new RBitmap)
{
    getProducer().addCallback(RMemberCallback<RMultiLayer>::create(this, &RMultiLayer::cbThisPre, nullptr, -10, 0, -1));
    getProducer().addCallback(RMemberCallback<RMultiLayer>::create(this, &RMultiLayer::cbThisPost, nullptr, 10, 0, -1));
}

RMultiLayer::~RMultiLayer()
{
    removeAllLayers();
    if (innermostWalk)
        DrawWalk::release(*this);
}

RLayer* RMultiLayer::getNextLayer(RLayer* layer) const
{
    return layer && layer->parent == this ? nextOf(layer) : nullptr;
}

RLayer* RMultiLayer::getPrevLayer(RLayer* layer) const
{
    return layer && layer->parent == this ? prevOf(layer) : nullptr;
}

void RMultiLayer::addLayer(RLayer* layer)
{
    if (!layer)
        return;
    PRBasic<RLayer> hold(layer);
    if (layer->parent)
        layer->parent->removeLayer(layer);
    RLayer* before = children.getFirst();
    while (before && before->priority < layer->priority)
        before = nextOf(before);
    RDListIterator<RLayer> cursor(&children);
    cursor.addTail(layer);
    // The list has no insertion in the middle: the children from `before`
    // on move behind the new one, keeping their order.
    for (RLayer* c = before; c && c != layer;) {
        RLayer* next = nextOf(c);
        cursor.addTail(c);
        c = next;
    }
    layer->parent = this;
    layer->lastAlpha = 0;
    ++listChanges;
    forgetDrawnBounds();
    timeStateChanged();
    // The new child is drawn as if it was invisible before, and the group
    // has a new child.
    layer->drawnStateChanged();
    drawnStateChanged();
}

void RMultiLayer::removeLayer(RLayer* layer)
{
    if (!layer || layer->parent != this)
        return;
    PRBasic<RLayer> hold(layer);
    LayerCopyData vanish;
    vanish.dirty = &dirty;
    vanish.mode = kCollectChanges;
    vanish.offset = layer->offset;
    vanish.lastOffset = layer->lastOffset;
    vanish.alpha = 0;
    vanish.lastAlpha = 255;
    layer->precopy(&vanish);
    layer->parent = nullptr;
    layer->unlink();
    ++listChanges;
    forgetDrawnBounds();
    drawnStateChanged();
    if (innermostWalk)
        DrawWalk::keep(*this, layer);
}

void RMultiLayer::removeAllLayers()
{
    while (RLayer* first = children.getFirst())
        removeLayer(first);
}

void RMultiLayer::setClipRect(const MSRect& rect)
{
    drawnStateChanged();
    clipRect = rect;
    clipOn = true;
}

void RMultiLayer::clearClipRect()
{
    drawnStateChanged();
    clipOn = false;
}

void RMultiLayer::addOddDirty(const MSRect& rect)
{
    drawnStateChanged();
    dirty.add(rect);
}

RRegion& RMultiLayer::getDirtyRegion()
{
    // Written through the reference at any time from now on.
    dirtyHandedOut = true;
    drawnStateChanged();
    return dirty;
}

void RMultiLayer::setBufferAutosize(const GfxFormat& format)
{
    drawnStateChanged();
    buffered = true;
    bufferAutosize = true;
    bufferFormat = format;
    buffer->setFormat(format);
}

void RMultiLayer::setBufferSized(const GfxFormat& format, const MSRect& rect)
{
    drawnStateChanged();
    buffered = true;
    bufferAutosize = false;
    bufferFormat = format;
    bufferRect = rect;
    buffer->setFormat(format);
}

void RMultiLayer::setUnbuffered()
{
    buffered = false;
    bufferAutosize = false;
    buffer->releaseMem();
    buffer->setBaseSize(MSPoint(0, 0));
}

bool RMultiLayer::lendsRecord(const DrawWalk& held, FrameStamp* frame) const
{
    // A child whose walks are the engine's own (its answer is known) writes
    // into its record only by placing it as a lent record, put back after.
    // Asked by each pass of a frame, on state a frame's walks do not change
    // before the group's own postcopy: a yes holds for the frame's number
    // while the list stands.
    if (!frame)
        return false;
    const std::span<RLayer* const> layers = held.layers();
    const bool lends = layers.size() == 1 && getAlpha() == 255 && getLastAlpha() == 255 && getZoom() == 1.0f
        && getLastZoom() == 1.0f && !clipOn && !lastClipOn && layers[0]->sinceDrawnIn(frame) != SinceDrawn::Unknown;
    if (lends) {
        lendsAt = frame->number();
        lentChanges = listChanges;
        // A child of the engine's own walks that holds no layers runs no
        // other code in them.
        lendsToLeaf = !layers[0]->getMultiLayerPtr();
    }
    return lends;
}

bool RMultiLayer::keptLending(const FrameStamp* frame) const
{
    return frame && lendsAt == frame->number() && lentChanges == listChanges;
}

RLayer* RMultiLayer::keptLentLeaf(const FrameStamp* frame) const
{
    return lendsToLeaf && keptLending(frame) ? getFirstLayer() : nullptr;
}

template <class WalkLent, class WalkOver>
void RMultiLayer::stepChildren(LayerCopyData& data, WalkLent walkLent, WalkOver walkOver)
{
    // A leaf lent the record for the frame runs no code that could take it
    // out or destroy the group: it goes without the walk's set-up.
    if (RLayer* leaf = keptLentLeaf(data.frame)) {
        const LentRecord lent(data);
        walkLent(leaf);
        return;
    }
    const DrawWalk held(*this);
    if (keptLending(data.frame) || lendsRecord(held, data.frame)) {
        const LentRecord lent(data);
        walkLent(held.layers()[0]);
    } else {
        LayerCopyData shared = groupData(data);
        walkOver(held, shared);
    }
}

LayerCopyData RMultiLayer::groupData(const LayerCopyData& caller) const
{
    // The caller's place and z offset stay in the record: placeChild sets
    // them for each child.
    LayerCopyData out = caller;
    out.alpha = product(getAlpha(), caller.alpha);
    out.lastAlpha = product(getLastAlpha(), caller.lastAlpha);
    out.zoom = getZoom() * caller.zoom;
    out.lastZoom = getLastZoom() * caller.lastZoom;
    combineClip(clipOn, clipRect, caller.offset, caller.clipOn, caller.clip, out.clipOn, out.clip);
    combineClip(lastClipOn, lastClipRect, caller.lastOffset, caller.lastClipOn, caller.lastClip, out.lastClipOn,
                out.lastClip);
    return out;
}

void RMultiLayer::placeChild(const LayerCopyData& caller, RLayer* child, LayerCopyData& out)
{
    out.zOffset = child->getZBufferOffset() + caller.zOffset;
    out.lastZOffset = child->getLastZBufferOffset() + caller.lastZOffset;
    out.offset = placedAt(caller.offset, child->getOffset(), out.zoom);
    out.lastOffset = placedAt(caller.lastOffset, child->getLastOffset(), out.lastZoom);
}

inline void RMultiLayer::stepChild(RLayer* child, const LayerCopyData& walk, LayerCopyData& shared, bool only,
                                   SinceDrawn since, void (RLayer::*step)(LayerCopyData*))
{
    // A child whose walks are the engine's own writes into its record only
    // by placing it, which placeChild does anew for each child, and by what
    // it puts back itself.
    if (only || since != SinceDrawn::Unknown) {
        placeChild(walk, child, shared);
        (child->*step)(&shared);
        return;
    }
    LayerCopyData c = shared;
    placeChild(walk, child, c);
    (child->*step)(&c);
}

void RMultiLayer::walkEach(std::span<RLayer* const> layers, const LayerCopyData& walk, LayerCopyData& shared,
                           void (RLayer::*step)(LayerCopyData*))
{
    for (RLayer* child : layers) {
        const SinceDrawn since = answerIn(walk.frame, child);
        stepChild(child, walk, shared, layers.size() == 1, since, step);
        afterWalking(walk.frame, since);
    }
}

inline const MSRect& RMultiLayer::regionBounds(LayerCopyData& shared)
{
    if (shared.boundsAt != shared.frame->number()) {
        shared.dirtyBounds = shared.dirty ? shared.dirty->getBoundingRect() : MSRect();
        shared.boundsAt = shared.frame->number();
    }
    return shared.dirtyBounds;
}

inline bool RMultiLayer::drawsNothing(const MSRect& area, LayerCopyData& shared)
{
    return !area.overlap(regionBounds(shared)) || missesPieces(area, shared);
}

uint64_t RMultiLayer::keptPassing(size_t word, LayerCopyData& shared) const
{
    if (!areaBits[word])
        return 0;
    MSRect bounds = regionBounds(shared);
    bounds.normalize();
    // A block whose bounds miss the region's passes all its kept children;
    // the kept areas are normalized, as the blocks' bounds are.
    constexpr uint64_t kBlockBits = (uint64_t{1} << kAreaBlock) - 1;
    uint64_t passing = 0;
    for (uint64_t blocks = areaBits[word]; blocks;) {
        // The next block with a kept area.
        const size_t shift = size_t(std::countr_zero(blocks)) / kAreaBlock * kAreaBlock;
        blocks &= ~(kBlockBits << shift);
        const size_t first = word * 64 + shift;
        const uint64_t kept = (areaBits[word] >> shift) & kBlockBits;
        if (!blockAreas[first / kAreaBlock].overlapQuick(bounds)) {
            passing |= kept << shift;
            continue;
        }
        for (uint64_t left = kept; left; left &= left - 1) {
            const size_t j = size_t(std::countr_zero(left));
            const MSRect& area = childAreas[first + j];
            if (!area.overlapQuick(bounds) || missesPieces(area, shared))
                passing |= uint64_t{1} << (shift + j);
        }
    }
    return passing;
}

bool RMultiLayer::missesPieces(const MSRect& area, const LayerCopyData& shared)
{
    // A copy draws only over the pieces its drawn bounds meet.
    if (!shared.pieces || !shared.pieces->describes(shared.dirty))
        return false;
    return !shared.pieces->meetsAny(area);
}

bool RMultiLayer::placeChanged() const
{
    return getOffset() != getLastOffset() || getAlpha() != getLastAlpha() || getZoom() != getLastZoom()
        || getPriority() != getLastPriority() || clipOn != lastClipOn || (clipOn && clipRect != lastClipRect);
}

void RMultiLayer::precopy(LayerCopyData* data)
{
    const bool changed = placeChanged();
    if (buffered) {
        precopyBuffer(data, changed);
        return;
    }
    const LayerCopyData& walk = *data;
    // Over a steady record each child's record is steady too: a settled
    // child has nothing to collect.
    const bool steadyHere = !changed && steady(walk);
    // An only child is walked over the caller's record itself where the
    // group hands it on unchanged.
    stepChildren(
        *data, [&](RLayer* only) { precopyChild(only, walk, *data, true, changed, steadyHere); },
        [&](const DrawWalk& held, LayerCopyData& shared) {
            precopyChildren(held, walk, shared, changed, steadyHere);
        });
    if (data->mode == kCollectAll || !data->dirty || dirty.isEmpty())
        return;
    // The group's own dirty area holds what vanished from it (children taken
    // out), last seen under the group's last place, zoom and clip: where
    // those changed, it is redrawn there too.
    const auto addOwnDirty = [&](const MSPoint& origin, float zoom, bool ownClipOn, const MSRect& ownClip,
                                 bool outerClipOn, const MSRect& outerClip) {
        for (LONG i = 0; i < dirty.getSize(); ++i) {
            MSRect r = placed(dirty[i], origin, zoom);
            if (ownClipOn)
                r = clippedTo(r, true, placed(ownClip, origin, zoom));
            if (outerClipOn)
                r = clippedTo(r, true, outerClip);
            if (!r.isEmpty())
                data->dirty->add(r);
        }
    };
    const float zoom = getZoom() * data->zoom;
    const float lastZoomHere = getLastZoom() * data->lastZoom;
    addOwnDirty(data->offset, zoom, clipOn, clipRect, data->clipOn, data->clip);
    const bool movedSinceDrawn = data->offset != data->lastOffset || zoom != lastZoomHere
        || clipOn != lastClipOn || (clipOn && clipRect != lastClipRect) || data->clipOn != data->lastClipOn
        || (data->clipOn && data->clip != data->lastClip);
    if (movedSinceDrawn)
        addOwnDirty(data->lastOffset, lastZoomHere, lastClipOn, lastClipRect, data->lastClipOn, data->lastClip);
}

void RMultiLayer::precopyChildren(const DrawWalk& held, const LayerCopyData& walk, LayerCopyData& shared,
                                  bool changed, bool steadyHere)
{
    const bool onlyChild = held.layers().size() == 1;
    const auto visit = [&](RLayer* child) { precopyChild(child, walk, shared, onlyChild, changed, steadyHere); };
    if (steadyHere)
        held.eachUnkept(walk.frame, visit);
    else
        for (RLayer* child : held.layers())
            visit(child);
}

inline void RMultiLayer::precopyChild(RLayer* child, const LayerCopyData& walk, LayerCopyData& shared, bool only,
                                      bool changed, bool steadyHere)
{
    FrameStamp* const frame = walk.frame;
    // A group that itself changed has every child report its area at the
    // old and at the new place.
    if (changed && shared.mode == kCollectChanges)
        shared.mode = kCollectAlways;
    const SinceDrawn since = frame || steadyHere ? child->sinceDrawnIn(frame) : SinceDrawn::Unknown;
    if (steadyHere && since == SinceDrawn::Settled)
        return;
    stepChild(child, walk, shared, only, since, &RLayer::precopy);
    afterWalking(frame, since);
}

LayerCopyData RMultiLayer::bufferData(RRegion* region, int32_t mode, RBitmap* target, FrameStamp* frame) const
{
    LayerCopyData walk;
    walk.frame = frame;
    walk.target = target;
    walk.dirty = region;
    walk.mode = mode;
    walk.offset = MSPoint(-bufferRect.x1, -bufferRect.y1);
    walk.lastOffset = MSPoint(-lastBufferRect.x1, -lastBufferRect.y1);
    return walk;
}

void RMultiLayer::precopyBuffer(LayerCopyData* data, bool changed)
{
    const DrawWalk held(*this);
    const std::span<RLayer* const> layers = held.layers();
    if (bufferAutosize) {
        // Everything the children show, in group coordinates.
        RRegion shown;
        LayerCopyData walk;
        walk.frame = data->frame;
        walk.dirty = &shown;
        walk.mode = kCollectAlways;
        LayerCopyData shared = groupData(walk);
        shared.alpha = 255;
        walkEach(layers, walk, shared, &RLayer::precopy);
        bufferRect = shown.getBoundingRect();
    }
    const MSPoint size(bufferRect.getW(), bufferRect.getH());
    const bool remade = !buffer->isCreated() || buffer->getBaseSize() != size || bufferRect != lastBufferRect;
    if (remade) {
        buffer->releaseMem();
        buffer->setFormat(bufferFormat);
        buffer->setBaseSize(size);
        buffer->createMem();
    }
    // The areas of the buffer to redraw, in buffer coordinates.
    RRegion inner;
    inner.setClippingRect(MSRect(0, 0, size.x, size.y));
    if (remade) {
        inner.set(MSRect(0, 0, size.x, size.y));
    } else {
        LayerCopyData walk = bufferData(&inner, kCollectChanges, nullptr, data->frame);
        LayerCopyData shared = groupData(walk);
        walkEach(layers, walk, shared, &RLayer::precopy);
        inner.add(dirty, MSPoint(-bufferRect.x1, -bufferRect.y1));
    }
    for (LONG i = 0; i < inner.getSize(); ++i)
        buffer->clearArea(inner[i], 0, 0, 0.0f);
    const DirtyPieces innerPieces(inner);
    LayerCopyData draw = bufferData(&inner, kCollectAll, buffer, data->frame);
    draw.pieces = &innerPieces;
    LayerCopyData shared = groupData(draw);
    shared.alpha = 255;
    shared.lastAlpha = 255;
    copyChildren(held, draw, shared);
    if (data->mode == kCollectAll || !data->dirty)
        return;
    const float zoom = getZoom() * data->zoom;
    const float lastZoom = getLastZoom() * data->lastZoom;
    auto addClipped = [&](MSRect r, bool groupClipOn, const MSRect& groupClip, const MSPoint& origin, float z,
                          bool callerClipOn, const MSRect& callerClip) {
        if (groupClipOn)
            r = clippedTo(r, true, placed(groupClip, origin, z));
        r = clippedTo(r, callerClipOn, callerClip);
        if (!r.isEmpty())
            data->dirty->add(r);
    };
    if (changed || remade) {
        if (getLastAlpha() != 0)
            addClipped(placed(lastBufferRect, data->lastOffset, lastZoom), lastClipOn, lastClipRect,
                       data->lastOffset, lastZoom, data->lastClipOn, data->lastClip);
        addClipped(placed(bufferRect, data->offset, zoom), clipOn, clipRect, data->offset, zoom, data->clipOn,
                   data->clip);
        return;
    }
    for (LONG i = 0; i < inner.getSize(); ++i) {
        MSRect r = inner[i];
        r.move(bufferRect.x1, bufferRect.y1);
        addClipped(placed(r, data->offset, zoom), clipOn, clipRect, data->offset, zoom, data->clipOn, data->clip);
    }
}

void RMultiLayer::copy(LayerCopyData* data)
{
    if (buffered) {
        const float zoom = getZoom() * data->zoom;
        const uint8_t alpha = product(getAlpha(), data->alpha);
        if (alpha == 0)
            return;
        MSRect dest = placed(bufferRect, data->offset, zoom);
        if (clipOn)
            dest = clippedTo(dest, true, placed(clipRect, data->offset, zoom));
        dest = clippedTo(dest, data->clipOn, data->clip);
        drawPlaced(*data, buffer, MSPoint(-bufferRect.x1, -bufferRect.y1), zoom, dest, alpha, false);
        return;
    }
    if (data->flags & kWalkFrontToBack)
        platform::fatalExit("Not implemented yet:\ncopy fronttoback");
    stepChildren(
        *data, [&](RLayer* only) { copyOnlyChild(only, *data, *data); },
        [&](const DrawWalk& held, LayerCopyData& shared) { copyChildren(held, *data, shared); });
}

inline MSRect RMultiLayer::settledArea(const RLayer* child, const LayerCopyData& walk, const LayerCopyData& shared)
{
    return clippedTo(child->drawnBounds(placedAt(walk.offset, child->getOffset(), shared.zoom), shared.zoom),
                     shared.clipOn, shared.clip);
}

inline void RMultiLayer::copyOnlyChild(RLayer* child, const LayerCopyData& walk, LayerCopyData& shared)
{
    const SinceDrawn since = answerIn(walk.frame, child);
    if (since == SinceDrawn::Settled && drawsNothing(settledArea(child, walk, shared), shared))
        return;
    stepChild(child, walk, shared, true, since, &RLayer::copy);
    afterWalking(walk.frame, since);
}

void RMultiLayer::copyChildren(const DrawWalk& held, const LayerCopyData& walk, LayerCopyData& shared)
{
    const std::span<RLayer* const> layers = held.layers();
    // A settled child whose drawn bounds miss the region draws nothing. The
    // bounds of a child keeping its answer are kept by the group, until the
    // epoch moves or the group is destroyed; they are tested a word of
    // children at a time. Only the walk of a class the engine does not know
    // may change the region, and it renews the frame, which moves the epoch.
    // An only child is tested as it comes: its kept area would save no test.
    RMultiLayer* group = walk.frame && layers.size() > 1 ? held.keptArrayOf() : nullptr;
    const uint64_t epoch = group ? FrameStamp::keptEpoch() : 0;
    if (group && !group->areasUsable(walk, shared, epoch))
        group = nullptr;
    size_t passingWord = SIZE_MAX;
    uint64_t passing = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (group) {
            const size_t word = i / 64;
            if (word != passingWord) {
                passing = group->keptPassing(word, shared);
                passingWord = word;
            }
            // The next child from i on not passed by.
            if (passing) {
                const uint64_t visit = ~(group->areaBits[word] & passing) & (~uint64_t{0} << (i % 64));
                if (!visit) {
                    i = word * 64 + 63;
                    continue;
                }
                i = word * 64 + size_t(std::countr_zero(visit));
                if (i >= layers.size())
                    break;
            }
        }
        RLayer* child = layers[i];
        const SinceDrawn since = answerIn(walk.frame, child);
        if (since == SinceDrawn::Settled) {
            const MSRect area = settledArea(child, walk, shared);
            if (group && child->keepsSettled(epoch))
                group->keepArea(i, MSRect(area).normalize());
            if (drawsNothing(area, shared))
                continue;
        }
        stepChild(child, walk, shared, layers.size() == 1, since, &RLayer::copy);
        afterWalking(walk.frame, since);
        if (group && (!held.keptArrayOf() || FrameStamp::keptEpoch() != epoch))
            group = nullptr;
    }
}

void RMultiLayer::postcopy(LayerCopyData* data)
{
    stepChildren(
        *data, [&](RLayer* only) { postcopyChild(only, *data, *data, true); },
        [&](const DrawWalk& held, LayerCopyData& shared) { postcopyChildren(held, *data, shared); });
    forgetDrawnBounds();
    // A region not handed out is read by this group alone, piece by piece:
    // an empty one needs no clearing.
    if (dirtyHandedOut || !dirty.isEmpty())
        dirty.clear();
    lastClipOn = clipOn;
    lastClipRect = clipRect;
    lastBufferRect = bufferRect;
    RLayer::postcopy(data);
}

void RMultiLayer::postcopyChildren(const DrawWalk& held, const LayerCopyData& walk, LayerCopyData& shared)
{
    const bool onlyChild = held.layers().size() == 1;
    held.eachUnkept(walk.frame, [&](RLayer* child) { postcopyChild(child, walk, shared, onlyChild); });
}

inline void RMultiLayer::postcopyChild(RLayer* child, const LayerCopyData& walk, LayerCopyData& shared, bool only)
{
    // A settled child has nothing new to record.
    const SinceDrawn since = child->sinceDrawnIn(walk.frame);
    if (since == SinceDrawn::Settled)
        return;
    stepChild(child, walk, shared, only, since, &RLayer::postcopy);
    afterWalking(walk.frame, since);
}

bool RMultiLayer::idleOnTime() const
{
    return typeid(*this) == typeid(RMultiLayer) && groupIdleOnTime();
}

bool RMultiLayer::groupIdleOnTime() const
{
    if (!ownHandlersIdle())
        return false;
    return everyChild([](const RLayer* c) { return c->idleOnTimeKept(); });
}

SinceDrawn RMultiLayer::sinceDrawn(const FrameStamp* frame) const
{
    return typeid(*this) == typeid(RMultiLayer) ? groupSinceDrawn(frame) : SinceDrawn::Unknown;
}

SinceDrawn RMultiLayer::groupSinceDrawn(const FrameStamp* frame) const
{
    if (buffered || !placeSettled() || clipOn != lastClipOn || clipRect != lastClipRect || bufferRect != lastBufferRect
        || !dirty.isEmpty())
        return SinceDrawn::Changed;
    // A child may answer Settled for this frame without keeping it (it
    // changed after it was asked): the group then keeps no answer either.
    const uint64_t epoch = FrameStamp::keptEpoch();
    bool everyKept = !dirtyHandedOut;
    const bool settled = everyChild([frame, epoch, &everyKept](const RLayer* c) {
        if (c->sinceDrawnIn(frame) != SinceDrawn::Settled)
            return false;
        everyKept = everyKept && c->keepsSettled(epoch);
        return true;
    });
    if (!everyKept)
        refuseKeeping();
    return settled ? SinceDrawn::Settled : SinceDrawn::Changed;
}

MSRect RMultiLayer::drawnBounds(const MSPoint& at, float zoomAbove) const
{
    if (boundsKept && boundsPlace == at && boundsZoom == zoomAbove)
        return boundsArea;
    const float zoomHere = getZoom() * zoomAbove;
    MSRect area;
    bool any = false;
    for (RLayer* c = getFirstLayer(); c; c = nextOf(c)) {
        MSRect r = c->drawnBounds(placedAt(at, c->getOffset(), zoomHere), zoomHere);
        if (r.isEmpty())
            continue;
        if (any)
            area.unionRect(area, r);
        else
            area = r.normalize();
        any = true;
    }
    boundsKept = true;
    boundsPlace = at;
    boundsZoom = zoomAbove;
    boundsArea = area;
    return area;
}

void RMultiLayer::forgetDrawnBounds()
{
    for (RMultiLayer* g = this; g && g->boundsKept; g = g->parent)
        g->boundsKept = false;
}

bool RMultiLayer::cbThisPre(int32_t& result, uint32_t id, RBasic* param, void*)
{
    switch (id) {
    case kMsgTime:
        // Every child keeps an idle answer: the walk would visit none.
        if (!walkChildrenLent && walkChildrenAt == listChanges
            && lastSetBefore(activeBits, walkChildren.size()) == kNoBit)
            return false;
        stepActiveChildren(result, param);
        return false;
    case kMsgTooltipStep:
    case kMsgFullscreenSwitched:
    case kMsgKeyStateDown:
    case kMsgKeyStateUp:
        sendFromTop(result, id, param, false);
        return false;
    case kMsgMouseWheel:
    case kMsgKey:
    case kMsgKeyUp:
    case kMsgKeyDown:
        return sendFromTop(result, id, param, true);
    default:
        return false;
    }
}

void RMultiLayer::stepActiveChildren(int32_t& result, RBasic* param)
{
    const DrawWalk held(*this);
    // A child in which the time step would change nothing is passed by.
    held.eachActiveFromTop([&](RLayer* child) {
        if (!child->idleOnTimeKept())
            child->getProducer().sendCallbackHeld(result, kMsgTime, param);
    });
}

bool RMultiLayer::sendFromTop(int32_t& result, uint32_t id, RBasic* param, bool untilHandled)
{
    const DrawWalk held(*this);
    const std::span<RLayer* const> layers = held.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if ((*it)->getProducer().sendCallbackHeld(result, id, param) && untilHandled)
            return true;
    return false;
}

bool RMultiLayer::cbThisPost(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id != kMsgHitTest || !param)
        return false;
    return hitTest(result, static_cast<MouseNotify*>(param));
}

bool RMultiLayer::hitTest(int32_t& result, MouseNotify* hit)
{
    if (clipOn && !clipRect.contain(MSPoint(hit->x, hit->y)))
        return false;
    const int32_t x = hit->x;
    const int32_t y = hit->y;
    // From the top down; each child is held while it is asked. A child taken
    // out meanwhile has no neighbour left, which ends the walk.
    PRBasic<RLayer> child(children.getLast());
    for (; child; child = prevOf(child)) {
        const double zoom = child->getZoom();
        if (zoom == 0.0)
            continue;  // a child shrunk to nothing covers no point
        hit->x = roundToLong((x - child->getOffset().x) / zoom);
        hit->y = roundToLong((y - child->getOffset().y) / zoom);
        if (!child->getCoverage().containPoint(MSPoint(hit->x, hit->y)))
            continue;
        int32_t answer = 0;
        child->getProducer().sendCallback(answer, kMsgHitTest, hit);
        if (answer != 0) {
            if (claimHits) {
                hit->x = x;
                hit->y = y;
                setHitResult(result, hit, this);
            } else {
                result = answer;
            }
            return true;
        }
    }
    hit->x = x;
    hit->y = y;
    return false;
}
