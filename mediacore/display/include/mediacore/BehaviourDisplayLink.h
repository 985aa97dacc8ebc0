// Joins the root layer of the tree (behaviour object), the display (object
// 2) and the main window object (object 3): answers the display requests
// that arrive as root messages on the root layer (close, size, redraw,
// screenshot), sends the display's input and time events down its chain,
// and draws the root layer's frames. With a link, the link owns the frame
// requests (its callback comes before the root display layer's). Belongs to
// the thread that owns the display.
#pragma once

#include <mediacore/Behaviour.h>
#include <mediacore/BehaviourChain.h>
#include <mediacore/RDisplay.h>
#include <mediacore/RLayer.h>

#include <appshell/MyWinNotify.h>
#include <appshell/int_MyWin.h>

constexpr uint32_t kMsgFrameBegins = 0x0C000000;
constexpr uint32_t kMsgFrameEnds = 0x0C000001;

class BehaviourDisplayLink : public BehaviourLink2 {
public:
    int32_t getCID() const override { return 4214; }

    bool cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    bool cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    void behaviourObjectChanged() override;
    void behaviourObject2Changed() override;
    void behaviourObject3Changed() override;

protected:
    static bool isButtonOrWheel(uint32_t id)
    {
        return id == kMsgLButtonDown || id == kMsgLButtonUp || id == kMsgRButtonDown || id == kMsgRButtonUp
               || id == kMsgLButtonDblClk || id == kMsgRButtonDblClk || id == kMsgMouseWheel;
    }
    // The key events, 0x03000000 to 0x03000004.
    static bool isKey(uint32_t id) { return id >= 0x03000000 && id <= kMsgKeyStateUp; }

    // The requests both links answer; false for other ids.
    bool answerRequest(int32_t& result, uint32_t id, RBasic* param);
    void drawFrame();
    void drawAll();
    // Whether the walk draws through the DirectDraw display's surface.
    virtual bool drawsThroughSurface() const { return true; }

    RLayer* root = nullptr;
    RDisplay* display = nullptr;
    int_MyWin* window = nullptr;

private:
    LayerCopyData walkData(RRegion* region, int32_t mode) const;
    // Gets the frame, draws the walk into it and hands it to `present`.
    template <class Present>
    void drawWalk(LayerCopyData& data, Present present);
    void sendToChain(uint32_t id);
};
