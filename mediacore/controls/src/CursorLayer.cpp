/*
 * Drives a real mouse pointer and a scripted, simulated one over a layer's children. Setters write
 * the wanted records, and updateCursors compares them with the shown records and passes
 * differences to the animations and their followers. Scripted steps wait in a queue that a state
 * machine works through, pushed on by time messages in cbThisPre. While simulation is on, that
 * callback also keeps real mouse input away from the children, and inSimQuery lets the layer's own
 * queries pass. cbThisPost then sends the simulated hover and asks the layer under the pointer for
 * a shape.
 */
#include <mediacore/CursorLayer.h>

#include <mediacore/DisplayNotify.h>

#include <appshell/MyWinNotify.h>
#include <corelib/RCallback.h>
#include <platform/Clock.h>
#include <vaultfs/FileManager.h>

#include <cmath>
#include <cstdio>

namespace {

bool differs(const MString& a, const MString& b)
{
    return strcmpci(MCString(a), MCString(b)) != 0;
}

// Gives null when there is no file manager. A record with a null file is still accepted by
// applyHalf, which then loads nothing and leaves the old animation in place.
IFile* openShape(const MCString& name)
{
    return globalFileManagement ? globalFileManagement->openFile(name) : nullptr;
}

// Lists the mouse messages that cbThisPre swallows during simulation. An id missing here still
// reaches the children while a script runs.
bool isRealInput(uint32_t id)
{
    switch (id) {
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgRButtonDown:
    case kMsgRButtonUp:
    case kMsgLButtonDblClk:
    case kMsgRButtonDblClk:
    case kMsgMouseMove:
    case kMsgMouseWheel:
        return true;
    default:
        return false;
    }
}

} // namespace

CursorLayer::CursorLayer()
    : follower1(new RMovement2DFollowerB5), follower2(new RMovement2DFollowerB5)
{
    shownSim.visible = false;
    wantedSim.visible = false;
    follower1->start(GetTickCount());
    follower2->start(GetTickCount());
    // No animation is bound yet, so this just fills the records. The file is loaded later, when
    // setCursor or setCursor2 asks for a reload.
    setCursorShape(MCString("Common\\Cursor\\CursorHand.ani"));
    // The negative priority puts cbThisPre ahead of cbThisPost, so on a time message the step
    // queue advances before the simulated move and the shape question use the pointer position.
    getProducer().addCallback(RMemberCallback<CursorLayer>::create(this, &CursorLayer::cbThisPre, nullptr, -11, 0, -1));
    getProducer().addCallback(RMemberCallback<CursorLayer>::create(this, &CursorLayer::cbThisPost, nullptr, 10, 0, -1));
}

CursorLayer::~CursorLayer()
{
    steps.removeAll();
}

// Releases the old animation's two offset values before taking the new one, otherwise the replaced
// animation would go on following the pointer. Follower value 0 drives x and value 1 drives y. A
// null anim just unbinds.
void CursorLayer::bind(PRBasic<StateAnim>& holder, StateAnim* anim, RMovement2DFollowerB5* follower)
{
    if (holder) {
        holder->bindMovement(kValueOffsetX, nullptr, 0, 0, false);
        holder->bindMovement(kValueOffsetY, nullptr, 0, 0, false);
    }
    holder = anim;
    if (anim) {
        anim->bindMovement(kValueOffsetX, follower, 0, 0, false);
        anim->bindMovement(kValueOffsetY, follower, 1, 0, false);
    }
}

// Force and reload are needed because the shown record may already equal the wanted one, copied
// while no animation was bound. Without them a new animation would get neither shape nor state.
void CursorLayer::setCursor(StateAnim* anim)
{
    bind(cursor, anim, follower1);
    updateCursors({.force = true, .reload = true});
}

void CursorLayer::setCursor2(StateAnim* anim)
{
    bind(cursor2, anim, follower2);
    updateCursors({}, {.force = true, .reload = true});
}

void CursorLayer::setCursorPos(int32_t x, int32_t y)
{
    wantedReal.x = x;
    wantedReal.y = y;
    if (simState == kSimFollowReal) {
        // Shown and wanted are set together so that applyHalf sees no change and does not jump the
        // follower to the target. updateData instead hands the new target to the glide already
        // under way.
        wantedSim.x = shownSim.x = x;
        wantedSim.y = shownSim.y = y;
        simFollower()->updateData(float(x), float(y));
    }
    updateCursors();
}

void CursorLayer::setCursorDown(bool down)
{
    wantedReal.down = down;
    updateCursors();
}

void CursorLayer::setCursorShape(const MCString& name)
{
    wantedReal.shape = name;
    // The file is opened once for each record. applyHalf detects a new shape by comparing these
    // file pointers, not the names.
    wantedReal.shapeFile = openShape(name);
    wantedSim.shape = name;
    wantedSim.shapeFile = openShape(name);
    updateCursors();
}

// Both records share the one file here and have no shape name, so each half reads the same stream.
// That is why applyHalf rewinds it before loading.
void CursorLayer::setCursorShape(IFile* file)
{
    for (CursorRecord* r : {&wantedReal, &wantedSim}) {
        r->shape = "";
        r->shapeFile = file;
    }
    updateCursors();
}

void CursorLayer::setCursorState(const MCString& state)
{
    wantedReal.state = state;
    updateCursors();
}

// Differs from setCursorState in asking for goState, a transition, where setCursorState switches
// at once. A forced update overrides this and switches at once too.
void CursorLayer::goCursorState(const MCString& state)
{
    wantedReal.state = state;
    updateCursors({.animateState = true});
}

void CursorLayer::setPrefix(const MCString& prefix)
{
    wantedReal.prefix = prefix;
    updateCursors({.animateState = true});
}

void CursorLayer::simGoCursorStateImm(const MCString& state)
{
    wantedSim.state = state;
    updateCursors({}, {.animateState = true});
}

// Builds the animation state name. Prefix "Drag" with state "Point" gives "Drag_Point", or
// "Drag_Click" while the button is down; an empty prefix gives plain "Point" or "Click". Other
// states, such as "norm", ignore the button.
MString CursorLayer::getPrefix(const MCString& prefix, const MCString& state, bool down)
{
    const MCString shown = down && strcmpci(state, MCString("Point")) == 0 ? MCString("Click") : state;
    if (prefix.strLen() <= 0)
        return MString(shown);
    MString name(prefix);
    name += "_";
    name += shown;
    return name;
}

// Reads the follower, not the record: during a glide wantedSim already holds the destination,
// while the follower has the place reached so far. Fractions are cut off towards zero.
MSPoint CursorLayer::getSimCursorPos() const
{
    const RMovement2DFollowerB5* f = simFollower();
    return MSPoint(int32_t(f->getValueF(0)), int32_t(f->getValueF(1)));
}

// Brings one pointer from its shown to its wanted record. The shape comes first, because a reload
// sets forced and so makes state, visibility and position be applied again to the freshly loaded
// animation.
void CursorLayer::applyHalf(CursorRecord& shown, CursorRecord& wanted, StateAnim* anim,
                            RMovement2DFollowerB5* follower, CursorUpdate flags)
{
    bool forced = flags.force;
    if (flags.reload || shown.shapeFile != wanted.shapeFile) {
        shown.shapeFile = wanted.shapeFile;
        shown.shape = wanted.shape;
        // Rewound: the held file may have been read to its end before.
        if (shown.shapeFile && shown.shapeFile->goStart())
            anim->loadAnimation(static_cast<IFile*>(shown.shapeFile));
        forced = true;
    }
    if (forced || differs(shown.state, wanted.state) || differs(shown.prefix, wanted.prefix)
        || shown.down != wanted.down) {
        shown.down = wanted.down;
        shown.state = wanted.state;
        shown.prefix = wanted.prefix;
        const MString name = getPrefix(shown.prefix, shown.state, shown.down);
        if (flags.animateState && !forced) {
            anim->goState(name);
        } else {
            anim->setState(name);
            const int32_t now = int32_t(GetTickCount());
            int32_t result = 0;
            // Sends the animation a time message at once, with the current tick, so that it
            // handles the new state now and not at the next regular tick.
            anim->getProducer().sendCallback(result, kMsgTime, new TimeNotify(anim, now, now));
        }
    }
    if (forced || shown.visible != wanted.visible) {
        shown.visible = wanted.visible;
        anim->setAlpha(shown.visible ? 255 : 0);
    }
    if (forced || shown.x != wanted.x || shown.y != wanted.y) {
        shown.x = wanted.x;
        shown.y = wanted.y;
        // A glide goes through the follower alone, which moves the bound offsets over time. A jump
        // sets both the follower and the animation's offset, so the two agree immediately.
        if (flags.animatePos && !forced) {
            follower->goData(float(shown.x), float(shown.y), wanted.glideTime, -1);
        } else {
            follower->setData(float(shown.x), float(shown.y));
            anim->setOffset(MSPoint(shown.x, shown.y));
        }
    }
    // The glide time belongs to one move. Cleared here, it can't leak into a later one.
    wanted.glideTime = 0;
}

// Applies both halves. With a single animation the simulation takes it over, so the real half is
// merely recorded until simulation ends; with cursor2 both pointers are updated side by side. The
// flags last for this call, so those for a half that is just recorded are lost.
void CursorLayer::updateCursors(CursorUpdate real, CursorUpdate sim)
{
    if (cursor && (simState == kSimOff || cursor2)) {
        real.animatePos = false;  // the real pointer always jumps
        applyHalf(shownReal, wantedReal, cursor, follower1, real);
    } else {
        shownReal = wantedReal;
        wantedReal.glideTime = 0;
    }
    if ((!cursor2 && simState == kSimOff) || !simAnim()) {
        shownSim = wantedSim;
        wantedSim.glideTime = 0;
    } else {
        applyHalf(shownSim, wantedSim, simAnim(), simFollower(), sim);
    }
}

// Hands the pointer over between user and script. Switching on copies the real record into the
// simulated one, so the script starts where the mouse is; switching off drops the pending steps
// and gives back button, prefix and state, but not the position. Asking for the current mode does
// nothing.
void CursorLayer::setSimulation(bool on)
{
    if (on == (simState != kSimOff))
        return;
    if (on) {
        wantedSim.shapeFile = wantedReal.shapeFile;
        wantedSim.shape = wantedReal.shape;
        wantedSim.down = wantedReal.down;
        wantedSim.x = wantedReal.x;
        wantedSim.y = wantedReal.y;
        wantedSim.prefix = wantedReal.prefix;
        wantedSim.state = wantedReal.state;
        // The real pointer is put in a neutral look for the time of the simulation, since its
        // button and state have just moved to the simulated record.
        wantedReal.down = false;
        wantedReal.state = "norm";
        wantedSim.visible = true;
        // The state must change before updateCursors, which reads simState to decide which half
        // owns the animation. With a single animation the new owner also needs a reload, as the
        // animation still shows the other half's look.
        setState(kSimIdle);
        if (cursor2)
            updateCursors();
        else
            updateCursors({}, {.force = true, .reload = true});
    } else {
        steps.removeAll();
        wantedReal.down = wantedSim.down;
        wantedReal.prefix = wantedSim.prefix;
        wantedReal.state = wantedSim.state;
        wantedSim.visible = false;
        setState(kSimOff);
        if (cursor2)
            updateCursors();
        else
            updateCursors({.force = true, .reload = true});
    }
}

// Appends one step; with simulation off the request is dropped, and no completion message follows.
// Nothing runs here: the next time message that finds the machine idle takes the step.
void CursorLayer::queue(int32_t kind, int32_t x, int32_t y, int32_t time, int32_t timePer100, bool notify,
                        int32_t value)
{
    if (simState == kSimOff)
        return;
    PRBasic<SimulationStep> step = new SimulationStep;
    step->kind = kind;
    step->x = x;
    step->y = y;
    step->time = time;
    step->timePer100 = timePer100;
    step->notify = notify;
    step->value = value;
    RDListIterator<SimulationStep> tail(&steps);
    tail.addTail(step);
}

void CursorLayer::simFollowRealCursor(int32_t time, int32_t timePer100, int32_t value)
{
    queue(SimulationStep::kFollowReal, 0, 0, time, timePer100, true, value);
}

void CursorLayer::simSetCursorPos(int32_t x, int32_t y, int32_t time, int32_t timePer100, int32_t value)
{
    queue(SimulationStep::kGoTo, x, y, time, timePer100, true, value);
}

void CursorLayer::simLBDown(int32_t value) { queue(SimulationStep::kLeftDown, 0, 0, 0, 0, true, value); }
void CursorLayer::simLBUp(int32_t value) { queue(SimulationStep::kLeftUp, 0, 0, 0, 0, true, value); }
void CursorLayer::simRBDown(int32_t value) { queue(SimulationStep::kRightDown, 0, 0, 0, 0, true, value); }
void CursorLayer::simRBUp(int32_t value) { queue(SimulationStep::kRightUp, 0, 0, 0, 0, true, value); }
void CursorLayer::simWait(int32_t time, int32_t value) { queue(SimulationStep::kWait, 0, 0, time, 0, true, value); }

// A click is two or three steps, and just the last one notifies, so the caller gets one
// completion. simClick(100, 7) queues down, a wait of 100 and up, then reports 7. A hold of 0 or
// less leaves out the wait.
void CursorLayer::simClick(int32_t hold, int32_t value)
{
    queue(SimulationStep::kLeftDown, 0, 0, 0, 0, false, 0);
    if (hold > 0)
        queue(SimulationStep::kWait, 0, 0, hold, 0, false, 0);
    queue(SimulationStep::kLeftUp, 0, 0, 0, 0, true, value);
}

void CursorLayer::simRClick(int32_t hold, int32_t value)
{
    queue(SimulationStep::kRightDown, 0, 0, 0, 0, false, 0);
    if (hold > 0)
        queue(SimulationStep::kWait, 0, 0, hold, 0, false, 0);
    queue(SimulationStep::kRightUp, 0, 0, 0, 0, true, value);
}

// Starts the head step's move, so the queue must not be empty. The duration is a fixed part plus a
// part per 100 pixels: from (0, 0) to (300, 400) the distance is 500, and with time 200 and
// timePer100 50 it takes 200 + 250 = 450 ms.
void CursorLayer::glide(int32_t x, int32_t y)
{
    const SimulationStep& step = *steps.getFirst();
    const double d = std::hypot(double(x) - simFollower()->getValueF(0), double(y) - simFollower()->getValueF(1));
    const int64_t duration = int64_t(step.time + double(step.timePer100) * d / 100.0);
    wantedSim.x = x;
    wantedSim.y = y;
    wantedSim.glideTime = duration > 0 ? uint32_t(duration) : 0;
    // Under one millisecond the pointer jumps and the step is marked done. A longer glide keeps
    // its state until cbThisPre finds the follower inactive.
    if (duration < 1) {
        updateCursors();
        setState(kSimStepDone);
    } else {
        updateCursors({}, {.animatePos = true});
    }
}

// Asks this layer's own producer what lies at the point. With simulated true, inSimQuery makes
// cbThisPre let the test through to the children instead of claiming it. The earlier flag value is
// put back, so a query nested in another leaves the outer one intact. The result is null if the
// object found is no RLayer.
RLayer* CursorLayer::hitAt(MouseNotify* hit, bool simulated)
{
    const bool before = inSimQuery;
    inSimQuery = simulated;
    int32_t result = 0;
    getProducer().sendCallback(result, kMsgHitTest, hit);
    inSimQuery = before;
    return dynamic_cast<RLayer*>(static_cast<RBasic*>(hit->object));
}

// Delivers a button message to the layer under the simulated pointer, reusing the hit-test
// notification with the layer as sender. If no layer is hit, nothing is sent but the step still
// counts as done.
void CursorLayer::inject(uint32_t mouseId)
{
    const MSPoint at = getSimCursorPos();
    PRBasic<MouseNotify> hit = new MouseNotify(this, int32_t(mouseId), 0, at.x, at.y);
    if (PRBasic<RLayer> layer = hitAt(hit, true)) {
        hit->sender = layer;
        hit->event = 0;
        inSimQuery = true;
        int32_t result = 0;
        layer->getProducer().sendCallback(result, mouseId, hit);
    }
    inSimQuery = false;
    setState(kSimStepDone);
}

// Enters a state and does its work, often by calling itself for the next one. simState is stored
// first, so nested calls and callbacks see the new state. A finished step runs through
// kSimFinishStep and kSimTakeNext straight into the next step, or to kSimIdle when the queue is
// empty.
void CursorLayer::setState(int32_t state)
{
    if (state == simState)
        return;
    simState = state;
    SimulationStep* head = steps.getFirst();
    switch (state) {
    case kSimTakeNext:
        // Step kinds map to states by plain offset from kSimFollowReal. The two enumerations must
        // keep the same order, or a step would run as another kind.
        if (!head)
            setState(kSimIdle);
        else if (head->kind >= SimulationStep::kFollowReal && head->kind <= SimulationStep::kRightUp)
            setState(kSimFollowReal + head->kind - SimulationStep::kFollowReal);
        break;
    case kSimFinishStep: {
        if (head && head->notify) {
            int32_t result = 0;
            getProducer().sendCallback(result, kMsgSimulateDone, new SimulateNotify(this, head->value));
        }
        // The completion handler may have changed the state, for instance by ending the
        // simulation, which empties the queue. The head is removed and the next step taken just
        // when the machine is still in this state.
        if (simState == kSimFinishStep) {
            RDListIterator<SimulationStep> cursorOnHead(&steps);
            if (cursorOnHead.goFirst())
                cursorOnHead.removeHead();
            setState(kSimTakeNext);
        }
        break;
    }
    case kSimFollowReal:
        glide(wantedReal.x, wantedReal.y);
        break;
    case kSimGoTo:
        glide(head->x, head->y);
        break;
    case 8:
    case 9:
        // The pointer shows the pressed or released look before the layer hears of the button. The
        // right button states below leave the look unchanged.
        wantedSim.down = state == 8;
        updateCursors();
        inject(state == 8 ? kMsgLButtonDown : kMsgLButtonUp);
        break;
    case kSimWait:
        waitUntil = GetTickCount() + uint32_t(head->time);
        break;
    case 11:
    case 12:
        inject(state == 11 ? kMsgRButtonDown : kMsgRButtonUp);
        break;
    default:
        break;
    }
}

// Advances the queue on time messages and shields the children during simulation. Time messages
// return false so that others still receive them. Hit tests are claimed for this layer and real
// mouse input is reported as handled, unless the query is the layer's own.
bool CursorLayer::cbThisPre(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgTime) {
        // Ticks wrap around, so the wait is tested by signed difference: with waitUntil 0x10 after
        // a wrap, t 0xFFFFFFF8 gives -24 and keeps waiting, while t 0x12 gives 2 and ends the
        // step.
        const uint32_t t = param ? uint32_t(static_cast<TimeNotify*>(param)->time1) : GetTickCount();
        if (simState == kSimStepDone)
            setState(kSimFinishStep);
        else if ((simState == kSimFollowReal || simState == kSimGoTo) && !simFollower()->isActive())
            setState(kSimFinishStep);
        else if (simState == kSimWait && int32_t(t - waitUntil) >= 0)
            setState(kSimFinishStep);
        else if (simState == kSimIdle && !steps.isEmpty())
            setState(kSimTakeNext);
        return false;
    }
    if (simState == kSimOff || inSimQuery)
        return false;
    if (id == kMsgHitTest) {
        setHitResult(result, static_cast<MouseNotify*>(param), this);
        return true;
    }
    if (isRealInput(id)) {
        result = 0;
        return true;
    }
    return false;
}

// Runs on every time message during simulation, even when the pointer rests, so a layer that moves
// under a still pointer gets its mouse move as well.
void CursorLayer::simulatedMove()
{
    const MSPoint at = getSimCursorPos();
    PRBasic<MouseNotify> move = new MouseNotify(this, int32_t(kMsgMouseMove), 0, at.x, at.y);
    if (PRBasic<RLayer> layer = hitAt(move, true)) {
        move->sender = layer;
        move->event = 0;
        inSimQuery = true;
        int32_t result = 0;
        layer->getProducer().sendCallback(result, kMsgMouseMove, move);
        inSimQuery = false;
    }
}

// Gives the active pointer's place relative to this layer, the coordinates its hit tests use.
// Without a pointer it returns false and leaves the argument untouched.
bool CursorLayer::pointerPosition(MSPoint& at) const
{
    const StateAnim* pointer = isSimulating() && cursor2 ? cursor2 : cursor;
    if (!pointer)
        return false;
    const MSPoint pointerAt = pointer->getAbsoluteOffset();
    const MSPoint origin = getAbsoluteOffset();
    at = MSPoint(pointerAt.x - origin.x, pointerAt.y - origin.y);
    return true;
}

// Sends the shape question to the layer under the pointer and then up through its parents until
// one handles it. The answer's prefix and state are applied as transitions; with no answer the
// pointer keeps its look.
void CursorLayer::askShape()
{
    const bool simulating = isSimulating();
    MSPoint at;
    if (!pointerPosition(at))
        return;
    PRBasic<MouseNotify> hit = new MouseNotify(this, int32_t(kMsgCursorShape), 0, at.x, at.y);
    RLayer* found = hitAt(hit, simulating);
    const CursorRecord& record = simulating ? wantedSim : wantedReal;
    PRBasic<CursorShapeNotify> ask =
        new CursorShapeNotify(found, 0, at.x, at.y, record.shape, record.state, hit->object);
    // Nothing under the pointer: the layer itself, the chain's last, answers.
    bool handled = false;
    for (RLayer* layer = found ? found : this; layer && !handled; layer = layer->getParent()) {
        int32_t result = 0;
        handled = layer->getProducer().sendCallback(result, kMsgCursorShape, ask);
    }
    if (!handled)
        return;
    const MString state = ask->answerState;
    setPrefix(ask->answerPrefix);
    if (simulating)
        simGoCursorStateImm(state);
    else
        goCursorState(state);
}

bool CursorLayer::cbThisPost(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgTime) {
        if (simState != kSimOff)
            simulatedMove();
        if (cursor && autoShape)
            askShape();
        return false;
    }
    // Default answer for the walk in askShape: when no layer below has replied, the pointer
    // returns to "norm". Handling it here also ends the walk at this layer.
    if (id == kMsgCursorShape && autoShape && param) {
        static_cast<CursorShapeNotify*>(param)->answerState = "norm";
        result = 0;
        return true;
    }
    return false;
}
