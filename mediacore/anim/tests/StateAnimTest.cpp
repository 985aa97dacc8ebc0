/*
 * Moves a StateAnim between states with setState, goState and queueAnim and checks which clip and
 * frame it shows and which state changes it announces. The clock is manual: tick advances it and
 * sends kMsgTime through the animation's producer, which makes the animation work out its picture
 * for that time. A StateListener on the same producer collects the announced names until take
 * empties it, so each check covers what happened since the one before. A state's own clip bears
 * the state's name; a transition is a clip named "default" whose start and end states are the two
 * it joins.
 */
#include <mediacore/StateAnim.h>

#include "AnimTestSupport.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/RLayer.h>

#include <platform/Clock.h>
#include <vaultfs/FileManager.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

#include <memory>
#include <string>
#include <vector>

using namespace animtest;

namespace {

// Counts the pictures built.
class BuildCountingAnim : public StateAnim {
public:
    void finishBuild() override
    {
        // Counts first and then passes the call on, so the picture is still finished as in the
        // base class.
        ++builds;
        StateAnim::finishBuild();
    }
    int builds = 0;
};

class StateListener : public Linkable {
public:
    explicit StateListener(StateAnim& animation)
    {
        animation.getProducer().addCallback(RMemberCallback<StateListener>::create(this, &StateListener::cb));
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        // The swap leaves names empty, so the next take gives only what came after this one.
        out.swap(names);
        return out;
    }

private:
    bool cb(int32_t&, uint32_t message, RBasic* param, void*)
    {
        // The producer also carries the kMsgTime steps sent by tick. The cast below is valid only
        // for the state message, so the id must be tested first.
        if (message == kMsgStateChanged)
            names.emplace_back(static_cast<StateAnimNotify*>(param)->name.getStr());
        return false;
    }
    std::vector<std::string> names;
};

using Names = std::vector<std::string>;

class StateAnimation : public testing::Test {
protected:
    // The start value is a parameter so that a derived fixture can begin close to the wrap of the
    // tick counter.
    explicit StateAnimation(DWORD start = 1000) { platform::enableManualClock(start); }
    ~StateAnimation() override { platform::disableManualClock(); }

    // With the default arguments this makes the clip of a state; with the name "default" and two
    // state names it makes a transition.
    AnimListAnim* clip(const char* name, int32_t frames, int32_t fps, const char* from = "default",
                       const char* to = "default")
    {
        AnimListAnim* c = addClip(anim, anim.getRootList(), name, frames, {{1, 0, 1}});
        c->setFPS(fps);
        c->setStartState(from);
        c->setEndState(to);
        return c;
    }
    // Advances the clock by `ms` and sends the time step of the new tick.
    void tick(DWORD ms = 0)
    {
        platform::advanceClock(ms);
        // Read after the clock has moved, so the step carries the new time. With 0 ms it repeats
        // the present time, which is enough to bring up a picture that a state change has set.
        const int32_t t = static_cast<int32_t>(GetTickCount());
        int32_t result = 0;
        anim.getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t, t));
    }
    void expectShown(AnimListAnim* c, int32_t frame, const char* where)
    {
        EXPECT_EQ(anim.getCurrentClip(), c) << where;
        EXPECT_EQ(anim.getCurrentFrame(), frame) << where;
    }

    StRBasic<BuildCountingAnim> anim;
    // Must stay below anim: members are built in this order, and the listener attaches to anim's
    // producer in its constructor. It is also destroyed first.
    StateListener listener{anim};
};

TEST_F(StateAnimation, AFourFrameTransitionAtTenFramesPerSecondTakesFiveHundredMs)
{
    AnimListAnim* a = clip("a", 1, 10);
    AnimListAnim* b = clip("b", 1, 10);
    AnimListAnim* walk = clip("default", 4, 10, "a", "b");
    anim.setState("a");
    tick();
    expectShown(a, 0, "at rest");
    EXPECT_EQ(listener.take(), Names{"a"});

    // The walk takes (4 + 1) * 100 = 500 ms: 50 ms of the start clip, 400 ms of the four frames
    // and 50 ms of the target clip. The name of the new state is answered at once, but the message
    // is sent only when the walk completes.
    anim.goState("b");
    EXPECT_STREQ(anim.getStateName().getStr(), "b");
    EXPECT_TRUE(listener.take().empty()) << "goState sends nothing itself";
    tick(49);
    expectShown(a, 0, "first part: the start clip");
    tick(1);
    expectShown(walk, 0, "frames from 50 ms");
    tick(200);
    expectShown(walk, 2, "(250 - 50) * 4 / 400");
    // One millisecond before the middle part ends: (449 - 50) * 4 / 400 is 3.99, rounded down to
    // frame 3.
    tick(199);
    expectShown(walk, 3, "449 ms");
    tick(1);
    expectShown(b, 0, "last part: the target clip");
    EXPECT_TRUE(listener.take().empty());
    tick(49);
    EXPECT_TRUE(listener.take().empty()) << "499 ms";
    tick(1);
    expectShown(b, 0, "completed");
    EXPECT_EQ(listener.take(), Names{"b"});

    // State names are compared without regard to case, so this starts no walk.
    anim.goState("B");
    tick(1000);
    EXPECT_TRUE(listener.take().empty()) << "the current state in another case";
}

TEST_F(StateAnimation, GoingBackDuringAWalkTurnsItAround)
{
    AnimListAnim* a = clip("a", 1, 10);
    clip("b", 1, 10);
    AnimListAnim* walk = clip("default", 4, 10, "a", "b");
    anim.setState("a");
    anim.goState("b");
    tick(100);
    expectShown(walk, 0, "(100 - 50) * 4 / 400");
    // The walk is 100 ms in, so the way back enters at 500 - 100 = 400 ms. That is step (400 - 50)
    // * 4 / 400 = 3, shown backwards as frame 3 - 3 = 0, and the picture does not jump.
    anim.goState("a");
    tick(0);
    expectShown(walk, 0, "the same picture, now played backwards");
    tick(49);
    expectShown(walk, 0, "backwards: 3 - (399 * 4 / 400)");
    // State b is never announced, because its walk was turned around before it completed.
    EXPECT_EQ(listener.take(), Names{"a"}) << "only the first setState";
    tick(1);
    expectShown(a, 0, "50 ms: the start clip's part, now at the end");
    tick(49);
    EXPECT_TRUE(listener.take().empty());
    tick(1);
    EXPECT_EQ(listener.take(), Names{"a"}) << "back after 100 ms";
    expectShown(a, 0, "completed");
}

TEST_F(StateAnimation, OneFrameStatesShowAtOnceAndLongerOnesLoop)
{
    AnimListAnim* one = clip("one", 1, 10);
    AnimListAnim* ten = clip("ten", 10, 10);
    // Taken after the clips are added, so builds made during the setup do not count.
    const int builds = anim.builds;
    anim.setState("one");
    EXPECT_EQ(listener.take(), Names{"one"}) << "sent at once";
    EXPECT_EQ(anim.builds, builds) << "nothing built before the next tick";
    tick();
    expectShown(one, 0, "next tick");
    EXPECT_EQ(anim.builds, builds + 1);
    tick(500);
    EXPECT_EQ(anim.builds, builds + 1) << "an unchanged picture is not built again";

    anim.setState("ten");
    EXPECT_EQ(listener.take(), Names{"ten"});
    // Ten frames at 10 per second loop in 1000 ms, counted from setState: 950 ms gives frame 9,
    // and 1500 ms is 500 ms into the second pass, frame 5.
    tick();
    expectShown(ten, 0, "loop start");
    tick(950);
    expectShown(ten, 9, "950 ms");
    tick(50);
    expectShown(ten, 0, "1000 ms: again");
    tick(500);
    expectShown(ten, 5, "1500 ms");
    EXPECT_TRUE(listener.take().empty()) << "a loop never completes by itself";

    // An unknown state falls back to "default", which is announced even though no clip of that
    // name exists here; nothing is shown then.
    anim.setState("missing");
    EXPECT_STREQ(anim.getStateName().getStr(), "default");
    EXPECT_EQ(listener.take(), Names{"default"});
    tick();
    expectShown(nullptr, 0, "no clip");
}

TEST_F(StateAnimation, EnablingDrawsTheLastTicksPictureAndALateTickCompletesEveryStep)
{
    AnimListAnim* ten = clip("ten", 10, 10);
    AnimListAnim* x = clip("x", 4, 10);
    clip("y", 2, 10);
    AnimListAnim* z = clip("z", 1, 10);
    anim.setState("ten");
    tick();
    anim.enable(false);
    const int builds = anim.builds;
    // While switched off the frame goes on with the clock, 600 ms giving frame 6, but no picture
    // is built.
    tick(300);
    tick(300);
    EXPECT_EQ(anim.builds, builds);
    expectShown(ten, 6, "switched off, the picture still moves");
    anim.enable(true);
    EXPECT_EQ(anim.builds, builds + 1) << "built at once";
    tick();
    EXPECT_EQ(anim.builds, builds + 1) << "and not again";

    anim.setState("z");
    // Drops the message of setState itself, so the names counted below come from the queued steps
    // alone.
    listener.take();
    anim.queueAnim("z", "x", "z", false);
    anim.queueAnim("z", "y", "z", false);
    anim.queueAnim("z", "x", "z", false);
    // The three steps all end in z, so the state's name does not change while they run.
    EXPECT_STREQ(anim.getStateName().getStr(), "z");
    // x lasts 400 ms, y 200 ms: at 700 ms the third step is 100 ms in.
    tick(700);
    // Two of the three steps have ended by 700 ms, and this single tick announces both.
    EXPECT_EQ(listener.take(), (Names{"z", "z"}));
    // Three-part (start and end clips exist): part (400 / 5) / 2 = 40.
    expectShown(x, 0, "(100 - 40) * 4 / 320");
    // Reaches 1000 ms, the sum of 400, 200 and 400, so the last step completes as well.
    tick(300);
    EXPECT_EQ(listener.take(), Names{"z"});
    expectShown(z, 0, "the end clip");
}

TEST_F(StateAnimation, AMissingTransitionIsPlayedBackwardsFromTheOppositeOne)
{
    clip("a", 1, 10);
    AnimListAnim* b = clip("b", 1, 10);
    // Only the way from b to a exists, so the walk from a to b has to use it in reverse.
    AnimListAnim* walk = clip("default", 4, 10, "b", "a");
    anim.setState("a");
    anim.goState("b");
    tick(50);
    expectShown(walk, 3, "starts at the last frame");
    // At 250 ms two of the four frames have passed, (250 - 50) * 4 / 400 = 2, so counting from the
    // last frame gives 1.
    tick(200);
    expectShown(walk, 1, "3 - 2");
    tick(250);
    expectShown(b, 0, "completed");
    EXPECT_EQ(listener.take(), (Names{"a", "b"}));

    anim.goState("c");
    EXPECT_EQ(listener.take(), Names{"default"}) << "no clip for c: setState";
    EXPECT_STREQ(anim.getStateName().getStr(), "default");
}

// A state change walks only when the state left, a transition either way
// and the target all have clips; otherwise the target shows at once.
TEST_F(StateAnimation, AWalkNeedsTheStateLeftATransitionAndTheTarget)
{
    // Each bit of mask switches one of the four clips, so the 16 rounds cover every combination.
    for (int mask = 0; mask < 16; ++mask) {
        const bool hasStart = mask & 1;
        const bool hasForward = mask & 2;
        const bool hasBackward = mask & 4;
        const bool hasTarget = mask & 8;
        const std::string where = "start " + std::to_string(hasStart) + " forward " + std::to_string(hasForward) +
                                  " backward " + std::to_string(hasBackward) + " target " + std::to_string(hasTarget);
        StRBasic<StateAnim> walker;
        StateListener heard(walker);
        const auto add = [&](const char* name, int32_t frames, const char* from, const char* to) {
            AnimListAnim* c = addClip(walker, walker.getRootList(), name, frames, {{1, 0, 1}});
            c->setFPS(10);
            c->setStartState(from);
            c->setEndState(to);
            return c;
        };
        // Held by a counted reference because unlink takes the clip out of its list while the
        // pointer is still in use.
        PRBasic<AnimListAnim> a = add("a", 1, "default", "default");
        AnimListAnim* b = hasTarget ? add("b", 1, "default", "default") : nullptr;
        AnimListAnim* forward = hasForward ? add("default", 4, "a", "b") : nullptr;
        AnimListAnim* backward = hasBackward ? add("default", 4, "b", "a") : nullptr;
        walker.setState("a");
        // Unlinked only after setState("a"): the animation is then in state a without a clip for
        // it, which is the case to test.
        if (!hasStart)
            a->unlink();
        heard.take();
        walker.goState("b");
        const bool walks = hasStart && (hasForward || hasBackward) && hasTarget;
        // A walk announces nothing yet. Without one the target is announced at once, or "default"
        // when the target has no clip.
        EXPECT_EQ(heard.take(), walks ? Names{} : Names{hasTarget ? "b" : "default"}) << where;
        platform::advanceClock(100);
        const int32_t t = static_cast<int32_t>(GetTickCount());
        int32_t result = 0;
        walker.getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t, t));
        // 100 ms into 500: the first frame forwards, the last backwards.
        EXPECT_EQ(walker.getCurrentClip(), walks ? (hasForward ? forward : backward) : b) << where;
        EXPECT_EQ(walker.getCurrentFrame(), walks && !hasForward ? 3 : 0) << where;
    }
}

// A state change takes the first clip of each kind, whatever the case of its
// names and wherever the other kinds stand among them: the transition there,
// the one back when there is none, the state left and the target. With a base
// list its folder is searched and the root's clips are not.
TEST_F(StateAnimation, AStateChangeTakesTheFirstClipOfEachKind)
{
    for (const bool inBase : {false, true}) {
        const std::string where = inBase ? "in the base list" : "in the root";
        StRBasic<StateAnim> walker;
        AnimListList* root = walker.getRootList();
        AnimListList* folder = inBase ? addFolder(walker, root, "Sub") : root;
        const auto add = [&](AnimListList* into, const char* name, const char* from, const char* to) {
            AnimListAnim* c = addClip(walker, into, name, 4, {{1, 0, 1}});
            c->setFPS(10);
            c->setStartState(from);
            c->setEndState(to);
            return c;
        };
        // Clips of the same names in the root, placed there to be found by mistake if the search
        // did not keep to the folder.
        if (inBase) {
            add(root, "a", "default", "default");
            add(root, "default", "a", "b");
            add(root, "b", "default", "default");
        }
        // The clips kept in variables are the first of their kind and must be chosen; the ones
        // added without a variable are later doubles. Names and states differ in case throughout,
        // so an exact comparison would pick a wrong clip.
        AnimListAnim* back = add(folder, "Default", "B", "A");
        AnimListAnim* firstA = add(folder, "A", "DEFAULT", "Default");
        add(folder, "a", "default", "default");
        AnimListAnim* forward = add(folder, "default", "a", "b");
        AnimListAnim* firstB = add(folder, "b", "default", "default");
        add(folder, "DEFAULT", "A", "B");
        add(folder, "B", "default", "default");
        add(folder, "default", "b", "a");
        for (AnimListAnim* c : {firstA, firstB})
            c->setAnzFrames(1);
        if (inBase)
            walker.setBaseList("sub");
        walker.setState("a");
        // The clip of the new state is answered right after setState, before any tick.
        EXPECT_EQ(walker.getCurrentClip(), firstA) << where;

        const auto tickBy = [&](DWORD ms) {
            platform::advanceClock(ms);
            const int32_t t = static_cast<int32_t>(GetTickCount());
            int32_t result = 0;
            walker.getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t, t));
        };
        walker.goState("b");
        tickBy(0);
        EXPECT_EQ(walker.getCurrentClip(), firstA) << where << ": starts from the state left";
        tickBy(100);
        EXPECT_EQ(walker.getCurrentClip(), forward) << where;
        EXPECT_EQ(walker.getCurrentFrame(), 0) << where;
        // 600 ms after goState, so the 500 ms walk is over.
        tickBy(500);
        EXPECT_EQ(walker.getCurrentClip(), firstB) << where;

        // The transition back stands first of all.
        walker.goState("a");
        tickBy(100);
        EXPECT_EQ(walker.getCurrentClip(), back) << where;
        // Frame 0 at 100 ms shows that the b to a clip is played forwards; the other transition in
        // reverse would stand at frame 3.
        EXPECT_EQ(walker.getCurrentFrame(), 0) << where;
        tickBy(500);
        EXPECT_EQ(walker.getCurrentClip(), firstA) << where;
    }
}

// A state animation of its own class sends no state change while only its
// own handlers listen; a callback put in at any time hears every change
// made while it is in.
TEST_F(StateAnimation, EveryListenerPutInAtAnyTimeHearsTheStateChanges)
{
    // A plain StateAnim, not the counting class, so that its own class is what decides whether
    // messages are sent.
    PRBasic<StateAnim> plain = new StateAnim;
    addClip(*plain, plain->getRootList(), "a", 1, {{1, 0, 1}});
    addClip(*plain, plain->getRootList(), "b", 1, {{1, 0, 1}});
    plain->setState("a");
    for (int round = 0; round < 3; ++round) {
        auto heard = std::make_unique<StateListener>(*plain);
        // No transition joins a and b, so goState changes the state at once and needs no tick.
        plain->goState("b");
        plain->setState("missing");
        EXPECT_EQ(heard->take(), (Names{"b", "default"})) << "round " << round;
        // Destroying the listener takes it off the producer. The change to a is then made with
        // nobody listening, and the next round must hear its own changes again without this one.
        heard.reset();
        plain->setState("a");
    }
}

// A state change first completes the steps that ended by the tick, queued
// ones too, though no time step came since.
TEST_F(StateAnimation, AStateChangeCompletesTheStepsEndedBeforeIt)
{
    clip("a", 1, 10);
    AnimListAnim* b = clip("b", 1, 10);
    clip("x", 4, 10);
    anim.setState("a");
    anim.queueAnim("a", "x", "a", false);
    listener.take();
    // Only the clock moves and no time step is sent, so goState itself has to notice that the
    // queued step has ended.
    platform::advanceClock(500);
    anim.goState("b");
    // The a comes from the finished step of x and the b from goState, which changes at once
    // because no transition leads there.
    EXPECT_EQ(listener.take(), (Names{"a", "b"})) << "x lasts 400 ms";
    tick();
    expectShown(b, 0, "no walk from a to b");
}

TEST_F(StateAnimation, ZeroFramesPerSecondAndAnEmptyMiddleDivideByNothing)
{
    AnimListAnim* a = clip("a", 1, 10);
    AnimListAnim* b = clip("b", 1, 10);
    // With 0 frames per second the loop has no length to divide the time by; the last of its three
    // frames, 2, is shown instead.
    AnimListAnim* still = clip("still", 3, 0);
    // The way from a to b has frames but no duration, and the way back has a duration but no
    // frames.
    clip("default", 4, 0, "a", "b");
    clip("default", 0, 10, "b", "a");

    anim.setState("still");
    tick();
    expectShown(still, 2, "a 0 ms loop shows the last frame");
    tick(100);
    expectShown(still, 2, "and stays");

    // The messages are not taken until b is reached, so the check further down lists all three
    // states in order.
    anim.setState("a");
    tick();
    anim.goState("b");
    tick();
    expectShown(b, 0, "a 0 ms walk completes at the next tick with its end clip");
    EXPECT_EQ(listener.take(), (Names{"still", "a", "b"}));

    // 0 frames at 10 fps: 100 ms, part 50, middle 0.
    anim.goState("a");
    tick(49);
    expectShown(b, 0, "start clip for the first part");
    tick(1);
    expectShown(a, 0, "end clip after it");
    // 49 + 1 + 50 ms make up the full 100 ms, and only now is the change announced.
    tick(50);
    EXPECT_EQ(listener.take(), Names{"a"});
}

class StateAnimationAtTheWrap : public StateAnimation {
protected:
    // 0xFFFFFF00 is 256 ms before the 32-bit tick counter starts again at 0.
    StateAnimationAtTheWrap() : StateAnimation(0xFFFFFF00u) {}
};

TEST_F(StateAnimationAtTheWrap, AWalkCrossesTheTickWrap)
{
    clip("a", 1, 10);
    AnimListAnim* b = clip("b", 1, 10);
    AnimListAnim* ten = clip("ten", 10, 10);
    AnimListAnim* walk = clip("default", 4, 10, "a", "b");
    anim.setState("a");
    anim.goState("b");
    // Still 6 ms short of the wrap, at frame (250 - 50) * 4 / 400 = 2.
    tick(250);
    expectShown(walk, 2, "256 ms before the wrap plus 250");
    // The counter is now at 244, less than when the walk began. The walk completes only if the
    // elapsed time is taken as a difference that survives the wrap.
    tick(250);
    expectShown(b, 0, "completed past the wrap");
    EXPECT_EQ(listener.take(), (Names{"a", "b"}));

    anim.setState("ten");
    tick(50);
    expectShown(ten, 0, "loop start");
    // 350 ms into a 1000 ms loop, which gives frame 3.
    tick(300);
    expectShown(ten, 3, "the loop walks on");
}

class StateAnimationOnDisk : public StateAnimation {
protected:
    StateAnimationOnDisk()
    {
        // The save folder is made first, since the file manager is given its path.
        tree.folder("save");
        globalFileManagement = new FileManager((tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
    }
    // Runs before tree is destroyed, so the folder is still there while the file manager is
    // released.
    ~StateAnimationOnDisk() override { PRBasic<FileManager>::release(globalFileManagement); }
    TempTree tree;
};

TEST_F(StateAnimationOnDisk, LoadingByNameSendsDefaultTwiceAndDropsEveryPlan)
{
    StRBasic<MemAnimation> source;
    addImage(source, 1, 2, 2, 0x0000FF);
    addObject(source, 1, 1);
    // Three frames at 10 per second, a loop of 300 ms.
    AnimListAnim* rest = addClip(source, source.getRootList(), "default", 3, {{1, 0, 1}});
    rest->setFPS(10);
    ASSERT_TRUE(source.saveAnimation(tree.windows("s.ani").c_str()));

    clip("ten", 10, 10);
    // Leaves a running loop behind; the load has to replace it, or the frame count checked below
    // would be 10.
    anim.setState("ten");
    listener.take();
    ASSERT_TRUE(anim.loadAnimation(MCString(tree.windows("s.ani").c_str())));
    EXPECT_EQ(listener.take(), (Names{"default", "default"}));
    EXPECT_STREQ(anim.getStateName().getStr(), "default");
    tick(100);
    // The loaded clip is a new object that the test has no pointer to, so it is recognised by its
    // number of frames. The null check must come first and stop the test.
    ASSERT_NE(anim.getCurrentClip(), nullptr);
    EXPECT_EQ(anim.getCurrentClip()->getAnzFrames(), 3) << "the loaded default loop";
    EXPECT_EQ(anim.getCurrentFrame(), 1) << "3 * 100 / 300";

    // A failed load announces nothing, yet it still drops the clips and the loop that were there.
    EXPECT_FALSE(anim.loadAnimation(MCString(tree.windows("none.ani").c_str())));
    EXPECT_TRUE(listener.take().empty());
    tick(100);
    expectShown(nullptr, 0, "a failed load leaves no clip");
}

} // namespace
