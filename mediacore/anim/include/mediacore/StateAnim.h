// The state animation: a memory animation whose picture is chosen by a named
// state. A state is the clip named after it; a transition is a clip named
// "default" whose start and end states are the two states. setState shows a
// state at once, goState walks there through the transition (or the opposite
// one played backwards), queueAnim queues any clip between two states. The
// planned steps play one after the other on the time step (kMsgTime) that
// reaches the animation's own producer; every state reached is sent there as
// kMsgStateChanged with a StateAnimNotify.
//
// Ticks are the platform clock's and compared as 32-bit wrap-around
// differences. A clip with a frame rate of 0 or below lasts 0 ms; a step of
// 0 ms completes at the next time step and shows its end picture. Clips are
// held by reference, so a replaced tree never leaves one dangling. Belongs to
// the thread that owns the display.
#pragma once

#include <mediacore/AnimList.h>
#include <mediacore/MemAnimation.h>

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/RDList.h>

#include <cstdint>

constexpr uint32_t kMsgStateChanged = 0x40100400;

// The parameter of kMsgStateChanged; a new one for every send.
class StateAnimNotify : public RBasic {
public:
    StateAnimNotify() = default;
    StateAnimNotify(RBasic* from, const MCString& state) : sender(from), name(state) {}
    RBasic* sender = nullptr;
    MString name;
};

// One planned step; held by the queue and by the current plan holder.
class StateAnimPlan : public RDListElem {
public:
    MString from;
    MString to;
    int32_t duration = 0;
    // Start clip, then the clip's frames, then the end clip.
    bool threePart = true;
    bool backwards = false;
    // Starts again after each duration and never completes by itself.
    bool loop = false;
    // The frames start a part late and run over the end clip's part.
    bool hold = false;
    PRBasic<AnimListAnim> clip;
    PRBasic<AnimListAnim> startClip;
    PRBasic<AnimListAnim> endClip;
};

class StateAnim : public MemAnimation {
public:
    static constexpr int32_t kCID = 4100;

    StateAnim();
    ~StateAnim() override;

    int32_t getCID() const override { return kCID; }

    bool loadAnimation(IFile* file) override;
    bool loadAnimation(const MCString& name);

    void setState(const MCString& name);
    void goState(const MCString& name);
    void queueAnim(const MCString& from, const MCString& clip, const MCString& to, bool hold);
    void enable(bool on);

    // Acts on kMsgTime only and always answers false.
    bool cbThis(int32_t& result, uint32_t message, RBasic* param, void* user);
    // Idle with no step planned and the current picture built.
    bool idleOnTime() const override;
    // As a group, but Changed while a wait for streamed data is due and
    // from a picture built until the next postcopy.
    SinceDrawn sinceDrawn(const FrameStamp* frame) const override;
    void postcopy(LayerCopyData* data) override;
    // A picture was built since the last postcopy: the sprites may show
    // another one, so the animation has changed since drawn.
    bool builtSinceDrawn() const { return builtUndrawn; }

    const MString& getStateName() const { return stateName; }
    AnimListAnim* getCurrentClip() const { return currentClip; }
    int32_t getCurrentFrame() const { return currentFrame; }
    bool isEnabled() const { return enabled; }

private:
    AnimListAnim* stateClip(const MCString& name);
    void dropPlans();
    void resetForLoad();
    void append(StateAnimPlan* plan);
    void appendLoop(const MCString& name, AnimListAnim* clip);
    void sendState(const MCString& name);
    // setState with the state's clip (or null) already looked up.
    void showState(const MCString& name, AnimListAnim* clip);
    // Completes every step that has ended by `t` and makes the next current.
    void advance(uint32_t t);
    void completeCurrent();
    void placeCurrentPicture(uint32_t t);
    void placeFrame(const StateAnimPlan& plan, int64_t frame);
    void build();

    PRBasic<AnimListAnim> currentClip;
    int32_t currentFrame = -1;
    PRBasic<AnimListAnim> builtClip;
    int32_t builtFrame = -1;
    bool builtUndrawn = false;
    bool enabled = true;
    PRBasic<StateAnimPlan> currentPlan;
    uint32_t planStart = 0;
    StRBasic<RDList<StateAnimPlan>> queue;
    MString stateName = "default";
};
