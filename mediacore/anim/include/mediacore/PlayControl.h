// A play group: several playables (sounds, animation controls, sequences)
// started, stopped, paused and positioned together. The group holds no
// reference on its members; a callback on each member's producer takes the
// member out when it goes away. The group can also make its members; what it
// makes is handed out with no reference held, for the caller to take.
//
// play() plays every member, and a sequence that the group made makes its
// sounds through the group: so the group's play() also plays the sequence's
// sounds itself, outside the sequence's own order (a paused sequence's
// prepared sound, for one), and its stop and pause reach them directly.
// Used on the thread that runs the idle step.
#pragma once

#include <mediacore/IPlayable.h>

#include <corelib/Link.h>
#include <corelib/RBasic.h>
#include <corelib/RCallback.h>
#include <corelib/ZnArray.h>

#include <cstdint>

class PlaySequence;
class SoundObj;
class StreamAnimControl;

class PlayControl : public RBasic, public IPlayable, public Linkable {
public:
    class RPlayControlItem : public RBasic {
    public:
        RPlayControlItem(IPlayable* member) : playable(member) {}
        // Detaches the callback from the member's producer.
        ~RPlayControlItem() override;

        IPlayable* playable;
        PRBasic<RCallback> callback;
        bool wasPlaying = false;
    };

    PlayControl() = default;
    ~PlayControl() override;

    // The same playable may be added twice; it then has two items.
    void addPlayObject(IPlayable* p);
    // Removes the first item of `p`; nothing when there is none.
    void removePlayObject(IPlayable* p);
    void removeAll();

    // An empty sound, to be opened by the caller.
    SoundObj* createSound();
    // A streamed animation control.
    StreamAnimControl* createAnimControl();
    // A sequence whose sounds join this group.
    PlaySequence* createPlaySequence();

    int32_t getPos() override;
    int32_t getLength() override;
    void setPos(int32_t ms) override;
    bool isPlaying() override;
    void play() override;
    void stop(bool silent) override;
    // Remembers which members played, then pauses all.
    void pause() override;
    // Resumes all; those that did not play at pause() are stopped silently.
    void resume() override;

    int32_t getMemberCount() { return items.getSize(); }

private:
    bool cbMember(int32_t& result, uint32_t message, RBasic* param, void* user);
    // Calls f(item) for every item in order, also for those added meanwhile.
    template <class F>
    void forEachItem(F&& f);
    // The largest value(member) over the members; 0 for an empty group.
    template <class F>
    int32_t largestOf(F&& value);

    ZnArray<RPlayControlItem> items;
};
