// The eight kinds of sequence action. Each is made by one append operation
// of PlaySequence, runs under its track step and ends done. Every kind but
// the wait derives from Linkable too, so the callbacks it attaches to other
// producers go with it. Used on the thread that runs the idle step.
#pragma once

#include <mediacore/AnimControl.h>
#include <mediacore/PlaySequence.h>
#include <mediacore/SoundObj.h>
#include <mediacore/ZnKringel.h>

#include <corelib/CBProducer.h>
#include <corelib/Link.h>
#include <corelib/MSPoint.h>
#include <corelib/MString.h>
#include <corelib/MemBuffer.h>
#include <corelib/RCallback.h>
#include <corelib/RMovement.h>

#include <cstdint>

namespace sequence_detail {

// Whether the name's last four characters are ".lst", any case.
bool isListName(MCString const& name);

// The attached end callback of an action: removed with the holder's reset().
class EndCallback {
public:
    EndCallback() = default;
    EndCallback(const EndCallback&) = delete;
    EndCallback& operator=(const EndCallback&) = delete;
    ~EndCallback() { reset(); }

    template <class T>
    void attach(T* owner, bool (T::*member)(int32_t&, uint32_t, RBasic*, void*), CBProducer& producer)
    {
        reset();
        callback = RMemberCallback<T>::create(owner, member, nullptr, 0, 0, -1);
        producer.addCallback(callback);
    }
    void reset()
    {
        if (callback) {
            callback->remove();
            PRBasic<RCallback>::release(callback);
        }
    }

private:
    PRBasic<RCallback> callback;
};

} // namespace sequence_detail

class RAnimAction : public PlaySequence::RSequenceAction, public Linkable {
public:
    RAnimAction(MCString const& objectName, MCString const& file)
        : RSequenceAction(kAnim), object(objectName), controlFile(file)
    {
    }
    void prepare() override;
    void start() override;
    void stop() override;
    // While paused the control's pause ends it at once; that end is not the
    // action's, and resume() continues the control.
    void pause() override;
    void resume() override;
    void time(int32_t, int32_t) override {}
    void setPos(int32_t pos) override;
    bool isPlaying() override;

    MString object;
    MString controlFile;

private:
    bool cbEnd(int32_t& result, uint32_t message, RBasic* param, void* user);

    PRBasic<AnimControl> control;
    sequence_detail::EndCallback endCallback;
    bool paused = false;
};

class RSoundAction : public PlaySequence::RSequenceAction, public Linkable {
public:
    explicit RSoundAction(MCString const& name) : RSequenceAction(kSound), soundName(name) {}
    void prepare() override;
    void start() override;
    void stop() override;
    void pause() override;
    void resume() override;
    void time(int32_t, int32_t) override {}
    void setPos(int32_t pos) override;
    bool isPlaying() override;

    MString soundName;

private:
    bool cbEnd(int32_t& result, uint32_t message, RBasic* param, void* user);

    PRBasic<SoundObj> sound;
    sequence_detail::EndCallback endCallback;
};

class RWaitAction : public PlaySequence::RSequenceAction {
public:
    // Reads the list: parts of decimal digits only (an empty part is 0).
    explicit RWaitAction(MCString const& tracks);
    void prepare() override;
    void start() override;
    void stop() override;
    void pause() override {}
    void resume() override {}
    void time(int32_t, int32_t) override {}

    TypedMemBuffer<int32_t> trackList;
};

class RPauseAction : public PlaySequence::RSequenceAction, public Linkable {
public:
    explicit RPauseAction(int32_t ms) : RSequenceAction(kPause), duration(ms) {}
    void prepare() override;
    void start() override;
    void stop() override;
    // The pause keeps counting while the sequence is paused.
    void pause() override {}
    void resume() override {}
    void time(int32_t a, int32_t now) override;

    int32_t duration;

private:
    int32_t startTick = 0;
    bool counting = false;
};

class RCommandAction : public PlaySequence::RSequenceAction, public Linkable {
public:
    explicit RCommandAction(MCString const& command) : RSequenceAction(kCommand), text(command) {}
    void prepare() override;
    // Sends the command on the sequence's producer and is done.
    void start() override;
    void stop() override;
    void pause() override {}
    void resume() override {}
    void time(int32_t, int32_t) override {}

    CBProducer producer;
    MString text;
};

// A move or a fade: works on the layer of a registered object.
class RLayerAction : public PlaySequence::RSequenceAction, public Linkable {
public:
    RLayerAction(int32_t actionKind, MCString const& objectName) : RSequenceAction(actionKind), object(objectName) {}

    MString object;

protected:
    // On an idle action, holds its object's layer; without one the action is
    // done. Whether preparing goes on.
    bool holdObjectLayer();

    PRBasic<RLayer> layer;  // held while prepared or running
};

class RMoveAction : public RLayerAction {
public:
    RMoveAction(MCString const& objectName, MSPoint const& to, int32_t ms)
        : RLayerAction(kMove, objectName), moveTime(ms), target(to), movement(new RMovement2DFollowerB5)
    {
    }
    void prepare() override;
    void start() override;
    void stop() override;
    void pause() override {}
    void resume() override {}
    void time(int32_t a, int32_t now) override;

    int32_t moveTime;
    MSPoint target;

private:
    PRBasic<RMovement2DFollowerB5> movement;
    bool moving = false;
};

class RFadeAction : public RLayerAction {
public:
    RFadeAction(MCString const& objectName, int32_t fromAlpha, int32_t toAlpha, int32_t ms)
        : RLayerAction(kFade, objectName), fadeTime(ms), from(fromAlpha), to(toAlpha),
          movement(new RMovement1DFollowerL)
    {
    }
    void prepare() override;
    void start() override;
    void stop() override;
    void pause() override {}
    void resume() override {}
    void time(int32_t a, int32_t now) override;

    int32_t fadeTime;
    int32_t from;
    int32_t to;

private:
    PRBasic<RMovement1DFollowerL> movement;
    bool fading = false;
};

class RKringelAction : public PlaySequence::RSequenceAction, public Linkable {
public:
    explicit RKringelAction(MCString const& params) : RSequenceAction(kKringel), parameters(params) {}
    void prepare() override;
    void start() override;
    void stop() override;
    void pause() override {}
    void resume() override {}
    void time(int32_t a, int32_t now) override;
    bool isPlaying() override;

    MString parameters;

private:
    bool cbEnd(int32_t& result, uint32_t message, RBasic* param, void* user);

    PRBasic<ZnKringel> ring;
    sequence_detail::EndCallback endCallback;
};
