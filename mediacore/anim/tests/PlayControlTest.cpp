/*
 * Checks how a group of playables forwards calls to its members, combines their answers and tracks
 * their lifetime. Logging members write their calls into one shared list, so the tests can compare
 * the order across members and not just the calls of each. Pause and resume belong together: what
 * the group learns at pause decides whom it stops again at resume. The lifetime tests show that a
 * created object belongs to the caller and leaves the group when it dies.
 */
#include <mediacore/PlayControl.h>

#include <mediacore/PlaySequence.h>
#include <mediacore/SoundObj.h>
#include <mediacore/StreamAnimControl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A playable that writes every call into a shared log.
class LoggingPlayable : public RBasic, public IPlayable {
public:
    LoggingPlayable(std::string id, std::vector<std::string>& calls, int32_t p = 0, int32_t length = 0)
        : name(std::move(id)), log(calls), pos(p), len(length)
    {
    }
    // Position and length are answered without a log entry, so asking the group for them does not
    // disturb an expected call list.
    int32_t getPos() override { return pos; }
    int32_t getLength() override { return len; }
    void setPos(int32_t ms) override { log.push_back(name + " setPos " + std::to_string(ms)); }
    bool isPlaying() override
    {
        log.push_back(name + " isPlaying");
        return playing;
    }
    void play() override { log.push_back(name + " play"); }
    // The suffix records the silent argument: "stop1" is a silent stop, "stop0" one that is not.
    void stop(bool silent) override { log.push_back(name + (silent ? " stop1" : " stop0")); }
    void pause() override { log.push_back(name + " pause"); }
    void resume() override { log.push_back(name + " resume"); }

    std::string name;
    // Held by reference, so the list must live longer than any call made on the playable.
    std::vector<std::string>& log;
    int32_t pos;
    int32_t len;
    bool playing = false;
};

using Calls = std::vector<std::string>;

TEST(PlayGroup, EmptyGroupAnswersZeroZeroAndNotPlaying)
{
    PRBasic<PlayControl> group = new PlayControl;
    EXPECT_EQ(group->getLength(), 0);
    EXPECT_EQ(group->getPos(), 0);
    EXPECT_FALSE(group->isPlaying());
    group->play();
    group->pause();
    group->resume();
    group->stop(false);
}

TEST(PlayGroup, ForwardsInOrderAndAnswersForTheWholeGroup)
{
    Calls calls;
    PRBasic<LoggingPlayable> a = new LoggingPlayable("a", calls, 300, 1000);
    PRBasic<LoggingPlayable> b = new LoggingPlayable("b", calls, 700, 400);
    PRBasic<PlayControl> group = new PlayControl;
    group->addPlayObject(a);
    group->addPlayObject(b);
    group->play();
    group->setPos(25);
    group->stop(false);
    EXPECT_EQ(calls, (Calls{"a play", "b play", "a setPos 25", "b setPos 25", "a stop0", "b stop0"}));
    // Position and length are each the largest among the members and may come from different ones:
    // 700 is b's position, 1000 is a's length.
    EXPECT_EQ(group->getPos(), 700);
    EXPECT_EQ(group->getLength(), 1000);

    calls.clear();
    a->playing = true;
    EXPECT_TRUE(group->isPlaying());
    EXPECT_EQ(calls, (Calls{"a isPlaying"})) << "the first playing member ends the question";
}

TEST(PlayGroup, ResumeStopsTheMembersThatWereNotPlayingAtPause)
{
    Calls calls;
    PRBasic<LoggingPlayable> on = new LoggingPlayable("on", calls);
    PRBasic<LoggingPlayable> off = new LoggingPlayable("off", calls);
    on->playing = true;
    PRBasic<PlayControl> group = new PlayControl;
    group->addPlayObject(on);
    group->addPlayObject(off);
    group->pause();
    // The group must go by what it saw at pause. If it asked again at resume, "on" would be
    // stopped as well.
    on->playing = false;  // what a paused member may answer meanwhile
    group->resume();
    // Each member is asked before it is paused, since pausing could change the answer. All are
    // resumed first, and then the one that was idle is stopped silently.
    EXPECT_EQ(calls, (Calls{"on isPlaying", "on pause", "off isPlaying", "off pause", "on resume", "off resume",
                            "off stop1"}));
}

TEST(PlayGroup, RemovingAnObjectAddedTwiceRemovesOnlyItsFirstItem)
{
    Calls calls;
    PRBasic<LoggingPlayable> a = new LoggingPlayable("a", calls);
    PRBasic<LoggingPlayable> b = new LoggingPlayable("b", calls);
    PRBasic<PlayControl> group = new PlayControl;
    group->addPlayObject(a);
    group->addPlayObject(b);
    group->addPlayObject(a);
    // The items are a, b, a; taking out the first leaves b, a, which the play order below
    // confirms.
    group->removePlayObject(a);
    group->play();
    EXPECT_EQ(calls, (Calls{"b play", "a play"}));
    group->removePlayObject(a);
    group->removePlayObject(a);  // none left: nothing happens
    EXPECT_EQ(group->getMemberCount(), 1);
    group->removeAll();
    EXPECT_EQ(group->getMemberCount(), 0);
    EXPECT_EQ(a->producer.getList()->getCallbackCount(), 0) << "removal detaches the callback";
}

TEST(PlayGroup, CreatedObjectsLeaveWithNoReferenceAndGoWhenTheCallerReleasesThem)
{
    PRBasic<PlayControl> group = new PlayControl;
    SoundObj* made = group->createSound();
    ASSERT_NE(made, nullptr);
    // No reference is counted yet, so the caller has to take one, as the next line does, and its
    // release then ends the object.
    EXPECT_EQ(made->refCount(), 0);
    PRBasic<SoundObj> sound = made;
    PlaySequence* sequenceMade = group->createPlaySequence();
    EXPECT_EQ(sequenceMade->refCount(), 0);
    PRBasic<PlaySequence> sequence = sequenceMade;
    EXPECT_EQ(sequence->getPlayControl(), group.operator->());
    StreamAnimControl* controlMade = group->createAnimControl();
    EXPECT_EQ(controlMade->refCount(), 0);
    PRBasic<StreamAnimControl> control = controlMade;
    EXPECT_EQ(group->getMemberCount(), 3);

    // This was the last reference. The group holds none of its own, otherwise the sound would stay
    // alive and remain a member.
    PRBasic<SoundObj>::release(sound);
    EXPECT_EQ(group->getMemberCount(), 2) << "the sound's end of life takes its item out at once";
    PRBasic<PlaySequence>::release(sequence);
    PRBasic<StreamAnimControl>::release(control);
    EXPECT_EQ(group->getMemberCount(), 0);
}

TEST(PlayGroup, MembersOutlivingTheGroupKeepNoCallbackOfIt)
{
    Calls calls;
    PRBasic<LoggingPlayable> a = new LoggingPlayable("a", calls);
    {
        PRBasic<PlayControl> group = new PlayControl;
        group->addPlayObject(a);
        // The callback sits in the member's own producer, so a group that left it behind would be
        // called after its end.
        EXPECT_EQ(a->producer.getList()->getCallbackCount(), 1);
    }
    EXPECT_EQ(a->producer.getList()->getCallbackCount(), 0);
}

} // namespace
