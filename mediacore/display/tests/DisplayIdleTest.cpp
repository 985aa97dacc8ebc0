// The idle step: its order (idle begins, delayed events, posted events,
// time, frame, idle ends), the modal loop's end stopping delivery, and a
// step without a display doing nothing.
#include "FrameTestSupport.h"

#include <mediacore/BehaviourDisplayIdle.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/RLayer.h>

#include <corelib/RPostEvent.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kEventA = 0x7000A;
constexpr uint32_t kEventB = 0x7000B;

class DisplayIdleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock stands still at 500, which makes the time sent with the step predictable.
        platform::enableManualClock(500);
        display = new TestDisplay;
        idle = new BehaviourDisplayIdle;
        idle->setBehaviourObject(&display->producer, display);
    }
    void TearDown() override
    {
        // Nothing stays queued for the next test.
        globalPostEvents.importListHead(globalPostDelayEvents);
        // One pass can stop early, as it does at the end of a modal loop, so it is repeated until
        // the queue reports that it is done.
        while (!globalPostEvents.processAll()) {
        }
        idle->setBehaviourObject(nullptr, nullptr);
        platform::disableManualClock();
    }

    PRBasic<TestDisplay> display;
    PRBasic<BehaviourDisplayIdle> idle;
};

TEST_F(DisplayIdleTest, StepRunsInOrder)
{
    // Two points of view: the behaviour's own producer sees only the beginning and the end, the
    // display's also sees time and frame.
    Listener chain(idle->getOwnProducer(), 0);
    Listener shown(display->producer, 20);
    CBProducer target;
    Listener events(target, 0);
    target.postCallback(kEventA, nullptr);
    target.postDelayCallback(kEventB, nullptr);

    idle->idle();
    EXPECT_EQ(chain.ids, (std::vector<uint32_t>{kMsgIdleBegins, kMsgIdleEnds}));
    EXPECT_EQ(shown.ids, (std::vector<uint32_t>{kMsgIdleBegins, kMsgTime, kMsgDisplayDraw, kMsgIdleEnds}));
    // The delayed event comes before the one already posted.
    EXPECT_EQ(events.ids, (std::vector<uint32_t>{kEventB, kEventA}));
    // Index 1 is the time message in the sequence checked above.
    EXPECT_EQ(static_cast<TimeNotify*>(static_cast<RBasic*>(shown.params[1]))->time1, 500);
}

TEST_F(DisplayIdleTest, LeavingTheModalLoopEndsDeliveryWithoutTimeOrFrame)
{
    Listener shown(display->producer, 20);
    CBProducer target;
    Listener events(target, 0);
    // Queued first, so the event behind it must still be waiting after this step.
    target.postCallback(kMsgLeaveModalLoop, nullptr);
    target.postCallback(kEventA, nullptr);

    idle->idle();
    EXPECT_EQ(events.ids, (std::vector<uint32_t>{kMsgLeaveModalLoop}));
    // The step still closes properly, with its end message but without time or draw.
    EXPECT_EQ(shown.ids, (std::vector<uint32_t>{kMsgIdleBegins, kMsgIdleEnds}));

    // The rest waits for the next step, which then draws.
    idle->idle();
    EXPECT_EQ(events.ids, (std::vector<uint32_t>{kMsgLeaveModalLoop, kEventA}));
    // Counted over both steps, so the single draw belongs to the second.
    EXPECT_EQ(std::count(shown.ids.begin(), shown.ids.end(), kMsgDisplayDraw), 1);
}

TEST_F(DisplayIdleTest, TheIdleMessageRunsAStep)
{
    Listener shown(display->producer, 20);
    // Starts at 7, so the 0 has to come from the handler.
    int32_t result = 7;
    EXPECT_TRUE(idle->getOwnProducer().sendCallback(result, kMsgIdleStep, nullptr));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::count(shown.ids.begin(), shown.ids.end(), kMsgDisplayDraw), 1);
}

TEST_F(DisplayIdleTest, WithoutADisplayTheStepDoesNothing)
{
    // TearDown detaches once more, so detaching twice has to be accepted.
    idle->setBehaviourObject(nullptr, nullptr);
    Listener chain(idle->getOwnProducer(), 0);
    CBProducer target;
    Listener events(target, 0);
    target.postCallback(kEventA, nullptr);
    idle->idle();
    EXPECT_TRUE(chain.ids.empty());
    // The event stays queued; TearDown clears it away.
    EXPECT_TRUE(events.ids.empty());
}

}  // namespace
