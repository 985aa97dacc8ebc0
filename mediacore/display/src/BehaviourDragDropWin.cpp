/*
 * Carries drags from layer to layer inside the root, and switches the window's acceptance of drops
 * on and off. kMsgStartDrag sets state to kDragging; from then on UI notices move the drag layer,
 * tell the layer under the pointer what happens and finish with a drop when the left button is
 * released. reset brings state back to 0, whether the drag was dropped or cut short.
 */
#include <mediacore/BehaviourDragDropWin.h>

#include <mediacore/DisplayNotify.h>
#include <mediacore/RMultiLayer.h>
#include <mediacore/RootMessages.h>
#include <mediacore/UIBasicNotify.h>

#include <appshell/MyWinNotify.h>
#include <appshell/int_MyWin.h>

namespace {

constexpr int32_t kDragLayerPriority = 10000000;
constexpr int32_t kInternalDrag = 1;
constexpr int32_t kDragging = 2;

} // namespace

BehaviourDragDropWin::~BehaviourDragDropWin()
{
    reset();
    if (window)
        window->enableDrop(false);
}

void BehaviourDragDropWin::behaviourObjectChanged()
{
    reset();
}

void BehaviourDragDropWin::behaviourObject2Changed()
{
    // The former window stops taking drops before the pointer to it is overwritten.
    if (window)
        window->enableDrop(false);
    window = dynamic_cast<int_MyWin*>(getBehaviourObject2());
    if (window)
        window->enableDrop(true);
}

bool BehaviourDragDropWin::cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    if (id != kMsgStartDrag)
        return BehaviourLink::cbBehaviourA(result, id, param, user);
    if (auto* start = static_cast<Drag2Notify*>(param))
        startDrag(start->data, start->flags, start->dragLayer, MSPoint(start->gripX, start->gripY));
    result = 0;
    return true;
}

bool BehaviourDragDropWin::cbExternalA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // Handled before state is looked at, so underPointer is already right when a drag starts.
    // Returning false lets others see the change as well.
    if (id == kMsgUILayerChanged) {
        auto* change = static_cast<BehaviourUIBasicNotify*>(param);
        if (change && change->kind == kUIEnteredLayer)
            enteredLayerChanged(change->newLayer);
        return false;
    }
    if (id != kMsgUISendNotice || state != kDragging || !param)
        return BehaviourLink::cbExternalA(result, id, param, user);
    auto* notice = static_cast<BehaviourUIBasicSendNotify*>(param);
    if (notice->phase == kUIAfterSend && notice->id == kMsgMouseMove) {
        pointerMoved(*notice);
        return false;
    }
    // The release is caught before it is sent on and is marked as handled, since it ends the drag.
    if (notice->phase == kUIBeforeSend && notice->id == kMsgLButtonUp) {
        drop();
        notice->handled = true;
        notice->result = 0;
        result = 1;
        return true;
    }
    return false;
}

void BehaviourDragDropWin::startDrag(ClipboardList* carried, int32_t flags, RLayer* shown, const MSPoint& at)
{
    auto* root = dynamic_cast<RMultiLayer*>(getBehaviourObject());
    // Does nothing if a drag is already running, there is no data, the internal flag is missing or
    // the root is no RMultiLayer. The drag layer is optional; without one the drag simply has no
    // picture.
    if (state != 0 || !carried || !(flags & kInternalDrag) || !root)
        return;
    grip = at;
    dragLayer = shown;
    if (shown) {
        shown->setPriority(kDragLayerPriority);
        root->addLayer(shown);
    }
    data = carried;
    state = kDragging;
}

void BehaviourDragDropWin::enteredLayerChanged(RLayer* layer)
{
    // The old layer is told of the leave before underPointer changes, and the new one of the enter
    // after it. Either may be null, which tellLayer ignores.
    if (state == kDragging)
        tellLayer(underPointer, kMsgDragLeaveLayer);
    underPointer = layer;
    if (state == kDragging)
        tellLayer(underPointer, kMsgDragEnterLayer);
}

void BehaviourDragDropWin::pointerMoved(const BehaviourUIBasicSendNotify& notice)
{
    auto* move = dynamic_cast<MouseNotify*>(static_cast<RBasic*>(notice.param));
    if (!move)
        return;
    MSPoint at(move->x, move->y);
    // The move is relative to the layer it was sent to, so that layer's absolute offset is added.
    // A move to 5, 7 in a layer at 100, 50 becomes 105, 57, and with a grip of 3, 2 the drag layer
    // goes to 102, 55.
    if (notice.layerOut) {
        if (auto* sentTo = dynamic_cast<RLayer*>(*notice.layerOut)) {
            const MSPoint offset = sentTo->getAbsoluteOffset();
            at = MSPoint(at.x + offset.x, at.y + offset.y);
        }
    }
    pointer = at;
    if (dragLayer)
        dragLayer->setOffset(MSPoint(at.x - grip.x, at.y - grip.y));
    tellLayer(underPointer, kMsgDragOverLayer);
}

void BehaviourDragDropWin::drop()
{
    tellLayer(underPointer, kMsgDropOnLayer);
    tellLayer(underPointer, kMsgDragLeaveLayer);
    // Comes last because both notices above still carry the data that reset releases. underPointer
    // is kept, as it is tracked between drags too.
    reset();
}

void BehaviourDragDropWin::reset()
{
    // The layer leaves its parent while it is still held here, and the hold is given up
    // afterwards.
    if (dragLayer && dragLayer->getParent())
        dragLayer->getParent()->removeLayer(dragLayer);
    PRBasic<RLayer>::release(dragLayer);
    PRBasic<ClipboardList>::release(data);
    grip = MSPoint(0, 0);
    state = 0;
}

void BehaviourDragDropWin::tellLayer(RLayer* layer, uint32_t id)
{
    if (!layer)
        return;
    PRBasic<DragDropWinNotify> notice(new DragDropWinNotify(this, data, pointer));
    int32_t result = 0;
    layer->getProducer().sendCallback(result, id, notice);
}
