// Display sizing: the dragged edge decides which edges of the window move
// to the size the game answers, and the sizing sequence resizes the display
// once the drag ends.
#include "FrameTestSupport.h"

#include <mediacore/BehaviourDisplaySizeable.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/RMultiLayer.h>

#include <appshell/MyWinNotify.h>

#include <corelib/RPostEvent.h>

#include <platform/Messages.h>

#include <gtest/gtest.h>

namespace {

// Puts the sizer between three partners: the root, which is asked for sizes and told of changes,
// the display that gets resized, and a producer that plays the window.
class DisplaySizeableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The starting size differs from the later sizes 400 x 300 and 640 x 480, so an unchanged
        // display can't pass for a resized one.
        display = new TestDisplay(6, 320, 200);
        root = new RMultiLayer;
        sizer = new BehaviourDisplaySizeable;
        sizer->setBehaviourObject(&root->getProducer(), root);
        sizer->setBehaviourObject2(&display->producer, display);
        // Window messages come from the fixture's own producer, so no real window is needed.
        sizer->setBehaviourObject3(&windowEvents, &windowObject);
    }
    void TearDown() override
    {
        // The post queue is global. It is run until it reports being done, so no posted event
        // reaches the next test.
        while (!globalPostEvents.processAll()) {
        }
        sizer->setBehaviourObject(nullptr, nullptr);
    }
    // Wraps a message in the record the sizer expects. The return value tells whether it was
    // handled; the message result goes to `answer`.
    bool send(UINT message, WPARAM wParam, LPARAM lParam, int32_t* answer = nullptr)
    {
        PRBasic<WinNotify> record(new WinNotify(nullptr, message, wParam, lParam));
        int32_t result = 0;
        const bool handled = windowEvents.sendCallback(result, kMsgWindow, record);
        if (answer != nullptr)
            *answer = result;
        return handled;
    }
    // WM_SIZING passes a pointer to the drag rectangle in lParam and the handler edits it in
    // place. `dragged` is a by-value copy, so the edited copy can be returned and the caller's
    // stays as it was.
    RECT sizing(WPARAM edge, RECT dragged)
    {
        int32_t answer = 0;
        EXPECT_TRUE(send(WM_SIZING, edge, reinterpret_cast<LPARAM>(&dragged), &answer));
        // Windows expects TRUE from a window that processes WM_SIZING.
        EXPECT_EQ(answer, 1);
        return dragged;
    }

    PRBasic<TestDisplay> display;
    PRBasic<RMultiLayer> root;
    PRBasic<BehaviourDisplaySizeable> sizer;
    CBProducer windowEvents;
    RBasic windowObject;
};

// Answers every size query with a fixed size.
class SizeAnswer : public Listener {
public:
    SizeAnswer(CBProducer& producer, MSPoint size) : Listener(producer, 0), answer(size)
    {
        // The base constructor has already registered Listener::cb, which isn't virtual. That
        // callback is replaced by answerQuery, so the inherited `ids` and `params` stay empty in
        // this class.
        callback->remove();
        callback = RMemberCallback<SizeAnswer>::create(this, &SizeAnswer::answerQuery, nullptr, 0);
        producer.addCallback(callback);
    }
    bool answerQuery(int32_t&, uint32_t id, RBasic* param, void*)
    {
        // Other ids are reported as unhandled, which lets them go on to later listeners.
        if (id != kMsgSizeQuery)
            return false;
        auto* query = static_cast<DisplaySizeNotify*>(param);
        flags.push_back(query->flags);
        // The proposal is recorded before the next line overwrites it, because the same field
        // carries question and answer.
        proposed.push_back(query->newSize);
        query->newSize = answer;
        return true;
    }
    MSPoint answer;
    std::vector<int32_t> flags;
    std::vector<MSPoint> proposed;
};

TEST_F(DisplaySizeableTest, EveryEdgeMovesTheEdgesItDrags)
{
    struct Case {
        WPARAM edge;
        int32_t flags;
        RECT expected;  // from (100, 100, 500, 400) answered with 200 x 100
    };
    // The flags add up from left 1, top 2, right 4 and bottom 8, so top-left is 3. A dragged left
    // or top edge moves and its opposite stays: left becomes 500 - 200 = 300, top 400 - 100 = 300.
    // An axis without a dragged edge keeps its left or top, so WMSZ_TOP also pulls the right edge
    // to 300.
    constexpr Case kCases[] = {
        {WMSZ_LEFT, 1, {300, 100, 500, 200}},        {WMSZ_RIGHT, 4, {100, 100, 300, 200}},
        {WMSZ_TOP, 2, {100, 300, 300, 400}},         {WMSZ_TOPLEFT, 3, {300, 300, 500, 400}},
        {WMSZ_TOPRIGHT, 6, {100, 300, 300, 400}},    {WMSZ_BOTTOM, 8, {100, 100, 300, 200}},
        {WMSZ_BOTTOMLEFT, 9, {300, 100, 500, 200}},  {WMSZ_BOTTOMRIGHT, 12, {100, 100, 300, 200}},
    };
    SizeAnswer game(root->getProducer(), MSPoint(200, 100));
    for (const Case& c : kCases) {
        EXPECT_EQ(BehaviourDisplaySizeable::edgeFlags(c.edge), c.flags) << c.edge;
        const RECT got = sizing(c.edge, RECT{100, 100, 500, 400});
        EXPECT_EQ(MSRect(got), MSRect(c.expected)) << "edge " << c.edge;
    }
    // The proposal is the size of the dragged rectangle: 500 - 100 by 400 - 100.
    EXPECT_EQ(game.proposed.back(), MSPoint(400, 300));
    // The WMSZ codes run from 1 to 8; the values just outside give no flags.
    EXPECT_EQ(BehaviourDisplaySizeable::edgeFlags(0), 0);
    EXPECT_EQ(BehaviourDisplaySizeable::edgeFlags(9), 0);
}

TEST_F(DisplaySizeableTest, BottomRightDragKeepsLeftAndTopAndSnapsToTheAnswer)
{
    // Nobody answers: the window keeps the dragged size.
    EXPECT_EQ(MSRect(sizing(WMSZ_BOTTOMRIGHT, RECT{10, 20, 650, 500})), MSRect(10, 20, 650, 500));
    SizeAnswer game(root->getProducer(), MSPoint(320, 240));
    // Left and top stay, so right is 10 + 320 = 330 and bottom 20 + 240 = 260.
    EXPECT_EQ(MSRect(sizing(WMSZ_BOTTOMRIGHT, RECT{10, 20, 650, 500})), MSRect(10, 20, 330, 260));
    // One entry only, since the first drag ran before this listener existed. 12 is right 4 plus
    // bottom 8.
    EXPECT_EQ(game.flags, std::vector<int32_t>{12});
}

TEST_F(DisplaySizeableTest, TheDisplayTakesTheSizeWhenTheDragEnds)
{
    SizeAnswer game(root->getProducer(), MSPoint(400, 300));
    // At priority 10 this listener comes after the size answer at priority 0. The handled query
    // therefore never reaches it and is missing from the expected ids.
    Listener notices(root->getProducer(), 10);
    send(WM_ENTERSIZEMOVE, 0, 0);
    sizing(WMSZ_BOTTOMRIGHT, RECT{0, 0, 420, 310});
    send(WM_SIZE, 0, MAKELPARAM(400, 300));
    // During the drag WM_SIZE leaves the display alone; WM_EXITSIZEMOVE applies the size.
    EXPECT_EQ(display->getW(), 320);
    send(WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(display->getW(), 400);
    EXPECT_EQ(display->getH(), 300);
    // Posted events have to run before the list of notices is complete.
    ASSERT_TRUE(globalPostEvents.processAll());
    EXPECT_EQ(notices.ids, (std::vector<uint32_t>{kMsgSizeMoveBegins, kMsgSizeChanged, kMsgSizeMoveEnds,
                                                  kMsgDisplaySized}));
    // The listener keeps references to the records, so the last one can still be read after its
    // delivery.
    auto* sized = static_cast<DisplaySizeNotify*>(static_cast<RBasic*>(notices.params.back()));
    EXPECT_EQ(sized->oldSize, MSPoint(320, 200));
    EXPECT_EQ(sized->newSize, MSPoint(400, 300));

    // A size outside a drag resizes at once.
    send(WM_SIZE, 0, MAKELPARAM(640, 480));
    // Without a preceding WM_ENTERSIZEMOVE the new size is applied inside the send itself.
    EXPECT_EQ(display->getW(), 640);
}

}  // namespace
