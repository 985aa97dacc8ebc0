// The sequence's objects, tracks and playback.
#include <mediacore/PlaySequence.h>

#include <mediacore/DisplayNotify.h>

#include "SequenceActions.h"

#include <vector>

PlaySequence::PlaySequence() : playControl(new PlayControl)
{
    producer.addCallback(RMemberCallback<PlaySequence>::create(this, &PlaySequence::cbThis, nullptr, 0, 0, -1));
}

// Stops running actions directly instead of calling stop(), so no end message is posted and no
// start look restored.
PlaySequence::~PlaySequence()
{
    const int32_t count = actions.getSize();
    for (int32_t i = 0; i < count; ++i)
        if (actions.getElemAt(i)->getState() == RSequenceAction::kRunning)
            actions.getElemAt(i)->stop();
}

bool PlaySequence::cbThis(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

void PlaySequence::addLayerObject(MCString const& name, RLayer* layer)
{
    PRBasic<RLayerObject> object = new RLayerObject;
    object->name = name;
    object->layer = layer;
    objects.addTail(object);
}

void PlaySequence::addAnimObject(MCString const& name, Animation* anim, AnimControl* control)
{
    PRBasic<RAnimObject> object = new RAnimObject;
    object->name = name;
    object->layer = anim;
    object->control = control;
    objects.addTail(object);
}

void PlaySequence::clearObjects()
{
    objects.clearAll();
}

PlaySequence::RSequenceObject* PlaySequence::findObject(MCString const& name)
{
    for (int32_t i = 0; i < objects.getSize(); ++i)
        if (strcmpci(objects.getElemAt(i)->name, name) == 0)
            return objects.getElemAt(i);
    return nullptr;
}

PlaySequence::RAnimObject* PlaySequence::findAnimObject(MCString const& name)
{
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        RSequenceObject* object = objects.getElemAt(i);
        // Type 1 marks an RAnimObject, which makes the cast valid. A plain layer object of the
        // same name is passed over here, whereas findObject could return it.
        if (object->getType() == 1 && strcmpci(object->name, name) == 0)
            return static_cast<RAnimObject*>(object);
    }
    return nullptr;
}

PlaySequence::RLayerObject* PlaySequence::findLayerObject(MCString const& name)
{
    // Both types are layer objects.
    return static_cast<RLayerObject*>(findObject(name));
}

void PlaySequence::setSequence(MCString const& text)
{
    clearSequence();
    appendSequence(text);
}

void PlaySequence::setSequence(ZnArray<RPlaySequenceItem, ImplZnArray>* list)
{
    clearSequence();
    appendSequence(list);
}

void PlaySequence::clearSequence()
{
    // Must come before the actions go: stop() walks them, and its setStart() needs prepared still
    // set to restore the old looks.
    stop(true);
    actions.clearAll();
    prepared = false;
}

void PlaySequence::clearAll()
{
    // Posts the end message; the stop inside clearSequence is silent, so listeners get one end.
    // The objects go last because both stops may restore their looks.
    stop(false);
    clearSequence();
    clearObjects();
}

void PlaySequence::setPlayControl(PlayControl* control)
{
    playControl = control;
}

void PlaySequence::setPos(int32_t pos)
{
    for (int32_t i = 0; i < actions.getSize(); ++i)
        PRBasic<RSequenceAction>(actions.getElemAt(i))->setPos(pos);
}

// Readies a run from the top: the old run is stopped, prepare() saves the looks of the used
// objects, and the tracks are built anew. Saving has to precede the actions' own prepare(), since
// a fade sets its layer's alpha there.
void PlaySequence::preload()
{
    stop(true);
    prepare();
    tracks.clearAll();
    // play, stepTrack and time compare this with the value they began with and give up when it
    // differs, as the tracks they were walking are gone.
    ++runGeneration;
    for (int32_t i = 0; i < actions.getSize(); ++i) {
        PRBasic<RSequenceAction> action = actions.getElemAt(i);
        if (action->getState() == RSequenceAction::kPrepared || action->getState() == RSequenceAction::kRunning)
            action->stop();
        action->reset();
        // One track per number, in order of first use: actions on tracks 2, 1, 2 give track 2,
        // then track 1.
        bool known = false;
        for (int32_t t = 0; t < tracks.getSize() && !known; ++t)
            known = tracks.getElemAt(t)->trackNumber == action->getTrack();
        if (!known)
            tracks.addTail(PRBasic<RTrack>(new RTrack(action->getTrack())));
    }
    for (int32_t t = 0; t < tracks.getSize(); ++t) {
        RTrack* track = tracks.getElemAt(t);
        if (track->state != RTrack::kNotStarted)
            continue;
        for (int32_t i = 0; i < actions.getSize(); ++i) {
            RSequenceAction* action = actions.getElemAt(i);
            if (action->getTrack() != track->trackNumber)
                continue;
            // Actions behind the wait stay unprepared for now, because preparing a fade or a
            // zero-time move already changes the layer.
            if (action->getKind() == RSequenceAction::kWait)
                break;
            action->prepare();
        }
    }
}

void PlaySequence::play(int32_t value)
{
    playValue = value;
    preload();
    playing = true;
    int32_t result = 0;
    producer.sendCallback(result, kMsgPlayStarted, new PlayNotify(this, 0, 0, 0, 0));
    // Without actions there are no tracks, so the sequence reports its end at once.
    if (tracks.getSize() == 0) {
        stop(false);
        return;
    }
    const uint32_t run = runGeneration;
    for (int32_t t = 0; t < tracks.getSize() && run == runGeneration; ++t)
        stepTrack(tracks.getElemAt(t));
}

// True while an action before index end, on one of the listed tracks, is not yet done. Actions at
// or behind end do not count, so a wait never waits for what follows it.
bool PlaySequence::anyPending(int32_t end, const int32_t* waitFor, int32_t count)
{
    for (int32_t i = 0; i < end && i < actions.getSize(); ++i) {
        RSequenceAction* action = actions.getElemAt(i);
        if (action->getState() == RSequenceAction::kDone)
            continue;
        for (int32_t w = 0; w < count; ++w)
            if (waitFor[w] == action->getTrack())
                return true;
    }
    return false;
}

// Moves one track as far as it can go: starts its actions in list order up to a wait, and passes
// the wait once anyPending finds nothing left. Say action 0 is an anim on track 1, action 1 a wait
// on track 2 for track 1, action 2 a fade on track 2. Track 2 stands at position 1 until the anim
// is done, then starts the fade and reaches position 3, the end of the list; it is finished when
// the fade is done.
void PlaySequence::stepTrack(RTrack* track)
{
    if (paused)
        return;
    // An action's start() can end in stop(), which clears tracks; the reference keeps this one
    // alive until the return.
    PRBasic<RTrack> hold = track;
    const uint32_t run = runGeneration;
    for (;;) {
        if (track->state == RTrack::kRunning) {
            RSequenceAction* at = actions.getElemAt(track->position);
            const bool atWait = at && at->getTrack() == track->trackNumber && at->getKind() == RSequenceAction::kWait;
            // A wait without a track list, like the end of the action list, waits for this track's
            // own earlier actions.
            const int32_t own = track->trackNumber;
            const int32_t* waitFor = &own;
            int32_t count = 1;
            if (atWait) {
                const TypedMemBuffer<int32_t>& list = static_cast<RWaitAction*>(at)->trackList;
                if (list.getSize() > 0) {
                    waitFor = &list[0];
                    count = list.getSize();
                }
            }
            if (anyPending(track->position, waitFor, count))
                return;
            if (at) {
                PRBasic<RSequenceAction>(at)->start();
                if (run != runGeneration)
                    return;
                ++track->position;
            } else {
                track->state = RTrack::kFinished;
            }
        }
        if (track->state == RTrack::kFinished)
            return;
        if (track->state == RTrack::kNotStarted) {
            track->state = RTrack::kRunning;
            track->position = 0;
        }
        while (track->position < actions.getSize()) {
            PRBasic<RSequenceAction> action = actions.getElemAt(track->position);
            if (action->getTrack() == track->trackNumber) {
                if (action->getKind() == RSequenceAction::kWait)
                    break;
                action->start();
                if (run != runGeneration)
                    return;
            }
            ++track->position;
        }
    }
}

void PlaySequence::time(int32_t a, int32_t now)
{
    if (playing && timeSeen && tracks.getSize() > 0) {
        const uint32_t run = runGeneration;
        // A copy with references, as an action's time() may change the list or drop actions from
        // it.
        std::vector<PRBasic<RSequenceAction>> present;
        present.reserve(static_cast<size_t>(actions.getSize()));
        for (int32_t i = 0; i < actions.getSize(); ++i)
            present.emplace_back(actions.getElemAt(i));
        for (RSequenceAction* action : present) {
            action->time(a, now);
            if (run != runGeneration)
                break;
        }
        bool finished = true;
        for (int32_t t = 0; t < tracks.getSize() && run == runGeneration; ++t) {
            stepTrack(tracks.getElemAt(t));
            if (run == runGeneration && tracks.getElemAt(t)->state != RTrack::kFinished)
                finished = false;
        }
        if (finished && run == runGeneration)
            stop(false);
    }
    lastTime = now;
    // The first call only records the time; actions get theirs from the second on.
    timeSeen = true;
}

void PlaySequence::stop(bool silent)
{
    // Running actions are stopped first, as a bound movement would go on changing the layers that
    // setStart() puts back.
    for (int32_t i = 0; i < actions.getSize(); ++i) {
        PRBasic<RSequenceAction> action = actions.getElemAt(i);
        if (action->getState() == RSequenceAction::kRunning)
            action->stop();
    }
    tracks.clearAll();
    ++runGeneration;
    playing = false;
    if (restoreOnStop)
        setStart();
    if (!silent)
        producer.postCallback(kMsgPlayEnded, new PlayNotify(this, 0, 0, 0, playValue));
}

void PlaySequence::pause()
{
    if (paused)
        return;
    for (int32_t i = 0; i < actions.getSize(); ++i)
        PRBasic<RSequenceAction>(actions.getElemAt(i))->pause();
    paused = true;
}

void PlaySequence::resume()
{
    if (!paused)
        return;
    for (int32_t i = 0; i < actions.getSize(); ++i)
        PRBasic<RSequenceAction>(actions.getElemAt(i))->resume();
    paused = false;
}
