// Time steps through a group of buttons: a group passes by a child in which
// the step would change nothing, so these check that every callback of a
// game, wherever it sits, still gets each step, and that every state that
// acts on time still does.
#include <mediacore/ZnButton.h>

#include "anim/tests/AnimTestSupport.h"
#include "display/tests/LayerTestSupport.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/RImageSprite.h>

#include <corelib/RMovement.h>
#include <platform/Clock.h>
#include <vaultfs/RMemFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kEnter = 0x01000001;
constexpr uint32_t kLeave = 0x01000002;

// Counts the time steps reaching a layer, as a game's callback would, and
// runs a hook on the first.
class StepCounter : public Linkable {
public:
    explicit StepCounter(RLayer& layer)
    {
        layer.getProducer().addCallback(RMemberCallback<StepCounter>::create(this, &StepCounter::cb));
    }
    int steps = 0;
    std::function<void()> hook;

private:
    bool cb(int32_t&, uint32_t message, RBasic*, void*)
    {
        if (message != kMsgTime)
            return false;
        ++steps;
        if (hook)
            std::exchange(hook, nullptr)();
        return false;
    }
};

// A game's button with a time callback of its own.
class GameButton : public ZnButton {
public:
    GameButton() { getProducer().addCallback(RMemberCallback<GameButton>::create(this, &GameButton::cb)); }
    int steps = 0;

private:
    bool cb(int32_t&, uint32_t message, RBasic*, void*)
    {
        steps += message == kMsgTime ? 1 : 0;
        return false;
    }
};

class ButtonTimeStep : public testing::Test {
protected:
    ButtonTimeStep() { platform::enableManualClock(1000); }
    ~ButtonTimeStep() override
    {
        root.removeAllLayers();
        platform::disableManualClock();
    }

    // One object, so each button's animation has a sprite, and three looks,
    // each with an image of its own. Clones share the images.
    static PRBasic<MemAnimation> makeLooks()
    {
        PRBasic<MemAnimation> looks = new MemAnimation;
        PRBasic<AnimObject> object = looks->newAnimObject();
        object->setIDs(0, -1, -1);
        object->setChannels(1);
        RDListIterator<AnimObject> objects(looks->getObjects());
        objects.addTail(object);
        const char* names[] = {"norm_idle", "norm_mouseover", "norm_pressed"};
        for (int32_t i = 0; i < 3; ++i) {
            PRBasic<MemAnimImage> image = new MemAnimImage;
            image->setId(i + 1);
            PRBasic<RBitmap> bitmap = new RBitmap;
            GfxFormat format;
            format.setStdGfxFormat(6);
            bitmap->setFormat(format);
            bitmap->setBaseSize(MSPoint(4, 4));
            bitmap->createMem();
            image->setBitmap(bitmap);
            looks->getImageList()->setImage(image);
            AnimListAnim* clip = animtest::addClip(*looks, looks->getRootList(), names[i], 1, {});
            PRBasic<AnimObjectFrames> table = new AnimObjectFrames(clip);
            table->setId(0);
            table->setMode(AnimObjectFrames::kModeCells);
            table->setAnzFC(1, 1);
            table->getFrame(0, 0)->setImageno(uint32_t(i + 1));
            clip->setObjectFrames(table);
        }
        return looks;
    }

    template <class Button = ZnButton>
    Button* addButton(uint32_t flags = kButtonActive | kButtonPressable | kButtonMouseoverClips)
    {
        PRBasic<Button> button = new Button;
        button->cloneAnim(looks);
        button->setFlags(flags);
        root.addLayer(button);
        return button;
    }
    static RLayer* spriteOf(ZnButton* button) { return button->getStateAnim()->getFirstLayer(); }
    static RBitmap* shown(ZnButton* button) { return static_cast<RImageSprite*>(spriteOf(button))->getBitmap(); }
    RBitmap* imageOf(int32_t look) const { return looks->getImage(look + 1)->getBitmap(); }
    void step(DWORD ms = 40)
    {
        platform::advanceClock(ms);
        const int32_t t = static_cast<int32_t>(GetTickCount());
        int32_t result = 0;
        root.getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t, t));
    }
    static void send(ZnButton* button, uint32_t message)
    {
        int32_t result = 0;
        button->getProducer().sendCallback(result, message, new MouseNotify(button, int32_t(message), 0, 0, 0));
    }

    void randomChanges(int fillers);

    PRBasic<MemAnimation> looks = makeLooks();
    StRBasic<RMultiLayer> root;
};

TEST_F(ButtonTimeStep, AGameCallbackAnywhereInAnIdleButtonGetsEveryStep)
{
    ZnButton* button = addButton();
    ASSERT_NE(spriteOf(button), nullptr);
    PRBasic<RImageSprite> added = new RImageSprite;
    button->addLayer(added);
    step();
    ASSERT_EQ(button->getState(), ZnButton::kIdle);
    ASSERT_TRUE(button->idleOnTime()) << "the scene starts idle";
    struct Place {
        const char* what;
        RLayer* layer;
    };
    const Place places[] = {{"the button", button},
                            {"its state animation", button->getStateAnim()},
                            {"the animation's sprite", spriteOf(button)},
                            {"a sprite the game added to the button", added},
                            {"the group above", &root}};
    for (const Place& p : places) {
        StepCounter counter(*p.layer);
        for (int i = 0; i < 3; ++i)
            step();
        EXPECT_EQ(counter.steps, 3) << p.what;
    }
    EXPECT_TRUE(button->idleOnTime()) << "idle again once the game's callbacks are gone";
}

// A group keeps what it learnt of a child's callbacks until they change: a
// game's callback taken out of and put back into a deep child, over and over
// while the button stays idle, gets exactly the steps made while it is in.
TEST_F(ButtonTimeStep, AGameCallbackGetsTheStepsWhileItIsRegisteredOnly)
{
    ZnButton* button = addButton();
    step();
    RLayer* deep = spriteOf(button);
    StepCounter counter(*deep);
    RCallback* callback = deep->getProducer().getList()->getCallback(deep->getProducer().getList()->getCallbackCount() - 1);
    ASSERT_EQ(callback->getOwner(), static_cast<Linkable*>(&counter));
    PRBasic<RCallback> held(callback);
    int expected = 0;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i <= round; ++i, ++expected)
            step();
        EXPECT_FALSE(button->idleOnTime()) << "round " << round;
        callback->remove();
        EXPECT_TRUE(button->idleOnTime()) << "round " << round;
        for (int i = 0; i < 2; ++i)
            step();
        EXPECT_EQ(counter.steps, expected) << "round " << round;
        deep->getProducer().addCallback(callback);
    }
    step();
    EXPECT_EQ(counter.steps, expected + 1);
}

TEST_F(ButtonTimeStep, AGameButtonAndABoundMovementGetEveryStep)
{
    GameButton* own = addButton<GameButton>();
    ZnButton* moved = addButton();
    step();
    PRBasic<RMovement> ramp(new RMovement1DLinear(0, 100, 100));
    spriteOf(moved)->bindMovement(kValueOffsetX, ramp, 0, 1, true);
    step(50);
    EXPECT_EQ(spriteOf(moved)->getOffset().x, 50) << "a movement deep in an otherwise idle button";
    step(50);
    EXPECT_EQ(spriteOf(moved)->getOffset().x, 100);
    EXPECT_EQ(own->steps, 3) << "a game's subclass keeps its own time";
}

TEST_F(ButtonTimeStep, StatesThatActOnTimeStillDoThroughTheGroup)
{
    ZnButton* fresh = addButton();
    ZnButton* latching = addButton(kButtonActive | kButtonPressable | kButtonLatching | kButtonMouseoverClips);
    ZnButton* hovered = addButton();
    EXPECT_FALSE(fresh->idleOnTime()) << "the initial state ends on the first step";
    step();
    EXPECT_EQ(fresh->getState(), ZnButton::kIdle);

    send(latching, kEnter);
    send(latching, kMsgLButtonDown);
    send(latching, kMsgLButtonUp);
    ASSERT_EQ(latching->getState(), ZnButton::kLatched);
    step(1000);
    EXPECT_EQ(latching->getState(), ZnButton::kLatched) << "not yet after the pressed time";
    step(1);
    EXPECT_EQ(latching->getState(), ZnButton::kMouseover) << "the latch runs out on the step after it";

    ASSERT_EQ(shown(hovered), imageOf(0));
    send(hovered, kEnter);
    EXPECT_EQ(shown(hovered), imageOf(0)) << "the new look is built on the next step";
    step();
    EXPECT_EQ(shown(hovered), imageOf(1));
    send(hovered, kLeave);
    step();
    EXPECT_EQ(shown(hovered), imageOf(0));
}

// A group keeps a child's idle answer until something it rests on changes:
// each change below, made to a button found idle and kept so, reaches the
// next step, with the button straight in the root or inside a plain group.
TEST_F(ButtonTimeStep, EveryChangeAKeptIdleAnswerRestsOnReachesTheNextStep)
{
    struct Change {
        const char* what;
        // Makes the change; the returned check holds after the next step.
        std::function<std::function<bool()>(ZnButton*)> make;
    };
    std::unique_ptr<StepCounter> counter;
    const auto moved = [](RLayer* layer) {
        layer->bindMovement(kValueOffsetX, new RMovement1DLinear(0, 100, 40), 0, 1, true);
        return [layer] { return layer->getOffset().x == 100; };
    };
    const Change changes[] = {
        {"a game callback on the sprite",
         [&](ZnButton* b) {
             counter = std::make_unique<StepCounter>(*spriteOf(b));
             return std::function<bool()>([&] { return counter->steps == 1; });
         }},
        {"a movement on the button", [&](ZnButton* b) { return std::function<bool()>(moved(b)); }},
        {"a movement on the state animation",
         [&](ZnButton* b) { return std::function<bool()>(moved(b->getStateAnim())); }},
        {"a movement on the sprite", [&](ZnButton* b) { return std::function<bool()>(moved(spriteOf(b))); }},
        {"a fresh button put into the button",
         [&](ZnButton* b) {
             PRBasic<ZnButton> inner = new ZnButton;
             inner->cloneAnim(looks);
             b->addLayer(inner);
             ZnButton* kept = inner;
             return std::function<bool()>([kept] { return kept->getState() == ZnButton::kIdle; });
         }},
        {"the mouse entering",
         [&](ZnButton* b) {
             send(b, kEnter);
             return std::function<bool()>([this, b] { return shown(b) == imageOf(1); });
         }},
        {"a state set on the animation",
         [&](ZnButton* b) {
             b->getStateAnim()->setState("norm_pressed");
             return std::function<bool()>([this, b] { return shown(b) == imageOf(2); });
         }},
        {"a clip queued on the animation",
         [&](ZnButton* b) {
             b->getStateAnim()->queueAnim("norm_idle", "norm_pressed", "norm_idle", false);
             return std::function<bool()>([this, b] { return shown(b) == imageOf(2); });
         }},
        {"a failed load into the animation",
         [&](ZnButton* b) {
             PRBasic<RMemFile> empty = new RMemFile;
             EXPECT_FALSE(b->getStateAnim()->loadAnimation(static_cast<IFile*>(empty)));
             return std::function<bool()>([b] { return b->getStateAnim()->idleOnTime(); });
         }},
    };
    for (const Change& c : changes) {
        for (const bool nested : {false, true}) {
            const std::string where = std::string(c.what) + (nested ? " (in a group)" : "");
            root.removeAllLayers();
            ZnButton* button = addButton();
            RLayer* top = button;
            if (nested) {
                PRBasic<RMultiLayer> group = new RMultiLayer;
                root.addLayer(group);
                group->addLayer(button);
                top = group;
            }
            step();
            step();
            ASSERT_TRUE(top->idleOnTimeKept()) << where;
            const std::function<bool()> reached = c.make(button);
            EXPECT_FALSE(top->idleOnTimeKept()) << where;
            step();
            EXPECT_TRUE(reached()) << where;
            counter.reset();
        }
    }
}

// Releasing a latching button keeps its pressed look, so only the new state
// tells the group that the latch must be timed.
// A look is built on the step after the hover, and from then on the button
// and its animation have changed until a frame records them; after it they
// are settled again, so later frames pass them by.
TEST_F(ButtonTimeStep, ALookBuiltOnAStepChangesTheButtonUntilAFrameRecordsIt)
{
    ZnButton* button = addButton();
    StateAnim* anim = button->getStateAnim();
    step();
    finishFrame(root);
    ASSERT_EQ(button->sinceDrawn(nullptr), SinceDrawn::Settled);
    send(button, kEnter);
    EXPECT_EQ(button->sinceDrawn(nullptr), SinceDrawn::Settled) << "nothing is built before the step";
    step();
    ASSERT_EQ(shown(button), imageOf(1));
    EXPECT_EQ(button->sinceDrawn(nullptr), SinceDrawn::Changed);
    EXPECT_EQ(anim->sinceDrawn(nullptr), SinceDrawn::Changed);
    finishFrame(root);
    EXPECT_EQ(button->sinceDrawn(nullptr), SinceDrawn::Settled);
    EXPECT_EQ(anim->sinceDrawn(nullptr), SinceDrawn::Settled);
    step();
    EXPECT_EQ(button->sinceDrawn(nullptr), SinceDrawn::Settled) << "a step that builds nothing changes nothing";
}

TEST_F(ButtonTimeStep, ALatchTakenWhileTheLookStaysRunsOut)
{
    ZnButton* latching = addButton(kButtonActive | kButtonPressable | kButtonLatching | kButtonMouseoverClips);
    step();
    send(latching, kEnter);
    send(latching, kMsgLButtonDown);
    step();
    step();
    ASSERT_TRUE(latching->idleOnTimeKept()) << "pressed and drawn";
    send(latching, kMsgLButtonUp);
    ASSERT_EQ(latching->getState(), ZnButton::kLatched);
    EXPECT_FALSE(latching->idleOnTimeKept());
    step(1001);
    EXPECT_EQ(latching->getState(), ZnButton::kMouseover);
}

// Random scenes of buttons in plain groups, each round a few random changes
// (hover, presses, enabling, game callbacks put in and taken out anywhere,
// movements, buttons added, moved and taken out), then a step: every game
// callback gets exactly the steps made while it is in, and every movement
// bound for the step has moved its layer. With `fillers`, the root also
// holds that many idle sprites of priorities around the buttons', which game
// callbacks may watch too.
void ButtonTimeStep::randomChanges(int fillers)
{
    std::mt19937 random(7);
    const auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
    std::vector<PRBasic<RMultiLayer>> groups;
    for (int i = 0; i < 3; ++i) {
        groups.emplace_back(new RMultiLayer);
        (i == 2 ? static_cast<RMultiLayer*>(groups[0]) : &root)->addLayer(groups.back());
    }
    struct Watched {
        std::unique_ptr<StepCounter> counter;
        ZnButton* button;  // null on a group
        int expected = 0;
    };
    std::vector<Watched> watched;
    std::vector<ZnButton*> buttons;
    const auto anyGroup = [&]() -> RMultiLayer* { return pick(4) == 3 ? &root : static_cast<RMultiLayer*>(groups[pick(3)]); };
    const auto nodeOf = [&](ZnButton* b) -> RLayer* {
        RLayer* nodes[] = {b, b->getStateAnim(), spriteOf(b)};
        return nodes[pick(3)];
    };
    const auto addOne = [&] {
        ZnButton* b = addButton(kButtonActive | kButtonPressable | kButtonLatching | kButtonMouseoverClips);
        anyGroup()->addLayer(b);
        buttons.push_back(b);
    };
    std::vector<PRBasic<RImageSprite>> idle;
    for (int i = 0; i < fillers; ++i) {
        idle.emplace_back(new RImageSprite);
        idle.back()->setPriority(i - fillers / 2);
        root.addLayer(idle.back());
    }
    // A button's sprite is placed anew when its animation builds a new look
    // in the same step; with idle sprites, movements go to those, buttons
    // and animations.
    const auto movable = [&](ZnButton* b) -> RLayer* {
        if (idle.empty())
            return nodeOf(b);
        RLayer* nodes[] = {b, b->getStateAnim(), idle[pick(idle.size())]};
        return nodes[pick(3)];
    };
    for (int i = 0; i < 6; ++i)
        addOne();
    for (int round = 0; round < 400; ++round) {
        std::vector<RLayer*> moving;
        for (size_t n = pick(4); n > 0; --n) {
            ZnButton* b = buttons[pick(buttons.size())];
            switch (pick(9)) {
            case 0:
                send(b, pick(2) ? kEnter : kLeave);
                break;
            case 1:
                send(b, pick(2) ? kMsgLButtonDown : kMsgLButtonUp);
                break;
            case 2:
                b->setEnable(!b->isEnabled());
                break;
            case 3:
                if (!idle.empty() && pick(3) == 0) {
                    watched.push_back({std::make_unique<StepCounter>(*idle[pick(idle.size())]), nullptr});
                } else if (pick(4) == 0) {
                    RMultiLayer* g = groups[pick(3)];
                    watched.push_back({std::make_unique<StepCounter>(*g), nullptr});
                } else {
                    watched.push_back({std::make_unique<StepCounter>(*nodeOf(b)), b});
                }
                break;
            case 4:
                if (!watched.empty())
                    watched.erase(watched.begin() + std::ptrdiff_t(pick(watched.size())));
                break;
            case 5:
                if (RLayer* layer = movable(b); std::find(moving.begin(), moving.end(), layer) == moving.end()) {
                    layer->setOffset(MSPoint(0, 0));
                    layer->bindMovement(kValueOffsetX, new RMovement1DLinear(0, 100, 40), 0, 1, true);
                    moving.push_back(layer);
                }
                break;
            case 6:
                addOne();
                break;
            case 7:
                anyGroup()->addLayer(b);
                break;
            default:
                if (buttons.size() > 1) {
                    std::erase_if(watched, [b](const Watched& w) { return w.button == b; });
                    std::erase_if(moving, [b](RLayer* m) {
                        return m == b || m->getParent() == b || m->getParent() == b->getStateAnim();
                    });
                    std::erase(buttons, b);
                    b->getParent()->removeLayer(b);
                }
                break;
            }
        }
        step();
        for (Watched& w : watched)
            EXPECT_EQ(w.counter->steps, ++w.expected) << "round " << round;
        for (RLayer* layer : moving) {
            EXPECT_EQ(layer->getOffset().x, 100) << "round " << round;
            layer->bindMovement(kValueOffsetX, nullptr, 0, 0, false);
        }
    }
}

TEST_F(ButtonTimeStep, RandomChangesCostNoCallbackAStep)
{
    randomChanges(0);
}

// The root's children span three words of its marks of children that may
// not be idle.
TEST_F(ButtonTimeStep, RandomChangesInAWideGroupCostNoCallbackAStep)
{
    randomChanges(150);
}

// The group decides for each child when the step reaches it: a callback an
// earlier child's callback adds deep in a later, idle button gets the same
// step, and a button taken out meanwhile still gets it.
TEST_F(ButtonTimeStep, ChangesMadeDuringAStepCountForTheChildrenNotYetReached)
{
    ZnButton* lower = addButton();
    ZnButton* upper = addButton();
    upper->setPriority(1);
    step();
    ASSERT_EQ(root.getLastLayer(), upper) << "the top one is reached first";
    ASSERT_TRUE(lower->idleOnTime());
    StepCounter trigger(*upper);
    std::unique_ptr<StepCounter> added;
    trigger.hook = [&] { added = std::make_unique<StepCounter>(*spriteOf(lower)); };
    step();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->steps, 1) << "added deep in an idle button before the step reached it";
    added.reset();

    StepCounter watch(*lower);
    PRBasic<ZnButton> held(lower);
    trigger.hook = [&] { root.removeLayer(lower); };
    step();
    EXPECT_EQ(watch.steps, 1) << "taken out during the step";
    EXPECT_EQ(lower->getParent(), nullptr);
}

} // namespace
