// Carries a drag between layers started inside the engine (the root message
// 0x40107400): shows the drag layer under the pointer at the top of the root
// group, tells the layers it passes over (0x0D000000 enter, 0x0D000001
// leave, 0x0D000002 over) and delivers the drop (0x0D000003) on the left
// button's release, which then goes no further. Each of the four carries a
// DragDropWinNotify with the data and the pointer in root coordinates.
//
// The behaviour object is the root group, object 2 the main window's
// int_MyWin (linking it enables drops onto the window, unlinking disables
// them). The pointer and the entered layer come from the user-interface
// behaviour's chain notices (0x40106C00, 0x40106C03) on the external
// producer. Drags of other programs onto the window are not turned into
// layer events. Made and linked by the host; belongs to the thread that owns
// the display.
#pragma once

#include <mediacore/Behaviour.h>
#include <mediacore/ClipboardList.h>
#include <mediacore/RLayer.h>

#include <corelib/MSRect.h>

class int_MyWin;
class BehaviourUIBasicSendNotify;

constexpr uint32_t kMsgDragEnterLayer = 0x0D000000;
constexpr uint32_t kMsgDragLeaveLayer = 0x0D000001;
constexpr uint32_t kMsgDragOverLayer = 0x0D000002;
constexpr uint32_t kMsgDropOnLayer = 0x0D000003;

class BehaviourDragDropWin;

class DragDropWinNotify : public RBasic {
public:
    DragDropWinNotify(BehaviourDragDropWin* from, ClipboardList* carried, const MSPoint& at)
        : sender(from), data(carried), point(at)
    {
    }
    BehaviourDragDropWin* sender;
    PRBasic<ClipboardList> data;
    int32_t value = 1;
    PRBasic<RBasic> object;
    MSPoint point;
};

class BehaviourDragDropWin : public BehaviourLink {
public:
    BehaviourDragDropWin() = default;
    ~BehaviourDragDropWin() override;

    int32_t getCID() const override { return 4212; }

    // 0 idle, 2 a drag between layers runs.
    int32_t getState() const { return state; }
    RLayer* getLayerUnderPointer() const { return underPointer; }

    bool cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    bool cbExternalA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    void behaviourObjectChanged() override;
    void behaviourObject2Changed() override;

private:
    // A drag with data and the internal flag (bit 0) starts when idle; a drag
    // to other programs (bit 1 alone) is not provided and refused.
    void startDrag(ClipboardList* data, int32_t flags, RLayer* shown, const MSPoint& grip);
    void enteredLayerChanged(RLayer* layer);
    void pointerMoved(const BehaviourUIBasicSendNotify& notice);
    void drop();
    // Ends the drag: the drag layer leaves its group, the data goes.
    void reset();
    void tellLayer(RLayer* layer, uint32_t id);

    int32_t state = 0;
    PRBasic<ClipboardList> data;
    MSPoint grip;
    MSPoint pointer;
    PRBasic<RLayer> dragLayer;
    PRBasic<RLayer> underPointer;
    int_MyWin* window = nullptr;
};
