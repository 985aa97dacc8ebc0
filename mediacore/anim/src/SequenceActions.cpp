/*
 * Carries out the steps of a sequence: anims, sounds, waits, pauses, commands, moves, fades and
 * the ring. prepare takes what an action needs, start sets it going, and stop gives it back and
 * marks it done, which is what lets the sequence's tracks go on. Anims and sounds end through a
 * callback from their producer, while pauses, moves and fades notice their end in time(); the ring
 * uses both. An action whose object is missing is done at once, so it holds up no track.
 */
#include "SequenceActions.h"

#include "SequenceText.h"

#include <mediacore/DisplayNotify.h>

#include <appshell/ListFile.h>
#include <platform/Clock.h>

namespace sequence_detail {

// The last four characters are compared without regard to case; the length test keeps n - 4 from
// going below 0.
bool isListName(MCString const& name)
{
    const int32_t n = name.strLen();
    return n >= 4 && strcmpci(MCString(name.getStartAdr() + n - 4, 4), ".lst") == 0;
}

} // namespace sequence_detail

using sequence_detail::isListName;

namespace {

int32_t nowTick()
{
    return static_cast<int32_t>(GetTickCount());
}

} // namespace

// Anim action.

void RAnimAction::prepare()
{
    // A second call would otherwise attach the callback and load the file again.
    if (state != kIdle)
        return;
    PlaySequence::RAnimObject* found = owner->findAnimObject(object);
    if (!found || !found->control) {
        state = kDone;
        return;
    }
    control = found->control;
    endCallback.attach(this, &RAnimAction::cbEnd, control->producer);
    if (isListName(controlFile)) {
        PRBasic<IFile> file = ZnListAccess(controlFile);
        control->loadAnimControl(static_cast<IFile*>(file), false);
    } else {
        control->loadAnimControl(MCString(controlFile), false);
    }
    state = kPrepared;
}

void RAnimAction::start()
{
    if (!readyToStart())
        return;
    state = kRunning;
    control->setPos(0);
    control->play();
}

void RAnimAction::stop()
{
    if (state == kDone)
        return;
    if (control)
        control->stop(true);
    endCallback.reset();
    PRBasic<AnimControl>::release(control);
    paused = false;
    state = kDone;
}

void RAnimAction::pause()
{
    // Only a running control is paused: resuming one would start it.
    if (state != kRunning || paused)
        return;
    paused = true;
    control->pause();
}

void RAnimAction::resume()
{
    if (state != kRunning || !paused)
        return;
    paused = false;
    control->resume();
}

void RAnimAction::setPos(int32_t pos)
{
    if (control)
        control->setPos(pos);
}

bool RAnimAction::isPlaying()
{
    return control && control->isPlaying();
}

bool RAnimAction::cbEnd(int32_t& result, uint32_t message, RBasic*, void*)
{
    // The end that the control's own pause posts arrives while paused or,
    // when resumed before delivery, while the control plays again.
    if (message != kMsgPlayEnded || state != kRunning || paused || control->isPlaying())
        return false;
    // stop() drops the callback, and the last reference to this action may go with it; self keeps
    // the object alive until the return.
    PRBasic<RAnimAction> self = this;
    stop();
    result = 0;
    return true;
}

// Sound action.

void RSoundAction::prepare()
{
    if (state != kIdle)
        return;
    PlayControl* group = owner->getPlayControl();
    // A sound made by the group is also reached by the group's own pause, stop and position calls.
    sound = group ? group->createSound() : new SoundObj;
    endCallback.attach(this, &RSoundAction::cbEnd, sound->producer);
    if (isListName(soundName)) {
        PRBasic<IFile> file = ZnListAccess(soundName);
        sound->open(static_cast<IFile*>(file), nullptr, false);
    } else {
        sound->open(soundName, nullptr, false);
    }
    state = kPrepared;
}

void RSoundAction::start()
{
    if (!readyToStart())
        return;
    state = kRunning;
    sound->play();
}

void RSoundAction::stop()
{
    if (state == kDone)
        return;
    // Detached before the sound is stopped, so that stopping cannot come back into cbEnd.
    endCallback.reset();
    if (sound)
        sound->stop(true);
    PRBasic<SoundObj>::release(sound);
    state = kDone;
}

void RSoundAction::pause()
{
    if (sound)
        sound->pause();
}

void RSoundAction::resume()
{
    if (sound)
        sound->resume();
}

void RSoundAction::setPos(int32_t pos)
{
    if (!sound)
        return;
    sound->setPos(pos);
    sound->play();
}

bool RSoundAction::isPlaying()
{
    return sound && sound->isPlaying();
}

bool RSoundAction::cbEnd(int32_t& result, uint32_t message, RBasic*, void*)
{
    if (message != kMsgPlayEnded)
        return false;
    PRBasic<RSoundAction> self = this;
    stop();
    result = 0;
    return true;
}

// Wait action.

RWaitAction::RWaitAction(MCString const& tracks) : RSequenceAction(kWait)
{
    using namespace sequence_text;
    MCString rest = trimmed(tracks);
    // An empty list makes stepTrack wait for the action's own track.
    if (rest.strLen() == 0)
        return;
    for (bool more = true; more;) {
        // Asked before nextField takes the field off rest. "1,x,3" gives tracks 1 and 3, as the
        // field that is no number is skipped.
        more = find(rest, ',') >= 0;
        MCString part = nextField(rest);
        if (!allDigits(part))
            continue;
        const int32_t value = leadingNumber(part);
        trackList.append(1, &value);
    }
}

void RWaitAction::prepare()
{
    state = kPrepared;
}

// stepTrack calls this once the awaited actions are done, so nothing is left to do and kRunning is
// skipped.
void RWaitAction::start()
{
    if (readyToStart())
        state = kDone;
}

void RWaitAction::stop()
{
    state = kDone;
}

// Pause action.

void RPauseAction::prepare()
{
    state = kPrepared;
}

void RPauseAction::start()
{
    if (!readyToStart())
        return;
    startTick = nowTick();
    state = kRunning;
    counting = true;
}

void RPauseAction::stop()
{
    if (state == kDone)
        return;
    counting = false;
    state = kDone;
}

void RPauseAction::time(int32_t, int32_t now)
{
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. now has to come from the same clock as nowTick().
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(startTick));
    if (counting && elapsed >= duration)
        stop();
}

// Command action.

void RCommandAction::prepare()
{
    state = kPrepared;
}

void RCommandAction::start()
{
    if (!readyToStart())
        return;
    // The listener runs inside sendCallback and may clear the sequence, dropping this action; self
    // keeps it for the stop() below.
    PRBasic<RCommandAction> self = this;
    state = kRunning;
    int32_t result = 0;
    owner->producer.sendCallback(result, kMsgSequenceCommand, new SequenceCommandNotify(this, text));
    stop();
}

void RCommandAction::stop()
{
    state = kDone;
}

// Move and fade actions.

bool RLayerAction::holdObjectLayer()
{
    // False tells prepare to leave: the action is past idle already, or its layer is missing and
    // it is now done.
    if (state != kIdle)
        return false;
    PlaySequence::RLayerObject* found = owner->findLayerObject(object);
    if (!found || !found->layer) {
        state = kDone;
        return false;
    }
    layer = found->layer;
    return true;
}

void RMoveAction::prepare()
{
    if (!holdObjectLayer())
        return;
    const MSPoint& offset = layer->getOffset();
    // Set to the current offset before binding, so that the layer stays where it is until start().
    movement->setData(static_cast<float>(offset.x), static_cast<float>(offset.y));
    layer->bindMovement(kValueOffsetX, movement, 0, 1, false);
    layer->bindMovement(kValueOffsetY, movement, 1, 1, false);
    state = kPrepared;
    // A move without duration takes effect already in prepare, and the action is done without
    // start() running it.
    if (moveTime == 0) {
        movement->setData(static_cast<float>(target.x), static_cast<float>(target.y));
        layer->setOffset(target);
        stop();
    }
}

void RMoveAction::start()
{
    if (!readyToStart())
        return;
    state = kRunning;
    movement->goData(static_cast<float>(target.x), static_cast<float>(target.y), static_cast<DWORD>(moveTime), -1);
    movement->start(GetTickCount());
    moving = true;
}

void RMoveAction::time(int32_t, int32_t)
{
    // moving guards the time before start(), when an idle movement would look like a finished one.
    if (moving && !movement->isActive())
        stop();
}

void RMoveAction::stop()
{
    if (state == kDone)
        return;
    // The bindings go before the layer is released, else the layer would stay tied to this
    // movement.
    if (layer) {
        layer->bindMovement(kValueOffsetX, nullptr, 0, 1, false);
        layer->bindMovement(kValueOffsetY, nullptr, 1, 1, false);
    }
    PRBasic<RLayer>::release(layer);
    moving = false;
    state = kDone;
}

void RFadeAction::prepare()
{
    if (!holdObjectLayer())
        return;
    // -1 stands for the alpha the layer has now; another value is set at once, during prepare, not
    // at start().
    const int32_t startAlpha = from == -1 ? layer->getValue(kValueAlpha) : from;
    layer->setAlpha(startAlpha);
    movement->setData(static_cast<float>(startAlpha));
    layer->bindMovement(kValueAlpha, movement, 0, 1, true);
    state = kPrepared;
    if (fadeTime == 0) {
        movement->setData(static_cast<float>(to));
        layer->setAlpha(to);
        stop();
    }
}

void RFadeAction::start()
{
    if (!readyToStart())
        return;
    state = kRunning;
    movement->goData(static_cast<float>(to), static_cast<DWORD>(fadeTime), -1);
    fading = true;
}

void RFadeAction::time(int32_t, int32_t)
{
    if (fading && !movement->isActive())
        stop();
}

void RFadeAction::stop()
{
    if (state == kDone)
        return;
    fading = false;
    if (layer)
        layer->bindMovement(kValueAlpha, nullptr, 0, 1, true);
    PRBasic<RLayer>::release(layer);
    state = kDone;
}

// Kringel action.

void RKringelAction::prepare()
{
    if (state != kIdle)
        return;
    PlaySequence::RLayerObject* found = owner->findLayerObject("KRINGEL");
    // The lookup goes by name alone, so the cast checks that the layer has the right type; if not,
    // the action is done.
    ring = found ? dynamic_cast<ZnKringel*>(found->layer.operator->()) : nullptr;
    if (!ring) {
        state = kDone;
        return;
    }
    endCallback.attach(this, &RKringelAction::cbEnd, ring->getProducer());
    state = kPrepared;
}

void RKringelAction::start()
{
    if (!readyToStart())
        return;
    state = kRunning;
    // off and offall are read without regard to case; other text is passed on to showKringel.
    if (strcmpci(parameters, "off") == 0)
        ring->hideLastKringel(-1);
    else if (strcmpci(parameters, "offall") == 0)
        ring->hideAllKringel(false);
    else
        ring->showKringel(parameters, -1);
}

void RKringelAction::time(int32_t a, int32_t now)
{
    if (!ring)
        return;
    ring->time(a, now);
    // Erasing all rings, or erasing when none is shown, posts no end: the
    // action ends when the ring has nothing left to do.
    if (state == kRunning && !ring->isPlaying())
        stop();
}

bool RKringelAction::isPlaying()
{
    return ring && ring->isPlaying();
}

void RKringelAction::stop()
{
    if (state == kDone)
        return;
    endCallback.reset();
    // Only the hold on the ring is given up; it gets no call to hide or halt.
    PRBasic<ZnKringel>::release(ring);
    state = kDone;
}

// Outside kRunning the ring may already be released, so state has to be tested before ring is
// used.
bool RKringelAction::cbEnd(int32_t& result, uint32_t message, RBasic*, void*)
{
    // Ends are posted: one that arrives while the ring runs again belongs to
    // the run before.
    if (message != kMsgPlayEnded || state != kRunning || ring->isPlaying())
        return false;
    PRBasic<RKringelAction> self = this;
    stop();
    result = 0;
    return true;
}
