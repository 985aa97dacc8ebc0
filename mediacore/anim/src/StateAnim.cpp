/*
 * Moves an animation between named states by working through a queue of plans: state loops,
 * transitions and single clips. Each time message advances the queue, picks the clip and frame for
 * the tick, and builds the picture only if that pair differs from the one built last. planStart is
 * the tick at which the current plan began; a finished plan moves it on by its duration, so the
 * next one follows without a gap. stateName can already name the target while the way to it is
 * still running.
 */
#include <mediacore/StateAnim.h>

#include <mediacore/DisplayNotify.h>
#include <mediacore/RLayer.h>

#include <corelib/RCallback.h>
#include <platform/Clock.h>

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace {

// Frames × 1000 / frames per second in ms; 0 for a frame rate of 0 or below.
int32_t lengthOf(const AnimListAnim* clip, int32_t frames)
{
    if (!clip || clip->getFPS() <= 0 || frames <= 0)
        return 0;
    // 30 frames at 25 per second give 1200 ms; the 64-bit product cannot overflow.
    const int64_t ms = int64_t{frames} * 1000 / clip->getFPS();
    return static_cast<int32_t>(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
}

int32_t framesOf(const AnimListAnim* clip)
{
    return clip ? clip->getAnzFrames() : 0;
}

bool sameName(const MCString& a, const MCString& b)
{
    return equalsci(a, b);
}

} // namespace

StateAnim::StateAnim()
{
    getProducer().addCallback(RMemberCallback<StateAnim>::create(this, &StateAnim::cbThis, nullptr, -1, 0, -1));
}

StateAnim::~StateAnim()
{
    dropPlans();
}

// A state's own clip is looked up with the state as its text and "default" as both start and end
// state; a transition carries the state names at its ends instead.
AnimListAnim* StateAnim::stateClip(const MCString& name)
{
    return findAnim(MCString(""), MCString("default"), name, MCString("default"));
}

// The shown clip and frame stay as they are, and planStart is left stale until append sets it for
// the next first plan.
void StateAnim::dropPlans()
{
    PRBasic<StateAnimPlan>::release(currentPlan);
    queue.removeAll();
}

void StateAnim::resetForLoad()
{
    dropPlans();
    currentClip = nullptr;
    currentFrame = 0;
    builtClip = nullptr;
    // A frame of -1 differs from currentFrame, so the next time message builds even when no clip
    // is set.
    builtFrame = -1;
    timeStateChanged();
}

bool StateAnim::loadAnimation(IFile* file)
{
    resetForLoad();
    if (!MemAnimation::loadAnimation(file))
        return false;
    setState(MCString("default"));
    return true;
}

bool StateAnim::loadAnimation(const MCString& name)
{
    resetForLoad();
    stateName = "";
    if (!Animation::loadAnimation(name))
        return false;
    setState(MCString("default"));
    return true;
}

// The clock is set only when nothing is pending. Otherwise the plan begins where the one before it
// ends, as advance works out.
void StateAnim::append(StateAnimPlan* plan)
{
    if (!currentPlan && queue.isEmpty())
        planStart = GetTickCount();
    RDListIterator<StateAnimPlan> tail(&queue);
    tail.addTail(plan);
    timeStateChanged();
}

void StateAnim::appendLoop(const MCString& name, AnimListAnim* clip)
{
    PRBasic<StateAnimPlan> plan = new StateAnimPlan;
    plan->from = name;
    plan->to = name;
    plan->clip = clip;
    plan->threePart = false;
    plan->loop = true;
    plan->duration = lengthOf(clip, framesOf(clip));
    append(plan);
}

void StateAnim::sendState(const MCString& name)
{
    // The animation's own handlers take no notice of a state change: with
    // no other callback on its producer the notify would reach nobody.
    if (typeid(*this) == typeid(StateAnim) && ownHandlersIdle())
        return;
    int32_t result = 0;
    getProducer().sendCallback(result, kMsgStateChanged, new StateAnimNotify(this, name));
}

void StateAnim::setState(const MCString& name)
{
    showState(name, stateClip(name));
}

// Switches at once and drops whatever was pending. A clip with fewer than two frames needs no
// plan, as frame 0 simply stands. Without a clip the picture becomes empty, and "default" is the
// name both kept and sent.
void StateAnim::showState(const MCString& name, AnimListAnim* clip)
{
    dropPlans();
    if (clip) {
        if (clip->getAnzFrames() < 2) {
            currentClip = clip;
            currentFrame = 0;
        } else {
            appendLoop(name, clip);
        }
        stateName = name;
    } else {
        currentClip = nullptr;
        currentFrame = 0;
        stateName = "default";
    }
    timeStateChanged();
    sendState(stateName);
}

// Plays the transition to the new state and then that state's loop. If the transition or either
// state's clip is not found, showState switches at once. A call for the state already set or
// already headed for does nothing.
void StateAnim::goState(const MCString& name)
{
    if (sameName(name, MCString(stateName)))
        return;
    // Without steps there is nothing to bring up to date, and no plan below
    // needs the tick.
    uint32_t now = 0;
    if (currentPlan || !queue.isEmpty()) {
        // Plans that have ended by now are completed first, so the decisions below rest on the
        // plan that is really running.
        now = GetTickCount();
        advance(now);
    }
    // The running pass is not cut short: 500 ms into a loop of 1200 ms, a transition queued behind
    // it begins 700 ms later.
    if (currentPlan)
        currentPlan->loop = false;
    queue.removeAll();

    // The current plan's target is the state being left. stateName may name a state whose plans
    // were just removed from the queue and which was never reached.
    const MString& fromNow = currentPlan ? currentPlan->to : stateName;
    // The transition there, the one back and the state's clip, in one walk.
    // They are held by the tree, which nothing below changes before the plan
    // or the shown clip holds them: no callback runs until showState sends.
    const MCString fallback("default");
    const MCString left(fromNow);
    ClipQuery steps[] = {{left, fallback, name}, {name, fallback, left}, {fallback, name, fallback}};
    if (AnimListList* folder = clipFolder(MCString()))
        folder->findAnims(steps);
    AnimListAnim* walk = steps[0].found;
    bool backwards = false;
    // A clip made for the opposite way serves as well, played from its last frame to its first.
    if (!walk) {
        walk = steps[1].found;
        backwards = true;
    }
    AnimListAnim* target = steps[2].found;
    // Only a walk starts from the clip of the state left.
    AnimListAnim* startClip = nullptr;
    if (walk && target)
        startClip = stateClip(fromNow);
    if (!startClip || !walk || !target) {
        showState(name, target);
        return;
    }
    // A copy: the state name and the plan change below.
    const MString from = fromNow;
    stateName = name;

    // The wanted way is the reverse of the running plan, so that plan is turned round in place
    // rather than played out.
    if (currentPlan && sameName(currentPlan->from, name) && sameName(currentPlan->to, from)) {
        StateAnimPlan& plan = *currentPlan;
        plan.from = from;
        plan.to = name;
        PRBasic<AnimListAnim> swap = plan.startClip;
        plan.startClip = plan.endClip;
        plan.endClip = swap;
        plan.backwards = !plan.backwards;
        // The time already played becomes the time left: 300 ms into 1000 ms, the start moves to
        // now - 700, so 300 ms remain. Unsigned arithmetic keeps this right when the tick counter
        // wraps.
        planStart = now - (uint32_t(plan.duration) - (now - planStart));
    } else {
        PRBasic<StateAnimPlan> plan = new StateAnimPlan;
        plan->from = from;
        plan->to = name;
        plan->clip = walk;
        plan->startClip = startClip;
        plan->endClip = target;
        plan->backwards = backwards;
        // One frame time more than the clip has: 9 frames at 10 per second last 1000 ms, over
        // which placeCurrentPicture spreads the 9 frames evenly.
        plan->duration = lengthOf(walk, walk->getAnzFrames() + 1);
        append(plan);
    }
    // A target with one frame gets no loop, and the last picture of the transition stays.
    if (target->getAnzFrames() >= 2)
        appendLoop(name, target);
}

// Adds one pass of a clip behind whatever is pending, without removing anything. Without that clip
// nothing changes, stateName included. The pictures of the two end states frame the clip only if
// both are found.
void StateAnim::queueAnim(const MCString& from, const MCString& clipName, const MCString& to, bool hold)
{
    AnimListAnim* startClip = stateClip(from);
    AnimListAnim* clip = stateClip(clipName);
    AnimListAnim* endClip = stateClip(to);
    if (!clip)
        return;
    if (endClip)
        stateName = to;
    PRBasic<StateAnimPlan> plan = new StateAnimPlan;
    plan->from = from;
    plan->to = to;
    plan->clip = clip;
    plan->startClip = startClip;
    plan->endClip = endClip;
    plan->threePart = startClip && endClip;
    plan->hold = hold;
    plan->duration = lengthOf(clip, clip->getAnzFrames());
    append(plan);
}

void StateAnim::completeCurrent()
{
    // This reference keeps the plan alive past the release below, as its target name is still
    // needed for the message. The message goes out last, when the final picture is in place.
    PRBasic<StateAnimPlan> plan = currentPlan;
    if (plan->threePart) {
        currentClip = plan->endClip;
        currentFrame = 0;
    } else {
        currentClip = plan->clip;
        currentFrame = plan->backwards ? 0 : std::max(framesOf(plan->clip) - 1, 0);
    }
    PRBasic<StateAnimPlan>::release(currentPlan);
    sendState(plan->to);
}

// Completes each plan that has ended by t and takes the next from the queue. With two plans of 400
// ms from tick 1000, a call at 1900 completes both and leaves planStart at 1800. A loop moves on
// by one pass per call and stays current, so a loop of duration 0 cannot spin here.
void StateAnim::advance(uint32_t t)
{
    for (;;) {
        // The signed difference survives a wrap of the tick counter: an end at 0xFFFFFFF0 seen
        // from 0x10 gives 32, so the plan is due.
        if (currentPlan && int32_t(t - (planStart + uint32_t(currentPlan->duration))) >= 0) {
            planStart += uint32_t(currentPlan->duration);
            if (!currentPlan->loop)
                completeCurrent();
        }
        if (currentPlan || queue.isEmpty())
            return;
        RDListIterator<StateAnimPlan> head(&queue);
        // Taken before removeHead drops the queue's hold on the plan.
        currentPlan = head.goFirst();
        head.removeHead();
    }
}

// Step 3 of a 10-frame clip played backwards shows frame 6. The clamp keeps times before the start
// or past the end on an end frame, and gives 0 for an empty clip.
void StateAnim::placeFrame(const StateAnimPlan& plan, int64_t frame)
{
    const int64_t n = framesOf(plan.clip);
    if (plan.backwards)
        frame = n - 1 - frame;
    currentClip = plan.clip;
    currentFrame = static_cast<int32_t>(std::clamp<int64_t>(frame, 0, std::max<int64_t>(n - 1, 0)));
}

void StateAnim::placeCurrentPicture(uint32_t t)
{
    const StateAnimPlan& plan = *currentPlan;
    const int64_t n = framesOf(plan.clip);
    const int64_t duration = plan.duration;
    // Negative if the plan starts after t; the start picture or the first step is shown then.
    int64_t e = int32_t(t - planStart);
    if (plan.threePart) {
        // With 9 frames and 1000 ms, part is 1000 / 10 / 2 = 50: the start picture stands for 50
        // ms, the clip runs for 900 and the end picture takes the last 50. With hold everything
        // shifts by 50, so the start picture stands for 100 ms and the clip lasts until the plan
        // ends. Dividing by n + 1 also covers an empty clip.
        const int64_t part = (duration / (n + 1)) / 2;
        const int64_t middle = duration - 2 * part;
        if (plan.hold)
            e -= part;
        if (e < part) {
            currentClip = plan.startClip;
            currentFrame = 0;
        } else if (middle > 0 && (e < part + middle || plan.hold)) {
            placeFrame(plan, (e - part) * n / middle);
        } else {
            currentClip = plan.endClip;
            currentFrame = 0;
        }
    } else if (duration > 0) {
        placeFrame(plan, n * e / duration);
    } else {
        placeFrame(plan, n - 1);
    }
}

void StateAnim::build()
{
    // Stays set until postcopy, and sinceDrawn reports a change for as long.
    builtUndrawn = true;
    initBuild();
    if (currentClip)
        addBuild(currentClip, currentFrame);
    finishBuild();
}

bool StateAnim::cbThis(int32_t&, uint32_t message, RBasic* param, void*)
{
    if (message != kMsgTime || !param)
        return false;
    const uint32_t t = uint32_t(static_cast<TimeNotify*>(param)->time2);
    // Must come before the picture is placed, as it can replace the current plan or leave none.
    // Without a plan, the picture left by completeCurrent or showState stands.
    advance(t);
    if (currentPlan)
        placeCurrentPicture(t);
    // The pair counts as built even while disabled, so nothing is tried again on each message;
    // enable builds the current picture when it is switched on.
    if (currentClip != builtClip || currentFrame != builtFrame) {
        if (enabled)
            build();
        builtClip = currentClip;
        builtFrame = currentFrame;
    }
    return false;
}

bool StateAnim::idleOnTime() const
{
    // Leaving this needs a new step or picture: append, showState and
    // resetForLoad drop the kept answer.
    // The picture is tested first: a new state leaves it unbuilt.
    const bool settled = currentClip == builtClip && currentFrame == builtFrame && !currentPlan && queue.isEmpty();
    // The exact type is required, as a derived class may do work of its own on time messages.
    return settled && typeid(*this) == typeid(StateAnim) && groupIdleOnTime();
}

SinceDrawn StateAnim::sinceDrawn(const FrameStamp* frame) const
{
    if (typeid(*this) != typeid(StateAnim))
        return SinceDrawn::Unknown;
    return getWaitFlag() || builtUndrawn ? SinceDrawn::Changed : groupSinceDrawn(frame);
}

void StateAnim::postcopy(LayerCopyData* data)
{
    MemAnimation::postcopy(data);
    builtUndrawn = false;
}

void StateAnim::enable(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    if (on)
        build();
}
