// The editor's sound track: elements that each hold one whole sound placed
// on the timeline, and its "TRKS" list of the control file, where every
// element's sound is stored as a complete "WAVE" file. The track reports the
// range of its sounds and plays nothing. Belongs to the thread of the idle
// step.
#pragma once

#include <mediacore/EditAnimTrack.h>
#include <mediacore/RSoundStatic.h>

#include <corelib/MString.h>

#include <cstdint>

class SoundTrackElem : public EditTrackElem {
public:
    SoundTrackElem() : sound(new RSoundStatic) {}

    int32_t getStart() const override { return start; }
    // start + the sound's length, at most the largest time.
    int32_t getEnd() const override;
    void setStart(int32_t value) { start = value; }
    int32_t getLength() const { return length; }
    const MString& getName() const { return name; }
    void setName(const MCString& value) { name = value; }
    RSoundStatic& getSound() { return *sound; }
    // Takes over the length of the sound after it was loaded or changed.
    void soundchanged();

private:
    int32_t start = 0;
    int32_t length = 0;
    MString name;
    PRBasic<RSoundStatic> sound;
};

class EditAnimTrackSound : public EditAnimTrack {
public:
    static constexpr int32_t kCID = 4113;

    using EditAnimTrack::EditAnimTrack;

    int32_t getCID() const override { return kCID; }
    bool loadRiff(RiffFile* riff) override;
    bool writeRiff(RiffFile* riff) override;

    // A new element after the others, unselected, with an empty sound.
    SoundTrackElem* newElem();
    // Takes `elem` out of the track and deletes it.
    void removeElem(SoundTrackElem* elem);
};
