// A short scripted scene: actions (animation timelines, sounds, waits,
// pauses, commands, moves, fades, rings) over named layers and animations
// that the owner registers first. Actions are grouped into numbered tracks
// that run side by side; inside a track every action up to the next WAIT
// starts in the same step, and a WAIT holds the track until the earlier
// actions of the tracks it lists are done. The sequence has no clock of its
// own: the owner calls time(a, now) at every time step with a tick count of
// the platform clock. It announces its start (kMsgPlayStarted, sent) and end
// (kMsgPlayEnded, posted, fourth value the play value) on its producer;
// COMMAND actions send kMsgSequenceCommand there with a
// SequenceCommandNotify. prepare() saves how the used objects looked, so
// that setStart() can put them back and setEnd() jump them to their final
// look.
//
// Script text is outside data: the parser reads inside the text's length
// only, and an action whose object or file is missing ends when prepared.
// Used on the thread that runs the idle step.
#pragma once

#include <mediacore/AnimControl.h>
#include <mediacore/AnimFrames.h>
#include <mediacore/Animation.h>
#include <mediacore/IPlayable.h>
#include <mediacore/PlayControl.h>
#include <mediacore/RLayer.h>

#include <corelib/Link.h>
#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/ZnArray.h>

#include <cstdint>

constexpr uint32_t kMsgSequenceCommand = 0x40107A00;

// The parameter of kMsgSequenceCommand: the COMMAND action and its text.
class SequenceCommandNotify : public RBasic {
public:
    SequenceCommandNotify(RBasic* from, MCString const& command) : sender(from), text(command) {}
    RBasic* sender;
    MString text;
};

class PlaySequence : public RBasic, public IPlayable, public Linkable {
public:
    // One item of the item form of a script; `type` says which group of
    // fields it uses ("ANIMATION", "SOUND", "WAIT", "PAUSE", "MOVE", "FADE",
    // "COMMAND", "KRINGEL", any case).
    class RPlaySequenceItem : public RBasic {
    public:
        int32_t animTrack = 0;
        MString animObject;
        MString animControlFile;
        int32_t soundTrack = 0;
        MString soundName;
        int32_t waitTrack = 0;
        MString waitTracks;
        int32_t pauseTrack = 0;
        int32_t pauseTime = 0;
        int32_t moveTrack = 0;
        MString moveObject;
        MString movePosition;  // "x, y"
        int32_t moveTime = 0;
        int32_t fadeTrack = 0;
        MString fadeObject;
        MString fadeAlpha;  // "to" or "from, to"
        int32_t fadeTime = 0;
        int32_t commandTrack = 0;
        MString commandText;
        int32_t kringelTrack = 0;
        MString kringelParameters;
        MString type;
    };

    // A registered object: a layer (type 0) or an animation with its
    // control (type 1), found by name.
    class RSequenceObject : public RBasic {
    public:
        virtual int32_t getType() = 0;
        MString name;
        bool used = false;
    };

    class RLayerObject : public RSequenceObject {
    public:
        int32_t getType() override { return 0; }
        PRBasic<RLayer> layer;
        MSPoint startOffset;
        int32_t startAlpha = 255;
        MSPoint endOffset;
        int32_t endAlpha = 255;
    };

    // The look of one AnimObject: its two build flags and a copy of the
    // frame cell of each channel.
    class RSavedObjectFrames : public RBasic {
    public:
        bool baseBuild = true;
        bool visibleInBuild = false;
        ZnArray<AnimFrameImage> cells;
    };

    class RAnimObject : public RLayerObject {
    public:
        int32_t getType() override { return 1; }
        // The layer is the animation.
        Animation* getAnimation() const { return static_cast<Animation*>(layer.operator->()); }
        PRBasic<AnimControl> control;
        ZnArray<RSavedObjectFrames> savedFrames;
        MString endControlFile;
    };

    // A step of the script; the kinds live with the sequence's sources.
    class RSequenceAction : public RBasic {
    public:
        enum Kind { kAnim = 0, kSound = 1, kWait = 2, kPause = 3, kFade = 4, kMove = 5, kCommand = 6, kKringel = 7 };
        enum State { kIdle = 0, kPrepared = 1, kRunning = 2, kDone = 3 };

        explicit RSequenceAction(int32_t actionKind) : kind(actionKind) {}

        virtual void prepare() = 0;
        // On an idle action prepare() comes first; a done action is not
        // started.
        virtual void start() = 0;
        // Nothing on a done action; else releases what it holds, done.
        virtual void stop() = 0;
        virtual void pause() = 0;
        virtual void resume() = 0;
        virtual void time(int32_t a, int32_t now) = 0;
        virtual void setPos(int32_t) {}
        virtual bool isPlaying() { return false; }

        int32_t getIndex() const { return index; }
        int32_t getTrack() const { return track; }
        int32_t getKind() const { return kind; }
        int32_t getState() const { return state; }
        // Back to idle for a new run.
        void reset() { state = kIdle; }

        PlaySequence* owner = nullptr;
        int32_t index = 0;
        int32_t track = 0;

    protected:
        // Prepares an idle action; whether it may start now.
        bool readyToStart()
        {
            if (state == kIdle)
                prepare();
            return state != kDone;
        }

        int32_t kind;
        int32_t state = kIdle;
    };

    class RTrack : public RBasic {
    public:
        enum State { kNotStarted = 0, kRunning = 1, kFinished = 2 };
        explicit RTrack(int32_t number) : trackNumber(number) {}
        int32_t trackNumber;
        int32_t position = 0;
        int32_t state = kNotStarted;
    };

    PlaySequence();
    ~PlaySequence() override;

    // Objects: looked up by name without regard to case, the first
    // registered one winning. An anim object serves as a layer object too.
    void addLayerObject(MCString const& name, RLayer* layer);
    void addAnimObject(MCString const& name, Animation* anim, AnimControl* control);
    void clearObjects();
    RSequenceObject* findObject(MCString const& name);
    RAnimObject* findAnimObject(MCString const& name);
    RLayerObject* findLayerObject(MCString const& name);

    // Script: the text form and the item form, each after clearSequence().
    void setSequence(MCString const& text);
    void setSequence(ZnArray<RPlaySequenceItem, ImplZnArray>* items);
    // Parses the text and appends its actions.
    void appendSequence(MCString const& text);
    // Appends one action per item whose type is known.
    void appendSequence(ZnArray<RPlaySequenceItem, ImplZnArray>* items);
    // Each append copies its texts into a new action of `track`. Virtual so
    // that the parsing can be observed apart from the actions.
    virtual void appendAnim(int32_t track, MCString const& object, MCString const& file);
    virtual void appendSound(int32_t track, MCString const& sound);
    // `tracks` lists track numbers separated by ","; empty: its own track.
    virtual void appendWait(int32_t track, MCString const& tracks);
    virtual void appendPause(int32_t track, int32_t time);
    virtual void appendMove(int32_t track, MCString const& object, MSPoint const& target, int32_t time);
    // `from` -1 starts from the layer's alpha when the action is prepared.
    virtual void appendFade(int32_t track, MCString const& object, int32_t from, int32_t to, int32_t time);
    virtual void appendCommand(int32_t track, MCString const& text);
    virtual void appendKringel(int32_t track, MCString const& text);
    // stop(true), then every action goes.
    void clearSequence();
    // stop(false), clearSequence(), clearObjects().
    void clearAll();
    // The group through which SOUND actions make their sounds.
    void setPlayControl(PlayControl* control);
    PlayControl* getPlayControl() const { return playControl; }

    int32_t getPos() override { return 0; }
    int32_t getLength() override { return 0; }
    void setPos(int32_t pos) override;
    bool isPlaying() override { return playing; }
    void play() override { play(-1); }
    void play(int32_t value);
    // true: silent; false posts kMsgPlayEnded with the play value.
    void stop(bool silent) override;
    void pause() override;
    void resume() override;
    // The time step; `now` in platform ticks, `a` passed to the actions. The
    // first call only records the time.
    void time(int32_t a, int32_t now);
    // Builds the tracks and prepares each track's actions up to its first
    // WAIT (play() does this too).
    void preload();
    // Saves the start state of the objects the script uses.
    void prepare();
    // Nothing before the first prepare().
    void setStart();
    void setEnd();

    int32_t getActionCount() { return actions.getSize(); }
    RSequenceAction* getAction(int32_t index) { return actions.getElemAt(index); }
    int32_t getTrackCount() { return tracks.getSize(); }
    RTrack* getTrack(int32_t index) { return tracks.getElemAt(index); }
    // The item array of the item form, for a reader that fills it.
    ZnArray<RPlaySequenceItem>& getItems() { return items; }
    bool isPaused() const { return paused; }
    bool isPrepared() const { return prepared; }

    // The argument of the last play(value); -1 until then.
    int32_t playValue = -1;
    // Set by the owner only: every stop also calls setStart().
    bool restoreOnStop = false;

private:
    void appendAction(RSequenceAction* action, int32_t track);
    void stepTrack(RTrack* track);
    // Whether an action before `end` of a track in `waitFor` is not done.
    bool anyPending(int32_t end, const int32_t* waitFor, int32_t count);
    RSequenceObject* objectUsedBy(RSequenceAction* action);
    void saveStartState(RLayerObject* object);
    void restoreFrames(RAnimObject* object);
    bool cbThis(int32_t& result, uint32_t message, RBasic* param, void* user);

    ZnArray<RPlaySequenceItem> items;
    PRBasic<PlayControl> playControl;
    ZnArray<RSequenceObject> objects;
    ZnArray<RSequenceAction> actions;
    ZnArray<RTrack> tracks;
    bool playing = false;
    bool paused = false;
    bool prepared = false;
    bool timeSeen = false;
    int32_t lastTime = 0;
    // Raised whenever the track list is dropped, so that a step whose
    // action's listener stopped or replayed the sequence ends at once.
    uint32_t runGeneration = 0;
};
