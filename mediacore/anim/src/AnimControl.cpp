/*
 * Plays a set of tracks against an animation. Time messages from the animation's producer reach
 * cbAnim() and drive timeStep(), which advances the position, aligns it with a synchronizing
 * track, requests data ahead and builds the picture when the position has changed. The methods
 * share pos, lastTick, requestedFrom and builtPos, where -1 in the last two means that nothing is
 * requested or built yet. Without setAnim() no time messages arrive, so play() alone moves
 * nothing.
 */
#include <mediacore/AnimControl.h>

#include <mediacore/DisplayNotify.h>
#include <mediacore/RLayer.h>

#include <platform/Clock.h>

#include <algorithm>

namespace {

// The later of two ticks, compared as a 32-bit wrap-around difference.
int32_t laterTick(int32_t a, int32_t b)
{
    // Across the wrap, 5 is later than -16, as the difference is 21; a plain comparison of
    // unsigned ticks would say the opposite.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) > 0 ? a : b;
}

int32_t tickDiff(int32_t later, int32_t earlier)
{
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

// The tick `ms` milliseconds before `tick`, wrapping at 32 bits.
int32_t tickBefore(int32_t tick, int64_t ms)
{
    return static_cast<int32_t>(static_cast<uint32_t>(tick) - static_cast<uint32_t>(ms));
}

int32_t nowTick()
{
    return static_cast<int32_t>(GetTickCount());
}

int32_t clampToInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

// The callback holds a pointer to this object, so it must leave the producer before the object is
// gone.
AnimControl::~AnimControl()
{
    if (animCallback)
        animCallback->remove();
}

template <class F>
void AnimControl::forEachTrack(F&& f)
{
    RDListIterator<AnimTrack> it(&tracks);
    for (AnimTrack* track = it.goFirst(); track; track = it.goNext())
        f(*track);
}

void AnimControl::addTrack(AnimTrack* track)
{
    RDListIterator<AnimTrack>(&tracks).addTail(track);
}

void AnimControl::setAnim(Animation* anim)
{
    // Links into the old animation are dropped before it is replaced, and the old callback is
    // removed so that its messages no longer arrive. Null just detaches.
    forEachTrack([](AnimTrack& t) { t.clearLinks(); });
    if (animCallback) {
        animCallback->remove();
        PRBasic<RCallback>::release(animCallback);
    }
    animation = anim;
    if (anim) {
        animCallback = RMemberCallback<AnimControl>::create(this, &AnimControl::cbAnim, nullptr, -1, 0, -1);
        anim->getProducer().addCallback(animCallback);
    }
    // Matches no position that setPos() or timeStep() leaves, so the next step builds anew.
    builtPos = -1;
}

int32_t AnimControl::getLength()
{
    int32_t length = 0;
    forEachTrack([&](AnimTrack& t) { length = std::max(length, t.getMaxTime()); });
    return length;
}

void AnimControl::setPos(int32_t p)
{
    const int32_t length = getLength();
    // The last valid position is length - 1. With no tracks this gives -1, which the next line
    // raises to 0.
    if (p >= length)
        p = length - 1;
    pos = std::max(p, 0);
    forEachTrack([&](AnimTrack& t) { static_cast<IPlayable&>(t).setPos(pos); });
    if (pos != requestedFrom)
        requestInterval(tickBefore(nowTick(), int64_t{10} + pos), pos - 100, 5000);
}

void AnimControl::play()
{
    // While a complete draw is due, play() only notes the wish; timeStep() starts the playing
    // after that draw, so the wait for data does not count as playing time.
    if (completeDrawRequested) {
        pendingPlay = true;
        return;
    }
    lastTick = nowTick();
    synchronizer = nullptr;
    forEachTrack([](AnimTrack& t) { static_cast<IPlayable&>(t).play(); });
    playing = true;
}

void AnimControl::stop(bool silent, bool immediate)
{
    if (playing)
        forEachTrack([&](AnimTrack& t) { t.stop(true, immediate); });
    // Also cancels a play() that is still waiting, and in that case the end is announced though
    // the tracks never ran.
    if (!playing && !pendingPlay)
        return;
    playing = false;
    pendingPlay = false;
    if (silent)
        return;
    PlayNotify* note = new PlayNotify(this, 0, 0, 0, 0);
    if (immediate)
        producer.postCallback(kMsgPlayEnded, note);
    else
        producer.postDelayCallback(kMsgPlayEnded, note);
}

void AnimControl::pause()
{
    if (paused)
        return;
    paused = true;
    stop(false);
}

void AnimControl::resume()
{
    if (!paused)
        return;
    play();
    paused = false;
}

void AnimControl::requestInterval(int32_t startTick, int32_t from, int32_t length)
{
    if (!animation)
        return;
    // Near the end the start is requested as well, from -100 to 1000, so a loop finds its first
    // data ready. With a length of 5000 this applies from 4001 on.
    const bool nearEnd = int64_t{from} > int64_t{getLength()} - 1000;
    animation->startRequest(true);
    forEachTrack([&](AnimTrack& t) {
        t.requestInterval(animation, startTick, from, length);
        if (nearEnd)
            t.requestInterval(animation, startTick, -100, 1100);
    });
    animation->endRequest();
    requestedFrom = from;
}

void AnimControl::doBuild()
{
    if (!animation || !buildEnabled)
        return;
    if (useOffset && loaded)
        animation->setOffset(offset);
    if (loaded) {
        animation->initBuild();
        forEachTrack([&](AnimTrack& t) { t.doBuild(animation); });
        animation->finishBuild();
    }
    // Reached even when nothing is loaded, but not while building is disabled, so builtPos then
    // still differs and a later step tries again.
    builtPos = pos;
}

bool AnimControl::checkBuild()
{
    if (!animation || !animation->checkBaseState())
        return false;
    RDListIterator<AnimTrack> it(&tracks);
    for (AnimTrack* track = it.goFirst(); track; track = it.goNext())
        if (!track->checkBuild(animation))
            return false;
    return true;
}

// Blocks the calling thread until the data is there or the waits add up to maxWait, then builds
// either way. step must be above 0, as waited grows by nothing else; 2000 and 50 give at most 40
// sleeps.
void AnimControl::waitBuild(int32_t maxWait, int32_t step)
{
    if (!animation)
        return;
    int32_t waited = 0;
    while (waited < maxWait && !checkBuild()) {
        Sleep(static_cast<DWORD>(std::max(step, 0)));
        waited += step;
    }
    if (waited >= maxWait)
        WMSG("not all streaming data present after forced wait");
    doBuild();
}

void AnimControl::synchronize(int32_t step)
{
    RDListIterator<AnimTrack> it(&tracks);
    for (AnimTrack* track = it.goFirst(); track; track = it.goNext()) {
        if (!track->isSynchronizer())
            continue;
        // The first synchronizing track leads. With pos 1000 after a step of 40, a track at 960 or
        // less slows pos to 970, one at 1120 or more moves it to 1120, and anything between is
        // taken over directly.
        const int64_t s = static_cast<IPlayable*>(track)->getPos();
        if (s <= int64_t{pos} - step)
            pos = clampToInt32(int64_t{pos} - (int64_t{3} * step) / 4);
        else if (s >= int64_t{pos} + int64_t{3} * step)
            pos = clampToInt32(int64_t{pos} + int64_t{3} * step);
        else
            pos = static_cast<int32_t>(s);
        synchronizer = track;
        return;
    }
}

void AnimControl::followPosition(int32_t t1, int32_t t2)
{
    const int32_t length = getLength();
    // Tracks not on real time are set ahead by the distance from t1 to t2, but not past the last
    // position.
    const int32_t shown = clampToInt32(std::min<int64_t>(int64_t{pos} + tickDiff(t2, t1), int64_t{length} - 1));
    forEachTrack([&](AnimTrack& t) {
        if (t.isSynchronizable())
            static_cast<IPlayable&>(t).setPos(t.useRealTime() ? pos : shown);
    });
}

void AnimControl::timeStep(int32_t t1, int32_t t2)
{
    if (animation && loaded && useOffset)
        animation->setOffset(offset);
    bool ended = false;
    if (playing) {
        forEachTrack([&](AnimTrack& t) { t.time(t1, t2); });
        // A t1 older than lastTick gives step 0, so a late message cannot turn the position back.
        const int32_t step = tickDiff(laterTick(t1, lastTick), lastTick);
        pos = clampToInt32(int64_t{pos} + step);
        synchronize(step);
        const int32_t length = getLength();
        if (pos >= length) {
            if (playMode == 0) {
                pos = length - 1;
                ended = true;
            } else {
                // Keeps the overshoot when looping: position 3020 in a length of 3000 goes on at
                // 20. The test of length avoids a division by zero.
                pos = length > 0 ? pos % length : 0;
                forEachTrack([&](AnimTrack& t) { t.restart(pos); });
            }
        }
        pos = std::max(pos, 0);
        followPosition(t1, t2);
        lastTick = laterTick(t1, lastTick);
    }
    // A request made at position 3000 starts at 2900 and is renewed below 2900 or above 3400, well
    // before its 5000 run out. With t1 at 10000 the start tick is 6980.
    if (requestedFrom == -1 || pos < requestedFrom || int64_t{pos} > int64_t{requestedFrom} + 500)
        requestInterval(tickBefore(t1, int64_t{20} + pos), pos - 100, 5000);
    if (builtPos != pos || completeDrawRequested) {
        if (completeDrawRequested) {
            completeDrawRequested = false;
            waitBuild(2000, 50);
        } else if (checkBuild()) {
            // If data is missing, builtPos stays behind and the next step tries again.
            doBuild();
        } else {
            Sleep(0);
        }
    }
    // Stopping waits until here so that the final position is still offered for building.
    if (ended)
        stop(false, false);
    if (pendingPlay) {
        pendingPlay = false;
        play();
    }
}

bool AnimControl::cbAnim(int32_t&, uint32_t message, RBasic* param, void*)
{
    if (message == kMsgTime && param) {
        const auto* note = static_cast<TimeNotify*>(param);
        timeStep(note->time1, note->time2);
    } else if (message == kMsgAnimationChanged) {
        // The animation's contents have changed, so links into it are dropped and the data is
        // requested again.
        forEachTrack([](AnimTrack& t) { t.clearLinks(); });
        requestInterval(tickBefore(nowTick(), int64_t{20} + pos), pos - 100, 5000);
        builtPos = -1;
    }
    return false;
}

void AnimControl::resetForLoad()
{
    // Must precede removeAll(), because it still has to reach the tracks to stop them.
    stop(true, true);
    tracks.removeAll();
    pos = 0;
    builtPos = -1;
    requestedFrom = -1;
    loaded = false;
}
