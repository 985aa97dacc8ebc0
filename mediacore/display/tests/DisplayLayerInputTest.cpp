// The root display layer's input on the headless back-end: scripted mouse
// input reaches the layer under the pointer with enter and leave in order,
// a capture takes the events and its release re-evaluates by a posted move,
// a drag sends its events, and keys go to the root.
#include "FrameTestSupport.h"

#include <mediacore/RColorSprite.h>
#include <mediacore/RDisplayDDraw.h>
#include <mediacore/RDisplayLayer.h>

#include <platform/CWnd.h>
#include <platform/Clock.h>
#include <platform/ScriptedInput.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <testsupport/IdleStep.h>
#include <testsupport/MessagePump.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kEnter = 0x01000001;
constexpr uint32_t kLeave = 0x01000002;
constexpr uint32_t kDragEnter = 0x40102205;
constexpr uint32_t kDragLeave = 0x40102206;
constexpr uint32_t kDragOver = 0x40102207;
constexpr uint32_t kDrop = 0x40102208;

// Logs "<name> <id>" for every event but the hit test, in one shared list.
class Recorder : public Linkable {
public:
    Recorder(const char* layerName, CBProducer& producer, std::vector<std::string>& sharedLog)
        : name(layerName), log(sharedLog)
    {
        producer.addCallback(RMemberCallback<Recorder>::create(this, &Recorder::cb, nullptr, 100, 0, -1));
    }
    ~Recorder() override { removeAllLinks(); }
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        if (id == kMsgHitTest)
            return false;
        char text[64];
        std::snprintf(text, sizeof text, "%s %08X", name, id);
        std::string entry(text);
        if (id == kEnter || id == kLeave) {
            auto* over = static_cast<MouseOverNotify*>(param);
            entry += over->other ? (over->other == otherA ? " A" : " B") : " -";
        }
        if (id <= 7 || id == kMsgMouseMove) {
            auto* m = static_cast<MouseNotify*>(param);
            entry += " " + std::to_string(m->x) + "," + std::to_string(m->y);
        }
        log.push_back(entry);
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
        dispatchQueuedMessages();
        recA.emplace_back(new Recorder("A", a->getProducer(), log));
        recB.emplace_back(new Recorder("B", b->getProducer(), log));
        recA.back()->otherA = a;
        recB.back()->otherA = a;
    }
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
        MString text = root->getToolTipText();
        const char* chars = text.getStrPtr();
        return chars ? chars : "";
    }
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
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Recorder>> recA;
    std::vector<std::unique_ptr<Recorder>> recB;
};

TEST_F(DisplayLayerInputTest, EnterAndLeaveInOrderThenTheEventInLayerCoordinates)
{
    move(15, 12);
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000001 -", "A 01000000 5,2"}));
    move(18, 13);
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000000 8,3"}));
    // Into the overlap: B lies on top.
    move(45, 12);
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000002 B", "B 01000001 A", "B 01000000 5,2"}));
    // Out of both: B is left, nothing is delivered.
    move(90, 50);
    EXPECT_EQ(take(), (std::vector<std::string>{"B 01000002 -"}));
    click(90, 50, true);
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
    click(45, 12, true);
    click(45, 12, false);
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000000 35,2", "A 00000000 35,2", "A 00000001 35,2"}));

    root->releaseCapture();
    EXPECT_EQ(root->getCapture(), nullptr);
    EXPECT_TRUE(take().empty());  // the move is posted
    deliverIdleStepEvents();
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000002 B", "B 01000001 A", "B 01000000 5,2"}));
}

TEST_F(DisplayLayerInputTest, DragSendsLeaveEnterOverAndDropThenEnds)
{
    move(15, 12);
    take();
    PRBasic<DragDataList> items(new DragDataList);
    items->addElem(new DragData);
    root->beginDrag(items);
    move(55, 12);
    EXPECT_EQ(take(), (std::vector<std::string>{"A 01000002 B", "A 40102206", "B 01000001 A", "B 40102205",
                                                "B 01000000 15,2", "B 40102207"}));
    click(55, 12, true);
    click(55, 12, false);
    EXPECT_EQ(take(), (std::vector<std::string>{"B 00000000 15,2", "B 40102208", "B 00000001 15,2"}));
    EXPECT_FALSE(root->isDragging());
    move(56, 12);
    EXPECT_EQ(take(), (std::vector<std::string>{"B 01000000 16,2"}));
}

TEST_F(DisplayLayerInputTest, KeysGoToTheRootAndTheToggleKeySwitchesFullScreen)
{
    std::vector<std::string> rootLog;
    Recorder onRoot("R", root->getProducer(), rootLog);
    int32_t result = 0;
    PRBasic<KeyNotify> key(new KeyNotify(nullptr, 0x0041, 0, 'A', 0));
    display->producer.sendCallback(result, kMsgKeyDown, key);
    EXPECT_EQ(rootLog, (std::vector<std::string>{"R 03000002"}));

    rootLog.clear();
    const bool wasFull = display->isFullscreen();
    PRBasic<KeyNotify> toggle(new KeyNotify(nullptr, 0x2107, 0, 0, 0));
    EXPECT_TRUE(display->producer.sendCallback(result, kMsgKeyDown, toggle));
    EXPECT_NE(display->isFullscreen(), wasFull);
    // The root hears of the switch, not of the key.
    EXPECT_EQ(std::count(rootLog.begin(), rootLog.end(), "R 03000002"), 0);
    display->setFullscreen(wasFull);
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
        if (id != 0x07000003)
            return false;
        static_cast<ToolTipNotify*>(param)->text = MCString(text);
        return true;
    }
    const char* text;
};

TEST_F(DisplayLayerInputTest, ToolTipAfterTheDelayOnATimeStepAndAtOnceWithin250MsOfHiding)
{
    ToolTipAnswer tipA(a->getProducer(), "Tipp A");
    ToolTipAnswer tipB(b->getProducer(), "Tipp B");
    auto timeStep = [&] {
        int32_t result = 0;
        PRBasic<TimeNotify> step(new TimeNotify(nullptr, static_cast<int32_t>(GetTickCount()), 0));
        display->producer.sendCallback(result, kMsgTime, step);
    };
    platform::enableManualClock(1000);
    move(15, 12);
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
    platform::advanceClock(249);
    move(55, 12);
    EXPECT_EQ(tipText(), "Tipp B");

    // A press hides it; after 250 ms entering waits for the delay again.
    click(55, 12, true);
    EXPECT_EQ(tipText(), "");
    move(90, 50);
    platform::advanceClock(250);
    move(15, 12);
    EXPECT_EQ(tipText(), "");
    platform::advanceClock(600);
    timeStep();
    EXPECT_EQ(tipText(), "Tipp A");
    platform::disableManualClock();
}

} // namespace
