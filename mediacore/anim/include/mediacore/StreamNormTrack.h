// The streamed player's clip track: elements that each show a frame of one
// clip of the animation over a span of the timeline (read from a "TRKN"
// list). Building adds the frame of every element shown at the track's
// position; the build check waits for the streamed images of those frames;
// the request names the images of the coming window, each with the tick at
// which it will be shown. Clips are looked up in the animation when first
// needed and dropped by clearLinks. Belongs to the thread of the idle step.
#pragma once

#include <mediacore/AnimList.h>
#include <mediacore/AnimTrack.h>
#include <mediacore/ClipElementFrame.h>

#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <cstdint>

class NormTrackElemStream : public RDListElem {
public:
    const MString& getPath() const { return path; }
    const MString& getText() const { return text; }
    const ClipElementTiming& getTiming() const { return timing; }
    // The clip named by the element, looked up in `animation` when not held;
    // "default" stands for an empty state or name.
    AnimListAnim* getAnimLink(Animation* animation);
    void clearLink() { clip = nullptr; }

private:
    friend class StreamNormTrack;

    MString path;
    MString startState;
    MString text;
    MString endState;
    ClipElementTiming timing;
    PRBasic<AnimListAnim> clip;
};

class StreamNormTrack : public AnimTrack {
public:
    static constexpr int32_t kCID = 4126;

    explicit StreamNormTrack(AnimControl* owner) : AnimTrack(owner) {}

    int32_t getCID() const override { return kCID; }
    int32_t getMinTime() override { return minTime; }
    int32_t getMaxTime() override { return maxTime; }
    bool isSynchronizer() override { return false; }
    bool isSynchronizable() override { return true; }
    int32_t getPos() override { return pos; }
    void setPos(int32_t p) override { pos = p; }

    void doBuild(Animation* animation) override;
    bool checkBuild(Animation* animation) override;
    void requestInterval(Animation* animation, int32_t startTick, int32_t from, int32_t length) override;
    void clearLinks() override;
    bool loadRiff(RiffFile* riff) override;

    RDList<NormTrackElemStream>& getElems() { return elems; }

private:
    StRBasic<RDList<NormTrackElemStream>> elems;
    int32_t minTime = 0;
    int32_t maxTime = 0;
    int32_t pos = 0;
};
