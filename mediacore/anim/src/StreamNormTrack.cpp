/*
 * Adds the clips of a track's elements to an animation's build and asks in advance for the images
 * they will need. doBuild and checkBuild both derive an element's frame from the track position;
 * the first adds it, the second tells whether its streamed images are available. requestInterval
 * turns a time window of the track into image requests, each with the tick from which it is
 * wanted. All three resolve an element's clip through a link that is kept once found.
 */
#include <mediacore/StreamNormTrack.h>

#include "ListInsert.h"
#include "TrackRecords.h"

#include <mediacore/Animation.h>
#include <mediacore/StreamAnimation.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

using anim_detail::nextOf;

constexpr int32_t kLongMax = std::numeric_limits<int32_t>::max();

MCString orDefault(const MString& text)
{
    return text.strLen() > 0 ? MCString(text) : MCString("default");
}

// Adds in unsigned arithmetic, so the sum wraps as the tick counter does instead of overflowing a
// signed value.
int32_t tickPlus(int32_t tick, int64_t ms)
{
    return static_cast<int32_t>(static_cast<uint32_t>(tick) + static_cast<uint32_t>(ms));
}

// Every cell image of the clip's frame, for every table and channel.
template <class F>
void forEachCellImage(AnimListAnim* clip, int32_t frame, F&& f)
{
    // Tables can differ in length, so the frame is tested against each one, and a table too short
    // for it is passed over.
    for (AnimObjectFrames* t = clip->getObjectFrames()->getFirst(); t; t = nextOf(t)) {
        if (frame < 0 || frame >= t->getAnzFrames())
            continue;
        for (int32_t c = 0; c < t->getAnzChannels(); ++c)
            f(static_cast<int32_t>(t->getFrame(frame, c)->getImageno()));
    }
}

// The most frames a table of the clip has cells for.
int64_t cellFrames(AnimListAnim* clip)
{
    // Tables without channels are left out, as their frame count says nothing about cells; a clip
    // without cells gives 0.
    int64_t most = 0;
    for (AnimObjectFrames* t = clip->getObjectFrames()->getFirst(); t; t = nextOf(t))
        if (t->getAnzChannels() > 0)
            most = std::max<int64_t>(most, t->getAnzFrames());
    return most;
}

} // namespace

// A clip once found is returned for whatever animation is passed later, so clearLink has to come
// before the link is used with another animation or with reloaded clips. A failed lookup is not
// kept and is tried again on the next call.
AnimListAnim* NormTrackElemStream::getAnimLink(Animation* animation)
{
    if (!clip && animation)
        clip = animation->findAnim(path, orDefault(startState), orDefault(text), orDefault(endState));
    return clip;
}

void StreamNormTrack::clearLinks()
{
    for (NormTrackElemStream* e = elems.getFirst(); e; e = nextOf(e))
        e->clearLink();
}

void StreamNormTrack::doBuild(Animation* animation)
{
    if (!animation)
        return;
    for (NormTrackElemStream* e = elems.getFirst(); e; e = nextOf(e)) {
        int32_t frame = 0;
        if (clipElementFrame(e->timing, pos, frame))
            if (AnimListAnim* clip = e->getAnimLink(animation))
                animation->addBuild(clip, frame);
    }
}

// Only streamed images can hold up the build; an unknown id or an image of another kind counts as
// ready. Elements with no frame or no clip at this position are passed over.
bool StreamNormTrack::checkBuild(Animation* animation)
{
    if (!animation)
        return true;
    for (NormTrackElemStream* e = elems.getFirst(); e; e = nextOf(e)) {
        int32_t frame = 0;
        AnimListAnim* clip = clipElementFrame(e->timing, pos, frame) ? e->getAnimLink(animation) : nullptr;
        if (!clip)
            continue;
        bool ready = true;
        forEachCellImage(clip, frame, [&](int32_t id) {
            AnimImage* image = animation->getImage(id);
            if (image && image->getCID() == StreamAnimImage::kCID && !static_cast<StreamAnimImage*>(image)->isAvailable())
                ready = false;
        });
        if (!ready)
            return false;
    }
    return true;
}

// Asks for the images of the elements that overlap the window from `from` up to, but not
// including, from + length. The first and last frame of a run are wanted from startTick itself,
// those between from startTick plus their own time on the track.
void StreamNormTrack::requestInterval(Animation* animation, int32_t startTick, int32_t from, int32_t length)
{
    if (!animation)
        return;
    const int64_t windowEnd = int64_t{from} + length;
    for (NormTrackElemStream* e = elems.getFirst(); e; e = nextOf(e)) {
        const ClipElementTiming& t = e->timing;
        // Both ends are exclusive: an element from 0 to 1000 is not touched by a window that
        // begins at 1000.
        if (!(t.start < windowEnd && t.end > from))
            continue;
        AnimListAnim* clip = e->getAnimLink(animation);
        if (!clip)
            continue;
        auto request = [&](int32_t frame, int32_t at) {
            forEachCellImage(clip, frame, [&](int32_t id) { animation->requestImage(id, at, kLongMax); });
        };
        if (t.firstFrame == t.lastFrame) {
            request(t.firstFrame, startTick);
            continue;
        }
        // Frame k of the run (k = |f - firstFrame|) is shown from
        // moveStart + k x span / frames; the divisor counts the frames of
        // the run in either direction.
        const int64_t frames = std::abs(int64_t{t.lastFrame} - t.firstFrame) + 1;
        const int64_t span = int64_t{t.moveEnd} - t.moveStart;
        // Truncated, so it serves only for the end frames; timeOf multiplies first. A span of 1000
        // over 3 frames has a step of 333, but frame 2 comes at 666.
        const int64_t step = span / frames;
        const auto timeOf = [&](int64_t k) { return t.moveStart + k * span / frames; };
        const int32_t direction = t.lastFrame > t.firstFrame ? 1 : -1;
        // The first frame stands from t.start until the first step of the move is over, and is
        // asked for here only if the element begins inside the window.
        if (t.start >= from && t.start < windowEnd && from < t.moveStart + step)
            request(t.firstFrame, startTick);
        // The last frame stands from one step before moveEnd until t.end.
        if (t.moveEnd - step < windowEnd && from < t.end)
            request(t.lastFrame, startTick);
        // Only frames that have cells are walked: a run may count 2^32
        // frames where the clip has a few.
        const int64_t cells = cellFrames(clip);
        // Keeps k to frames from 0 to cells - 1 and leaves out both ends of the run, requested
        // above. With 10 cells, a run from 0 to 99 walks k = 1 to 9, and one from 99 to 0 walks k
        // = 90 to 98.
        const int64_t lowest = std::max<int64_t>(1, direction > 0 ? -int64_t{t.firstFrame} : t.firstFrame - (cells - 1));
        const int64_t highest = std::min<int64_t>(frames - 2, direction > 0 ? cells - 1 - t.firstFrame : t.firstFrame);
        for (int64_t k = lowest; k <= highest; ++k) {
            const int64_t shown = timeOf(k);
            if (shown >= windowEnd || timeOf(k + 1) <= from)
                continue;
            // Every fourth frame is wanted before its neighbours. At 100 ms a frame and startTick
            // 5000, k = 4 is wanted from 5400, but k = 3 from 5500 and k = 5 from 5700.
            const int64_t lead = k % 4 == 0 ? 0 : 200;
            request(static_cast<int32_t>(t.firstFrame + direction * k), tickPlus(startTick, shown + lead));
        }
    }
}

bool StreamNormTrack::loadRiff(RiffFile* riff)
{
    if (!riff || !anim_detail::readTrackHeader(*riff, name))
        return false;
    bool first = true;
    const bool ok = anim_detail::readClipRecords(*riff, [&](const anim_detail::ClipElementRecord& r) {
        auto* elem = new NormTrackElemStream;
        elem->path = r.path;
        elem->startState = r.startState;
        elem->text = r.text;
        elem->endState = r.endState;
        elem->timing = r.timing;
        RDListIterator<NormTrackElemStream>(&elems).addTail(elem);
        // Elements need not come in time order: the range runs from the earliest start to the
        // latest end.
        minTime = first ? r.timing.start : std::min(minTime, r.timing.start);
        maxTime = first ? r.timing.end : std::max(maxTime, r.timing.end);
        first = false;
    });
    return ok;
}
