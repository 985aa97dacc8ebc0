// The editor's clip track: elements that each show a frame of one clip of
// the animation over a span of the timeline, and its "TRKN" list of the
// control file. Building puts the frame of every element shown at the
// track's position into the animation; the clip is looked up at each build.
// Belongs to the thread of the idle step.
#pragma once

#include <mediacore/ClipElementFrame.h>
#include <mediacore/EditAnimTrack.h>

#include <corelib/MString.h>

#include <cstdint>

// One clip element: its times and frames and the four texts of the
// animation's clip lookup (path, start state, name, end state).
class NormTrackElem : public EditTrackElem {
public:
    int32_t getStart() const override { return timing.start; }
    int32_t getEnd() const override { return timing.end; }
    const ClipElementTiming& getTiming() const { return timing; }
    void setTiming(const ClipElementTiming& value) { timing = value; }

    const MString& getPath() const { return path; }
    const MString& getStartState() const { return startState; }
    const MString& getText() const { return text; }
    const MString& getEndState() const { return endState; }
    void setPath(const MCString& value) { path = value; }
    void setStartState(const MCString& value) { startState = value; }
    void setText(const MCString& value) { text = value; }
    void setEndState(const MCString& value) { endState = value; }

private:
    ClipElementTiming timing;
    MString path;
    MString startState = "default";
    MString text = "default";
    MString endState = "default";
};

class EditAnimTrackNorm : public EditAnimTrack {
public:
    static constexpr int32_t kCID = 4112;
    // The least bytes of an element record: six numbers and four empty texts.
    static constexpr int32_t kMinRecordBytes = 6 * 4 + 4;

    using EditAnimTrack::EditAnimTrack;

    int32_t getCID() const override { return kCID; }
    void doBuild(Animation* animation) override;
    bool loadRiff(RiffFile* riff) override;
    bool writeRiff(RiffFile* riff) override;

    // A new element after the others, unselected.
    NormTrackElem* newElem();
};
