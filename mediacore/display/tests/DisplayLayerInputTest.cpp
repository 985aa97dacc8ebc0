// The root display layer's input on the headless back-end: scripted mouse
// input reaches the layer under the pointer with enter and leave in order,
// a capture takes the events and its release re-evaluates by a posted move,
// a drag sends its events, and keys go to the root.
#include "FrameTestSupport.h"

#include <mediacore/RColorSprite.h>
#include <mediacore/RDisplayDDraw.h>
#include <mediacore/RDisplayLayer.h>
#include <mediacore/RootMessages.h>

#include <platform/CWnd.h>
#include <platform/Clock.h>
#include <platform/ScriptedInput.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <testsupport/IdleStep.h>
#include <testsupport/MessagePump.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kEnter = 0x01000001;
constexpr uint32_t kLeave = 0x01000002;

// Logs "<name> <id>" for every event but the hit test, in one shared list.
class Recorder : public Linkable {
public:
    // The name is kept as a pointer and the log as a reference, so both have to outlive the
    // recorder.
    Recorder(const char* layerName, CBProducer& producer, std::vector<std::string>& sharedLog)
        : name(layerName), log(sharedLog)
    {
        producer.addCallback(RMemberCallback<Recorder>::create(this, &Recorder::cb, nullptr, 100, 0, -1));
    }
    // Unlinks from the producer, which would otherwise call a destroyed object.
    ~Recorder() override { removeAllLinks(); }
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        // Looking for the layer under the pointer also sends messages to the layers. Logged, they
        // would stand between the expected entries.
        if (id == kMsgHitTest)
            return false;
        char text[64];
        std::snprintf(text, sizeof text, "%s %08X", name, id);
        std::string entry(text);
        if (id == kEnter || id == kLeave) {
            auto* over = static_cast<MouseOverNotify*>(param);
            // " A" is the layer in otherA, " B" any other layer and " -" none. With otherA unset,
            // A itself would be logged as " B".
            entry += over->other ? (over->other == otherA ? " A" : " B") : " -";
        }
        // Only these ids are taken to carry a MouseNotify; casting the parameter of another
        // message would read the wrong type.
        if (id <= 7 || id == kMsgMouseMove) {
            auto* m = static_cast<MouseNotify*>(param);
            entry += " " + std::to_string(m->x) + "," + std::to_string(m->y);
        }
        log.push_back(entry);
        // False lets the event travel on, so recording does not change who handles it.
        return false;
    }
    const char* name;
    std::vector<std::string>& log;
    RBasic* otherA = nullptr;
};

class DisplayLayerInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openGameWindow(window, myWin));
        display = new RDisplayDDraw();
        display->setAutosize(false);
        display->setBaseSize(MSPoint(100, 60));
        display->setWindow(myWin);
        root = new RDisplayLayer(display);
        // A at (10,10), B at (40,10), both 20x20: they overlap in x 40..49,
        // where B (added last) lies on top.
        a = sprite(MSPoint(10, 10), 20);
        b = sprite(MSPoint(40, 10), 20);
        // Delivers the messages left from opening the window before the recorders are linked, so
        // the log starts empty.
        dispatchQueuedMessages();
        // The recorders live on the heap because their callbacks keep a pointer to them, which
        // must not change when the vector grows.
        recA.emplace_back(new Recorder("A", a->getProducer(), log));
        recB.emplace_back(new Recorder("B", b->getProducer(), log));
        recA.back()->otherA = a;
        recB.back()->otherA = a;
    }
    // The recorders go first, while the sprites they listen to still exist, then the root before
    // the display it was built on. The translator is cleared before DestroyWindow so that closing
    // the window sends it nothing more.
    void TearDown() override
    {
        recA.clear();
        recB.clear();
        root = nullptr;
        display = nullptr;
        window.translator = nullptr;
        window.DestroyWindow();
        dispatchQueuedMessages();
    }
    PRBasic<RColorSprite> sprite(const MSPoint& at, int32_t size)
    {
        PRBasic<RColorSprite> s(new RColorSprite);
        s->setSize(size, size);
        s->setOffset(at);
        root->addLayer(s);
        return s;
    }
    HWND hwnd() const { return window.GetSafeHwnd(); }
    // Scripted input is queued like real input; dispatching it makes its effects visible on
    // return. Events posted inside the engine are not covered and need deliverIdleStepEvents.
    void move(int x, int y)
    {
        platform::inputMouseMove(hwnd(), x, y);
        dispatchQueuedMessages();
    }
    void click(int x, int y, bool down)
    {
        platform::inputMouseButton(hwnd(), platform::MouseButton::Left, down, x, y);
        dispatchQueuedMessages();
    }
    std::string tipText() const
    {
        // The string has to stay alive in a local while its characters are copied; a null pointer
        // counts as empty text.
        MString text = root->getToolTipText();
        const char* chars = text.getStrPtr();
        return chars ? chars : "";
    }
    // Swapping empties the log, so each check sees only what came after the previous one. The
    // recorders' reference stays valid, because the vector itself remains.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    GameWindow window;
    PRBasic<int_MyWin> myWin;
    PRBasic<RDisplayDDraw> display;
    PRBasic<RDisplayLayer> root;
    PRBasic<RColorSprite> a;
    PRBasic<RColorSprite> b;
    // Declared before the recorders, which refer to it, and so destroyed after them.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Recorder>> recA;
    std::vector<std::unique_ptr<Recorder>> recB;
};

TEST_F(DisplayLayerInputTest, EnterAndLeaveInOrderThenTheEventInLayerCoordinates)
{
    move(15, 12);
    // Layer coordinates are the mouse position minus the offset: 15-10 and 12-10. The enter comes
    // before the move and names no other layer.
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000001 -", "A 01000000 5,2"}));
    move(18, 13);
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000000 8,3"}));
    // Into the overlap: B lies on top.
    move(45, 12);
    // The old layer is left before the new one is entered, and each is told of the other. The move
    // then counts from B's offset: 45-40 is 5.
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000002 B", "B 01000001 A", "B 01000000 5,2"}));
    // Out of both: B is left, nothing is delivered.
    move(90, 50);
    EXPECT_EQ(take(), (std::vector<std::string>{"B 01000002 -"}));
    click(90, 50, true);
    // With no layer under the pointer a press goes to nobody.
    EXPECT_TRUE(take().empty());
}

TEST_F(DisplayLayerInputTest, CaptureTakesTheEventsAndItsReleaseReevaluatesUnderTheMouse)
{
    move(25, 12);
    take();
    root->setCapture(a);
    EXPECT_EQ(root->getCapture(), a.operator RColorSprite*());
    // Over B's part of the overlap, the capture still routes to A.
    move(45, 12);
    // The captured layer gets positions beyond its own size, here 45-10 = 35 for a width of 20,
    // and no leave is sent although B lies under the pointer.
    click(45, 12, true);
    click(45, 12, false);
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000000 35,2", "A 00000000 35,2", "A 00000001 35,2"}));

    root->releaseCapture();
    EXPECT_EQ(root->getCapture(), nullptr);
    EXPECT_TRUE(take().empty());  // the move is posted
    // Releasing only posts the move. Delivering it runs the usual leave, enter and move for the
    // layer now under the pointer, without the mouse having moved.
    deliverIdleStepEvents();
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000002 B", "B 01000001 A", "B 01000000 5,2"}));
}

TEST_F(DisplayLayerInputTest, DragSendsLeaveEnterOverAndDropThenEnds)
{
    // The drag begins over A, so the first move has a layer to leave.
    move(15, 12);
    take();
    PRBasic<DragDataList> items(new DragDataList);
    items->addElem(new DragData);
    root->beginDrag(items);
    move(55, 12);
    // Each ordinary message is followed by its drag counterpart: 40102206 after the leave,
    // 40102205 after the enter and 40102207 after the move.
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000002 B", "A 40102206", "B 01000001 A", "B 40102205",
                                                "B 01000000 15,2", "B 40102207"}));
    click(55, 12, true);
    click(55, 12, false);
    // The drop, 40102208, comes before the release of the button is delivered, and the drag is
    // over afterwards.
    EXPECT_EQ(take(), (std::vector<std::string>{"B 00000000 15,2", "B 40102208", "B 00000001 15,2"}));
    EXPECT_FALSE(root->isDragging());
    move(56, 12);
    // A plain move again, with no drag message behind it.
    EXPECT_EQ(take(), (std::vector<std::string>{"B 01000000 16,2"}));
}

TEST_F(DisplayLayerInputTest, KeysGoToTheRootAndTheToggleKeySwitchesFullScreen)
{
    std::vector<std::string> rootLog;
    Recorder onRoot("R", root->getProducer(), rootLog);
    int32_t result = 0;
    PRBasic<KeyNotify> key(new KeyNotify(nullptr, 0x0041, 0, 'A', 0));
    display->producer.sendCallback(result, kMsgKeyDown, key);
    // Logged without coordinates, since a key message carries no mouse position.
    EXPECT_EQ(rootLog, (std::vector<std::string>{"R 03000002"}));

    rootLog.clear();
    const bool wasFull = display->isFullscreen();
    PRBasic<KeyNotify> toggle(new KeyNotify(nullptr, 0x2107, 0, 0, 0));
    // True means the key was consumed before it could reach the root.
    EXPECT_TRUE(display->producer.sendCallback(result, kMsgKeyDown, toggle));
    EXPECT_NE(display->isFullscreen(), wasFull);
    // The root hears of the switch, not of the key.
    EXPECT_EQ(std::count(rootLog.begin(), rootLog.end(), "R 03000002"), 0);
    // Puts the display back into its earlier mode before TearDown takes it and the window down.
    display->setFullscreen(wasFull);
}

TEST_F(DisplayLayerInputTest, ScreenShotAndPrintKeysAreHandledTheMousePositionKeyGoesOn)
{
    std::vector<std::string> rootLog;
    Recorder onRoot("R", root->getProducer(), rootLog);
    // The pictures are expected in the home directory. HOME has to be set, as a path cannot be
    // built from a null pointer.
    const std::filesystem::path home(std::getenv("HOME"));
    auto press = [&](uint16_t code) {
        int32_t result = -1;
        PRBasic<KeyNotify> key(new KeyNotify(nullptr, code, 0, 0, 0));
        return display->producer.sendCallback(result, kMsgKeyDown, key);
    };
    EXPECT_TRUE(press(0xC11A));
    EXPECT_TRUE(std::filesystem::is_regular_file(home / "Screenshot0000.bmp"));
    EXPECT_TRUE(press(0xC11B));
    // Each file type is numbered by itself: the first .myp gets 0000 although a .bmp 0000 is
    // there, and the second .bmp gets 0001.
    EXPECT_TRUE(std::filesystem::is_regular_file(home / "Screenshot0000.myp"));
    EXPECT_TRUE(press(0xC11A));
    EXPECT_TRUE(std::filesystem::is_regular_file(home / "Screenshot0001.bmp"));
    EXPECT_TRUE(press(0x411B));
    EXPECT_TRUE(rootLog.empty()) << "the root hears of no global key";

    move(15, 12);
    press(0x0114);
    // The pointer is over A, whose mouse events do not show in the root's log, so the key is the
    // only entry.
    EXPECT_EQ(rootLog, (std::vector<std::string>{"R 03000002"}));
}

TEST_F(DisplayLayerInputTest, CaptureRootMessagesSetAndReleaseTheCapture)
{
    move(25, 12);
    take();
    // Sent from B but asking for A: the layer that captures need not be the sender.
    EXPECT_TRUE(createMessageSetCapture(b, a));
    EXPECT_EQ(root->getCapture(), a.operator RColorSprite*());
    move(45, 12);
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000000 35,2"}));

    EXPECT_TRUE(createMessageReleaseCapture(b));
    EXPECT_EQ(root->getCapture(), nullptr);
    deliverIdleStepEvents();
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000002 B", "B 01000001 A", "B 01000000 5,2"}));

    // A layer of another tree is not taken.
    PRBasic<RColorSprite> outsider(new RColorSprite);
    // The outsider was not added to the root, so the request fails and the capture stays empty.
    EXPECT_FALSE(createMessageSetCapture(b, outsider));
    EXPECT_EQ(root->getCapture(), nullptr);
}

// Answers the tooltip question with a text.
class ToolTipAnswer : public Linkable {
public:
    ToolTipAnswer(CBProducer& producer, const char* answer) : text(answer)
    {
        producer.addCallback(RMemberCallback<ToolTipAnswer>::create(this, &ToolTipAnswer::cb, nullptr, 50, 0, -1));
    }
    ~ToolTipAnswer() override { removeAllLinks(); }
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        // Other messages pass through untouched, so the recorders' layers keep working as before.
        if (id != 0x07000003)
            return false;
        static_cast<ToolTipNotify*>(param)->text = MCString(text);
        // True marks the question as answered; the text travels back inside the notification.
        return true;
    }
    const char* text;
};

TEST_F(DisplayLayerInputTest, ToolTipAfterTheDelayOnATimeStepAndAtOnceWithin250MsOfHiding)
{
    ToolTipAnswer tipA(a->getProducer(), "Tipp A");
    ToolTipAnswer tipB(b->getProducer(), "Tipp B");
    // Sends the time message by hand with the current clock value, so the test decides exactly
    // when the delay is checked.
    auto timeStep = [&] {
        int32_t result = 0;
        PRBasic<TimeNotify> step(new TimeNotify(nullptr, static_cast<int32_t>(GetTickCount()), 0));
        display->producer.sendCallback(result, kMsgTime, step);
    };
    // Has to come before the move, so that the wait starts at exactly 1000.
    platform::enableManualClock(1000);
    move(15, 12);
    // 599 ms after the move the step still shows nothing; one more millisecond completes the delay
    // of 600.
    platform::advanceClock(599);
    timeStep();
    EXPECT_EQ(tipText(), "");
    platform::advanceClock(1);
    timeStep();
    EXPECT_EQ(tipText(), "Tipp A");
    EXPECT_EQ(root->getToolTipPosition(), MSPoint(15, 12));

    // Off both layers: nobody answers, the tooltip hides; back onto B within
    // 250 ms asks at once.
    move(90, 50);
    EXPECT_EQ(tipText(), "");
    // Hidden at 1600 and entered again at 1849, one millisecond inside the limit, so the text
    // appears without a time step.
    platform::advanceClock(249);
    move(55, 12);
    EXPECT_EQ(tipText(), "Tipp B");

    // A press hides it; after 250 ms entering waits for the delay again.
    click(55, 12, true);
    EXPECT_EQ(tipText(), "");
    move(90, 50);
    // From the press at 1849 to 2099 is exactly 250 ms, which no longer counts as within the
    // limit. The full 600 ms have to pass once more, up to 2699.
    platform::advanceClock(250);
    move(15, 12);
    EXPECT_EQ(tipText(), "");
    platform::advanceClock(600);
    timeStep();
    EXPECT_EQ(tipText(), "Tipp A");
    // Only EXPECT checks come before this, so it is reached after a failed check too, and the next
    // test gets the real clock.
    platform::disableManualClock();
}

TEST_F(DisplayLayerInputTest, ToolTipIsDrawnBelowTheMouseOnTopAndTakesNoHits)
{
    ToolTipAnswer tipA(a->getProducer(), "Tipp A");
    auto pixel = [&](int x, int y) {
        platform::ScreenImage image;
        EXPECT_TRUE(platform::readScreenImage(hwnd(), image));
        EXPECT_EQ(image.format, platform::ScreenFormat::Rgb565);
        uint16_t value = 0;
        // Rows are pitch bytes apart and a pixel takes two bytes; memcpy reads it without asking
        // for alignment.
        std::memcpy(&value, image.pixels.data() + y * image.pitch + x * 2, 2);
        return value;
    };
    // A dark green ground below everything, so a hidden tooltip is drawn over.
    PRBasic<RColorSprite> ground(new RColorSprite);
    ground->setSize(100, 60);
    ground->setColor(RGB(0x00, 0x80, 0x00));
    // Puts the ground below A and B although it is added last.
    ground->setPriority(-1);
    root->addLayer(ground);
    display->update();
    const uint16_t groundPixel = pixel(16, 33);
    // Green 0x80 keeps its top six bits, 32, which sit above the five blue bits: 32 * 32 = 0x0400.
    // The point (16,33) lies below A, which ends at y 29.
    EXPECT_EQ(groundPixel, 0x0400);

    platform::enableManualClock(1000);
    move(15, 12);
    platform::advanceClock(600);
    int32_t result = 0;
    PRBasic<TimeNotify> step(new TimeNotify(nullptr, static_cast<int32_t>(GetTickCount()), 0));
    display->producer.sendCallback(result, kMsgTime, step);
    // Switched off before the ASSERT, which could leave the test early with the clock still
    // standing.
    platform::disableManualClock();
    ASSERT_EQ(tipText(), "Tipp A");
    display->update();
    // The box's corner 20 pixels below the mouse: the black border, then the
    // light yellow fill (its 5-5-5 green in 5-6-5).
    EXPECT_EQ(pixel(15, 32), 0x0000);
    EXPECT_EQ(pixel(16, 33), 0xFFDC);
    // One column left of the box the ground must be untouched.
    EXPECT_EQ(pixel(14, 33), groundPixel);

    // A hit test on the box finds the ground below it.
    PRBasic<MouseNotify> probe(new MouseNotify(nullptr, 0, 0, 17, 34));
    int32_t hit = 0;
    EXPECT_TRUE(root->getProducer().sendCallback(hit, kMsgHitTest, probe));
    EXPECT_EQ(static_cast<RBasic*>(probe->object), static_cast<RBasic*>(ground.operator RColorSprite*()));

    click(15, 12, true);
    EXPECT_EQ(tipText(), "");
    // Hiding changes the text at once, but the pixels only when the display draws again.
    display->update();
    EXPECT_EQ(pixel(16, 33), groundPixel) << "hiding takes the box away";
}

} // namespace
