// Plays an animation along a timeline of tracks. The control hooks a
// callback on the animation's producer: every time step advances the
// position by the elapsed ticks, keeps it in step with a playing
// synchronizer track (a sound), asks the tracks for the data of the coming
// seconds and rebuilds the picture when the position moved. Playback ends
// go out as kMsgPlayEnded on the IPlayable producer. The length is the
// largest end time of the tracks. Subclasses supply the two track factories.
// The control file (form "ANC2") is read as hostile data: every read stays
// inside its chunk; tracks read before a failure stay, with loaded false.
//
// Ticks are the platform clock's; their differences wrap at 32 bits. Belongs
// to the thread of the idle step.
#pragma once

#include <mediacore/AnimTrack.h>
#include <mediacore/Animation.h>
#include <mediacore/IPlayable.h>

#include <corelib/Link.h>
#include <corelib/MSPoint.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/RCallback.h>
#include <corelib/RDList.h>

#include <cstdint>
#include <functional>

class RiffFile;

class AnimControl : public RBasic, public IPlayable {
public:
    AnimControl() = default;
    ~AnimControl() override;

    // Each load first stops silently and drops every track.
    virtual bool loadAnimControl(IFile* file, bool sound);
    virtual bool loadAnimControl(MCString const& path, bool sound);
    // The chunks of the form, the reader standing inside it.
    virtual bool loadRiff(RiffFile* riff, bool sound);
    virtual AnimTrack* newNormTrack() = 0;
    virtual AnimTrack* newSoundTrack() = 0;

    // Drops the callback on the earlier animation and hooks one on `anim`.
    void setAnim(Animation* anim);
    Animation* getAnim() const { return animation; }
    void setPlayMode(int32_t mode) { playMode = mode; }
    void enableBuild(bool on) { buildEnabled = on; }
    void setUseOffset(bool on) { useOffset = on; }
    void requestCompleteDraw() { completeDrawRequested = true; }

    int32_t getPos() override { return pos; }
    int32_t getLength() override;
    void setPos(int32_t p) override;
    bool isPlaying() override { return playing || pendingPlay || paused; }
    void play() override;
    void stop(bool silent) override { stop(silent, true); }
    // Posts the end at once when `immediate`, else at the next idle step.
    void stop(bool silent, bool immediate);
    void pause() override;
    void resume() override;
    bool setData(IFile* file) override { return loadAnimControl(file, false); }
    bool setData(MCString const& path) override { return loadAnimControl(path, false); }

    // [from, from + length) of the timeline; timeline 0 is at `startTick`.
    void requestInterval(int32_t startTick, int32_t from, int32_t length);
    void doBuild();
    bool checkBuild();
    // Waits up to `maxWait` ms in sleeps of `step` for the data, then builds.
    void waitBuild(int32_t maxWait, int32_t step);

    // Acts on the time step and the animation's change; always false.
    bool cbAnim(int32_t& result, uint32_t message, RBasic* param, void* user);

    Linkable* getLinkable() { return &links; }
    RDList<AnimTrack>& getTracks() { return tracks; }
    void addTrack(AnimTrack* track);
    AnimTrack* getSynchronizer() const { return synchronizer; }
    bool isLoaded() const { return loaded; }
    const MSPoint& getOffset() const { return offset; }

    const MString& getHeaderText1() const { return headerText1; }
    const MString& getHeaderText2() const { return headerText2; }
    bool getSoundFlag() const { return soundFlag; }

protected:
    // Silent stop, no tracks, position 0, nothing built, requested or loaded.
    void resetForLoad();
    bool readHeader(RiffFile* riff);
    // Opens the control file of that name through the file manager.
    static PRBasic<IFile> openControlFile(MCString const& path);
    // Resets, then reads the chunk file on `file` with `readForm`, called
    // standing inside the form with the form's type; a file read whole
    // leaves the control loaded at position 0 with a complete draw to come.
    bool loadChunkFile(IFile* file, const std::function<bool(RiffFile&, const char* form)>& readForm);

    MString headerText1;
    MString headerText2;
    // A control file was read: only then is the picture built and offset.
    bool loaded = false;
    MSPoint offset;
    bool soundFlag = false;

private:
    void timeStep(int32_t t1, int32_t t2);
    void synchronize(int32_t step);
    void followPosition(int32_t t1, int32_t t2);
    template <class F>
    void forEachTrack(F&& f);

    Linkable links;
    StRBasic<RDList<AnimTrack>> tracks;
    PRBasic<Animation> animation;
    PRBasic<RCallback> animCallback;
    AnimTrack* synchronizer = nullptr;
    int32_t playMode = 0;
    bool buildEnabled = true;
    bool playing = false;
    int32_t pos = 0;
    bool paused = false;
    int32_t lastTick = 0;
    int32_t requestedFrom = -1;
    bool completeDrawRequested = false;
    bool pendingPlay = false;
    int32_t builtPos = -1;
    bool useOffset = true;
};
