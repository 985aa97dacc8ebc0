// The display thread: events posted from foreign threads reach the tree on
// the display thread, nested modal loops each leave with their own value,
// and stopping waits for the current step. Also run under ThreadSanitizer.
#include "FrameTestSupport.h"

#include <mediacore/BehaviourChain.h>
#include <mediacore/BehaviourDisplayIdle.h>
#include <mediacore/BehaviourDisplayLinkMT.h>
#include <mediacore/RMultiLayer.h>

#include <corelib/RPostEvent.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

constexpr uint32_t kEvent = 0x7000A;

// Waits in real time for a condition another thread makes true.
bool eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs `onEvent` on the display thread for every event posted to it.
class Handler : public RBasic, public Linkable {
public:
    explicit Handler(std::function<void(RBasic*)> action) : onEvent(std::move(action))
    {
        producer.addCallback(RMemberCallback<Handler>::create(this, &Handler::cb, nullptr, 0));
    }
    ~Handler() override { removeAllLinks(); }
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        if (id == kEvent)
            onEvent(param);
        return id == kEvent;
    }
    CBProducer producer;
    std::function<void(RBasic*)> onEvent;
};

class Counted : public RBasic {
public:
    explicit Counted(int v) : value(v) {}
    int value;
};

class DisplayLinkMTTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = new TestDisplay;
        root = new RMultiLayer;
        chain = new BehaviourChain;
        link = new BehaviourDisplayLinkMT;
        idle = new BehaviourDisplayIdle;
        chain->addBehaviour(link);
        chain->addBehaviour(idle);
        link->setBehaviourObject(&root->getProducer(), root);
        link->setBehaviourObject2(&display->producer, display);
        idle->setBehaviourObject(&display->producer, display);
    }
    void TearDown() override
    {
        EXPECT_TRUE(link->stopThread(-1));
        link->setBehaviourObject(nullptr, nullptr);
        link->setBehaviourObject2(nullptr, nullptr);
        idle->setBehaviourObject(nullptr, nullptr);
    }

    PRBasic<TestDisplay> display;
    PRBasic<RMultiLayer> root;
    PRBasic<BehaviourChain> chain;
    PRBasic<BehaviourDisplayLinkMT> link;
    PRBasic<BehaviourDisplayIdle> idle;
};

TEST_F(DisplayLinkMTTest, ForeignPostsAreDeliveredOnTheDisplayThread)
{
    std::vector<int> seen;
    std::atomic<int> count{0};
    std::thread::id displayThread;
    std::atomic<bool> wrongThread{false};
    Handler handler([&](RBasic* param) {
        if (count == 0)
            displayThread = std::this_thread::get_id();
        else if (displayThread != std::this_thread::get_id())
            wrongThread = true;
        seen.push_back(static_cast<Counted*>(param)->value);
        ++count;
    });
    link->startThread();
    std::thread foreign([&] {
        for (int i = 0; i < 100; ++i)
            handler.producer.postCallback(kEvent, PRBasic<RBasic>(new Counted(i)));
    });
    for (int i = 100; i < 200; ++i)
        handler.producer.postCallback(kEvent, PRBasic<RBasic>(new Counted(i)));
    foreign.join();
    ASSERT_TRUE(eventually([&] { return count == 200; }));
    ASSERT_TRUE(link->stopThread(-1));
    EXPECT_FALSE(wrongThread);
    EXPECT_NE(displayThread, std::this_thread::get_id());
    // Each poster's events arrive in its order.
    int lastForeign = -1;
    int lastMain = 99;
    for (int v : seen) {
        int& last = v < 100 ? lastForeign : lastMain;
        EXPECT_GT(v, last);
        last = v;
    }
    EXPECT_FALSE(display->presented.empty());
}

TEST_F(DisplayLinkMTTest, NestedModalLoopsLeaveInnermostFirstWithTheirOwnValues)
{
    std::atomic<int> depth{0};
    std::atomic<int> outerValue{-1};
    std::atomic<int> innerValue{-1};
    // The value is stored before the depth drops, so the main thread reads
    // it once it sees the depth.
    Handler handler([&](RBasic* param) {
        const bool outer = static_cast<Counted*>(param)->value == 1;
        ++depth;
        PRBasic<RBasic> value = link->doModalLoop();
        const int got = value ? static_cast<Counted*>(static_cast<RBasic*>(value))->value : 0;
        (outer ? outerValue : innerValue) = got;
        --depth;
    });
    link->startThread();
    handler.producer.postCallback(kEvent, PRBasic<RBasic>(new Counted(1)));
    ASSERT_TRUE(eventually([&] { return depth == 1; }));
    handler.producer.postCallback(kEvent, PRBasic<RBasic>(new Counted(2)));
    ASSERT_TRUE(eventually([&] { return depth == 2; }));

    PRBasic<Counted> innerExit(new Counted(22));
    link->exitModalLoop(innerExit);
    ASSERT_TRUE(eventually([&] { return depth == 1; }));
    EXPECT_EQ(innerValue, 22);
    EXPECT_EQ(outerValue, -1);

    PRBasic<Counted> outerExit(new Counted(11));
    link->exitModalLoop(outerExit);
    ASSERT_TRUE(eventually([&] { return depth == 0; }));
    EXPECT_EQ(outerValue, 11);
    // The handler belongs to the display thread while it runs: it goes only
    // after the thread has left its last delivery.
    ASSERT_TRUE(link->stopThread(-1));
}

TEST_F(DisplayLinkMTTest, StopWithoutWaitingAnswersFalseAndTheThreadStillEnds)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> blocking{false};
    Handler handler([&](RBasic*) {
        blocking = true;
        released.wait();
    });
    Listener ended(display->producer, -20);
    link->startThread();
    handler.producer.postCallback(kEvent, nullptr);
    ASSERT_TRUE(eventually([&] { return blocking.load(); }));

    EXPECT_FALSE(link->stopThread(0));
    release.set_value();
    EXPECT_TRUE(link->stopThread(-1));
    EXPECT_EQ(ended.ids.back(), kMsgDisplayThreadEnded);
    EXPECT_EQ(ended.ids.front(), kMsgDisplayThreadStarted);
    // Stopped means stopped: a second stop answers at once.
    EXPECT_TRUE(link->stopThread(0));
}

}  // namespace
