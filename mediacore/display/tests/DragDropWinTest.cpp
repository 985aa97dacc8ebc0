// Drags between layers: the start by the root message, enter and leave as
// the entered layer changes, the drag layer following the pointer, the drop
// on the release that then goes no further, and drops onto the window
// switched on by linking the window object.
#include "LayerTestSupport.h"

#include <mediacore/BehaviourDragDropWin.h>
#include <mediacore/RColorSprite.h>
#include <mediacore/RootMessages.h>
#include <mediacore/UIBasicNotify.h>

#include <appshell/int_MyWin.h>
#include <corelib/RCallback.h>
#include <platform/CWnd.h>
#include <platform/Clock.h>
#include <platform/DropTarget.h>

#include <gtest/gtest.h>
#include <testsupport/MessagePump.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Writes the drag events a layer gets into a shared log.
class DragListener : public RBasic, public Linkable {
public:
    DragListener(Lines* to, const char* who, RLayer& layer) : log(to), name(who)
    {
        layer.getProducer().addCallback(RMemberCallback<DragListener>::create(this, &DragListener::cb));
    }

    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        // The check also guards the index below: the ids from enter to drop map onto the four
        // names in order.
        if (id < kMsgDragEnterLayer || id > kMsgDropOnLayer)
            return false;
        static const char* const kNames[] = {"enter", "leave", "over", "drop"};
        auto* notice = static_cast<DragDropWinNotify*>(param);
        // Gives lines such as "a over 53,64 data"; the ending appears only when the notice carries
        // data.
        log->push_back(name + " " + kNames[id - kMsgDragEnterLayer] + " " + std::to_string(notice->point.x) + ","
                       + std::to_string(notice->point.y) + (notice->data ? " data" : ""));
        // Listening must not change the drag, so the event is left unhandled.
        return false;
    }

    Lines* log;
    std::string name;
};

// Drives the behaviour from two sides: drags start at the root's producer, while `chain` plays the
// source of the pointer and layer notices.
class DragDropWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = new RMultiLayer;
        // The two 40 x 40 targets don't overlap: a covers (50, 60) to (90, 100), b covers (200,
        // 10) to (240, 50).
        a = target(MSPoint(50, 60));
        b = target(MSPoint(200, 10));
        // The drag layer is not added to the root here; starting a drag does that.
        dragged = new RColorSprite;
        dragged->setSize(8, 8);
        behaviour = new BehaviourDragDropWin;
        behaviour->setBehaviourObject(&root->getProducer(), root);
        behaviour->setExternalObject(&chain);
    }
    void TearDown() override
    {
        behaviour->setBehaviourObject(nullptr, nullptr);
        behaviour->setExternalObject(nullptr);
    }

    PRBasic<RColorSprite> target(const MSPoint& at)
    {
        PRBasic<RColorSprite> layer(new RColorSprite);
        layer->setSize(40, 40);
        layer->setOffset(at);
        root->addLayer(layer);
        return layer;
    }
    // Sends the start request with a grip of (3, 2), the pointer's place inside the drag layer.
    // The result starts at -1, so a returned 0 must have been written by the handler.
    int32_t startDrag(ClipboardList* data, int32_t flags)
    {
        PRBasic<Drag2Notify> start(new Drag2Notify(data, flags, dragged, 3, 2));
        int32_t result = -1;
        EXPECT_TRUE(root->getProducer().sendCallback(result, kMsgStartDrag, start));
        return result;
    }
    void enter(RLayer* now, int32_t kind = kUIEnteredLayer)
    {
        PRBasic<BehaviourUIBasicNotify> change(new BehaviourUIBasicNotify(nullptr, kind, now, nullptr));
        int32_t result = 0;
        chain.sendCallback(result, kMsgUILayerChanged, change);
    }
    // The notice after a move was sent to `layer` at (x, y) of its own.
    bool moved(RLayer* layer, int32_t x, int32_t y)
    {
        PRBasic<BehaviourUIBasicSendNotify> notice(new BehaviourUIBasicSendNotify(
            nullptr, kUIAfterSend, kMsgMouseMove, new MouseNotify(nullptr, 0, 0, x, y)));
        // `layerOut` points at this local, which is enough because the notice is sent and finished
        // before the function returns.
        RBasic* sentTo = layer;
        notice->layerOut = &sentTo;
        int32_t result = 0;
        return chain.sendCallback(result, kMsgUISendNotice, notice);
    }
    // The notice before a left button release; answers the send's result.
    int32_t released(bool& handled, bool& recordHandled)
    {
        PRBasic<BehaviourUIBasicSendNotify> notice(
            new BehaviourUIBasicSendNotify(nullptr, kUIBeforeSend, kMsgLButtonUp, new MouseNotify(nullptr, 1, 0, 0, 0)));
        // A result of 7 is planted so that the later check for 0 proves that the behaviour
        // overwrote it.
        notice->result = 7;
        int32_t result = 0;
        handled = chain.sendCallback(result, kMsgUISendNotice, notice);
        recordHandled = notice->handled && notice->result == 0;
        return result;
    }

    // Declared first and so destroyed last: the producer outlives the behaviour that was linked to
    // it.
    CBProducer chain;
    PRBasic<RMultiLayer> root;
    PRBasic<RColorSprite> a;
    PRBasic<RColorSprite> b;
    PRBasic<RColorSprite> dragged;
    PRBasic<BehaviourDragDropWin> behaviour;
    Lines log;
};

TEST_F(DragDropWinTest, StartOverAndDrop)
{
    DragListener onA(&log, "a", *a);
    DragListener onB(&log, "b", *b);
    // The layer is stored before the drag starts. That is why the log below opens with "a over"
    // and has no "a enter".
    enter(a);
    EXPECT_TRUE(log.empty()) << "no drag runs: the layer is only stored";

    PRBasic<ClipboardList> data(new ClipboardList);
    EXPECT_EQ(startDrag(data, 1), 0);
    // State 2 means a running drag, state 0 idle.
    EXPECT_EQ(behaviour->getState(), 2);
    EXPECT_EQ(dragged->getParent(), root.operator RMultiLayer*());
    EXPECT_EQ(dragged->getPriority(), 10000000);
    EXPECT_EQ(root->getLastLayer(), dragged.operator RColorSprite*()) << "shown above everything";

    EXPECT_FALSE(moved(a, 3, 4)) << "the move goes on";
    // The move is local to layer a at (50, 60), so the pointer is at (53, 64); taking off the grip
    // gives (50, 62).
    EXPECT_EQ(dragged->getOffset(), MSPoint(50, 62)) << "pointer (53,64) minus the grip (3,2)";
    // Two notices name b, yet the log shows just one leave and one enter.
    enter(b, kUIHitLayer);
    enter(b);
    EXPECT_FALSE(moved(b, 0, 0));
    // Leave and enter still carry 53,64, the pointer of the last move. Only the move over b brings
    // it to 200,10.
    EXPECT_EQ(log, (Lines{"a over 53,64 data", "a leave 53,64 data", "b enter 53,64 data",
                          "b over 200,10 data"}));
    log.clear();

    bool handled = false;
    bool recordHandled = false;
    EXPECT_EQ(released(handled, recordHandled), 1) << "the release goes no further";
    EXPECT_TRUE(handled);
    EXPECT_TRUE(recordHandled);
    // The drop comes before the leave, so the target is still entered when it receives the data.
    EXPECT_EQ(log, (Lines{"b drop 200,10 data", "b leave 200,10 data"}));
    EXPECT_EQ(behaviour->getState(), 0);
    EXPECT_EQ(dragged->getParent(), nullptr);
    // The one remaining reference is the test's own; the start record was freed when startDrag
    // returned.
    EXPECT_EQ(data->refCount(), 1) << "the behaviour let go of the data";
    log.clear();

    // Idle again: notices pass untouched and the release reaches the layers.
    EXPECT_FALSE(moved(b, 1, 1));
    EXPECT_EQ(released(handled, recordHandled), 0);
    EXPECT_FALSE(handled);
    enter(a);
    EXPECT_TRUE(log.empty());
}

TEST_F(DragDropWinTest, OnlyAnInternalDragWithDataStartsAndOnlyWhenIdle)
{
    PRBasic<ClipboardList> data(new ClipboardList);
    struct Case {
        bool withData;
        int32_t flags;
    };
    // A drag needs data and flag bit 1. Flags 0 and 2 lack that bit, while 3 further down has it
    // and starts.
    constexpr Case kRefused[] = {{false, 1}, {true, 0}, {true, 2}};
    for (const Case& c : kRefused) {
        EXPECT_EQ(startDrag(c.withData ? data.operator ClipboardList*() : nullptr, c.flags), 0);
        // Refused and accepted starts both answer 0, so only the state and the layer's parent tell
        // them apart.
        EXPECT_EQ(behaviour->getState(), 0) << "data " << c.withData << " flags " << c.flags;
        EXPECT_EQ(dragged->getParent(), nullptr);
    }
    startDrag(data, 3);
    EXPECT_EQ(behaviour->getState(), 2);
    PRBasic<RColorSprite> second(new RColorSprite);
    // Built by hand because startDrag always passes the fixture's layer, and a different one is
    // needed to see that it is ignored.
    PRBasic<Drag2Notify> again(new Drag2Notify(data, 1, second, 0, 0));
    int32_t result = 0;
    root->getProducer().sendCallback(result, kMsgStartDrag, again);
    EXPECT_EQ(second->getParent(), nullptr) << "a running drag keeps its layer";

    // Unlinking the root ends the drag.
    behaviour->setBehaviourObject(nullptr, nullptr);
    // Unlinking in the middle of a drag does the full clean-up: the state is idle and the drag
    // layer is out of the tree.
    EXPECT_EQ(behaviour->getState(), 0);
    EXPECT_EQ(dragged->getParent(), nullptr);
}

// The host's window class: every message goes to the translator.
class DropWindow : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Messages that arrive while CreateEx runs find no translator yet and are reported as
        // unhandled.
        return translator && translator->OnWndMsg(message, wParam, lParam, result);
    }
    // Not owned. It is set once the translator exists and cleared before the window is destroyed.
    int_MyWin* translator = nullptr;
};

// Counts the window's drag-enter events.
class EnterCounter : public RBasic, public Linkable {
public:
    bool cb(int32_t&, uint32_t id, RBasic*, void*)
    {
        count += id == kMsgDragEnter;
        return false;
    }
    int count = 0;
};

TEST_F(DragDropWinTest, LinkingTheWindowObjectEnablesDropsOntoTheWindow)
{
    // The manual clock is switched on for the platform layer as a whole, so the end of the test
    // must switch it off again.
    platform::enableManualClock(1000);
    DropWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Haupt", WS_OVERLAPPEDWINDOW, 0, 0, 64, 48, nullptr,
                                nullptr));
    PRBasic<int_MyWin> myWin(new int_MyWin(&window));
    window.translator = myWin;
    EnterCounter enters;
    myWin->producer.addCallback(RMemberCallback<EnterCounter>::create(&enters, &EnterCounter::cb));
    // Delivers the same drop each time and returns the running total. The three results 0, 1, 1
    // mean ignored, counted, ignored.
    auto drop = [&] {
        platform::deliverFileDrop(window.GetSafeHwnd(), {"C:\\a.txt"}, POINT{5, 6}, MK_LBUTTON);
        return enters.count;
    };
    EXPECT_EQ(drop(), 0);
    behaviour->setBehaviourObject2(&myWin->producer, myWin);
    EXPECT_EQ(drop(), 1);
    behaviour->setBehaviourObject2(nullptr, nullptr);
    EXPECT_EQ(drop(), 1);

    // Cleared first, so the messages sent during destruction no longer go to the translator.
    window.translator = nullptr;
    window.DestroyWindow();
    dispatchQueuedMessages();
    platform::disableManualClock();
}

} // namespace
