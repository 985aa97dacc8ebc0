// A track of an animation control's timeline: clip tracks choose what the
// animation shows at a position, sound tracks play sounds at their times.
// The control reaches its tracks only through these operations; times are
// milliseconds of the control's timeline. The base builds nothing, is always
// ready and stands at position 0. Belongs to the thread of the idle step.
#pragma once

#include <mediacore/IPlayable.h>

#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <cstdint>

class AnimControl;
class Animation;
class RiffFile;

class AnimTrack : public RDListElem, public IPlayable {
public:
    static constexpr int32_t kCID = 4103;

    explicit AnimTrack(AnimControl* owner) : control(owner) {}

    int32_t getCID() const override { return kCID; }

    virtual int32_t getMinTime() = 0;
    virtual int32_t getMaxTime() = 0;
    // The track's own clock (a playing sound) may set the control's position.
    virtual bool isSynchronizer() = 0;
    // The track follows the control's position through setPos.
    virtual bool isSynchronizable() = 0;
    virtual void doBuild(Animation*) {}
    virtual bool checkBuild(Animation*) { return true; }
    virtual void time(int32_t, int32_t) {}
    // Positioned at the real position rather than the one the frame shows at.
    virtual bool useRealTime() { return false; }
    virtual void requestInterval(Animation*, int32_t, int32_t, int32_t) {}
    virtual void clearLinks() {}
    // The timeline looped.
    virtual void restart(int32_t pos) { setPos(pos); }
    virtual void stop(bool, bool) {}
    virtual bool loadRiff(RiffFile* riff) = 0;

    int32_t getPos() override { return 0; }
    int32_t getLength() override { return getMaxTime(); }
    bool isPlaying() override { return false; }
    void play() override {}
    void stop(bool) override {}
    void pause() override {}
    void resume() override {}

    AnimControl* getControl() const { return control; }
    const MString& getName() const { return name; }
    void setName(const MCString& value) { name = value; }

protected:
    AnimControl* control;
    MString name;
};
