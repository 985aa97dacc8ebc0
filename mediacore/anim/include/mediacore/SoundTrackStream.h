// The streamed player's sound track: elements that each play one sound at
// its start on the timeline (read from a "TRKS" list). While one of its
// sounds plays, the track is the control's synchronizer: its position is
// that sound's position plus the element's start. An element runs once per
// play: not started, playing, then done when its sound ended, until the
// next play or restart. Belongs to the thread of the idle step.
#pragma once

#include <mediacore/AnimTrack.h>
#include <mediacore/SoundObj.h>

#include <corelib/RDList.h>

#include <cstdint>

class SoundTrackStream;

class StreamSoundTrackElem : public RDListElem {
public:
    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kPlaying = 1;
    static constexpr int32_t kDone = 2;

    explicit StreamSoundTrackElem(SoundTrackStream* track) : track(track), sound(new SoundObj) {}

    // Reads the length of a RIFF "WAVE" sound ("fmt " of 16 bytes or more,
    // the length from "data" and the byte rate) or of an Ogg Vorbis one
    // (its "Length:" comment or the stream's length), then opens the sound
    // on the file. False, with nothing changed, for anything else.
    bool openSound(IFile* file);

    SoundObj* getSound() const { return sound; }
    int32_t getStart() const { return start; }
    void setStart(int32_t value) { start = value; }
    int32_t getLength() const { return length; }
    int32_t getState() const { return state; }
    int32_t getPlayCount() const { return playCount; }

private:
    friend class SoundTrackStream;

    SoundTrackStream* track;
    PRBasic<SoundObj> sound;
    int32_t start = 0;
    int32_t length = 0;
    int32_t state = kNotStarted;
    int32_t playCount = 0;
};

class SoundTrackStream : public AnimTrack {
public:
    static constexpr int32_t kCID = 4125;

    explicit SoundTrackStream(AnimControl* owner) : AnimTrack(owner) {}

    int32_t getCID() const override { return kCID; }
    int32_t getMinTime() override { return minTime; }
    int32_t getMaxTime() override { return maxTime; }
    bool isSynchronizer() override;
    bool isSynchronizable() override { return isSynchronizer(); }
    bool useRealTime() override { return true; }
    void restart(int32_t p) override;
    void stop(bool silent, bool immediate) override;
    bool loadRiff(RiffFile* riff) override;

    int32_t getPos() override;
    void setPos(int32_t p) override;
    bool isPlaying() override { return playing; }
    void play() override;
    void stop(bool silent) override { stop(silent, true); }

    RDList<StreamSoundTrackElem>& getElems() { return elems; }

private:
    void sync();
    template <class F>
    void forEachElem(F&& f);

    StRBasic<RDList<StreamSoundTrackElem>> elems;
    int32_t minTime = 0;
    int32_t maxTime = 0;
    int32_t pos = 0;
    bool playing = false;
};
