// Switches the DirectDraw display between window and full screen: on the
// root messages (get and set), on the full-screen key, and through the
// window's registered message so that the switch runs on the window's
// thread. Joins the root layer (behaviour object), the display (object 2,
// set to autosize) and the main window object (object 3, which loses its
// maximise box and sizing frame). Belongs to the thread that owns the
// display; the switch itself runs on the window's thread.
#pragma once

#include <mediacore/Behaviour.h>
#include <mediacore/RDisplayDDraw.h>

#include <appshell/int_MyWin.h>

#include <corelib/MSPoint.h>

class BehaviourDisplayFullscreen : public BehaviourLink2 {
public:
    int32_t getCID() const override { return 4216; }

    // The registered message's wParam that asks for the switch.
    static constexpr WPARAM kSwitchRequest = 100;
    // The engine key code that toggles full screen.
    static constexpr uint16_t kToggleKey = 0x2107;

    bool getFullscreen() const;
    void setFullscreen(bool on);
    // Gives the display a new base size and tells the root (0x06106B03).
    void setSize(const MSPoint& size);

    bool cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    bool cbBehaviour3A(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    bool cbExternalA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    void behaviourObjectChanged() override { object = getBehaviourObject(); }
    void behaviourObject2Changed() override;
    void behaviourObject3Changed() override;

private:
    RBasic* object = nullptr;
    RDisplayDDraw* display = nullptr;
    int_MyWin* window = nullptr;
    MSPoint size;
};
