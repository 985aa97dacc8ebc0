/*
 * Plays a track's sounds as streams and lets their playback position drive the track's time.
 * Loading appends an element for each sound entry, with its start and its length in milliseconds.
 * sync is the centre: it takes the position from a playing sound, then starts the elements whose
 * interval holds that position. An element goes from not started to playing to done, and play and
 * restart set it back to not started.
 */
#include <mediacore/SoundTrackStream.h>

#include "ListInsert.h"
#include "TrackRecords.h"
#include "WaveReader.h"

#include <mediacore/AnimControl.h>
#include <mediacore/SoundDecoder.h>

#include <algorithm>
#include <limits>

namespace {

// The milliseconds of a "WAVE" file's "data" chunk at the format's byte
// rate (rate x channels x bytes per sample), truncated.
bool waveLengthMs(IFile* file, int32_t& out)
{
    wave::Chunks chunks;
    if (!wave::readFile(file, chunks))
        return false;
    const WAVEFORMATEX format = wave::headerOf(chunks.format);
    // Bits round up to whole bytes: 12-bit samples take (12 + 7) / 8 = 2.
    const uint64_t bytesPerSample = (uint64_t{format.wBitsPerSample} + 7) / 8;
    const uint64_t byteRate = uint64_t{format.nSamplesPerSec} * format.nChannels * bytesPerSample;
    if (byteRate == 0)
        return false;
    // 88200 bytes at 44100 x 2 x 2 = 176400 bytes a second give 500 ms; longer results than
    // int32_t holds are capped.
    out = static_cast<int32_t>(
        std::min<uint64_t>(chunks.data.size() * uint64_t{1000} / byteRate, std::numeric_limits<int32_t>::max()));
    return true;
}

} // namespace

bool StreamSoundTrackElem::openSound(IFile* file)
{
    if (!file)
        return false;
    int32_t ms = 0;
    if (!(startsWithOgg(file) ? vorbisLengthMs(file, ms) : waveLengthMs(file, ms)))
        return false;
    length = ms;
    AnimControl* control = track ? track->getControl() : nullptr;
    sound->open(file, nullptr, control && control->getSoundFlag());
    return true;
}

template <class F>
void SoundTrackStream::forEachElem(F&& f)
{
    for (StreamSoundTrackElem* e = elems.getFirst(); e; e = anim_detail::nextOf(e))
        f(*e);
}

// The first pass must finish before the second, which compares against the position just updated.
// Only the first playing element in list order sets that position.
void SoundTrackStream::sync()
{
    bool positioned = false;
    forEachElem([&](StreamSoundTrackElem& e) {
        if (e.state == StreamSoundTrackElem::kPlaying && !e.sound->isPlaying())
            e.state = StreamSoundTrackElem::kDone;
        if (e.state == StreamSoundTrackElem::kPlaying && !positioned) {
            // A sound's position counts from its own start: 300 ms into a sound that starts at
            // 2000 gives 2300.
            pos = static_cast<int32_t>(std::min<int64_t>(int64_t{std::max(0, e.sound->getPos())} + e.start,
                                                         std::numeric_limits<int32_t>::max()));
            positioned = true;
        }
    });
    forEachElem([&](StreamSoundTrackElem& e) {
        const int64_t into = int64_t{pos} - e.start;
        // The end is exclusive: start 1000 and length 500 cover 1000 to 1499, and a length of 0
        // never starts.
        if (e.state != StreamSoundTrackElem::kNotStarted || into < 0 || into >= e.length)
            return;
        if (e.playCount > 0)
            e.sound->stop(false);
        e.sound->play();
        e.state = StreamSoundTrackElem::kPlaying;
        ++e.playCount;
    });
}

bool SoundTrackStream::isSynchronizer()
{
    sync();
    bool any = false;
    forEachElem([&](StreamSoundTrackElem& e) { any = any || e.state == StreamSoundTrackElem::kPlaying; });
    return any;
}

int32_t SoundTrackStream::getPos()
{
    sync();
    return pos;
}

// While playing, sync replaces p if a sound still runs; otherwise p is only stored until sync is
// next called.
void SoundTrackStream::setPos(int32_t p)
{
    pos = p;
    if (playing)
        sync();
}

void SoundTrackStream::play()
{
    if (playing)
        return;
    forEachElem([](StreamSoundTrackElem& e) { e.state = StreamSoundTrackElem::kNotStarted; });
    playing = true;
    sync();
}

void SoundTrackStream::stop(bool, bool immediate)
{
    if (!playing)
        return;
    // Without immediate the sounds get no stop here; a later start sends it, as their playCount is
    // then above 0.
    forEachElem([&](StreamSoundTrackElem& e) {
        if (immediate)
            e.sound->stop(false);
        e.state = StreamSoundTrackElem::kNotStarted;
    });
    playing = false;
}

void SoundTrackStream::restart(int32_t p)
{
    // Stopped and reset before setPos, as a sound still marked playing would override p in sync.
    forEachElem([](StreamSoundTrackElem& e) {
        e.sound->stop(false);
        e.state = StreamSoundTrackElem::kNotStarted;
    });
    setPos(p);
}

bool SoundTrackStream::loadRiff(RiffFile* riff)
{
    if (!riff || !anim_detail::readTrackHeader(*riff, name))
        return false;
    bool first = true;
    const bool ok = anim_detail::readSoundEntries(*riff, [&](int32_t start, const MString&, IFile* file) {
        PRBasic<StreamSoundTrackElem> elem = new StreamSoundTrackElem(this);
        elem->start = start;
        if (!elem->openSound(file))
            return false;
        RDListIterator<StreamSoundTrackElem>(&elems).addTail(elem);
        const int64_t end = int64_t{start} + elem->length;
        // The first entry sets the range and later ones widen it: 500 to 900 and then 200 to 600
        // give 200 to 900.
        minTime = first ? start : std::min(minTime, start);
        maxTime = static_cast<int32_t>(std::min<int64_t>(first ? end : std::max<int64_t>(maxTime, end),
                                                         std::numeric_limits<int32_t>::max()));
        first = false;
        return true;
    });
    return ok;
}
