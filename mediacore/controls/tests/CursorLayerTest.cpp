/*
 * Drives a CursorLayer through a small layer tree on a manual clock and checks pointer shapes,
 * simulated input and glides. The fixture nests spot in group in layer and adds the pointer to the
 * layer; Spot answers hits and records mouse messages, ShapeGroup answers the shape question, and
 * Counter watches what a layer sends. Tests set a position or queue a step and then call tick(),
 * since automatic shapes and simulated steps are worked off on time messages. The number and order
 * of ticks are therefore part of what is checked.
 */
#include <mediacore/CursorLayer.h>

#include "anim/tests/AnimTestSupport.h"

#include <mediacore/DisplayNotify.h>

#include <platform/Clock.h>
#include <vaultfs/RDiskFile.h>

#include <gtest/gtest.h>
#include <testsupport/TempTree.h>

#include <string>
#include <vector>

namespace {

std::string text(const MString& s)
{
    return s.getStr();
}

// A layer covering a rectangle that answers hits there and records the mouse
// messages it receives.
class Spot : public RLayer {
public:
    explicit Spot(const MSRect& rect) : area(rect)
    {
        getProducer().addCallback(RMemberCallback<Spot>::create(this, &Spot::cb, nullptr, -5));
    }
    RRegion& getCoverage() override { return area; }
    std::vector<uint32_t> received;
    std::vector<MSPoint> at;

private:
    bool cb(int32_t& result, uint32_t id, RBasic* param, void*)
    {
        if (id == kMsgHitTest) {
            setHitResult(result, static_cast<MouseNotify*>(param), this);
            return true;
        }
        // The expectations apply to every recorded message: the layer that was hit must be named
        // as sender, and event must be 0. The message is not marked as handled, so it can travel
        // on.
        if (id <= kMsgRButtonUp || id == kMsgMouseMove) {
            auto* mouse = static_cast<MouseNotify*>(param);
            EXPECT_EQ(mouse->sender, this);
            EXPECT_EQ(mouse->event, 0);
            received.push_back(id);
            at.push_back(MSPoint(mouse->x, mouse->y));
        }
        return false;
    }
    RRegion area;
};

// A group covering a rectangle that answers the shape question for its
// children.
class ShapeGroup : public RMultiLayer {
public:
    explicit ShapeGroup(const MSRect& rect) : area(rect)
    {
        getProducer().addCallback(RMemberCallback<ShapeGroup>::create(this, &ShapeGroup::cb));
    }
    RRegion& getCoverage() override { return area; }

private:
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        // Returning true marks the question as answered. Prefix and state are joined later, so
        // hand and Point select the clip hand_Point.
        if (id != kMsgCursorShape)
            return false;
        auto* ask = static_cast<CursorShapeNotify*>(param);
        ask->answerState = "Point";
        ask->answerPrefix = "hand";
        return true;
    }
    RRegion area;
};

class Counter : public Linkable {
public:
    Counter(RLayer& layer, uint32_t message, int32_t priority = 0) : id(message)
    {
        // kCallAfterHandled lets the counter see messages that an earlier callback has already
        // handled.
        layer.getProducer().addCallback(
            RMemberCallback<Counter>::create(this, &Counter::cb, nullptr, priority, RCallback::kCallAfterHandled));
    }
    std::vector<int32_t> values;
    int count = 0;

private:
    bool cb(int32_t&, uint32_t message, RBasic* param, void*)
    {
        if (message != id)
            return false;
        ++count;
        // Only simulation notices carry a value; other messages are counted without one.
        if (auto* done = dynamic_cast<SimulateNotify*>(param))
            values.push_back(done->value);
        return false;
    }
    uint32_t id;
};

class Pointer : public testing::Test {
protected:
    Pointer()
    {
        // The manual clock is set before anything else, so that only tick() moves time. The clips
        // get no frames, as the tests look at state names only.
        platform::enableManualClock(3000);
        group->addLayer(spot);
        layer->addLayer(group);
        for (const char* name : {"norm", "Norm", "hand_norm", "hand_Point", "hand_Click"})
            animtest::addClip(*pointer, pointer->getRootList(), name, 1, {});
        pointer->setClickThreshold(256);
        pointer->setPriority(100);
        layer->addLayer(pointer);
        layer->setCursor(pointer);
    }
    ~Pointer() override { platform::disableManualClock(); }

    // Without an argument this sends a time step at the same instant, which is enough to settle
    // the shape or to start a queued step.
    void tick(DWORD ms = 0)
    {
        platform::advanceClock(ms);
        const int32_t t = int32_t(GetTickCount());
        int32_t result = 0;
        layer->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t, t));
    }
    std::string shown() const { return text(pointer->getStateName()); }

    PRBasic<CursorLayer> layer = new CursorLayer;
    PRBasic<ShapeGroup> group = new ShapeGroup(MSRect(0, 0, 50, 50));
    PRBasic<Spot> spot = new Spot(MSRect(0, 0, 50, 50));
    PRBasic<StateAnim> pointer = new StateAnim;
};

// A pressed point becomes Click in whatever case it is written, while Grab keeps its name and
// gives hand_Grab. An empty prefix adds no underscore: "" with Point pressed is plain Click.
TEST(PointerPrefix, StateNamesWithPrefixAndPress)
{
    struct Case {
        const char* prefix;
        const char* state;
        bool down;
        const char* name;
    };
    const Case cases[] = {
        {"", "Point", true, "Click"},     {"hand", "point", true, "hand_Click"}, {"hand", "POINT", true, "hand_Click"},
        {"hand", "Grab", true, "hand_Grab"}, {"", "norm", false, "norm"},        {"hand", "Point", false, "hand_Point"},
    };
    PRBasic<CursorLayer> layer = new CursorLayer;
    for (const Case& c : cases)
        EXPECT_EQ(text(layer->getPrefix(c.prefix, c.state, c.down)), c.name) << c.prefix << " " << c.state;
}

TEST_F(Pointer, AutoShapeAsksUpTheParentsAndFallsBackToNorm)
{
    Counter changes(*pointer, kMsgStateChanged);
    // (10, 10) lies inside the rectangles of spot and group, which end at 50; (100, 100) further
    // down misses both.
    layer->setCursorPos(10, 10);
    tick();
    EXPECT_EQ(shown(), "hand_Point") << "the spot does not answer, its group does";
    EXPECT_EQ(text(layer->getCursorState()), "Point");
    EXPECT_EQ(pointer->getOffset(), MSPoint(10, 10));

    layer->setCursorDown(true);
    EXPECT_EQ(shown(), "hand_Click") << "a changed pressed flag is applied";
    // Counting starts here so that earlier changes do not matter. POINT has to compare equal to
    // the Point already in force.
    const int before = changes.count;
    layer->setCursorState("POINT");
    EXPECT_EQ(changes.count, before) << "the same state in another case is not applied again";
    layer->setCursorDown(false);

    layer->setCursorPos(100, 100);
    tick();
    EXPECT_EQ(shown(), "norm") << "nothing answers: the layer itself says norm, without prefix";

    // With auto shape off, going back over the group must leave norm in place, although the group
    // would still answer Point.
    layer->enableAutoShape(false);
    layer->setCursorPos(10, 10);
    tick();
    EXPECT_EQ(shown(), "norm");
}

TEST_F(Pointer, ASimulatedClickInjectsIntoTheLayerUnderTheSimulatedPointer)
{
    Counter done(*layer, kMsgSimulateDone);
    layer->enableAutoShape(false);
    layer->setCursorPos(20, 30);
    // The simulated pointer starts from the real position, (20, 30). The move to (200, 200)
    // afterwards must not change where the click lands.
    layer->setSimulation(true);
    layer->setCursorPos(200, 200);
    EXPECT_EQ(layer->getSimCursorPos(), MSPoint(20, 30)) << "the real pointer moved, the simulated one not";
    // 7 is the caller's own value and comes back in kMsgSimulateDone. The press goes out on the
    // first tick, and the notice must have arrived by the third, after the release.
    layer->simClick(0, 7);
    tick();
    EXPECT_EQ(spot->received, std::vector<uint32_t>({kMsgLButtonDown, kMsgMouseMove}));
    EXPECT_TRUE(done.values.empty());
    tick(10);
    EXPECT_TRUE(done.values.empty()) << "the press sends nothing";
    tick(10);
    EXPECT_EQ(done.values, std::vector<int32_t>{7});
    ASSERT_GE(spot->received.size(), 3u);
    EXPECT_EQ(spot->received[2], kMsgLButtonUp);
    EXPECT_EQ(spot->at[0], MSPoint(20, 30));
    EXPECT_EQ(layer->getSimState(), CursorLayer::kSimIdle);

    // A glide of 0 pixels in 0 ms jumps and completes on the next tick.
    layer->simSetCursorPos(20, 30, 0, 0, 5);
    tick(10);
    // The list still holds just the 7 here; the 5 may only arrive with the next tick.
    EXPECT_TRUE(done.values.size() == 1);
    tick(10);
    EXPECT_EQ(done.values, std::vector<int32_t>({7, 5}));

    // Steps queued while the simulation is off are dropped.
    layer->setSimulation(false);
    // The 8 must never be reported, so the count stays at 2 even after two more ticks.
    layer->simClick(0, 8);
    tick(10);
    tick(10);
    EXPECT_EQ(done.values.size(), 2u);
}

TEST_F(Pointer, RealInputIsSwallowedWhileSimulating)
{
    Counter presses(*layer, kMsgLButtonDown, 50);
    const auto press = [&] {
        // result starts at -1, so the 0 required below shows that a callback wrote it. Without
        // simulation the same press must not be swallowed.
        int32_t result = -1;
        PRBasic<MouseNotify> mouse = new MouseNotify(nullptr, 0, 0, 10, 10);
        const bool handled = layer->getProducer().sendCallback(result, kMsgLButtonDown, mouse);
        return handled && result == 0;
    };
    EXPECT_FALSE(press());
    layer->setSimulation(true);
    EXPECT_TRUE(press());
    int32_t result = 0;
    // The position lies inside the spot, so an answer from the layer shows that the hit did not
    // get through to it.
    PRBasic<MouseNotify> hit = new MouseNotify(nullptr, 0, 0, 10, 10);
    EXPECT_TRUE(layer->getProducer().sendCallback(result, kMsgHitTest, hit));
    EXPECT_EQ(static_cast<RBasic*>(hit->object), static_cast<RBasic*>(layer)) << "hits are answered by the layer";
    EXPECT_TRUE(spot->received.empty());
}

TEST_F(Pointer, MovingTheRealPointerBendsTheFollowingGlideWithoutRestart)
{
    Counter done(*layer, kMsgSimulateDone);
    layer->enableAutoShape(false);
    layer->setCursorPos(10, 10);
    layer->setSimulation(true);
    layer->setCursorPos(110, 10);
    layer->simFollowRealCursor(1000, 0, 9);
    // The ticks fall at 0, 500, 501, 1000 and 1001 ms of the glide. At 500 ms the target moves
    // from x 110 to 210, yet the end stays at 1000 ms: the glide keeps its clock and only changes
    // its path. By the last tick the value 9 must have arrived.
    tick();
    ASSERT_EQ(layer->getSimState(), CursorLayer::kSimFollowReal);
    tick(500);
    const MSPoint half = layer->getSimCursorPos();
    // Only the bounds are checked, so the test does not depend on the speed curve of the glide.
    EXPECT_GT(half.x, 10);
    EXPECT_LT(half.x, 110);
    layer->setCursorPos(210, 10);
    EXPECT_EQ(layer->getSimCursorPos(), half) << "no jump";
    tick(1);
    EXPECT_GE(layer->getSimCursorPos().x, half.x);
    tick(499);
    tick(1);
    EXPECT_EQ(done.values, std::vector<int32_t>{9}) << "done at the first glide's end";
    EXPECT_EQ(layer->getSimCursorPos(), MSPoint(210, 10));
}

// Counts the loads of the shape and whether they succeeded.
class LoadCountingAnim : public StateAnim {
public:
    bool loadAnimation(IFile* file) override
    {
        loads.push_back(StateAnim::loadAnimation(file));
        return loads.back();
    }
    using StateAnim::loadAnimation;
    std::vector<bool> loads;
};

TEST(PointerShape, SwitchingTheSimulationOffReloadsTheRealShapeFromItsStart)
{
    platform::enableManualClock(3000);
    TempTree tree;
    StRBasic<MemAnimation> source;
    animtest::addClip(source, source.getRootList(), "norm", 1, {});
    ASSERT_TRUE(source.saveAnimation(tree.windows("hand.ani").c_str()));
    PRBasic<RDiskFile> file = new RDiskFile;
    ASSERT_TRUE(file->open(tree.windows("hand.ani").c_str(), RDiskFile::kModeRead));

    PRBasic<CursorLayer> layer = new CursorLayer;
    PRBasic<LoadCountingAnim> pointer = new LoadCountingAnim;
    // The counting pointer has to be in place before the shape is set, or the first load would go
    // unseen.
    layer->setCursor(pointer);
    layer->setCursorShape(static_cast<IFile*>(file));
    layer->setSimulation(true);
    // The real shape is read again from the same open file, which the first load has already read
    // through. This load can succeed only if reading starts at the beginning again.
    layer->setSimulation(false);
    EXPECT_EQ(pointer->loads, std::vector<bool>({true, true, true})) << "real shape, simulated, real again";
    EXPECT_EQ(text(pointer->getStateName()), "norm");
    platform::disableManualClock();
}

} // namespace
