// The plain button of a scene: a group holding one state animation whose
// clips give its looks (idle, mouseover, pressed, pressed-out, disabled),
// with an optional down and up sound. It reacts to the left mouse button,
// the mouse entering and leaving, the time step and the click query, and
// reports presses and clicks on its own producer with a ZnButtonNotify.
// Clip names are "<prefix>_<shape>_<look>", or "<shape>_<look>" without a
// prefix. Ticks are compared as 32-bit wrap-around differences. Belongs to
// the thread that owns the display.
#pragma once

#include <mediacore/MemAnimation.h>
#include <mediacore/RMultiLayer.h>
#include <mediacore/SoundObj.h>
#include <mediacore/StateAnim.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MString.h>

#include <array>
#include <cstddef>
#include <cstdint>

constexpr uint32_t kMsgButtonDown = 0x40000000;
constexpr uint32_t kMsgButtonClick = 0x40000001;
constexpr uint32_t kMsgButtonLatchUp = 0x40000002;
constexpr uint32_t kMsgButtonPressedLook = 0x40000003;
constexpr uint32_t kMsgButtonPressedLookLeft = 0x40000004;

// Behaviour flags.
constexpr uint32_t kButtonActive = 0x1;
constexpr uint32_t kButtonPressable = 0x2;
constexpr uint32_t kButtonLatching = 0x4;
constexpr uint32_t kButtonRepress = 0x8;
constexpr uint32_t kButtonToggle = 0x10;
constexpr uint32_t kButtonLeaveClicks = 0x100;
constexpr uint32_t kButtonLeaveCancels = 0x200;
constexpr uint32_t kButtonDownSound = 0x1000;
constexpr uint32_t kButtonUpSound = 0x2000;
constexpr uint32_t kButtonMouseoverClips = 0x10000;
constexpr uint32_t kButtonPressedClips = 0x20000;
constexpr uint32_t kButtonPressedOutClips = 0x40000;

class ZnButtonNotify : public RBasic {
public:
    ZnButtonNotify() = default;
    ZnButtonNotify(RBasic* from, int32_t v, int32_t px, int32_t py) : sender(from), value(v), x(px), y(py) {}
    RBasic* sender = nullptr;
    int32_t value = 0;
    int32_t x = 0;
    int32_t y = 0;
};

class ZnButton : public RMultiLayer {
public:
    // States.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kInitial = 1;
    static constexpr int32_t kMouseover = 2;
    static constexpr int32_t kPressed = 3;
    static constexpr int32_t kPressedOut = 4;
    static constexpr int32_t kLatched = 5;
    static constexpr int32_t kDisabled = 6;
    // Looks: idle, mouseover, pressed, pressed-out, disabled.
    static constexpr size_t kLookCount = 5;

    ZnButton();
    ~ZnButton() override;

    void loadAnim(const MCString& name);
    void cloneAnim(MemAnimation* source);
    // Two new sounds, the first the up sound, the second the down sound.
    void loadSound(const MCString& up, const MCString& down);
    void setSound(SoundObj* up, SoundObj* down);

    void setEnable(bool on);
    void setPressedTime(int32_t ms) { pressedTime = ms; }
    void setFlags(uint32_t value);
    void setShape(const MCString& value);
    void setPrefix(const MCString& value);
    MString getPrefix() const { return prefix; }
    PRBasic<MemAnimation> getAnim() const { return PRBasic<MemAnimation>(animation); }
    StateAnim* getStateAnim() const { return animation; }
    bool isPressed() const { return state == kPressed || state == kPressedOut; }
    bool isEnabled() const { return enabled; }
    int32_t getState() const { return state; }
    uint32_t getFlags() const { return flags; }
    bool checkPrefix(const MCString& p);
    void setPressed(bool pressed, bool force);
    // Clamped to 0..255; the animation keeps its own.
    void setAlpha(int32_t value) override;
    MSPoint getSize();
    void setClickThreshold(int32_t value);
    // Idle unless the button leaves its initial state or a latch runs out
    // on the step.
    bool idleOnTime() const override;
    SinceDrawn sinceDrawn(const FrameStamp* frame) const override;

    bool cbThis(int32_t& result, uint32_t message, RBasic* param, void* user);

private:
    void adoptAnimation();
    void enterState(int32_t value);
    void showPhase(int32_t phase, bool immediate);
    // The clip name of a look, made when first asked for and kept until the
    // prefix or the shape changes.
    const MString& clipName(int32_t lookIndex);
    void forgetClipNames() { clipNamed.fill(false); }
    void play(SoundObj* sound, uint32_t flag);
    void send(uint32_t message, int32_t value, int32_t x, int32_t y);
    int32_t restingState(bool active) const;
    bool latchExpired(uint32_t now) const;
    void onTime(uint32_t now);
    void onPress(const MouseNotify& mouse);
    void onRelease(const MouseNotify& mouse);
    void onEnter();
    void onLeave();

    MString prefix;
    MString shape = "norm";
    MString savedShape = "norm";
    int32_t look = 0;
    int32_t savedLook = 0;
    int32_t state = 0;
    int32_t savedState = 0;
    int32_t returnState = 0;
    int32_t pressedTime = 1000;
    uint32_t pressTick = 0;
    uint32_t flags = 0;
    uint32_t savedFlags = 0;
    bool enabled = true;
    bool hover = false;
    bool held = false;
    PRBasic<StateAnim> animation;
    PRBasic<SoundObj> downSound;
    PRBasic<SoundObj> upSound;
    std::array<MString, kLookCount> clipNames;
    std::array<bool, kLookCount> clipNamed{};
};
