/*
 * Adds dragging to the cursor layer by watching hit tests instead of button messages. cbHitSeen
 * notes the event and position before the test is answered, and cbHitDone uses them with the layer
 * found to pick up, move or drop. A layer is dragged just if it accepts the drag query, and
 * receives positions in its own coordinates. Each time message also picks one of two cursor
 * prefixes from the click answer of the layer under the pointer, unless the shape question
 * supplied one.
 */
#include <mediacore/DragDropLayer.h>

#include <mediacore/ControlMessages.h>

#include <appshell/MyWinNotify.h>
#include <corelib/RCallback.h>

namespace {

// Hit tests are seen before the group walks its children and again after,
// with the answer; the prefix is chosen after the shape question.
constexpr int32_t kSeenPriority = -12;
constexpr int32_t kDonePriority = 11;

// Converts through absolute offsets. With origins (100, 50) and (130, 70), the point (40, 30)
// becomes (40 + 100 - 130, 30 + 50 - 70) = (10, 10).
MSPoint inLayer(RLayer* from, MSPoint const& at, RLayer* layer)
{
    const MSPoint origin = from->getAbsoluteOffset();
    const MSPoint target = layer->getAbsoluteOffset();
    return MSPoint(at.x + origin.x - target.x, at.y + origin.y - target.y);
}

} // namespace

DragDropLayer::DragDropLayer()
{
    getProducer().addCallback(
        RMemberCallback<DragDropLayer>::create(this, &DragDropLayer::cbHitSeen, nullptr, kSeenPriority, 0, -1));
    getProducer().addCallback(RMemberCallback<DragDropLayer>::create(
        this, &DragDropLayer::cbHitDone, nullptr, kDonePriority, RCallback::kCallAfterHandled, -1));
    getProducer().addCallback(RMemberCallback<DragDropLayer>::create(
        this, &DragDropLayer::cbTime, nullptr, kDonePriority, RCallback::kCallAfterHandled, -1));
}

DragDropLayer::~DragDropLayer() = default;

void DragDropLayer::setPrefixes(MCString const& first, MCString const& second)
{
    prefix1 = first;
    prefix2 = second;
}

// A non-empty prefix from the shape question wins; an empty one lets the prefix chosen by
// choosePrefix show.
void DragDropLayer::setPrefix(const MCString& prefix)
{
    answered = prefix;
    CursorLayer::setPrefix(answered.strLen() > 0 ? MCString(answered) : MCString(chosen));
}

bool DragDropLayer::cbHitSeen(int32_t&, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgHitTest && param) {
        const auto* hit = static_cast<MouseNotify*>(param);
        seenEvent = hit->event;
        seenAt = MSPoint(hit->x, hit->y);
    }
    return false;
}

bool DragDropLayer::cbHitDone(int32_t&, uint32_t id, RBasic* param, void*)
{
    if (id != kMsgHitTest || !param)
        return false;
    const auto* hit = static_cast<MouseNotify*>(param);
    // Event and position are copied and the stored event cleared before any message goes out,
    // since a handler may start another hit test that overwrites them.
    const int32_t event = seenEvent;
    const MSPoint at = seenAt;
    seenEvent = -1;
    if (event == static_cast<int32_t>(kMsgLButtonDown)) {
        // A drag still open at a new press is dropped first, so two layers are never dragged at
        // once.
        if (dragged)
            endDrag(at);
        PRBasic<RLayer> found = dynamic_cast<RLayer*>(static_cast<RBasic*>(hit->object));
        if (!found || found == static_cast<RLayer*>(this))
            return false;
        const MSPoint there = inLayer(this, at, found);
        int32_t takes = 0;
        found->getProducer().sendCallback(takes, kMsgDragQuery, new MouseNotify(this, 0, 0, there.x, there.y));
        if (takes == 0)
            return false;
        // Must be set before the pick-up message, because sendDrag addresses whatever dragged
        // holds.
        dragged = found;
        lastAt = at;
        sendDrag(kMsgDragPickUp, at);
    } else if (dragged && event == static_cast<int32_t>(kMsgMouseMove)) {
        if (at.x != lastAt.x || at.y != lastAt.y) {
            lastAt = at;
            sendDrag(kMsgDragMove, at);
        }
    } else if (dragged && event == static_cast<int32_t>(kMsgLButtonUp)) {
        endDrag(at);
    }
    return false;
}

void DragDropLayer::sendDrag(uint32_t id, MSPoint const& at)
{
    // Works on its own reference, so a handler that ends the drag does not change the target in
    // mid-send.
    PRBasic<RLayer> layer = dragged;
    const MSPoint there = inLayer(this, at, layer);
    int32_t result = 0;
    layer->getProducer().sendCallback(result, id, new MouseNotify(this, 0, 0, there.x, there.y));
}

void DragDropLayer::endDrag(MSPoint const& at)
{
    sendDrag(kMsgDragDrop, at);
    dragged = nullptr;
}

bool DragDropLayer::cbTime(int32_t&, uint32_t id, RBasic*, void*)
{
    if (id == kMsgTime)
        choosePrefix();
    return false;
}

void DragDropLayer::choosePrefix()
{
    MSPoint at;
    if (!pointerPosition(at))
        return;
    PRBasic<MouseNotify> hit = new MouseNotify(this, static_cast<int32_t>(kMsgClickQuery), 0, at.x, at.y);
    PRBasic<RLayer> found = hitAt(hit, isSimulating());
    int32_t answer = 0;
    if (found && found != static_cast<RLayer*>(this)) {
        const MSPoint there = inLayer(this, at, found);
        PRBasic<MouseNotify> ask = new MouseNotify(this, 0, 0, there.x, there.y);
        ask->object = hit->object;
        found->getProducer().sendCallback(answer, kMsgClickQuery, ask);
    }
    // Answers 2 and 3 select the second prefix. Other values, including the 0 left when no other
    // layer is hit, select the first.
    chosen = answer == 2 || answer == 3 ? prefix2 : prefix1;
    CursorLayer::setPrefix(answered.strLen() > 0 ? MCString(answered) : MCString(chosen));
}
