// The drawn view base with a small test view, on the manual clock: mouse,
// key and model commands, the phase fallbacks, the capture through the
// root, tooltips and the click and wait sounds on the null sound device.
#include <mediacore/ZnButtonViewGfxBase.h>

#include "ControlTestSupport.h"

#include <mediacore/ControlMessages.h>
#include <mediacore/FocusNotify.h>
#include <mediacore/PlaySequence.h>
#include <mediacore/RootMessages.h>
#include <mediacore/ZnButtonViewNotify.h>
#include <mediacore/ZnButtonViewTooltipControl.h>

#include <appshell/Variables.h>
#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <gtest/gtest.h>
#include <testsupport/IdleStep.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using controltest::Recorder;
using controltest::timeStep;

// Makes the drawn base usable in a test: it fills in the virtual methods and opens
// setPhasePresent, so that a test can choose which phases have a look.
class TestView : public ZnButtonViewGfxBase {
public:
    void setGfxClickThreshold(int32_t threshold) override { setClickThreshold(threshold); }
    void updateElements() override
    {
        // Records the look after the fallbacks of getPhaseIdx, not the model's raw phase, and -1
        // for a draw without a model.
        drawn.push_back(getModel() ? getPhaseIdx(getModel()->getPhase()) : -1);
    }
    using ZnButtonViewGfxBase::setPhasePresent;
    std::vector<int32_t> drawn;
};

// Puts a view with its model under a root. Two recorders listen, one on the root for capture
// messages and one on the view for its events, so a test can follow input from the message to the
// model and back out.
class GfxView : public testing::Test {
protected:
    GfxView()
    {
        platform::enableManualClock(10000);
        root->addLayer(view);
        // The recorders are members and so already listen when this body runs. That is why the
        // phase announced by the link is the first entry in events.
        view->linkZnButtonModel(model);
    }
    // The tooltip control is global and outlives the test, so whatever it still plays is ended
    // here. This body runs before the members are destroyed, so the drive with the sound files is
    // still there.
    ~GfxView() override
    {
        globalZnButtonViewTooltipControl->stopTooltip();
        globalZnButtonViewTooltipControl->playClickSnd(MCString(""));
        globalZnButtonViewTooltipControl->playWaitSnd(MCString(""), false);
        platform::disableManualClock();
    }

    // Sends a message to the view as the display would. The return value tells whether a callback
    // handled it, and the answer itself goes to lastResult.
    bool send(uint32_t id, RBasic* param = nullptr)
    {
        // Holds a parameter made with new for the length of the call and releases it afterwards. A
        // caller that wants to read the parameter later must hold it too, as the tooltip test does
        // with its question.
        PRBasic<RBasic> held(param);
        // No test expects -7, so an answer that was never written cannot pass for 0 or 1.
        int32_t result = -7;
        const bool handled = view->getProducer().sendCallback(result, id, param);
        lastResult = result;
        return handled;
    }
    void mouse(uint32_t id, int32_t x, int32_t y) { send(id, new MouseNotify(view, 0, 0, x, y)); }

    controltest::TestDrive drive;
    PRBasic<RMultiLayer> root = new RMultiLayer;
    PRBasic<TestView> view = new TestView;
    PRBasic<ZnButtonModel> model = new ZnButtonModel;
    // Members are built in the order they are declared, so the recorders must stay below the root
    // and the view whose producers they use.
    Recorder captures{root->getProducer(), kMsgSetCapture, kMsgReleaseCapture};
    // The two ids are the ends of a range: kMsgViewClicked is recorded as well, though it is not
    // named here.
    Recorder events{view->getProducer(), kMsgViewWentDown, kMsgViewShowPhase};
    int32_t lastResult = 0;
};

TEST_F(GfxView, MouseAndKeyBecomeModelCommandsAndTheCaptureGoesThroughTheRoot)
{
    mouse(kMsgMouseEnter, 0, 0);
    EXPECT_EQ(model->getState(), ZnButtonModel::kOver);
    mouse(kMsgLButtonDown, 3, 4);
    EXPECT_EQ(model->getState(), ZnButtonModel::kPressed);
    EXPECT_TRUE(view->isCaptured());
    // The view does not capture the mouse itself. It asks through the root's producer, with a
    // FocusNotify that names the view as the one to receive the mouse.
    ASSERT_EQ(captures.ids, std::vector<uint32_t>{kMsgSetCapture});
    EXPECT_EQ(static_cast<FocusNotify*>(static_cast<RBasic*>(captures.params[0]))->object, view);
    mouse(kMsgLButtonUp, 5, 6);
    EXPECT_FALSE(view->isCaptured());
    EXPECT_EQ(captures.ids, (std::vector<uint32_t>{kMsgSetCapture, kMsgReleaseCapture}));
    EXPECT_EQ(model->getState(), ZnButtonModel::kOver);
    mouse(kMsgMouseLeave, 0, 0);
    EXPECT_EQ(model->getState(), ZnButtonModel::kNormal);

    // The press and the release have only queued their commands for the view so far. This step
    // delivers them, which is why both events below carry the release position (5, 6) and neither
    // has the press position (3, 4).
    timeStep(*view);
    ASSERT_GE(events.ids.size(), 2u);
    EXPECT_EQ(events.ids[0], kMsgViewShowPhase);  // the first phase announced at construction
    std::vector<uint32_t> downAndClick;
    // Phase announcements come in between, and their number does not matter here, so the loop
    // leaves them out and compares only the order of the other events.
    for (size_t i = 0; i < events.ids.size(); ++i)
        if (events.ids[i] != kMsgViewShowPhase) {
            downAndClick.push_back(events.ids[i]);
            auto* n = static_cast<ZnButtonViewNotify*>(static_cast<RBasic*>(events.params[i]));
            EXPECT_EQ(n->sender, view);
            EXPECT_EQ(n->value, -1);
            EXPECT_EQ(MSPoint(n->x, n->y), MSPoint(5, 6)) << "the position when the queued command ran";
        }
    EXPECT_EQ(downAndClick, (std::vector<uint32_t>{kMsgViewWentDown, kMsgViewClicked}));

    // The shortcut: a whole click, answered with 0, only for its own code.
    view->setKey(MCString("CTRL:F5"));
    // Only ids is emptied. From here on params no longer lines up with it, so the checks below may
    // look at ids alone.
    events.ids.clear();
    // The code one above the shortcut's must stay unhandled, so that other receivers can still get
    // the key.
    EXPECT_FALSE(send(kMsgKeyDown, new KeyNotify(nullptr, 0x4115, 0, 0, 0)));
    EXPECT_TRUE(send(kMsgKeyDown, new KeyNotify(nullptr, 0x4114, 0, 0, 0)));
    EXPECT_EQ(lastResult, 0);
    EXPECT_EQ(model->getState(), ZnButtonModel::kNormal);
    timeStep(*view);
    int clicks = 0;
    for (uint32_t id : events.ids)
        clicks += id == kMsgViewClicked;
    EXPECT_EQ(clicks, 1);
    // The two entries are the set and release from the mouse click above.
    EXPECT_EQ(captures.ids.size(), 2u) << "a key takes no capture";
}

TEST_F(GfxView, DisabledModelsAndIgnoredInputTakeNoCaptureAndAnswerTheClickQueryWithZero)
{
    // The query is handled in all three situations of this test; only the answer changes, 1 while
    // the view can be clicked and 0 when the model is disabled or input is ignored.
    EXPECT_TRUE(send(kMsgClickQuery));
    EXPECT_EQ(lastResult, 1);
    model->setEnable(false);
    EXPECT_TRUE(send(kMsgClickQuery));
    EXPECT_EQ(lastResult, 0);
    mouse(kMsgLButtonDown, 1, 1);
    EXPECT_FALSE(view->isCaptured());
    EXPECT_TRUE(captures.ids.empty());
    // With the shortcut set, the refusal below can only come from the disabled model. It stays set
    // for the last check, where the model is enabled again and only kIgnoreInput stands in the
    // way.
    view->setKey(MCString("x"));
    EXPECT_FALSE(send(kMsgKeyDown, new KeyNotify(nullptr, 'x', 0, 0, 0))) << "a disabled model takes no key";
    mouse(kMsgLButtonUp, 1, 1);

    model->setEnable(true);
    view->setBehaviorFlags(ZnButtonViewGfxBase::kIgnoreInput);
    EXPECT_TRUE(send(kMsgClickQuery));
    EXPECT_EQ(lastResult, 0);
    // The message is not even reported as handled, unlike the click query, which is still answered
    // under the same flag.
    EXPECT_FALSE(send(kMsgLButtonDown, new MouseNotify(view, 0, 0, 0, 0)));
    EXPECT_EQ(model->getState(), ZnButtonModel::kNormal);
    EXPECT_FALSE(send(kMsgKeyDown, new KeyNotify(nullptr, 'x', 0, 0, 0)));
}

TEST_F(GfxView, ModelCommandsSevenEightAndNineBecomeTheViewEvents)
{
    // Gives the view a last mouse position for the events to report. No time step follows in this
    // test, so the commands queued by this press do not mix with those run directly below.
    mouse(kMsgLButtonDown, 7, 8);
    events.ids.clear();
    events.params.clear();
    struct Case {
        int32_t command;
        int32_t param;
        uint32_t event;
        int32_t value;
        MSPoint at;
    };
    // Commands 7 and 8 report the last mouse position and the value -1. Command 9 passes on its
    // own parameter as the value, here phase 3, and leaves the position at (0, 0).
    const Case cases[] = {
        {7, 0, kMsgViewWentDown, -1, MSPoint(7, 8)},
        {8, 0, kMsgViewClicked, -1, MSPoint(7, 8)},
        {9, 3, kMsgViewShowPhase, 3, MSPoint(0, 0)},
    };
    for (const Case& c : cases) {
        PRBasic<Command> command = new Command;
        command->setId(c.command);
        command->setIntParam(0, c.param);
        EXPECT_TRUE(view->executeCommand(command));
        ASSERT_FALSE(events.ids.empty());
        EXPECT_EQ(events.ids.back(), c.event) << c.command;
        auto* n = static_cast<ZnButtonViewNotify*>(static_cast<RBasic*>(events.params.back()));
        EXPECT_EQ(n->value, c.value) << c.command;
        EXPECT_EQ(MSPoint(n->x, n->y), c.at) << c.command;
    }
    PRBasic<Command> other = new Command;
    other->setId(6);
    // An unknown command is refused and sends nothing, so the count below stays at the three
    // events of the table.
    EXPECT_FALSE(view->executeCommand(other));
    EXPECT_EQ(events.ids.size(), 3u);
}

TEST_F(GfxView, PhaseFallbacks)
{
    struct Case {
        const char* present;  // phases 0..4 present, as '1' or '0'
        uint32_t flags;
        int32_t shown[5];     // getPhaseIdx of phase 0..4
    };
    // Phase 3 is the pressed-out one. With looks for 0, 1 and 2 only, it shows 1 without flags, 2
    // with kPressedOutAsPressed and 0 with kPressedOutAsNormal. With both flags the pressed look
    // wins, as the "10100" row shows. A missing phase 2 falls back to 1, or to 0 when 1 is missing
    // too, and a missing phase 4 shows 0.
    const Case cases[] = {
        {"11111", 0, {0, 1, 2, 3, 4}},
        {"10000", 0, {0, 0, 0, 0, 0}},
        {"11000", 0, {0, 1, 1, 1, 0}},
        {"11100", 0, {0, 1, 2, 1, 0}},
        {"11100", ZnButtonViewGfxBase::kPressedOutAsPressed, {0, 1, 2, 2, 0}},
        {"11100", ZnButtonViewGfxBase::kPressedOutAsNormal, {0, 1, 2, 0, 0}},
        {"10100", ZnButtonViewGfxBase::kPressedOutAsPressed | ZnButtonViewGfxBase::kPressedOutAsNormal,
         {0, 0, 2, 2, 0}},
        {"10010", 0, {0, 0, 0, 3, 0}},
        {"00000", 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh view for each row, so that no look or flag carries over from the row before. It
        // has no model, since the fallbacks need none.
        PRBasic<TestView> v = new TestView;
        for (int32_t p = 0; p < 5; ++p)
            v->setPhasePresent(p, c.present[p] == '1');
        v->setFlags(c.flags);
        for (int32_t p = 0; p < 5; ++p)
            EXPECT_EQ(v->getPhaseIdx(p), c.shown[p]) << c.present << " flags " << c.flags << " phase " << p;
        // Indices outside 0 to 4 give the first phase on either side of the range.
        EXPECT_EQ(v->getPhaseIdx(9), 0);
        EXPECT_EQ(v->getPhaseIdx(-1), 0);
    }
}

TEST_F(GfxView, SetFlagsKeepsTheModelsPressedOutOnlyWhenTheViewHasALookForIt)
{
    // setFlags on the view also changes the linked model: it takes kLeaveToPressedOut away when
    // the view could not show that phase.
    view->setFlags(0);
    EXPECT_EQ(model->getFlags() & ZnButtonModel::kLeaveToPressedOut, 0u) << "no pressed-out look";
    // The call above has removed the bit from the model, so it is put back before the next case.
    // setFlags on the view only removes it and does not restore it.
    model->setFlags(ZnButtonModel::kDefaultFlags);
    view->setFlags(ZnButtonViewGfxBase::kPressedOutAsPressed);
    EXPECT_NE(model->getFlags() & ZnButtonModel::kLeaveToPressedOut, 0u);
    // A look of its own for the phase is enough, even with the flag that borrows the pressed look
    // cleared again.
    view->setPhasePresent(ZnButtonModel::kPressedOut, true);
    view->setFlags(0);
    EXPECT_NE(model->getFlags() & ZnButtonModel::kLeaveToPressedOut, 0u);
    model->setFlags(ZnButtonModel::kDownOnPress);
    view->setFlags(0);
    EXPECT_EQ(model->getFlags(), ZnButtonModel::kDownOnPress) << "a model without it does not get it";
}

TEST_F(GfxView, TooltipQuestion)
{
    // Returns whether the question was handled together with the text the view wrote into it. The
    // question is held here because it is read after send has let go of it.
    auto ask = [&] {
        PRBasic<ToolTipNotify> question = new ToolTipNotify(nullptr, MCString(""), nullptr, 0);
        const bool handled = send(kMsgToolTipQuestion, question);
        return std::make_pair(handled, std::string(question->text.getStr()));
    };
    EXPECT_EQ(ask(), std::make_pair(true, std::string())) << "answered, with nothing to show";
    view->setTooltipText(MCString("Tor"));
    EXPECT_EQ(ask(), std::make_pair(true, std::string("Tor")));
    EXPECT_EQ(lastResult, 1);
    // A sound or sequence puts its file name, marked with an asterisk, in place of a tooltip text,
    // but not over a text such as "Tor". A marked name is no such text: the sequence set further
    // down replaces the sound's name.
    view->setTooltipSnd(MCString("a.wav"));
    EXPECT_STREQ(view->getTooltipText().getStr(), "Tor") << "a shown text stays";
    view->setTooltipText(MCString(""));
    view->setTooltipSnd(MCString("a.wav"));
    EXPECT_STREQ(view->getTooltipText().getStr(), "*a.wav");
    view->setTooltipSeq(MCString("s.txt"));
    EXPECT_STREQ(view->getTooltipText().getStr(), "*s.txt");

    model->setEnable(false);
    EXPECT_TRUE(ask().first) << "disabled, still answered without the flag";
    // A disabled model silences the tooltip only together with this flag. The enableTooltips
    // switch below works without regard to the model, which is enabled again by then.
    view->setFlags(ZnButtonViewGfxBase::kTooltipsOnlyEnabled);
    EXPECT_FALSE(ask().first);
    model->setEnable(true);
    view->enableTooltips(false);
    EXPECT_FALSE(ask().first);
    view->enableTooltips(true);

    PRBasic<RLayer> shown = new RLayer;
    // With a layer set, the question gets the layer as its object and 0x21 as its value, and its
    // text becomes the view's address in place of a readable tooltip.
    view->setTooltipLayer(shown, 0x21);
    PRBasic<ToolTipNotify> question = new ToolTipNotify(nullptr, MCString(""), nullptr, 0);
    EXPECT_TRUE(send(kMsgToolTipQuestion, question));
    char name[32];
    // The view is cast to its base first because a base may sit at another address than the whole
    // object, and the text holds the base's address.
    std::snprintf(name, sizeof name, "%p", static_cast<void*>(static_cast<ZnButtonViewGfxBase*>(view)));
    EXPECT_STREQ(question->text.getStr(), name);
    EXPECT_EQ(static_cast<RBasic*>(question->object), shown);
    EXPECT_EQ(question->value, 0x21);
}

TEST_F(GfxView, TooltipSoundPlaysWhenShownAndEndsWhenHidden)
{
    ZnButtonViewTooltipControl& control = *globalZnButtonViewTooltipControl;
    view->setTooltipSnd(MCString(drive.sound("tip.wav", 500).c_str()));
    // The clock stands still in this test, so the 500 ms sound cannot run out by itself. Only the
    // hidden message can have ended it.
    send(kMsgToolTipShown);
    EXPECT_TRUE(control.isTooltipPlaying());
    send(kMsgToolTipHidden);
    EXPECT_FALSE(control.isTooltipPlaying());

    // The texts reach the shared control when the mouse enters or leaves, not when they are set on
    // the view.
    view->setEnterLeaveTexts(MCString("hinein"), MCString("hinaus"));
    mouse(kMsgMouseEnter, 0, 0);
    EXPECT_STREQ(control.getEnterText().getStr(), "hinein");
    mouse(kMsgMouseLeave, 0, 0);
    EXPECT_STREQ(control.getLeaveText().getStr(), "hinaus");
}

TEST_F(GfxView, ClickSoundOrClickSequenceOnGoingDown)
{
    ZnButtonViewTooltipControl& control = *globalZnButtonViewTooltipControl;
    view->setClickSnd(MCString(drive.sound("click.wav", 300).c_str()));
    mouse(kMsgMouseEnter, 0, 0);
    mouse(kMsgLButtonDown, 0, 0);
    // The press only queues the command that starts the sound, so nothing plays before this step.
    timeStep(*view);
    EXPECT_TRUE(control.isClickSndPlaying());
    EXPECT_FALSE(control.isTooltipPlaying());
    mouse(kMsgLButtonUp, 0, 0);
    // 400 ms is past the 300 ms length of the sound, so it has ended before the sequence is tried.
    platform::advanceClock(400);
    EXPECT_FALSE(control.isClickSndPlaying());

    // The click sound is still set. The checks below show that the sequence is then played in its
    // place, not along with it.
    view->setClickSeq(MCString(drive.sound("seq.wav", 300).c_str()));
    mouse(kMsgLButtonDown, 0, 0);
    timeStep(*view);
    EXPECT_TRUE(control.isTooltipPlaying()) << "the click sequence plays as an interrupting tooltip";
    EXPECT_FALSE(control.isClickSndPlaying());
}

TEST_F(GfxView, WaitSoundAfterMoreThanItsDelay)
{
    ZnButtonViewTooltipControl& control = *globalZnButtonViewTooltipControl;
    view->setWaitSnd(MCString(drive.sound("wait.wav", 1000).c_str()), 200, true);
    view->enableWaitSnd(true);
    // The delay has to be exceeded, not just reached: at 200 ms the step starts nothing, at 201 ms
    // it starts the sound.
    platform::advanceClock(200);
    timeStep(*view);
    EXPECT_FALSE(control.isWaitSndPlaying()) << "exactly the delay";
    platform::advanceClock(1);
    timeStep(*view);
    EXPECT_TRUE(control.isWaitSndPlaying());
    // Five times the length of the file, so a sound that did not loop would have ended.
    platform::advanceClock(5000);
    EXPECT_TRUE(control.isWaitSndPlaying()) << "looping";
    view->enableWaitSnd(false);
    EXPECT_FALSE(control.isWaitSndPlaying());

    view->setWaitSnd(MCString(drive.sound("wait.wav", 1000).c_str()), 0, false);
    // Without a delay the sound starts inside this call, and no time step is needed.
    view->enableWaitSnd(true);
    EXPECT_TRUE(control.isWaitSndPlaying()) << "no delay: at once";
}

TEST_F(GfxView, TooltipAndClickSequencesPlayOnTheHostsSequence)
{
    ZnButtonViewTooltipControl& control = *globalZnButtonViewTooltipControl;
    PRBasic<PlaySequence> sequence = new PlaySequence;
    // From here on script tooltips run on this sequence, and the test has to supply its time steps
    // itself.
    control.setTooltipSequence(sequence);
    Recorder ends(sequence->producer, kMsgPlayEnded, kMsgPlayEnded);
    // Moves the clock first and then gives the sequence the absolute time, so that the clock and
    // the sequence agree.
    auto step = [&](DWORD ms) {
        platform::advanceClock(ms);
        sequence->time(0, static_cast<int32_t>(GetTickCount()));
    };
    drive.tree.file("tip.seq", "PAUSE 1: 300");
    view->setTooltipSeq(MCString(drive.tree.windows("tip.seq").c_str()));
    send(kMsgToolTipShown);
    EXPECT_TRUE(control.isTooltipPlaying());
    EXPECT_EQ(sequence->playValue, ZnButtonViewTooltipControl::kTooltipPlayValue);
    // The first step only gives the sequence its starting time. The pause of 300 ms still runs at
    // 200 and is over at 301.
    step(0);
    step(200);
    EXPECT_TRUE(control.isTooltipPlaying());
    step(101);
    EXPECT_FALSE(control.isTooltipPlaying()) << "the host's time steps play it to its end";

    send(kMsgToolTipShown);
    EXPECT_TRUE(control.isTooltipPlaying());
    send(kMsgToolTipHidden);
    EXPECT_FALSE(control.isTooltipPlaying());
    // The end is posted, not sent at once, so the recorder may see it only after the events are
    // delivered. The last entry is the one looked at, since the tooltip that ran out earlier may
    // have left its own.
    deliverIdleStepEvents();
    ASSERT_FALSE(ends.params.empty());
    EXPECT_EQ(static_cast<PlayNotify*>(static_cast<RBasic*>(ends.params.back()))->value4,
              ZnButtonViewTooltipControl::kTooltipPlayValue)
        << "the end of a hidden tooltip is posted with the tooltip's play value";

    drive.tree.file("click.seq", "PAUSE 1: 300");
    view->setClickSeq(MCString(drive.tree.windows("click.seq").c_str()));
    mouse(kMsgMouseEnter, 0, 0);
    mouse(kMsgLButtonDown, 0, 0);
    timeStep(*view);
    EXPECT_TRUE(sequence->isPlaying()) << "the click sequence plays as an interrupting tooltip";
    control.playTooltip(MCString(drive.sound("other.wav", 100).c_str()), false);
    EXPECT_FALSE(control.isClickSndPlaying());
    EXPECT_TRUE(sequence->isPlaying()) << "without interrupting, the playing one stays";
    // Interrupting stops the current tooltip before it is known whether the new one can play, so a
    // missing script leaves silence.
    control.playTooltip(MCString(drive.tree.windows("missing.seq").c_str()), true);
    EXPECT_FALSE(control.isTooltipPlaying()) << "interrupted; the missing script plays nothing";
    // The control is global and the sequence belongs to this test, so the control must let go of
    // it before the test ends.
    control.setTooltipSequence(nullptr);
}

// A list file of the given entries (Windows paths); its Windows path.
std::string writeList(controltest::TestDrive& drive, std::vector<std::string> const& entries)
{
    PRBasic<RMemFile> out = new RMemFile;
    PRBasic<RiffFile> riff = new RiffFile;
    riff->createRiff(out, "MLST");
    // Each list has a header chunk first and then one FLST with a FILE chunk for each entry, in
    // the order in which the entries are to be played.
    riff->createChunk("LSTH");
    riff->writeWord68k(1);
    const uint8_t settings[5] = {};
    riff->write(settings, 5);
    riff->writeLong68k(int32_t{0});
    for (std::string const& entry : entries) {
        riff->createList("FLST");
        riff->createChunk("FILE");
        // Only the characters of the path are written, without a terminating zero; the chunk's
        // size tells where it ends.
        riff->write(entry.data(), static_cast<int32_t>(entry.size()));
        riff->goUp();
    }
    // Must come before the memory is read: the sizes in a RIFF file's headers are known only once
    // all content is written.
    riff->close();
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would be cut off.
    drive.tree.file("tips.lst", std::string(reinterpret_cast<char const*>(out->getMemPtr()),
                                            static_cast<size_t>(out->getLength())));
    return drive.tree.windows("tips.lst");
}

// Works on the global control without a view, so it does not use the fixture and has to set up and
// undo the clock and Variables itself.
TEST(TooltipControl, ATooltipWaitsForOtherSoundsAndListsPlayTheirNextEntry)
{
    platform::enableManualClock(20000);
    Variables::init();
    controltest::TestDrive drive;
    ZnButtonViewTooltipControl& control = *globalZnButtonViewTooltipControl;
    const MString first(drive.sound("one.wav", 300).c_str());
    control.playTooltip(first, false);
    EXPECT_TRUE(control.isTooltipPlaying());
    control.playTooltip(MCString("unknown.seq"), false);
    EXPECT_TRUE(control.isTooltipPlaying()) << "without interrupting, the playing one stays";
    control.playClickSnd(first);
    // Interrupting ends the tooltip that plays, but the new one does not start while a click sound
    // is heard. The tooltip is therefore silent although its file exists.
    control.playTooltip(first, true);
    EXPECT_FALSE(control.isTooltipPlaying()) << "the click sound still plays";
    platform::advanceClock(400);
    EXPECT_FALSE(control.isClickSndPlaying());
    control.playTooltip(MCString("missing.lst"), true);
    EXPECT_FALSE(control.isTooltipPlaying());

    // The two lengths tell the entries apart: 300 ms after the start the 200 ms entry is over,
    // while the 600 ms entry still plays.
    const MString list(writeList(drive, {drive.sound("short.wav", 200), drive.sound("long.wav", 600)}).c_str());
    control.playTooltip(list, false);
    platform::advanceClock(300);
    EXPECT_FALSE(control.isTooltipPlaying()) << "the first entry lasts 200 ms";
    // The end of the first entry has to be delivered before the list is played again.
    deliverIdleStepEvents();
    control.playTooltip(list, false);
    platform::advanceClock(300);
    EXPECT_TRUE(control.isTooltipPlaying()) << "the next entry lasts 600 ms";
    control.stopTooltip();

    control.createBlinkList(MCString("Blink"), 300, true);
    PRBasic<RLayer> button = new RLayer;
    // List names match without regard to case, as "blink" and "BLINK" both find "Blink". Adding to
    // a name that was not created fails and creates nothing.
    EXPECT_TRUE(control.addToBlinkList(MCString("blink"), button));
    EXPECT_FALSE(control.addToBlinkList(MCString("other"), button));
    ASSERT_NE(control.getBlinkList(MCString("BLINK")), nullptr);
    EXPECT_EQ(control.getBlinkList(MCString("BLINK"))->size(), 1u);
    // Creating a list that exists keeps its layers. Clearing empties it but leaves it in place,
    // and only after removal does the lookup give null.
    control.createBlinkList(MCString("Blink"), 100, false);
    EXPECT_EQ(control.getBlinkList(MCString("Blink"))->size(), 1u);
    control.clearBlinkList(MCString("Blink"));
    EXPECT_TRUE(control.getBlinkList(MCString("Blink"))->empty());
    control.removeBlinkList(MCString("Blink"));
    EXPECT_EQ(control.getBlinkList(MCString("Blink")), nullptr);
    Variables::deinit();
    platform::disableManualClock();
}

} // namespace
