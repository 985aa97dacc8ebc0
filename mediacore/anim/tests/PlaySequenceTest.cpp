/*
 * Runs small scripts of SOUND, PAUSE, WAIT, COMMAND, MOVE, FADE and ANIM lines and checks when
 * each action starts and ends, which events go out and how objects look afterwards. Actions are
 * numbered by their line, counting from 0 and including WAIT lines. Time moves in steps the tests
 * make themselves. The start event is sent inside play, while the end event is posted and reaches
 * the log when the idle step events are delivered, so tests deliver those before they look for an
 * end.
 */
#include <mediacore/PlaySequence.h>

#include "AnimTestSupport.h"
#include "SequenceTestSupport.h"

#include <mediacore/AnimObject.h>
#include <mediacore/PlayControl.h>
#include <mediacore/RImageSprite.h>

#include <gtest/gtest.h>

using namespace seqtest;

namespace {

using Messages = std::vector<uint32_t>;
using Action = PlaySequence::RSequenceAction;

class Sequence : public testing::Test {
protected:
    // The log listens to the sequence's producer, so the sequence has to be declared, and thereby
    // constructed, before it.
    Sequence() : sequence(new PlaySequence), log(sequence->producer) {}

    // Steps of 10 ms until `done` or `limit` ms passed; the ms it took.
    template <class Done>
    int32_t stepUntil(Done done, int32_t limit = 3000, std::initializer_list<RLayer*> layers = {})
    {
        int32_t waited = 0;
        while (!done() && waited < limit) {
            world.step(*sequence, 10, layers);
            waited += 10;
        }
        // A condition that never comes true returns the limit, 3000 by default, which then fails
        // the upper bounds the callers check.
        return waited;
    }
    int32_t state(int32_t action) { return sequence->getAction(action)->getState(); }

    SequenceWorld world;
    PRBasic<PlaySequence> sequence;
    EventLog log;
};

TEST_F(Sequence, WithoutActionsSendsItsStartAndPostsItsEnd)
{
    sequence->play(7);
    EXPECT_EQ(log.messages(), (Messages{kMsgPlayStarted}));
    EXPECT_FALSE(sequence->isPlaying());
    deliverIdleStepEvents();
    ASSERT_EQ(log.messages(), (Messages{kMsgPlayStarted, kMsgPlayEnded}));
    // The end event carries the argument given to play, which lets a receiver tell one run from
    // another.
    EXPECT_EQ(log.events[1].value4, 7);
}

TEST_F(Sequence, SoundsOfOneTrackStartTogetherAndAWaitPutsThemInTurn)
{
    const std::string a = world.file("a.wav", toneWave(100));
    const std::string b = world.file("b.wav", toneWave(100));
    sequence->setSequence(MCString(("SOUND 1: " + a + "\nSOUND 1: " + b).c_str()));
    sequence->play();
    EXPECT_EQ(state(0), Action::kRunning);
    EXPECT_EQ(state(1), Action::kRunning);
    EXPECT_TRUE(sequence->getAction(0)->isPlaying());
    EXPECT_TRUE(sequence->getAction(1)->isPlaying());
    stepUntil([&] { return !sequence->isPlaying(); });

    // Takes the first run's posted end out of the queue; otherwise it could turn up among the
    // events of the second run.
    deliverIdleStepEvents();
    sequence->setSequence(MCString(("SOUND 1: " + a + "\nWAIT 1:\nSOUND 1: " + b).c_str()));
    log.events.clear();
    sequence->play();
    EXPECT_EQ(state(0), Action::kRunning);
    EXPECT_EQ(state(2), Action::kIdle) << "only the actions up to the WAIT are prepared and started";
    const int32_t first = stepUntil([&] { return state(2) == Action::kRunning; });
    EXPECT_EQ(state(0), Action::kDone);
    EXPECT_GE(first, 100);
    // The tone lasts 100 ms; the 30 ms above that leave room for the end to be noticed in a later
    // 10 ms step.
    EXPECT_LE(first, 130);
    const int32_t second = stepUntil([&] { return !sequence->isPlaying(); });
    EXPECT_GE(second, 100);
    EXPECT_LE(second, 130);
    deliverIdleStepEvents();
    EXPECT_EQ(log.messages(), (Messages{kMsgPlayStarted, kMsgPlayEnded}));
}

TEST_F(Sequence, AWaitListingAnotherTrackWaitsOnlyForItsActionsWrittenAbove)
{
    sequence->setSequence("PAUSE 1: 200\nPAUSE 2: 10\nWAIT 2: 1\nCOMMAND 2: go\nPAUSE 1: 1000");
    const DWORD started = GetTickCount();
    // Zero stands for "not commanded yet" and ends the stepping once the callback has replaced it.
    DWORD commanded = 0;
    log.onCommand = [&](const std::string&) { commanded = GetTickCount(); };
    sequence->play();
    stepUntil([&] { return commanded != 0; });
    // Track 2's own PAUSE is over after 10 ms, so 200 shows that the WAIT held for the listed
    // track 1. Waiting for the lower PAUSE too would take at least 1000 ms.
    EXPECT_EQ(commanded - started, 200u) << "the PAUSE 1 written below the WAIT is not waited for";
    EXPECT_EQ(state(4), Action::kRunning);
}

TEST_F(Sequence, TheFirstTimeCallOnlyRecordsTheTime)
{
    sequence->setSequence("PAUSE 3: 0");
    sequence->play();
    // The clock does not move between the two calls. Even a PAUSE of 0 survives the first one,
    // because that call just sets the base from which later steps count.
    sequence->time(0, static_cast<int32_t>(GetTickCount()));
    EXPECT_TRUE(sequence->isPlaying());
    EXPECT_EQ(state(0), Action::kRunning);
    sequence->time(0, static_cast<int32_t>(GetTickCount()));
    EXPECT_EQ(state(0), Action::kDone) << "a PAUSE of 0 ends at the first step after its start";
    EXPECT_FALSE(sequence->isPlaying());
}

TEST_F(Sequence, SilentStopSendsNothingAndTheOtherPostsThePlayValue)
{
    sequence->setSequence("PAUSE 1: 1000");
    sequence->play(42);
    // A silent stop also leaves nothing in the queue, as the delivery below brings no end event.
    sequence->stop(true);
    EXPECT_EQ(state(0), Action::kDone);
    EXPECT_FALSE(sequence->isPlaying());
    deliverIdleStepEvents();
    EXPECT_EQ(log.messages(), (Messages{kMsgPlayStarted}));

    sequence->play(43);
    // The action was done after the stop, so a new play has to reset the states of the previous
    // run.
    EXPECT_EQ(state(0), Action::kRunning) << "a new play starts from the beginning";
    sequence->stop(false);
    EXPECT_EQ(log.messages(), (Messages{kMsgPlayStarted, kMsgPlayStarted})) << "the end is posted";
    deliverIdleStepEvents();
    ASSERT_EQ(log.messages(), (Messages{kMsgPlayStarted, kMsgPlayStarted, kMsgPlayEnded}));
    EXPECT_EQ(log.events[2].value4, 43);
}

TEST_F(Sequence, APauseEndsOnTimeWhileTheSequenceIsPausedAndTheTrackMovesOnAfterResume)
{
    sequence->setSequence("PAUSE 1: 100\nWAIT 1:\nCOMMAND 1: after");
    sequence->play();
    world.step(*sequence, 10);
    sequence->pause();
    EXPECT_TRUE(sequence->isPaused());
    // Together with the step before the pause this makes 160 ms, well past the 100 ms of the
    // PAUSE.
    for (int i = 0; i < 15; ++i)
        world.step(*sequence, 10);
    EXPECT_EQ(state(0), Action::kDone);
    EXPECT_EQ(state(2), Action::kIdle) << "no track steps while paused";
    sequence->resume();
    world.step(*sequence, 10);
    // One step after the resume is enough: it passes the finished WAIT, and the COMMAND starts and
    // ends within it.
    EXPECT_EQ(state(2), Action::kDone);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].text, "after");
}

TEST_F(Sequence, EndAndStartLooksTakeTheLaterActionAndTheSavedState)
{
    PRBasic<RLayer> box = new RLayer;
    box->setOffset(MSPoint(1, 2));
    box->setAlpha(200);
    sequence->addLayerObject("box", box);
    // Both MOVE lines act on the same box, so the end look has to take the later one. The name
    // "nobody" belongs to no object, and its line must not disturb the others.
    sequence->setSequence("MOVE 1: box, 10, 20, 500\nMOVE 1: box, 30, 40, 500\nFADE 1: box, 50, 100\nMOVE 1: nobody, 9, 9, 0");
    sequence->setEnd();
    EXPECT_EQ(box->getOffset(), MSPoint(1, 2)) << "nothing before the first prepare";
    sequence->prepare();
    sequence->setEnd();
    EXPECT_EQ(box->getOffset(), MSPoint(30, 40));
    EXPECT_EQ(box->getAlpha(), 50);
    // Puts back the values the box had before the prepare, not those of the first MOVE.
    sequence->setStart();
    EXPECT_EQ(box->getOffset(), MSPoint(1, 2));
    EXPECT_EQ(box->getAlpha(), 200);
}

TEST_F(Sequence, NamesDifferingOnlyInCaseFindTheFirstObject)
{
    PRBasic<RLayer> first = new RLayer;
    PRBasic<RLayer> second = new RLayer;
    sequence->addLayerObject("Box", first);
    sequence->addLayerObject("BOX", second);
    EXPECT_EQ(sequence->findLayerObject("box")->layer.operator->(), first.operator->());
    EXPECT_EQ(sequence->findAnimObject("box"), nullptr) << "a layer object is no anim object";
    sequence->setSequence("MOVE 1: bOx, 5, 6, 0");
    sequence->play();
    // A MOVE with duration 0 takes effect within play, without a step.
    EXPECT_EQ(first->getOffset(), MSPoint(5, 6));
    EXPECT_EQ(second->getOffset(), MSPoint(0, 0));
}

TEST_F(Sequence, SetStartPutsBackOffsetsAlphaAndTheSavedObjectFrames)
{
    PRBasic<MemAnimation> anim = new MemAnimation;
    AnimObject* object = animtest::addObject(*anim, 0, 2);
    animtest::setCell(object->getBaseFrame(0), 1, 3, 4);
    anim->initBuild();
    // The current frames are changed after initBuild so that they differ from the resting frame,
    // which has image 1 at (3,4). Getting 2, 7 and 11 back later proves that the current values
    // were saved and not rebuilt from the resting ones.
    object->getCurrentFrame(0)->setImageno(2);
    object->getCurrentFrame(0)->setX(7);
    object->getCurrentFrame(1)->setY(11);
    object->setBuildFlags(false, true);
    anim->setOffset(MSPoint(5, 5));
    PRBasic<NamedControl> control = new NamedControl;
    control->setAnim(anim);
    sequence->addAnimObject("hero", anim, control);
    // With duration 0 the fade from 0 to 9 is at its end value at once, so alpha reads 9 right
    // after play.
    sequence->setSequence("ANIM 1: hero, walk\nMOVE 1: hero, 100, 100, 0\nFADE 1: hero, 0-9, 0");
    sequence->play();
    EXPECT_EQ(anim->getOffset(), MSPoint(100, 100));
    EXPECT_EQ(anim->getAlpha(), 9);
    sequence->stop(true);
    // Spoils the image number and both build flags, so that setStart has something to repair.
    object->getCurrentFrame(0)->setImageno(5);
    object->setBuildFlags(true, false);

    sequence->setStart();
    EXPECT_EQ(anim->getOffset(), MSPoint(5, 5));
    // The test never set alpha before play, so 255 is the value the animation began with.
    EXPECT_EQ(anim->getAlpha(), 255);
    EXPECT_EQ(control->loads, (std::vector<std::string>{"walk", "<none>"})) << "the control is emptied";
    EXPECT_FALSE(control->isLoaded());
    EXPECT_EQ(object->getCurrentFrame(0)->getImageno(), 2u);
    EXPECT_EQ(object->getCurrentFrame(0)->getX(), 7);
    EXPECT_EQ(object->getCurrentFrame(1)->getY(), 11);
    EXPECT_FALSE(object->isBaseBuild());
    EXPECT_TRUE(object->isVisibleInBuild());

    // The control was emptied by setStart, so the end look has to load "walk" again before it can
    // move to the last frame.
    sequence->setEnd();
    EXPECT_EQ(control->loads.back(), "walk") << "the end look loads the last ANIM's control";
    EXPECT_EQ(control->getPos(), 299) << "and shows its last frame";
}

TEST_F(Sequence, AGroupThatMadeTheSequencePlaysItsSoundsItself)
{
    PRBasic<PlayControl> group = new PlayControl;
    PRBasic<PlaySequence> made = group->createPlaySequence();
    const std::string a = world.file("a.wav", toneWave(500));
    made->setSequence(MCString(("SOUND 1: " + a).c_str()));
    made->play();
    // The members are the sequence and the sound it prepared during play.
    EXPECT_EQ(group->getMemberCount(), 2) << "the sound joined the group";
    EXPECT_EQ(group->getLength(), 500) << "the group's length is the sound's, the sequence's is 0";
    made->pause();

    // A new play while paused prepares a new sound but starts no track; the
    // group then plays that sound itself.
    group->play();
    EXPECT_TRUE(made->isPaused());
    // The action's state and the sound's own playback differ here: the sequence has not started
    // the action, but the group has called play on the sound as its member.
    EXPECT_EQ(made->getAction(0)->getState(), Action::kPrepared);
    EXPECT_TRUE(made->getAction(0)->isPlaying());

    // Reaches the sound through its membership as well, so it falls silent although its action
    // never ran.
    group->stop(true);
    EXPECT_FALSE(made->getAction(0)->isPlaying());
    EXPECT_FALSE(made->isPlaying());
}

} // namespace
