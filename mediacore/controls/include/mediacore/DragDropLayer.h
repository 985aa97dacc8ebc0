// The pointer layer that also lets the user drag layers: a CursorLayer with
// two pointer-state prefixes (set by the tool bar) and a drag of the layer
// picked up with the left button. Belongs to the thread that owns the
// display.
//
// The rules, and nothing beyond them:
// - Prefixes. On each time step the layer under the pointer is asked the
//   click query 0x02000001 with a MouseNotify (in that layer's coordinates)
//   whose object holds the hit test's object. An answer of 2 or 3 selects
//   the second prefix; 0, 1, any other answer and no layer the first. A
//   non-empty prefix answered by the shape question wins over the chosen one.
// - Presses, moves and releases are seen in the hit tests that pass this
//   layer's producer, by the tested event word. None of them is taken: the
//   layer under the pointer gets them as before, and so does the tool bar
//   with the right button, the wheel and the click query.
// - A left press over a layer that answers 0x02000002 (does it take drags)
//   with non-zero picks that layer up: it gets 0x40101500, then 0x40101501
//   whenever the pointer moves, and 0x40101502 on the left release, which
//   ends the drag. Each carries a MouseNotify in the picked layer's
//   coordinates. A left press while a drag is open (its release went past
//   this layer, to a capture) drops first, so no drag stays open.
// - No snapping and no drop target other than the picked layer.
#pragma once

#include <mediacore/CursorLayer.h>

#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <cstdint>

constexpr uint32_t kMsgDragPickUp = 0x40101500;
constexpr uint32_t kMsgDragMove = 0x40101501;
constexpr uint32_t kMsgDragDrop = 0x40101502;

class DragDropLayer : public CursorLayer {
public:
    DragDropLayer();
    ~DragDropLayer() override;

    void setPrefixes(MCString const& first, MCString const& second);
    MString const& getPrefix1() const { return prefix1; }
    MString const& getPrefix2() const { return prefix2; }
    // The shape question's prefix, or the chosen one when it is empty.
    void setPrefix(const MCString& prefix) override;
    RLayer* getDragged() const { return dragged; }

private:
    bool cbHitSeen(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool cbHitDone(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool cbTime(int32_t& result, uint32_t id, RBasic* param, void* user);
    void choosePrefix();
    void sendDrag(uint32_t id, MSPoint const& at);
    void endDrag(MSPoint const& at);

    MString prefix1;
    MString prefix2;
    MString chosen;
    MString answered;
    PRBasic<RLayer> dragged;
    MSPoint lastAt;
    int32_t seenEvent = -1;
    MSPoint seenAt;
};
