/*
 * Plays short scripts through a real PlaySequence and checks what its actions do to an animation,
 * its control and a layer. The fixture registers the objects under names that the scripts use, and
 * a test then sets its script, calls play() or preload() and moves time on in steps of 10. Results
 * are read from the state of an action, counted from 0 in script order, from the objects
 * themselves and from the event log.
 */
#include <mediacore/PlaySequence.h>

#include "SequenceTestSupport.h"

#include <mediacore/ZnKringel.h>

#include <gtest/gtest.h>

using namespace seqtest;

namespace {

using Action = PlaySequence::RSequenceAction;

class SequenceActions : public testing::Test {
protected:
    // The log attaches to the producer of the sequence, so the sequence member has to stay
    // declared before the log: members are built in declaration order, whatever this list says.
    SequenceActions() : sequence(new PlaySequence), log(sequence->producer)
    {
        control->setAnim(anim);
        sequence->addAnimObject("hero", anim, control);
        sequence->addLayerObject("box", box);
    }

    // Tests the condition before each step, so one that already holds returns 0 and moves no time.
    // Reaching the limit is no failure here: the caller has to check the outcome itself. A
    // condition that is constantly false turns the call into a plain wait, so a limit of 50 makes
    // five steps.
    template <class Done>
    int32_t stepUntil(Done done, int32_t limit = 3000)
    {
        int32_t waited = 0;
        while (!done() && waited < limit) {
            world.step(*sequence, 10, {anim, box});
            waited += 10;
        }
        return waited;
    }
    int32_t state(int32_t action) { return sequence->getAction(action)->getState(); }
    // Searches the whole log since the fixture was built, for an exact match and whatever the kind
    // of event. Scripts therefore need a different text for each COMMAND they want to tell apart.
    bool said(const std::string& text)
    {
        for (const Event& e : log.events)
            if (e.text == text)
                return true;
        return false;
    }

    SequenceWorld world;
    PRBasic<MemAnimation> anim = new MemAnimation;
    PRBasic<NamedControl> control = new NamedControl;
    PRBasic<RLayer> box = new RLayer;
    PRBasic<PlaySequence> sequence;
    EventLog log;
};

// The three ANIM lines fail for different reasons: no object of that name, a name registered only
// as a layer, and an animation object with a null control. No time step follows play(), so the
// WAIT has to let the COMMAND through within that call.
TEST_F(SequenceActions, AnAnimOfAnUnknownObjectOrWithoutControlEndsAtPrepare)
{
    PRBasic<MemAnimation> bare = new MemAnimation;
    sequence->addAnimObject("bare", bare, nullptr);
    sequence->setSequence("ANIM 1: ghost, walk\nANIM 1: box, walk\nANIM 1: bare, walk\nWAIT 1:\nCOMMAND 1: on");
    sequence->play();
    EXPECT_EQ(state(0), Action::kDone);
    EXPECT_EQ(state(1), Action::kDone) << "a layer object is no anim object";
    EXPECT_EQ(state(2), Action::kDone);
    EXPECT_TRUE(control->loads.empty());
    EXPECT_TRUE(said("on")) << "the track goes on at once";
}

// Only preload() is called, so the targets must be reached without play() or a time step. The null
// movements show that nothing is left on the layer to change the values later.
TEST_F(SequenceActions, MoveAndFadeOfTimeZeroAreAtTheirTargetWhenPrepared)
{
    box->setAlpha(100);
    sequence->setSequence("MOVE 1: box, 40, 50, 0\nFADE 1: box, 7, 0");
    sequence->preload();
    EXPECT_EQ(box->getOffset(), MSPoint(40, 50));
    EXPECT_EQ(box->getAlpha(), 7);
    EXPECT_EQ(state(0), Action::kDone);
    EXPECT_EQ(state(1), Action::kDone);
    EXPECT_EQ(box->getMovement(kValueOffsetX), nullptr);
    EXPECT_EQ(box->getMovement(kValueAlpha), nullptr);
}

// The fade covers 100 to 200 in 100 ms, so 150 is due after 50 ms. The move takes 200 ms and is
// only required to be under way by then, which leaves its speed curve open.
TEST_F(SequenceActions, MovesAndFadesRunOnTheLayersTimeStepsAndLetGo)
{
    box->setAlpha(100);
    sequence->setSequence("MOVE 1: box, 100, 60, 200\nFADE 1: box, 200, 100");
    sequence->play();
    EXPECT_EQ(box->getAlpha(), 100) << "a FADE from -1 starts at the alpha it finds at prepare";
    stepUntil([] { return false; }, 50);
    EXPECT_NEAR(box->getAlpha(), 150, 2);
    EXPECT_GT(box->getOffset().x, 0);
    EXPECT_LT(box->getOffset().x, 100);
    stepUntil([&] { return !sequence->isPlaying(); });
    EXPECT_EQ(box->getOffset(), MSPoint(100, 60));
    EXPECT_EQ(box->getAlpha(), 200);
    EXPECT_EQ(box->getMovement(kValueOffsetX), nullptr);
    EXPECT_EQ(box->getMovement(kValueOffsetY), nullptr);
    EXPECT_EQ(box->getMovement(kValueAlpha), nullptr);
}

TEST_F(SequenceActions, CommandListenersRunInsideTheStepThatStartsThem)
{
    sequence->setSequence("COMMAND 1: one\nPAUSE 1: 50\nCOMMAND 1: two\nWAIT 1:\nCOMMAND 1: three");
    std::vector<std::string> seen;
    // Reads the state of the PAUSE, action 1, at the moment each command is heard. It is still 1
    // at "one" and already 2 at "two", which does not wait for the pause to end because no WAIT
    // stands between them.
    log.onCommand = [&](const std::string& text) { seen.push_back(text + " " + std::to_string(state(1))); };
    sequence->play();
    EXPECT_EQ(seen, (std::vector<std::string>{"one 1", "two 2"})) << "the PAUSE started in the same step";
    EXPECT_EQ(state(0), Action::kDone);
    EXPECT_EQ(state(2), Action::kDone);
    stepUntil([&] { return seen.size() == 3; });
    EXPECT_EQ(seen.back(), "three 3");
}

// The stop comes from inside play(), while the step is still going through the actions. Neither
// the next action of the same track nor the one on track 2 may run afterwards.
TEST_F(SequenceActions, AListenerThatStopsTheSequenceEndsTheStep)
{
    sequence->setSequence("COMMAND 1: stop\nCOMMAND 1: never\nCOMMAND 2: never");
    log.onCommand = [&](const std::string& text) {
        if (text == "stop")
            sequence->stop(true);
    };
    sequence->play();
    EXPECT_FALSE(said("never"));
    EXPECT_FALSE(sequence->isPlaying());
}

TEST_F(SequenceActions, KringelOffErasesTheNewestRingAndOffallEveryRing)
{
    // KRINGEL lines name no object, so the test supplies the ring layer itself, under the name
    // "Kringel". The WAIT after each line lets one ring finish before the next begins, which gives
    // the rings a definite order.
    PRBasic<ZnKringel> ring = new ZnKringel(MSPoint(), MSPoint(80, 40), kKringelNoTimeCallback);
    sequence->addLayerObject("Kringel", ring);
    sequence->setSequence("KRINGEL 1: 20,20;10,10;#0000FF;;;100\nWAIT 1:\n"
                          "KRINGEL 1: 60,20;10,10;#0000FF;;;100\nWAIT 1:\n"
                          "KRINGEL 1: 40,20;10,10;#0000FF;;;100\nWAIT 1:\n"
                          "COMMAND 1: three\nKRINGEL 1: OFF\nWAIT 1:\nCOMMAND 1: two\nKRINGEL 1: offAll\nWAIT 1:\n"
                          "COMMAND 1: none");
    sequence->play();
    stepUntil([&] { return said("three"); });
    EXPECT_EQ(ring->getShownCount(), 3);
    stepUntil([&] { return said("two"); });
    EXPECT_EQ(ring->getShownCount(), 2);
    // Counted from the step that said "two", so this is the time offAll takes to clear both
    // remaining rings.
    const int32_t erasing = stepUntil([&] { return said("none"); });
    EXPECT_LT(erasing, 100);
    EXPECT_EQ(ring->getShownCount(), 0);
    stepUntil([&] { return !sequence->isPlaying(); }, 100);
    EXPECT_FALSE(sequence->isPlaying());
}

TEST_F(SequenceActions, StoppingTheSequenceSilencesARunningAnimAndDropsItsCallback)
{
    // Taken before the log below attaches. The log adds one callback and the running ANIM a
    // second, hence +2 during play and +1 once the sequence has let go of the control.
    const int32_t callbacks = control->producer.getList()->getCallbackCount();
    EventLog controlLog(control->producer);
    sequence->setSequence("ANIM 1: hero, walk");
    sequence->play();
    EXPECT_EQ(control->loads, (std::vector<std::string>{"walk"}));
    EXPECT_TRUE(control->isPlaying());
    EXPECT_EQ(control->producer.getList()->getCallbackCount(), callbacks + 2);
    sequence->stop(true);
    EXPECT_FALSE(control->isPlaying());
    EXPECT_EQ(control->producer.getList()->getCallbackCount(), callbacks + 1);
    // Events may be posted rather than sent at once, so they are delivered first; otherwise an
    // empty log would prove nothing.
    deliverIdleStepEvents();
    EXPECT_TRUE(controlLog.events.empty()) << "the control stopped silently";
    EXPECT_EQ(state(0), Action::kDone);
}

TEST_F(SequenceActions, APausedAnimPlaysOnAfterResume)
{
    sequence->setSequence("ANIM 1: hero, walk\nWAIT 1:\nCOMMAND 1: end");
    sequence->play();
    stepUntil([] { return false; }, 100);
    // The position is kept because the checks after resume() are relative to it, not to an assumed
    // exact value.
    const int32_t before = control->getPos();
    EXPECT_GE(before, 80);
    sequence->pause();
    stepUntil([] { return false; }, 200);
    EXPECT_EQ(state(0), Action::kRunning) << "the end that the control's pause posts is not the action's";
    EXPECT_EQ(control->getPos(), before);
    sequence->resume();
    const int32_t rest = stepUntil([&] { return said("end"); });
    EXPECT_TRUE(said("end"));
    // The clip runs 300 ms, so what remains is 300 less the position at the pause. With a position
    // of 90, the end must come between 200 and 250 ms after resume(); a restart from the beginning
    // would take longer.
    EXPECT_GE(rest, 300 - before - 10);
    EXPECT_LE(rest, 300 - before + 40);
}

// The WAIT names both tracks, so "after" can be heard only if the failed sound and the failed
// animation both count as ended. If either hung, the limit of 200 would run out and the command
// would be missing.
TEST_F(SequenceActions, ASoundOrControlThatCannotBeOpenedEndsAndTheTrackGoesOn)
{
    sequence->setSequence("SOUND 1: T:\\missing.wav\nANIM 2: hero, missing\nWAIT 1: 1, 2\nCOMMAND 1: after");
    sequence->play();
    stepUntil([&] { return said("after"); }, 200);
    EXPECT_TRUE(said("after"));
    EXPECT_EQ(state(0), Action::kDone);
    EXPECT_EQ(state(1), Action::kDone);
}

} // namespace
