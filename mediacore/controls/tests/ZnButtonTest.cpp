/*
 * Drives a button with mouse, hover and time messages on a manual clock and compares its state,
 * its notifications, its sounds and the clip it shows with tables. The fixture puts a new button
 * into a shared root for each row, and messages go straight into the button's producer. Two
 * listeners record what the button tells others and what it leaves unhandled. Script times count
 * from a fixed base, so the clock has to be set back to that base before each script.
 */
#include <mediacore/ZnButton.h>

#include "anim/tests/AnimTestSupport.h"
#include "anim/tests/SoundFixtures.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/RootMessages.h>

#include <platform/Audio.h>
#include <platform/Clock.h>

#include <gtest/gtest.h>
#include <testsupport/IdleStep.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kEnter = 0x01000001;
constexpr uint32_t kLeave = 0x01000002;
constexpr DWORD kBase = 5000;

// Logs the notifications of the button, the capture requests reaching the
// root, and mouse presses and releases the button let through.
class ButtonLog : public Linkable {
public:
    ButtonLog(RMultiLayer& root, ZnButton& button)
    {
        root.getProducer().addCallback(RMemberCallback<ButtonLog>::create(this, &ButtonLog::onRoot));
        // The button handles presses and releases itself, so this callback asks to be called after
        // handled messages too. It returns false and therefore leaves the handling as it was.
        button.getProducer().addCallback(
            RMemberCallback<ButtonLog>::create(this, &ButtonLog::onButton, nullptr, 20, RCallback::kCallAfterHandled));
    }
    std::vector<std::string> lines;

private:
    bool onRoot(int32_t&, uint32_t message, RBasic*, void*)
    {
        if (message == kMsgSetCapture)
            lines.emplace_back("capture");
        else if (message == kMsgReleaseCapture)
            lines.emplace_back("release");
        return false;
    }
    bool onButton(int32_t&, uint32_t message, RBasic* param, void*)
    {
        // The range check has to come before the cast, because mouse, hover and time messages
        // arrive here as well and carry parameters of other types.
        if (message >= kMsgButtonDown && message <= kMsgButtonPressedLookLeft) {
            auto* n = static_cast<ZnButtonNotify*>(param);
            char text[64];
            // A line holds the message in hex, the value and the point: "40000003 0 5,6" is
            // message 0x40000003 with value 0 at 5,6. In the scripts, notifications caused by a
            // time step carry the point -1,-1.
            std::snprintf(text, sizeof text, "%X %d %d,%d", message, n->value, n->x, n->y);
            lines.emplace_back(text);
        }
        return false;
    }
};

// Passes a mouse message only when the button does not handle it.
class PassedOn : public Linkable {
public:
    explicit PassedOn(ZnButton& button)
    {
        // Without kCallAfterHandled this callback is skipped once a message has been handled, so a
        // count of zero shows that the button kept its presses and releases.
        button.getProducer().addCallback(RMemberCallback<PassedOn>::create(this, &PassedOn::cb, nullptr, 30));
    }
    int count = 0;

private:
    bool cb(int32_t&, uint32_t message, RBasic*, void*)
    {
        if (message == kMsgLButtonDown || message == kMsgLButtonUp || message == kMsgLButtonDblClk)
            ++count;
        return false;
    }
};

// One event of a script: t time step, d press, 2 double click, u release,
// e enter, l leave, x disable, n enable, p setPressed(true, false),
// q setPressed(false, false), P setPressed(true, true), Q setPressed(false, true).
struct Event {
    char kind;
    // Milliseconds after kBase, not after the previous event, so the ticks of a script must not
    // decrease.
    DWORD tick;
    int32_t x = 0;
    int32_t y = 0;
};

struct Script {
    const char* what;
    uint32_t flags;
    std::vector<Event> events;
    // The state after each event.
    std::string states;
    std::vector<std::string> log;
    // U for the up sound, D for the down sound, in the order they sounded.
    std::string sounds;
    // The clip shown after the last event, not one for each event.
    const char* look;
};

// The level is the mark by which a sound is recognised in the recording, so its sign must differ
// between the up and the down sound.
PRBasic<SoundObj> constantSound(int16_t level)
{
    PRBasic<SoundObj> sound = new SoundObj;
    PRBasic<RMemFile> file = soundtest::memFile(
        soundtest::waveBytes({.rate = 44100, .data = soundtest::bytesOf(std::vector<int16_t>(8, level))}));
    sound->open(static_cast<IFile*>(file), nullptr, false);
    return sound;
}

// The sounds heard, one letter per run of equal samples.
std::string heard(const std::vector<int16_t>& samples)
{
    std::string out;
    int16_t last = 0;
    for (int16_t s : samples) {
        // A letter is added where the level changes to something other than zero. Silence resets
        // the last level, so the same sound played twice with a gap gives "UU", while two runs
        // without a gap would count as one.
        if (s != last && s != 0)
            out += s > 0 ? 'U' : 'D';
        last = s;
    }
    return out;
}

class Button : public testing::Test {
protected:
    Button()
    {
        platform::enableManualClock(kBase);
        deliverIdleStepEvents();
    }
    ~Button() override
    {
        // The body of the destructor runs before the members are destroyed, so waiting idle events
        // are delivered while the root and the button still exist and the clock is still manual.
        deliverIdleStepEvents();
        platform::disableManualClock();
    }

    // A new button in the root showing a shared animation of one-frame clips.
    void makeButton(const std::vector<const char*>& clips, const std::vector<const char*>& more = {})
    {
        // The button of the previous row leaves the root first, so the new one is the sole layer
        // there.
        root.removeAllLayers();
        button = new ZnButton;
        root.addLayer(button);
        source = new MemAnimation;
        // Both lists go into the same animation. The second lets a test add its own clips to a
        // common set.
        for (const auto* list : {&clips, &more})
            for (const char* name : *list)
                animtest::addClip(*source, source->getRootList(), name, 1, {});
        button->cloneAnim(source);
        button->setSound(up, down);
    }
    std::string look() const { return button->getStateAnim()->getStateName().getStr(); }
    void tick()
    {
        const int32_t t = static_cast<int32_t>(GetTickCount());
        int32_t result = 0;
        button->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t, t));
    }
    void mouse(uint32_t message, int32_t x, int32_t y)
    {
        int32_t result = 0;
        button->getProducer().sendCallback(result, message, new MouseNotify(button, int32_t(message), 0, x, y));
    }
    void run(const Event& e)
    {
        // The step is the distance from now to the event: going from tick 30 to 1020 advances by
        // 6020 - 5030 = 990. The subtraction is unsigned, so an event in the past would become a
        // huge step.
        platform::advanceClock(kBase + e.tick - GetTickCount());
        int32_t result = 0;
        switch (e.kind) {
        case 't': tick(); break;
        case 'd': mouse(kMsgLButtonDown, e.x, e.y); break;
        case '2': mouse(kMsgLButtonDblClk, e.x, e.y); break;
        case 'u': mouse(kMsgLButtonUp, e.x, e.y); break;
        case 'e': button->getProducer().sendCallback(result, kEnter, new MouseOverNotify(button, nullptr)); break;
        case 'l': button->getProducer().sendCallback(result, kLeave, new MouseOverNotify(button, nullptr)); break;
        case 'x': button->setEnable(false); break;
        case 'n': button->setEnable(true); break;
        case 'p': button->setPressed(true, false); break;
        case 'q': button->setPressed(false, false); break;
        case 'P': button->setPressed(true, true); break;
        case 'Q': button->setPressed(false, true); break;
        // FAIL leaves this function but not the caller's loop, so the remaining events of the
        // script still run.
        default: FAIL() << e.kind;
        }
    }

    StRBasic<RMultiLayer> root;
    PRBasic<MemAnimation> source;
    PRBasic<ZnButton> button;
    PRBasic<SoundObj> up = constantSound(1000);
    PRBasic<SoundObj> down = constantSound(-1000);
};

// In the state digits 0 is normal, 2 mouseover, 3 pressed, 4 pressed-out, 5 latched and 6
// disabled; 1 is seen before the first time step, which is why nearly all scripts begin with 't'.
// In the leaving script the press at 20 holds for 1000 ms: at 1020 the state is still 5, at 1021
// it is 0. The time counts from the press, since counting from the leave at 30 would reach 1030.
const std::vector<Script> kScripts = {
    {"a release outside still clicks", 0x3,
     {{'t', 0}, {'e', 10}, {'d', 20, 5, 6}, {'l', 30}, {'u', 40, 50, 60}},
     "02330",
     {"capture", "40000003 0 5,6", "40000000 0 5,6", "release", "40000004 0 50,60", "40000001 0 50,60"},
     "",
     "norm_idle"},
    {"leave and re-enter while pressed", 0x303,
     {{'t', 0}, {'e', 10}, {'d', 20, 1, 2}, {'l', 30}, {'e', 40}, {'l', 50}, {'u', 60}},
     "0234340",
     {"capture", "40000003 0 1,2", "40000000 0 1,2", "40000004 1 0,0", "40000003 1 0,0", "40000004 1 0,0"},
     "",
     "norm_idle"},
    {"pressed-out and mouseover looks with clip flags", 0x70303,
     {{'t', 0}, {'e', 10}, {'d', 20, 1, 2}, {'l', 30}},
     "0234",
     {"capture", "40000003 0 1,2", "40000000 0 1,2", "40000004 1 0,0"},
     "",
     "norm_pressedout"},
    {"leaving latches, the latch expires strictly after the pressed time", 0x2107,
     {{'t', 0}, {'e', 10}, {'d', 20, 3, 4}, {'l', 30}, {'t', 1020}, {'t', 1021}},
     "023550",
     {"capture", "40000003 0 3,4", "40000000 0 3,4", "release", "40000001 -1 0,0", "40000004 0 -1,-1",
      "40000002 0 -1,-1"},
     "UU",
     "norm_idle"},
    {"a latched click, pressed again, sounds down and up", 0x300F,
     {{'t', 0}, {'e', 10}, {'d', 20, 1, 1}, {'u', 30, 2, 2}, {'2', 40, 3, 3}, {'u', 50, 4, 4}, {'t', 1051}},
     "0235352",
     {"capture", "40000003 0 1,1", "40000000 0 1,1", "release", "40000001 0 2,2", "capture", "40000000 0 3,3",
      "release", "40000001 0 4,4", "40000004 0 -1,-1", "40000002 0 -1,-1"},
     "DDU",
     "norm_idle"},
    {"a toggle goes down without capture and up on the next press", 0x3013,
     {{'t', 0}, {'d', 10, 1, 1}, {'u', 20}, {'e', 30}, {'d', 40, 2, 2}},
     "03332",
     {"capture", "release", "40000003 0 1,1", "40000000 0 1,1", "capture", "release", "40000004 0 2,2",
      "40000001 0 2,2"},
     "DU",
     "norm_idle"},
    {"a toggle held twice keeps its return state", 0x10,
     {{'t', 0}, {'p', 10}, {'p', 20}, {'q', 30}},
     "0330",
     {},
     "",
     "norm_idle"},
    {"a forced toggle press applies again", 0x10,
     {{'t', 0}, {'p', 10}, {'P', 20}, {'q', 30}, {'Q', 40}},
     "03333",
     {},
     "",
     "norm_idle"},
    {"no toggle, no setPressed", 0x3,
     {{'t', 0}, {'P', 10}, {'p', 20}},
     "000",
     {},
     "",
     "norm_idle"},
    {"presses before the first time step are swallowed", 0x3003,
     {{'e', 0}, {'d', 10}, {'u', 20}, {'t', 30}},
     "1110",
     {},
     "",
     "norm_idle"},
    {"a disabled button swallows presses and tracks hover and the latch", 0x13007,
     {{'t', 0}, {'e', 10}, {'d', 20}, {'u', 30}, {'x', 40}, {'d', 50}, {'l', 60}, {'t', 1031}, {'e', 1040},
      {'n', 1050}},
     "0235666662",
     {"capture", "40000003 0 0,0", "40000000 0 0,0", "release", "40000001 0 0,0", "release"},
     "D",
     "norm_mouseover"},
};

// A toggle returns to the state stored at its press. Pressing twice with 'p' keeps the stored 0,
// so 'q' gives 0. The forced 'P' stores again, now 3, so both releases stay at 3. In the disabled
// script the latch runs out unseen: neither a notification nor an up sound follows, and enabling
// shows mouseover because the enter at 1040 was tracked.
TEST_F(Button, EventScripts)
{
    for (const Script& s : kScripts) {
        // The previous script has moved the clock on, and the distance computed in run would wrap
        // if it were not set back here.
        platform::enableManualClock(kBase);
        makeButton({"norm_idle", "norm_mouseover", "norm_pressed", "norm_pressedout"});
        button->setFlags(s.flags);
        // The listeners are attached after the clips, sounds and flags are set, so the log holds
        // what the events cause and nothing from the setup.
        ButtonLog log(root, *button);
        PassedOn passed(*button);
        // Recording has to run before the first event, because a press can sound at once.
        platform::startAudioRecording();
        std::string states;
        for (const Event& e : s.events) {
            run(e);
            states += char('0' + button->getState());
        }
        // Lets the last sound get into the recording. Eight samples at 44100 Hz last about 0.2 ms,
        // so 5 ms are ample.
        platform::advanceClock(5);
        EXPECT_EQ(states, s.states) << s.what;
        EXPECT_EQ(log.lines, s.log) << s.what;
        EXPECT_EQ(heard(platform::recordedAudio()), s.sounds) << s.what;
        EXPECT_EQ(look(), s.look) << s.what;
        EXPECT_EQ(passed.count, 0) << s.what << ": presses and releases are always handled";
        deliverIdleStepEvents();
    }
}

struct DisabledLook {
    const char* what;
    uint32_t flags;
    std::vector<const char*> clips;
    const char* look;
};

// A disabled button takes disabled_idle if that clip exists; otherwise a flag selects the
// replacement. The rows for 0x10000 and 0x40000 offer the same two clips, so the flag alone
// decides between them. With no clip to fall back on, the look is "default".
TEST_F(Button, DisabledLooksAndTheirFallbacks)
{
    const std::vector<DisabledLook> cases = {
        {"its own clip, no flag needed", 0, {"disabled_idle", "disabled_pressedout"}, "disabled_idle"},
        {"pressed-out goes with the mouseover flag", 0x10000, {"disabled_pressedout", "disabled_mouseover"},
         "disabled_pressedout"},
        {"pressed with the pressed flag", 0x20000, {"disabled_pressed", "disabled_mouseover"}, "disabled_pressed"},
        {"mouseover goes with the pressed-out flag", 0x40000, {"disabled_mouseover", "disabled_pressedout"},
         "disabled_mouseover"},
        {"no flag: only the idle name, missing", 0, {"disabled_mouseover", "disabled_pressedout"}, "default"},
    };
    for (const DisabledLook& c : cases) {
        makeButton({"norm_idle", "norm_mouseover"}, c.clips);
        button->setFlags(c.flags | 0x3);
        // The first time step takes the button out of its starting state. An enter before it would
        // be swallowed, and the check for mouseover at the end would fail.
        tick();
        mouse(kEnter, 0, 0);
        button->setEnable(false);
        EXPECT_EQ(look(), c.look) << c.what;
        // The flags read as zero while the button is disabled, yet they are kept and come back
        // unchanged on enabling.
        EXPECT_EQ(button->getFlags(), 0u) << c.what;
        EXPECT_FALSE(button->isEnabled());
        button->setEnable(true);
        EXPECT_EQ(button->getFlags(), c.flags | 0x3) << c.what;
        EXPECT_EQ(button->getState(), ZnButton::kMouseover) << c.what;
        // The state returns to mouseover in all rows, but the mouseover clip appears only with
        // flag 0x10000; otherwise the idle clip stands in.
        EXPECT_EQ(look(), (c.flags & 0x10000) ? "norm_mouseover" : "norm_idle") << c.what;
    }
}

TEST_F(Button, ClipNamesPrefixesAndAlpha)
{
    // Clip names are built as prefix, shape and look joined by underscores, with "norm" as the
    // shape until one is set. An empty prefix drops its underscore as well, so "btn_round_idle"
    // becomes "round_idle".
    makeButton({"norm_idle", "btn_norm_idle", "btn_round_idle", "round_idle"});
    EXPECT_EQ(look(), "norm_idle") << "no prefix";
    button->setPrefix("btn");
    EXPECT_EQ(look(), "btn_norm_idle");
    EXPECT_EQ(std::string(button->getPrefix().getStr()), "btn");
    button->setShape("round");
    EXPECT_EQ(look(), "btn_round_idle");
    button->setPrefix("");
    EXPECT_EQ(look(), "round_idle");

    // The check looks for the "norm" clip although the shape is "round" by now. An empty prefix is
    // refused even though "norm_idle" exists.
    EXPECT_TRUE(button->checkPrefix("btn"));
    EXPECT_FALSE(button->checkPrefix("round")) << "needs <prefix>_norm_idle";
    EXPECT_FALSE(button->checkPrefix(""));

    // Values outside 0 to 255 are held at the nearer end, so 300 is stored as 255 and -5 as 0.
    for (auto [in, stored] : {std::pair{300, 255}, {-5, 0}, {128, 128}}) {
        button->setAlpha(in);
        EXPECT_EQ(button->getAlpha(), stored) << in;
    }
    EXPECT_EQ(button->getStateAnim()->getAlpha(), 255) << "the animation keeps its own";

    // The start value is neither of the two answers, so a 1 proves that the button wrote it. The
    // second query starts from that 1, which proves the 0 in the same way.
    int32_t result = -1;
    button->setFlags(0x1);
    EXPECT_TRUE(button->getProducer().sendCallback(result, 0x02000001, nullptr));
    EXPECT_EQ(result, 1) << "an active button answers the click query";
    button->setEnable(false);
    // A disabled button still handles the query; it differs in the answer, not in the return
    // value.
    EXPECT_TRUE(button->getProducer().sendCallback(result, 0x02000001, nullptr));
    EXPECT_EQ(result, 0);
}

} // namespace
