// The tool bar over a tool list on a test drive, on the manual clock and the
// null sound device: building, ids, stepping, activation, the description
// tool, and the drag layer's prefixes and drags.
#include <mediacore/ToolLayer.h>

#include "ControlTestSupport.h"

#include <mediacore/ControlMessages.h>
#include <mediacore/GlobalSoundSystem.h>

#include <gtest/gtest.h>
#include <testsupport/IdleStep.h>

#include <string>
#include <vector>

namespace {

using controltest::Recorder;

// The names come out in list order, joined by spaces, so a comparison checks the order as well as
// the members. An empty bar gives an empty string.
std::string names(ToolLayer& bar)
{
    std::string out;
    RDListIterator<Werkzeug> it(&bar.getTools());
    for (Werkzeug* t = it.goFirst(); t; t = it.goNext())
        out += std::string(out.empty() ? "" : " ") + t->name.getStr();
    return out;
}

// The constructor just writes the tool list to the test drive. The bar starts without tools, and
// each test calls initTools with the selection and extras it needs.
class ToolBar : public testing::Test {
protected:
    ToolBar()
    {
        platform::enableManualClock(70000);
        const std::string pop = drive.sound("pop.wav", 1000);
        const std::string lolli = drive.sound("lolli.wav", 200);
        // The entries differ on purpose. Hand has two cursor prefixes and Auge one, so a leftover
        // second prefix would show. Nase has two descriptions of different length, so a test can
        // tell by time which one plays. Lamp and Lolli are the extras that initTools can add
        // without their being selected.
        const std::string list =
            "{Werkzeug=Hand: {ID: 1}{CURSOR: {FILE: Common\\Cursor\\Hand.ani}{prefix1: hand}{prefix2: grab}}}\n"
            "{Werkzeug=Auge: {ID: 2}{CURSOR: {FILE: Common\\Cursor\\Auge.ani}{prefix1: eye}}}\n"
            "{Werkzeug=Frage: {ID: 7}}\n"
            "{Werkzeug=Nase: {ID: 3}{DESCRIPTION=POP: " + pop + "}{DESCRIPTION=LOLLI: " + lolli + "}}\n"
            "{Werkzeug=Lamp: {ID: 20}}{Werkzeug=Lolli: {ID: 21}}";
        drive.tree.file("Common/Tools/ToolList.txt", list);
    }
    ~ToolBar() override { platform::disableManualClock(); }

    int32_t send(RLayer& to, uint32_t id, RBasic* param, bool* handled = nullptr)
    {
        // The reference keeps the parameter alive through the call and lets it go afterwards, so a
        // caller may pass a bare new, or null. A caller that wants to read the notify later must
        // hold its own reference.
        PRBasic<RBasic> held(param);
        // A result still at -1 means that no callback wrote an answer, which keeps this apart from
        // an answer of 0.
        int32_t result = -1;
        const bool h = to.getProducer().sendCallback(result, id, param);
        if (handled)
            *handled = h;
        return result;
    }
    void wheel(int32_t notches) { send(*bar, kMsgMouseWheel, new WheelNotify(nullptr, notches)); }
    std::string active() const { return bar->getActiveToolName().getStr(); }
    // Whether a sound plays once the sound system saw the ends due by now.
    static bool soundPlays()
    {
        deliverIdleStepEvents();
        return gSSystem->isAnySoundPlayingAndNotPaused();
    }

    controltest::TestDrive drive;
    PRBasic<ToolLayer> bar = new ToolLayer;
};

TEST_F(ToolBar, IdsCountSkippedSelectionBlocksAndAddToolTakesTheFirst)
{
    // The second block has another keyword and the third names a tool that is not in the list.
    // Both are skipped but use up a number: Hand gets 10000 + 0 and Auge 10000 + 3. The last block
    // shows that blanks and letter case do not matter in keyword and name.
    bar->initTools(MCString("{Werkzeug=Hand: 10, 20}{Anderes=Auge: 1, 1}{Werkzeug=Fehlt: 1, 1}"
                            "{ werkzeug = Auge : 30 , 40 }"),
                   true);
    EXPECT_EQ(names(*bar), "Hand Auge Lamp Lolli");
    struct Expect {
        const char* name;
        int32_t priority;
        MSPoint at;
        bool steps;
    };
    // The extras continue the count after the last block, with 10004 and 10005. They stand at
    // places of their own and do not count for stepping.
    const Expect expected[] = {{"Hand", 10000, {10, 20}, true},
                               {"Auge", 10003, {30, 40}, true},
                               {"Lamp", 10004, {60, 440}, false},
                               {"Lolli", 10005, {50, 360}, false}};
    for (const Expect& e : expected) {
        Werkzeug* tool = bar->findTool(MCString(e.name));
        ASSERT_NE(tool, nullptr) << e.name;
        EXPECT_EQ(tool->getButton()->getPriority(), e.priority) << e.name;
        EXPECT_EQ(tool->getButton()->getOffset(), e.at) << e.name;
        EXPECT_EQ(tool->countsForStepping(), e.steps) << e.name;
        EXPECT_EQ(tool->getButton()->getParent(), bar) << e.name;
    }
    EXPECT_EQ(active(), "Hand");
    EXPECT_EQ(bar->getActiveToolId(), 1);

    bar->addTool(MCString("Nase"), 5, 6);
    bar->addTool(MCString("Fehlt"), 5, 6);
    EXPECT_EQ(names(*bar), "Hand Auge Lamp Lolli Nase");
    // The added tool goes to the end of the list, behind the extras, yet its button gets 10000,
    // the number Hand already has. The unknown name before it adds nothing.
    EXPECT_EQ(bar->findTool(MCString("nase"))->getButton()->getPriority(), 10000);
    EXPECT_EQ(active(), "Hand") << "an added tool is not activated";

    // The extras depend on flag, mode and entry point. With true and no mode both come, as above;
    // the mode POP leaves Lolli out; initFrameWorkETools adds just Lamp, at the given point; and
    // false adds none.
    PRBasic<ToolLayer> other = new ToolLayer;
    other->initTools(MCString("{Werkzeug=Auge: 0, 0}"), true, MString("POP"));
    EXPECT_EQ(names(*other), "Auge Lamp");
    other = new ToolLayer;
    other->initFrameWorkETools(MCString("{Werkzeug=Auge: 0, 0}"), MSPoint(7, 8), MString(""));
    EXPECT_EQ(names(*other), "Auge Lamp");
    EXPECT_EQ(other->findTool(MCString("Lamp"))->getButton()->getOffset(), MSPoint(7, 8));
    other = new ToolLayer;
    other->initTools(MCString("{Werkzeug=Auge: 0, 0}"), false, MString(""));
    EXPECT_EQ(names(*other), "Auge");
}

TEST_F(ToolBar, StepsSkipTheExtrasAndComeFromTheWheelAndTheRightButton)
{
    bar->initTools(MCString("{Werkzeug=Hand: 0, 0}{Werkzeug=Auge: 0, 0}{Werkzeug=Nase: 0, 0}"), true);
    struct Case {
        int32_t steps;
        const char* after;
    };
    // With Hand 0, Auge 1 and Nase 2 the steps count modulo 3. From Nase, 2 steps give 4, which is
    // Auge; from there -4 gives -3, which is Hand. 2000000000 leaves 2 and leads to Nase, and the
    // smallest int leaves -2 and leads back to Hand. These two would overflow if they were simply
    // added or negated.
    const Case cases[] = {{1, "Auge"}, {1, "Nase"}, {1, "Hand"}, {-1, "Nase"}, {2, "Auge"},
                          {-4, "Hand"}, {3, "Hand"}, {2000000000, "Nase"}, {-2147483647 - 1, "Hand"}};
    for (const Case& c : cases) {
        bar->scrollTools(c.steps);
        EXPECT_EQ(active(), c.after) << c.steps;
    }
    // An extra has no place in the round, so the steps are counted through the list from where it
    // stands. Forward from Lamp come Hand, Auge, Nase. Cutting 3 down to 0 rounds first would
    // wrongly stay on Lamp.
    bar->activateTool(MCString("Lamp"));
    bar->scrollTools(3);
    EXPECT_EQ(active(), "Nase") << "from an extra a whole round still leaves it";
    bar->activateTool(MCString("Lolli"));
    // Backwards from Lolli the walk passes over Lamp, the other extra, and reaches Nase with its
    // one step.
    bar->scrollTools(-1);
    EXPECT_EQ(active(), "Nase");

    bar->activateTool(MCString("Hand"));
    // Three notches make one step, and negative notches go forward through the list. Notches below
    // three are kept until later ones fill them up.
    wheel(-1);
    wheel(-1);
    EXPECT_EQ(active(), "Hand") << "two notches accumulate";
    wheel(-1);
    EXPECT_EQ(active(), "Auge") << "the third steps one tool";
    wheel(3);
    EXPECT_EQ(active(), "Hand");
    wheel(-7);
    EXPECT_EQ(active(), "Nase") << "seven notches step two tools and leave nothing";
    // Had the seventh notch been kept, these two would make three and step on to Hand. Staying on
    // Nase proves that the rest was dropped.
    wheel(-2);
    EXPECT_EQ(active(), "Nase");
    bar->enableWheel(false);
    // Starting from true shows that the false comes from the call. A disabled wheel leaves the
    // message to others instead of taking it and doing nothing.
    bool handled = true;
    send(*bar, kMsgMouseWheel, new WheelNotify(nullptr, -9), &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(active(), "Nase");

    // The right button: the bar answers the hit test itself and steps.
    for (uint32_t event : {kMsgRButtonDown, kMsgRButtonUp, kMsgRButtonDblClk, kMsgLButtonDown}) {
        // The point is far from the places given to the buttons, so a hit there is the bar's own
        // answer. The test keeps its own reference because it reads the object after send has let
        // go of its one.
        PRBasic<MouseNotify> hit = new MouseNotify(nullptr, int32_t(event), 0, 900, 900);
        const int32_t answer = send(*bar, kMsgHitTest, hit);
        const bool ownHit = event != kMsgLButtonDown;
        // Both 0, a plain no, and -1, no answer at all, count as not hit. A left press has to fall
        // through here, or the bar would take clicks meant for what lies below it.
        EXPECT_EQ(answer != 0 && answer != -1, ownHit) << event;
        EXPECT_EQ(static_cast<RBasic*>(hit->object) == static_cast<RBasic*>(bar), ownHit) << event;
    }
    // The right press steps one tool forward, from Nase around to Hand, and is reported as handled
    // with result 0.
    EXPECT_EQ(send(*bar, kMsgRButtonDown, new MouseNotify(bar, 0, 0, 0, 0), &handled), 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(active(), "Hand");
}

TEST_F(ToolBar, SteppingWithOnlyExtrasEndsAndChangesNothing)
{
    // An empty selection still brings the extras, and the first of them becomes active. None of
    // the tools counts for stepping, so a search for the next one has to stop after a round
    // instead of running forever.
    bar->initTools(MCString(""), true);
    EXPECT_EQ(names(*bar), "Lamp Lolli");
    EXPECT_EQ(active(), "Lamp");
    bar->scrollTools(1);
    bar->scrollTools(-5);
    wheel(-3);
    send(*bar, kMsgRButtonDown, new MouseNotify(bar, 0, 0, 0, 0));
    EXPECT_EQ(active(), "Lamp");
    // Without tools there is no active one either. Stepping has to cope with the empty list and
    // leave the active name empty.
    bar->removeAllTools();
    bar->scrollTools(1);
    EXPECT_EQ(active(), "");
}

TEST_F(ToolBar, ActivationDisablesTheActiveButtonAndSetsThePointer)
{
    // The recorder is set up before initTools so that it catches the activation of the first tool.
    // That sends exactly one change, without a parameter.
    Recorder changes(bar->getProducer(), kMsgToolChanged, kMsgToolChanged);
    bar->initTools(MCString("{Werkzeug=Hand: 0, 0}{Werkzeug=Auge: 0, 0}"), false);
    EXPECT_EQ(changes.ids.size(), 1u);
    EXPECT_EQ(changes.params[0], nullptr);
    Werkzeug* hand = bar->findTool(MCString("Hand"));
    Werkzeug* eye = bar->findTool(MCString("Auge"));
    // The active tool is marked by its disabled button. Each change therefore has to enable the
    // old button and disable the new one, or two tools would look active.
    EXPECT_FALSE(hand->getButton()->isEnabled());
    EXPECT_TRUE(eye->getButton()->isEnabled());
    EXPECT_STREQ(bar->getCursorShape().getStr(), "Common\\Cursor\\Hand.ani");
    EXPECT_STREQ(bar->getPrefix1().getStr(), "hand");
    EXPECT_STREQ(bar->getPrefix2().getStr(), "grab");
    EXPECT_STREQ(bar->getCursorState().getStr(), "norm");

    bar->activateTool(MCString("AUGE"));
    EXPECT_EQ(changes.ids.size(), 2u);
    EXPECT_TRUE(hand->getButton()->isEnabled());
    EXPECT_FALSE(eye->getButton()->isEnabled());
    EXPECT_STREQ(bar->getCursorShape().getStr(), "Common\\Cursor\\Auge.ani");
    EXPECT_STREQ(bar->getPrefix1().getStr(), "eye");
    // Auge has no second prefix. It must come out empty and not keep the "grab" of the tool
    // before.
    EXPECT_STREQ(bar->getPrefix2().getStr(), "");
    bar->activateTool(eye);
    EXPECT_EQ(changes.ids.size(), 2u) << "the active tool again changes nothing";

    // A press on a tool's button activates it.
    bool handled = false;
    EXPECT_EQ(send(*hand->getButton(), kMsgLButtonDown, new MouseNotify(hand->getButton(), 0, 0, 0, 0), &handled), 0);
    EXPECT_TRUE(handled);
    EXPECT_EQ(active(), "Hand");

    // Removing the active tool hands over to the first one left, so the bar does not point at a
    // tool that is gone.
    bar->removeTool(MCString("hand"));
    EXPECT_EQ(names(*bar), "Auge");
    EXPECT_EQ(active(), "Auge") << "the first remaining";
    // An unknown name is not ignored: it leaves no tool active, brings back the arrow pointer and
    // enables the button of the tool that was active until then.
    bar->activateTool(MCString("Fehlt"));
    EXPECT_EQ(active(), "");
    EXPECT_STREQ(bar->getCursorShape().getStr(), "Common\\Cursor\\CursorArrow.ani");
    EXPECT_TRUE(eye->getButton()->isEnabled());
    const size_t before = changes.ids.size();
    bar->removeAllTools();
    EXPECT_EQ(changes.ids.size(), before) << "none was active";
    EXPECT_EQ(bar->getFirstLayer(), nullptr) << "the buttons went with their tools";
}

TEST_F(ToolBar, TheDescriptionToolPlaysDescriptionsInsteadOfActivating)
{
    // The mode picks the description: an empty one takes LOLLI and "pop" takes POP, although it is
    // written in small letters here and in capitals in the list. Each round uses a new bar.
    for (const char* mode : {"", "pop"}) {
        bar = new ToolLayer;
        bar->initTools(MCString("{Werkzeug=Hand: 0, 0}{Werkzeug=Frage: 0, 0}{Werkzeug=Nase: 0, 0}"), false,
                       MString(mode));
        bar->activateTool(MCString("Frage"));
        auto query = [&](const char* name) {
            RButton* button = bar->findTool(MCString(name))->getButton();
            return send(*button, kMsgClickQuery, nullptr);
        };
        // The description tool's own button still answers while it is active, unlike that of other
        // tools. Otherwise the user could not press it again to leave the mode.
        EXPECT_EQ(query("Frage"), 1) << mode;
        EXPECT_EQ(query("Nase"), 1) << mode;
        EXPECT_EQ(query("Hand"), 0) << mode << ": no description";

        RButton* nose = bar->findTool(MCString("Nase"))->getButton();
        send(*nose, kMsgLButtonDown, new MouseNotify(nose, 0, 0, 0, 0));
        EXPECT_EQ(active(), "Frage") << mode;
        EXPECT_TRUE(soundPlays()) << mode;
        // At 500 ms the 200 ms sound is over and the 1000 ms one still plays. The 600 ms further
        // down make 1100 in all, past the end of both, so the silence checked after the press on
        // Hand cannot hide an old sound.
        platform::advanceClock(500);
        EXPECT_EQ(soundPlays(), std::string(mode) == "pop")
            << mode << ": the pop description lasts 1000 ms, the lolli one 200";
        platform::advanceClock(600);
        EXPECT_FALSE(soundPlays());

        RButton* hand = bar->findTool(MCString("Hand"))->getButton();
        send(*hand, kMsgLButtonDown, new MouseNotify(hand, 0, 0, 0, 0));
        EXPECT_EQ(active(), "Frage") << mode << ": a tool without description plays nothing";
        EXPECT_FALSE(soundPlays());

        RButton* question = bar->findTool(MCString("Frage"))->getButton();
        send(*question, kMsgLButtonDown, new MouseNotify(question, 0, 0, 0, 0));
        EXPECT_EQ(active(), "Hand") << mode << ": the description tool again leads to the first tool";
        EXPECT_EQ(query("Hand"), 0) << "the active tool's button is disabled";
        EXPECT_EQ(query("Nase"), 1) << "outside the description mode the button answers";
    }
}

// A layer covering a rectangle that answers hits there, the click query
// with a set value, and the drag question, and records the drag events.
class Piece : public RLayer {
public:
    // The rectangle is in the layer's own coordinates; the place on the parent comes from
    // setOffset. With offset (100, 100) the rectangle 0 to 50 covers 100 to 150 outside.
    Piece(const MSRect& rect, int32_t click, int32_t drags) : area(rect), clickAnswer(click), dragAnswer(drags)
    {
        getProducer().addCallback(RMemberCallback<Piece>::create(this, &Piece::cb, nullptr, -5));
    }
    RRegion& getCoverage() override { return area; }
    std::vector<std::string> log;
    // Kept for comparison alone. It holds no reference, so it must not be followed after the query
    // is over.
    RBasic* queriedObject = nullptr;

private:
    bool cb(int32_t& result, uint32_t id, RBasic* param, void*)
    {
        // Only the cases below carry a MouseNotify.
        auto mouse = [param] { return static_cast<MouseNotify*>(param); };
        switch (id) {
        case kMsgHitTest:
            setHitResult(result, mouse(), this);
            return true;
        case kMsgClickQuery:
            queriedObject = mouse()->object;
            result = clickAnswer;
            return true;
        case kMsgDragQuery:
            result = dragAnswer;
            return true;
        case kMsgDragPickUp:
        case kMsgDragMove:
        case kMsgDragDrop: {
            // The index is the distance from kMsgDragPickUp, so the three ids have to be
            // consecutive and in the order pick up, move, drop.
            const char* kinds[] = {"pick", "move", "drop"};
            log.push_back(std::string(kinds[id - kMsgDragPickUp]) + " " + std::to_string(mouse()->x) + ","
                          + std::to_string(mouse()->y));
            return true;
        }
        default:
            return false;
        }
    }
    RRegion area;
    int32_t clickAnswer;
    int32_t dragAnswer;
};

// Two pieces lie apart on the drag layer. The one at (100, 100) answers click queries with 2 and
// takes drags, the one at (300, 300) answers 1 and takes none. The pointer is a child of the same
// layer.
class DragLayer : public testing::Test {
protected:
    DragLayer()
    {
        platform::enableManualClock(90000);
        piece->setOffset(MSPoint(100, 100));
        layer->addLayer(piece);
        plain->setOffset(MSPoint(300, 300));
        layer->addLayer(plain);
        // The state shown is the prefix, an underscore and "norm". A clip is needed for each
        // prefix the tests set, with plain "norm" beside them.
        for (const char* name : {"norm", "one_norm", "two_norm", "hand_norm"})
            animtest::addClip(*pointer, pointer->getRootList(), name, 1, {});
        pointer->setClickThreshold(256);
        pointer->setPriority(100);
        layer->addLayer(pointer);
        layer->setCursor(pointer);
        layer->setPrefixes(MCString("one"), MCString("two"));
    }
    ~DragLayer() override { platform::disableManualClock(); }

    std::string shownAt(int32_t x, int32_t y)
    {
        // Setting the position is not enough: the pointer reaches its new state on the clock, so a
        // time step has to follow before the name is read.
        layer->setCursorPos(x, y);
        platform::advanceClock(10);
        controltest::timeStep(*layer);
        return pointer->getStateName().getStr();
    }
    void hit(uint32_t event, int32_t x, int32_t y)
    {
        // The drag layer is driven by hit tests alone here. The mouse event that caused one
        // travels in the notify, with positions in the layer's coordinates.
        PRBasic<MouseNotify> h = new MouseNotify(nullptr, int32_t(event), 0, x, y);
        int32_t result = 0;
        layer->getProducer().sendCallback(result, kMsgHitTest, h);
    }

    PRBasic<DragDropLayer> layer = new DragDropLayer;
    PRBasic<Piece> piece = new Piece(MSRect(0, 0, 50, 50), 2, 1);
    PRBasic<Piece> plain = new Piece(MSRect(0, 0, 50, 50), 1, 0);
    PRBasic<StateAnim> pointer = new StateAnim;
};

TEST_F(DragLayer, TheClickAnswerUnderThePointerChoosesThePrefix)
{
    // The answer 2 chooses the second prefix. An answer of 1, or nothing under the pointer, gives
    // the first.
    EXPECT_EQ(shownAt(120, 120), "two_norm");
    EXPECT_EQ(static_cast<RBasic*>(piece->queriedObject), piece) << "the query carries the hit test's object";
    EXPECT_EQ(shownAt(310, 310), "one_norm");
    EXPECT_EQ(shownAt(10, 10), "one_norm") << "nothing under the pointer";
    EXPECT_EQ(shownAt(120, 120), "two_norm");
    // With the same word for both prefixes the answer no longer matters, so the piece that gave
    // "two" now shows "hand".
    layer->setPrefixes(MCString("hand"), MCString("hand"));
    EXPECT_EQ(shownAt(121, 121), "hand_norm");
}

TEST_F(DragLayer, PickUpMoveAndDropReachTheLayerThatTakesDrags)
{
    hit(kMsgLButtonDown, 310, 310);
    EXPECT_EQ(layer->getDragged(), nullptr) << "this one takes no drags";
    hit(kMsgLButtonDown, 120, 130);
    EXPECT_EQ(layer->getDragged(), piece);
    // Positions are logged relative to the piece at (100, 100), so 125,135 becomes 25,35. The
    // second move to the same point is not reported. At 400,401 the pointer is far outside the
    // piece, which still gets the move because the drag belongs to it, and the right press in
    // between does not end the drag.
    hit(kMsgMouseMove, 125, 135);
    hit(kMsgMouseMove, 125, 135);
    hit(kMsgMouseMove, 400, 401);
    hit(kMsgRButtonDown, 400, 401);
    hit(kMsgLButtonUp, 401, 402);
    EXPECT_EQ(layer->getDragged(), nullptr);
    hit(kMsgMouseMove, 130, 130);
    EXPECT_EQ(piece->log, (std::vector<std::string>{"pick 20,30", "move 25,35", "move 300,301", "drop 301,302"}));
    EXPECT_TRUE(plain->log.empty());

    piece->log.clear();
    hit(kMsgLButtonDown, 101, 102);
    // The second press comes without a release. The old drag is dropped at the new position, 3,4,
    // before the new one is picked up there, so each pick has its drop.
    hit(kMsgLButtonDown, 103, 104);
    EXPECT_EQ(piece->log, (std::vector<std::string>{"pick 1,2", "drop 3,4", "pick 3,4"}))
        << "a release never seen is a drop at the next press";
}

} // namespace
