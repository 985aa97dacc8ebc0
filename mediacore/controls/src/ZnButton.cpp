/*
 * Runs a button as a state machine driven by time, left-button, enter and leave messages, and
 * shows its states as clips of an animation. cbThis passes each message to its handler, the
 * handler chooses a state, enterState records it and showPhase picks the clip. States and looks
 * are separate: kLatched shows the pressed look and kInitial shows none. While the button is
 * disabled, its shape, look, flags and state wait in the saved fields, where pointer moves and the
 * end of a latch still change the state to return to.
 */
#include <mediacore/ZnButton.h>

#include <mediacore/DisplayNotify.h>
#include <mediacore/RootMessages.h>

#include <appshell/MyWinNotify.h>
#include <corelib/RCallback.h>
#include <platform/Clock.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <typeinfo>

namespace {

constexpr uint32_t kMsgMouseEnter = 0x01000001;
constexpr uint32_t kMsgMouseLeave = 0x01000002;
constexpr uint32_t kMsgClickQuery = 0x02000001;

constexpr int32_t kLookIdle = 0;
constexpr int32_t kLookMouseover = 1;
constexpr int32_t kLookPressed = 2;
constexpr int32_t kLookPressedOut = 3;
constexpr int32_t kLookDisabled = 4;

// The look shown on entering each state; -1 shows nothing.
constexpr std::array<int32_t, 7> kStateLook{kLookIdle,    -1, kLookMouseover, kLookPressed,
                                            kLookPressedOut, kLookPressed, kLookDisabled};

// Indexed by look. Look 4 also ends in "idle" because enterState first sets the shape to
// "disabled", which gives "disabled_idle".
constexpr std::array<const char*, ZnButton::kLookCount> kLookSuffix{"idle", "mouseover", "pressed", "pressedout",
                                                                     "idle"};

} // namespace

ZnButton::ZnButton()
{
    animation = new StateAnim;
    addLayer(animation);
    setClaimHits(true);
    getProducer().addCallback(RMemberCallback<ZnButton>::create(this, &ZnButton::cbThis, nullptr, 10, 0, -1));
    // This state has no look; the first time message moves the button on to kIdle.
    enterState(kInitial);
}

ZnButton::~ZnButton() = default;

// Moves the animation's offset to the button: a clip placed at (30, 20) stays there while the
// child layer sits at (0, 0). An offset set on the button earlier is replaced. Threshold and look
// are applied again because the animation's content is new.
void ZnButton::adoptAnimation()
{
    RMultiLayer::setOffset(animation->getOffset());
    animation->setOffset(MSPoint(0, 0));
    animation->setClickThreshold(getClickThreshold());
    showPhase(look, true);
}

void ZnButton::loadAnim(const MCString& name)
{
    animation->loadAnimation(name);
    adoptAnimation();
}

void ZnButton::cloneAnim(MemAnimation* source)
{
    animation->shallowClone(source);
    adoptAnimation();
}

void ZnButton::loadSound(const MCString& up, const MCString& down)
{
    upSound = new SoundObj;
    downSound = new SoundObj;
    const MString upName(up);
    const MString downName(down);
    if (upName.strLen() > 0)
        upSound->open(upName.getStr(), nullptr, false);
    if (downName.strLen() > 0)
        downSound->open(downName.getStr(), nullptr, false);
}

void ZnButton::setSound(SoundObj* up, SoundObj* down)
{
    upSound = up;
    downSound = down;
}

void ZnButton::setEnable(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    if (!on) {
        // Saved before enterState overwrites shape and look and before the flags are cleared.
        // Cleared flags also silence play and make setPressed do nothing.
        savedShape = shape;
        savedLook = look;
        savedFlags = flags;
        savedState = state;
        flags = 0;
        enterState(kDisabled);
        return;
    }
    // The saved look is shown at once, and enterState then changes it only if the saved state
    // calls for another, as when a latch ran out in the meantime. The clip names must be dropped
    // in between because they were built with the "disabled" shape.
    look = savedLook;
    flags = savedFlags;
    shape = savedShape;
    forgetClipNames();
    showPhase(look, true);
    enterState(savedState);
}

// While disabled, the change goes to the saved flags, which setEnable brings back. The clip is
// chosen again because the flags decide which clips may be used.
void ZnButton::setFlags(uint32_t value)
{
    (enabled ? flags : savedFlags) = value;
    showPhase(look, true);
}

// While disabled, the button keeps showing the "disabled" shape and the new one waits in
// savedShape.
void ZnButton::setShape(const MCString& value)
{
    (enabled ? shape : savedShape) = value;
    forgetClipNames();
    showPhase(look, true);
}

void ZnButton::setPrefix(const MCString& value)
{
    prefix = value;
    forgetClipNames();
    showPhase(look, true);
}

bool ZnButton::checkPrefix(const MCString& p)
{
    if (p.strLen() <= 0)
        return false;
    // Only the idle clip of the "norm" shape is looked up: "gold" passes if "gold_norm_idle"
    // exists.
    MString name(p);
    name += "_norm_idle";
    return animation->findAnim(name) != nullptr;
}

// Works for toggle buttons only, and not while disabled, when the flags are 0. It sends no button
// message and plays no sound. returnState holds the state to go back to; onEnter and onLeave
// update it while held is set.
void ZnButton::setPressed(bool pressed, bool force)
{
    if (!(flags & kButtonToggle) || (pressed == held && !force))
        return;
    if (pressed) {
        returnState = state;
        held = true;
        enterState(kPressed);
    } else {
        enterState(returnState);
        held = false;
    }
}

void ZnButton::setAlpha(int32_t value)
{
    RLayer::setAlpha(std::clamp(value, 0, 255));
}

MSPoint ZnButton::getSize()
{
    const MSRect bounds = animation->getBoundingRect();
    return MSPoint(bounds.getW(), bounds.getH());
}

void ZnButton::setClickThreshold(int32_t value)
{
    animation->setClickThreshold(value);
    RLayer::setClickThreshold(value);
}

void ZnButton::enterState(int32_t value)
{
    // Entering the current state again does nothing, so pressTick is not restarted.
    if (value == state || value < 0 || value >= int32_t(kStateLook.size()))
        return;
    state = value;
    timeStateChanged();
    // The latch time is measured from the press, not from the release that enters kLatched.
    if (value == kPressed)
        pressTick = GetTickCount();
    if (value == kDisabled) {
        // The shape has to change, and the kept names with it, before the clip is looked up by
        // name.
        shape = "disabled";
        forgetClipNames();
        showPhase(kLookDisabled, true);
        createMessageReleaseCapture(this);
    } else if (kStateLook[value] >= 0) {
        showPhase(kStateLook[value], false);
    }
}

void ZnButton::showPhase(int32_t phase, bool immediate)
{
    if (!immediate && phase == look)
        return;
    // Keeps the phase asked for, not the clip found, so that a later immediate call can choose
    // anew after flags, shape or clips have changed.
    look = phase;
    // The flags are cleared while the button is disabled; its clips are
    // still those the saved flags name.
    const uint32_t clipFlags = enabled ? flags : savedFlags;
    // A clip is usable if its flag is set, or none is needed, and the animation has it. The
    // pressed look without its own clip takes the mouseover clip if usable, else clip 0, which is
    // taken without a test.
    auto has = [&](int32_t i, uint32_t flag) {
        return (flag == 0 || (clipFlags & flag)) && animation->findAnim(clipName(i)) != nullptr;
    };
    int32_t c = 0;
    switch (phase) {
    case kLookMouseover:
        c = has(1, kButtonMouseoverClips) ? 1 : 0;
        break;
    case kLookPressed:
        c = has(2, kButtonPressedClips) ? 2 : has(1, kButtonMouseoverClips) ? 1 : 0;
        break;
    case kLookPressedOut:
        c = has(3, kButtonPressedOutClips) ? 3 : 0;
        break;
    case kLookDisabled:
        // The pressed-out clip goes with the mouseover flag here and the
        // mouseover clip with the pressed-out flag: data rely on it.
        c = has(4, 0)                        ? 4
            : has(3, kButtonMouseoverClips)  ? 3
            : has(2, kButtonPressedClips)    ? 2
            : has(1, kButtonPressedOutClips) ? 1
                                             : 0;
        break;
    default:
        break;
    }
    if (immediate)
        animation->setState(clipName(c));
    else
        animation->goState(clipName(c));
}

// Names are built on first use and kept, so a change of prefix or shape must be followed by
// forgetClipNames. Prefix "gold", shape "norm" and look 2 give "gold_norm_pressed"; without a
// prefix it is "norm_pressed". A name too long for the buffer is cut off.
const MString& ZnButton::clipName(int32_t lookIndex)
{
    const auto n = size_t(lookIndex);
    if (!clipNamed[n]) {
        char text[600];
        if (prefix.strLen() > 0)
            std::snprintf(text, sizeof text, "%s_%s_%s", prefix.getStr(), shape.getStr(), kLookSuffix[n]);
        else
            std::snprintf(text, sizeof text, "%s_%s", shape.getStr(), kLookSuffix[n]);
        clipNames[n] = text;
        clipNamed[n] = true;
    }
    return clipNames[n];
}

void ZnButton::play(SoundObj* sound, uint32_t flag)
{
    if (!(flags & flag) || !sound)
        return;
    // Rewinds first, so that a quick second click plays the sound from its start.
    sound->setPos(0);
    sound->play();
}

void ZnButton::send(uint32_t message, int32_t value, int32_t x, int32_t y)
{
    int32_t result = 0;
    getProducer().sendCallback(result, message, new ZnButtonNotify(this, value, x, y));
}

// The caller passes the active flag because onTime has to take it from savedFlags while the button
// is disabled.
int32_t ZnButton::restingState(bool active) const
{
    return hover && active ? kMouseover : kIdle;
}

bool ZnButton::latchExpired(uint32_t now) const
{
    // Sum and difference wrap with the tick counter, and the sign tells before from after. With
    // pressTick 0xFFFFFFF0 and a pressedTime of 32 the deadline is 0x10: at 0x10 the difference is
    // 0 and the latch holds, at 0x11 it is 1 and the latch ends.
    return int32_t(now - (pressTick + uint32_t(pressedTime))) > 0;
}

// A derived class may do work of its own on time messages, so only a plain ZnButton can answer
// true.
bool ZnButton::idleOnTime() const
{
    // The states onTime acts in, whatever the tick. Each begins with a new
    // state (entering kDisabled also saves a latch), and enterState drops
    // the kept answer.
    const bool timed = state == kInitial || state == kLatched || (state == kDisabled && savedState == kLatched);
    // The animation is asked before the group's own checks: a look still to
    // be built or a step planned keeps it busy, and the group with it.
    return !timed && typeid(*this) == typeid(ZnButton) && animation->idleOnTimeKept() && groupIdleOnTime();
}

SinceDrawn ZnButton::sinceDrawn(const FrameStamp* frame) const
{
    if (typeid(*this) != typeid(ZnButton))
        return SinceDrawn::Unknown;
    // A picture built since drawn is a change, whatever the walk finds below.
    return animation->builtSinceDrawn() ? SinceDrawn::Changed : groupSinceDrawn(frame);
}

void ZnButton::onTime(uint32_t now)
{
    // The sound and message that onRelease held back follow here. If the latch ends while the
    // button is disabled, only savedState changes and neither is given.
    if (state == kLatched && latchExpired(now)) {
        enterState(restingState(flags & kButtonActive));
        play(upSound, kButtonUpSound);
        send(kMsgButtonPressedLookLeft, 0, -1, -1);
        send(kMsgButtonLatchUp, 0, -1, -1);
    } else if (state == kDisabled && savedState == kLatched && latchExpired(now)) {
        savedState = restingState(savedFlags & kButtonActive);
    } else if (state == kInitial) {
        enterState(kIdle);
    }
}

void ZnButton::onPress(const MouseNotify& mouse)
{
    if ((state == kIdle || state == kMouseover) && (flags & kButtonPressable)) {
        createMessageSetCapture(this, this);
        play(downSound, kButtonDownSound);
        // A toggle button stays down without the mouse, so the capture is given back at once;
        // onRelease ignores the button and the next press lets it up.
        if (flags & kButtonToggle)
            createMessageReleaseCapture(this);
        // State and held change before the messages go out, so a listener finds the button already
        // pressed.
        enterState(kPressed);
        held = true;
        send(kMsgButtonPressedLook, 0, mouse.x, mouse.y);
        send(kMsgButtonDown, 0, mouse.x, mouse.y);
    } else if (state == kLatched && (flags & kButtonRepress)) {
        createMessageSetCapture(this, this);
        play(downSound, kButtonDownSound);
        // kLatched already shows the pressed look, so this press sends no kMsgButtonPressedLook.
        enterState(kPressed);
        send(kMsgButtonDown, 0, mouse.x, mouse.y);
    } else if (state == kPressed && (flags & kButtonToggle)) {
        createMessageSetCapture(this, this);
        if (!(flags & kButtonLatching))
            play(upSound, kButtonUpSound);
        enterState(restingState(flags & kButtonActive));
        createMessageReleaseCapture(this);
        held = false;
        send(kMsgButtonPressedLookLeft, 0, mouse.x, mouse.y);
        send(kMsgButtonClick, 0, mouse.x, mouse.y);
    }
}

void ZnButton::onRelease(const MouseNotify& mouse)
{
    // With kButtonLatching the click is sent now, while the up sound and kMsgButtonPressedLookLeft
    // wait until onTime ends the latch.
    if (state == kPressed && !(flags & kButtonToggle)) {
        createMessageReleaseCapture(this);
        if (!(flags & kButtonLatching))
            play(upSound, kButtonUpSound);
        enterState((flags & kButtonLatching) ? kLatched : restingState(flags & kButtonActive));
        held = false;
        if (!(flags & kButtonLatching))
            send(kMsgButtonPressedLookLeft, 0, mouse.x, mouse.y);
        send(kMsgButtonClick, 0, mouse.x, mouse.y);
    } else if (state == kPressedOut) {
        // The button was let go outside, so no click is sent.
        enterState(kIdle);
    }
}

void ZnButton::onEnter()
{
    hover = true;
    if (held && (flags & kButtonActive))
        returnState = kMouseover;
    if (state == kIdle && (flags & kButtonActive)) {
        enterState(kMouseover);
    } else if (state == kPressedOut) {
        enterState(kPressed);
        // The value 1 marks a return of the pointer during a press; the press itself sends 0.
        send(kMsgButtonPressedLook, 1, 0, 0);
    } else if (state == kDisabled && savedState != kLatched && (savedFlags & kButtonActive)) {
        savedState = kMouseover;
        savedLook = kLookMouseover;
    }
}

void ZnButton::onLeave()
{
    hover = false;
    if (held)
        returnState = kIdle;
    // A pressed button has four outcomes. Both flags: it waits in kPressedOut and keeps the
    // capture. kButtonLeaveCancels alone: the press ends without a click. kButtonLeaveClicks
    // alone: leaving counts as a click, sent with value -1. Neither: it stays pressed.
    const uint32_t leaving = flags & (kButtonLeaveClicks | kButtonLeaveCancels);
    if (state == kMouseover) {
        enterState(kIdle);
    } else if (state == kPressed && leaving == (kButtonLeaveClicks | kButtonLeaveCancels)) {
        enterState(kPressedOut);
        send(kMsgButtonPressedLookLeft, 1, 0, 0);
    } else if (state == kPressed && leaving == kButtonLeaveCancels) {
        createMessageReleaseCapture(this);
        enterState(kIdle);
        send(kMsgButtonPressedLookLeft, 0, 0, 0);
    } else if (state == kPressed && leaving == kButtonLeaveClicks) {
        createMessageReleaseCapture(this);
        play(upSound, kButtonUpSound);
        enterState((flags & kButtonLatching) ? kLatched : kIdle);
        if (!(flags & kButtonLatching))
            send(kMsgButtonPressedLookLeft, 0, 0, 0);
        send(kMsgButtonClick, -1, 0, 0);
    } else if (state == kDisabled && savedState != kLatched) {
        // A saved latch is left alone so that onTime can still end it, with hover then deciding
        // between idle and mouseover.
        savedState = kIdle;
        savedLook = kLookIdle;
    }
}

bool ZnButton::cbThis(int32_t& result, uint32_t message, RBasic* param, void*)
{
    switch (message) {
    case kMsgTime:
        // Time, enter and leave are reported as not handled, while left-button messages count as
        // handled even when the button is disabled.
        if (param)
            onTime(uint32_t(static_cast<TimeNotify*>(param)->time1));
        return false;
    case kMsgLButtonDown:
    case kMsgLButtonDblClk:
        if (param)
            onPress(*static_cast<MouseNotify*>(param));
        result = 0;
        return true;
    case kMsgLButtonUp:
        if (param)
            onRelease(*static_cast<MouseNotify*>(param));
        result = 0;
        return true;
    case kMsgMouseEnter:
        onEnter();
        return false;
    case kMsgMouseLeave:
        onLeave();
        return false;
    case kMsgClickQuery:
        result = (enabled && (flags & kButtonActive)) ? 1 : 0;
        return true;
    default:
        return false;
    }
}
