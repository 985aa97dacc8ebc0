// The state machine of a model/view button. Views turn pointer and time
// events into commands 1 to 5 on the model; the model answers its views,
// through the model/view change propagation, with the phase to show
// (commands 6 and 9) and with the moments the button went down or was
// clicked (commands 7 and 8, by the behaviour flags). One model may serve
// several views: the pointer counts as over the button while it is over any
// of them. Ticks are compared as 32-bit wrap-around differences.
#pragma once

#include <appshell/ModelView.h>

#include <corelib/Link.h>
#include <corelib/RBasic.h>

#include <cstdint>

class ZnButtonModel : public RBasic, public ModelBase, public Linkable {
public:
    // Commands from the views.
    static constexpr int32_t kCmdEnter = 1;
    static constexpr int32_t kCmdLeave = 2;
    static constexpr int32_t kCmdDown = 3;
    static constexpr int32_t kCmdUp = 4;
    static constexpr int32_t kCmdTime = 5;  // parameter 0: the tick in ms
    // Commands to the views.
    static constexpr int32_t kCmdPhaseChanged = 6;  // parameters: old, new phase
    static constexpr int32_t kCmdWentDown = 7;
    static constexpr int32_t kCmdClicked = 8;
    static constexpr int32_t kCmdShowPhase = 9;  // parameter 0: the phase

    enum State : int32_t {
        kNormal = 0,
        kOver = 1,
        kPressed = 2,
        kPressedOut = 3,
        kLatchedOver = 4,
        kLatchedOut = 5,
    };
    // Phases 0 to 3 share the numbers of states 0 to 3.
    static constexpr int32_t kPhaseDisabled = 4;

    // Behaviour flags.
    static constexpr uint32_t kDownOnPress = 0x001;
    static constexpr uint32_t kDownOnRelease = 0x002;
    static constexpr uint32_t kClickOnRelease = 0x004;
    static constexpr uint32_t kClickOnPressedOut = 0x008;
    static constexpr uint32_t kDownOnReenter = 0x010;
    static constexpr uint32_t kClickOnPressedOutEnd = 0x020;
    static constexpr uint32_t kToggle = 0x100;
    static constexpr uint32_t kLatch = 0x200;
    static constexpr uint32_t kLeaveToPressedOut = 0x400;
    static constexpr uint32_t kLeaveChangesState = 0x800;
    static constexpr uint32_t kDefaultFlags = kDownOnPress | kClickOnRelease | kLeaveToPressedOut;

    // Flags 0x405, state normal, phase 0 announced.
    ZnButtonModel();

    int32_t getCID() const override { return RBasic::getCID(); }

    // Commands 1 to 5; false for every other id.
    bool executeCommand(Command* command) override;

    // Disabling announces phase 4 and holds back commands 7 and 8 and every
    // other phase; enabling announces the kept phase again with old phase 4.
    void setEnable(bool enable);
    bool isEnabled() const { return m_enabled; }
    void setFlags(uint32_t flags) { m_flags = flags; }
    uint32_t getFlags() const { return m_flags; }
    // A pending release moves by the change of the pressed time.
    void setPressedTime(int32_t ms);
    int32_t getPressedTime() const { return m_pressedTime; }
    int32_t getState() const { return m_state; }
    // The phase last kept; -1 before the first.
    int32_t getPhase() const { return m_phase; }
    // States 2 and 3.
    bool isPressed() const { return m_state == kPressed || m_state == kPressedOut; }
    // Pressing moves 0 to 3, 1 to 2, 5 to 4; releasing 4 to 5, 2 to 1, 3 to 0.
    void setPressed(bool pressed);

private:
    bool has(uint32_t flag) const { return (m_flags & flag) != 0; }
    void setState(int32_t state);
    void setPhase(int32_t phase, bool force);
    // Commands 7 and 8, only while enabled.
    void sendCommand(int32_t id);
    void sendIf(uint32_t flag, int32_t id);
    // Coming up: the command of the first flag when set, else of the other.
    void sendFirstOf(uint32_t flag, int32_t id, uint32_t otherFlag, int32_t otherId);
    void onLeave();
    // The state a release of a pressed (or pressed-out) button leads to.
    int32_t releasedState(int32_t state) const;

    int32_t m_state = -1;
    uint32_t m_flags = 0;
    int32_t m_pressedTime = 0;
    int32_t m_phase = -1;
    bool m_releasePending = false;
    uint32_t m_releaseTime = 0;
    bool m_enabled = true;
    int32_t m_enterCount = 0;
};
