/*
 * Implements the state and default behaviour shared by display layers: place, opacity, zoom,
 * priority, and movements bound to values. A time message runs the bound movements, whose values
 * go through setValue to the setters. A setter that changes something drops the kept "settled"
 * answers of the layer and the groups above it, so the next frame draws them again. After drawing,
 * postcopy copies the current values into the last ones, against which the next frame is compared.
 * Frame stamps number the frames, and their epoch decides how long a kept answer holds.
 */
#include <mediacore/RLayer.h>

#include <mediacore/DisplayNotify.h>
#include <mediacore/RMultiLayer.h>

#include <corelib/RCallback.h>
#include <platform/Clock.h>

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

// The last number a frame stamp got; displays on several threads share it.
std::atomic<uint64_t> lastFrameNumber{0};

} // namespace

// fetch_add returns the old number, so the first stamp gets 1. Relaxed order is enough, since the
// numbers need only be distinct and order no other data.
FrameStamp::FrameStamp() : value(lastFrameNumber.fetch_add(1, std::memory_order_relaxed) + 1) {}

void FrameStamp::renew()
{
    // Answers stored under the old number no longer match this stamp, so layers are asked again
    // within the same frame.
    value = lastFrameNumber.fetch_add(1, std::memory_order_relaxed) + 1;
    renewals.fetch_add(1, std::memory_order_relaxed);
}

void setHitResult(int32_t& result, MouseNotify* hit, RBasic* layer)
{
    if (hit)
        hit->object = layer;
    result = layer ? 1 : 0;
}

RLayer::RLayer()
{
    producer.getList()->setChangeWatcher(&RLayer::callbacksChanged, this);
    producer.addCallback(RMemberCallback<RLayer>::create(this, &RLayer::cbLayer, nullptr, 0, 0, -1));
}

RLayer::~RLayer()
{
    producer.getList()->setChangeWatcher(nullptr, nullptr);
    if (parent)
        parent->removeLayer(this);
    bindings.clear();
    // Callbacks of this layer and its subclasses are cut before the producer
    // announces its end, so none of them runs on a half-destroyed object.
    linkable.removeAllLinks();
}

void RLayer::setOffset(const MSPoint& value)
{
    // Only a real change drops the kept answers; setting the same value again costs no redraw.
    if (value != offset)
        drawnStateChanged();
    offset = value;
}

void RLayer::setAlpha(int32_t value)
{
    // Clamped before the comparison: 300 on a layer at 255 becomes 255 and counts as no change.
    const auto clamped = static_cast<uint8_t>(std::clamp(value, 0, 255));
    if (clamped != alpha)
        drawnStateChanged();
    alpha = clamped;
}

void RLayer::setZBufferOffset(float value)
{
    if (value != zBufferOffset)
        drawnStateChanged();
    zBufferOffset = value;
}

void RLayer::setZoom(float value)
{
    if (value != zoom)
        drawnStateChanged();
    zoom = value;
}

RRegion& RLayer::getCoverage()
{
    // This object is shared by layers without a region of their own, so nothing may be added
    // through the returned reference.
    return globalEmptyRegion;
}

RRegion& RLayer::getDirtyRegion()
{
    return globalEmptyRegion;
}

RRegion& RLayer::getSolidRegion()
{
    return globalEmptyRegion;
}

bool RLayer::isVisible()
{
    return alpha != 0;
}

bool RLayer::getBehaviourFlags()
{
    return false;
}

MSRect RLayer::getBoundingRect()
{
    return MSRect();
}

RMultiLayer* RLayer::getMultiLayerPtr()
{
    return nullptr;
}

int32_t RLayer::getValue(int32_t id)
{
    switch (id) {
    case kValueOffsetX:
        return offset.x;
    case kValueOffsetY:
        return offset.y;
    case kValueAlpha:
        return alpha;
    default:
        return 0;
    }
}

void RLayer::setValue(int32_t id, int32_t value)
{
    switch (id) {
    case kValueOffsetX:
        setOffset(MSPoint(value, offset.y));
        break;
    case kValueOffsetY:
        setOffset(MSPoint(offset.x, value));
        break;
    case kValueAlpha:
        setAlpha(value);
        break;
    default:
        break;
    }
}

void RLayer::precopy(LayerCopyData*) {}

void RLayer::copy(LayerCopyData*) {}

bool RLayer::idleOnTime() const
{
    return false;
}

SinceDrawn RLayer::sinceDrawn(const FrameStamp*) const
{
    // Groups give a child answering Unknown its own copy of the record and renew the frame after
    // walking it. A subclass overriding this vouches for what its walks do.
    return SinceDrawn::Unknown;
}

SinceDrawn RLayer::sinceDrawnAnew(const FrameStamp& frame) const
{
    // Read before sinceDrawn runs, so that a change made while answering shows as a moved epoch
    // and the answer is not kept.
    const uint64_t epoch = FrameStamp::keptEpoch();
    if (settledSince == epoch) {
        sinceDrawnAnswer = SinceDrawn::Settled;
    } else {
        // Cleared for each question; sinceDrawn may set it through refuseKeeping when its answer
        // holds for this frame only.
        keepRefused = false;
        sinceDrawnAnswer = sinceDrawn(&frame);
        // Kept only when nothing it rests on moved the epoch meanwhile.
        const bool keep =
            sinceDrawnAnswer == SinceDrawn::Settled && !keepRefused && FrameStamp::keptEpoch() == epoch;
        settledSince = keep ? epoch : kNoneKept;
    }
    sinceDrawnAt = frame.number();
    return sinceDrawnAnswer;
}

MSRect RLayer::drawnBounds(const MSPoint&, float) const
{
    // Without known bounds the layer claims the widest area, so that a group does not pass it by
    // as lying outside the redrawn region.
    return MSRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
}

bool RLayer::ownHandlersIdle() const
{
    if (!bindings.empty())
        return false;
    // A callback's owner is fixed when it is made, so the answer holds until
    // a callback is added or removed.
    const CBList* list = producer.getList();
    // The scan is repeated only when the list's change count moved. One callback with a foreign
    // owner makes the answer false; null entries are ignored.
    if (list->getChangeCount() != ownCheckedAt) {
        ownCheckedAt = list->getChangeCount();
        ownOnly = true;
        for (int32_t i = 0; i < list->getCallbackCount() && ownOnly; ++i) {
            const RCallback* callback = list->getCallback(i);
            ownOnly = !callback || callback->getOwner() == &linkable;
        }
    }
    return ownOnly;
}

void RLayer::postcopy(LayerCopyData*)
{
    // The layer may have been drawn at a new place, so rectangles the groups above computed from
    // it are dropped.
    if (parent)
        parent->forgetDrawnBounds();
    lastAlpha = alpha;
    lastPriority = priority;
    lastZBufferOffset = zBufferOffset;
    lastOffset = offset;
    lastZoom = zoom;
}

void RLayer::setPriority(int32_t value)
{
    if (value == priority)
        return;
    drawnStateChanged();
    priority = value;
    // Adding again takes the layer out and sorts it in before the first sibling whose priority is
    // not lower: set to 3 among 1, 3, 5, it lands before the 3.
    if (parent)
        parent->addLayer(this);
}

void RLayer::setClickThreshold(int32_t value)
{
    // Hits are refused while alpha is below this value: 0 refuses none, and 256 refuses even an
    // opaque layer at 255.
    clickThreshold = std::clamp(value, 0, 256);
}

MSPoint RLayer::getAbsoluteOffset() const
{
    // Plain sum of offsets, with zoom left out: (5, 0) in a group at (10, 20) gives (15, 20).
    MSPoint sum = offset;
    for (const RLayer* up = parent; up; up = up->parent)
        sum = MSPoint(sum.x + up->offset.x, sum.y + up->offset.y);
    return sum;
}

RMultiLayer* RLayer::getRoot()
{
    RLayer* top = this;
    while (top->parent)
        top = top->parent;
    return top->getBehaviourFlags() ? top->getMultiLayerPtr() : nullptr;
}

void RLayer::bindMovement(int32_t valueId, RMovement* movement, int32_t channel, int32_t endMode, bool start)
{
    // A value has at most one binding: a new movement replaces the old one in its place, and null
    // removes it.
    auto found = std::find_if(bindings.begin(), bindings.end(), [&](const Binding& b) { return b.valueId == valueId; });
    if (found != bindings.end()) {
        if (movement) {
            found->movement = movement;
            found->channel = channel;
            found->endMode = endMode;
        } else {
            bindings.erase(found);
        }
    } else if (movement) {
        bindings.push_back(Binding{valueId, PRBasic<RMovement>(movement), channel, endMode});
    }
    if (start && movement)
        movement->start(GetTickCount());
    timeStateChanged();
}

RMovement* RLayer::getMovement(int32_t valueId) const
{
    for (const Binding& b : bindings)
        if (b.valueId == valueId)
            return b.movement;
    return nullptr;
}

void RLayer::renderToBitmap(const MSRect& rect, RBitmap* bitmap, const MSPoint& pos, bool withPrecopy)
{
    // Moves the corner of rect onto pos: rect (10, 10, 30, 30) at pos (0, 0) gives shift (-10,
    // -10) and area (0, 0, 20, 20). The layer's own offset is not added.
    const MSPoint shift(pos.x - rect.x1, pos.y - rect.y1);
    MSRect area = rect;
    area.move(shift);
    RRegion dirty;
    dirty.setClippingRect(area);
    dirty.set(area);
    LayerCopyData data;
    data.target = bitmap;
    data.dirty = &dirty;
    data.mode = kCollectAll;
    data.offset = shift;
    data.lastOffset = shift;
    if (withPrecopy)
        precopy(&data);
    copy(&data);
}

void RLayer::timeStep(DWORD now)
{
    // By index: a setValue may bind or unbind movements.
    for (size_t i = 0; i < bindings.size();) {
        // Held and copied because setValue may erase this binding or move the array's storage.
        PRBasic<RMovement> movement = bindings[i].movement;
        const int32_t valueId = bindings[i].valueId;
        const int32_t channel = bindings[i].channel;
        const int32_t endMode = bindings[i].endMode;
        movement->time(now);
        // Applied before the end is checked, so a finishing movement still delivers its last
        // value.
        setValue(valueId, movement->getValueL(channel));
        bool keep = true;
        if (movement->isFinished()) {
            if (endMode < 0 || endMode > 3) {
                EMSG("(RLayer::timeStep) unknown movement type %d", endMode);
                keep = false;
            } else {
                keep = endMode != 0;
            }
        }
        // If setValue put something else at this index, i stays and the binding now there is
        // stepped next.
        if (i < bindings.size() && bindings[i].movement == movement) {
            if (keep)
                ++i;
            else
                bindings.erase(bindings.begin() + static_cast<ptrdiff_t>(i));
        }
    }
}

void RLayer::timeStateChanged()
{
    // The climb stops at the first layer keeping no answer: a group's idle answer rests on those
    // of its children, so the groups above have none to drop. Marking the child makes the next
    // time step visit it.
    for (RLayer* up = this; up && up->idleKept; up = up->parent) {
        up->idleKept = false;
        if (up->parent)
            up->parent->markChild(up->parent->activeBits, up);
    }
}

void RLayer::drawnStateChanged()
{
    for (RLayer* up = this; up && up->settledSince != kNoneKept; up = up->parent) {
        up->settledSince = kNoneKept;
        if (up->parent)
            up->parent->markUnkept(up);
    }
}

bool RLayer::cbLayer(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgTime) {
        auto* step = static_cast<TimeNotify*>(param);
        if (step && !bindings.empty())
            timeStep(static_cast<DWORD>(step->time1));
        // False even after stepping, so the time message is not reported as handled.
        return false;
    }
    if (id == kMsgHitTest && alpha < clickThreshold) {
        setHitResult(result, static_cast<MouseNotify*>(param), nullptr);
        return true;
    }
    return false;
}
