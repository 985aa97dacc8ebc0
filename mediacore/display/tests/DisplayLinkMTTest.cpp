// The display thread: events posted from foreign threads reach the tree on
// the display thread, nested modal loops each leave with their own value,
// stopping waits for the current step, and the thread lets go of the link
// before it says it has ended. Also run under ThreadSanitizer.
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

#include <pthread.h>
#include <sched.h>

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

// Runs `onEvent` on the display thread for every event `handled` posted to
// its own producer, or sent to `on` when one is given.
class Handler : public RBasic, public Linkable {
public:
    explicit Handler(std::function<void(RBasic*)> action, CBProducer* on = nullptr, uint32_t id = kEvent)
        : onEvent(std::move(action)), handled(id)
    {
        (on != nullptr ? *on : producer).addCallback(RMemberCallback<Handler>::create(this, &Handler::cb, nullptr, 0));
    }
    ~Handler() override { removeAllLinks(); }
    // Nothing of the handler is touched after the action, which may end the
    // handler's links and let the test go on.
    bool cb(int32_t&, uint32_t id, RBasic* param, void*)
    {
        if (id != handled)
            return false;
        onEvent(param);
        return true;
    }
    CBProducer producer;
    std::function<void(RBasic*)> onEvent;
    uint32_t handled;
};

// Keeps the calling thread on the core it runs on now; threads it starts
// meanwhile inherit that core.
class PinnedToOneCore {
public:
    PinnedToOneCore()
    {
        pthread_getaffinity_np(pthread_self(), sizeof(previous), &previous);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        pinned = pthread_setaffinity_np(pthread_self(), sizeof(one), &one) == 0;
    }
    ~PinnedToOneCore() { pthread_setaffinity_np(pthread_self(), sizeof(previous), &previous); }
    PinnedToOneCore(const PinnedToOneCore&) = delete;
    PinnedToOneCore& operator=(const PinnedToOneCore&) = delete;

    bool pinned = false;

private:
    cpu_set_t previous;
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

// A host may let go of the link after a stop that timed out: the thread's
// own reference is then the last, and the link goes on the display thread
// once the thread has ended, without waiting there for its own end.
TEST_F(DisplayLinkMTTest, LinkLetGoAfterATimedOutStopGoesOnTheDisplayThread)
{
    PRBasic<BehaviourDisplayLinkMT> own(new BehaviourDisplayLinkMT);
    // Each handler cuts its link before it lets the test go on, so the
    // display thread touches nothing of the test once `gone` is set.
    // Without a chain the idle step goes to the link's own producer.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> blocking{false};
    std::thread::id displayThread;
    Handler step([&](RBasic*) {
        step.removeAllLinks();
        displayThread = std::this_thread::get_id();
        blocking = true;
        released.wait();
    }, &own->getOwnProducer(), kMsgIdleStep);
    std::atomic<bool> gone{false};
    std::thread::id goneOn;
    Handler goneWatch([&](RBasic*) {
        goneWatch.removeAllLinks();
        goneOn = std::this_thread::get_id();
        gone = true;
    }, &own->getOwnProducer(), kMsgProducerDestroyed);

    own->startThread();
    ASSERT_TRUE(eventually([&] { return blocking.load(); }));
    EXPECT_FALSE(own->stopThread(0));
    own = nullptr;
    EXPECT_FALSE(gone);
    release.set_value();
    ASSERT_TRUE(eventually([&] { return gone.load(); }));
    EXPECT_EQ(goneOn, displayThread);
}

// Once stopThread has answered, the display thread holds no reference to the
// link any more, so a host that lets go of the link then has the last one and
// the link goes on the host's thread. The display thread shares the host's
// core and drops to idle priority as it ends: when its end event wakes the
// waiting host, the host runs at once and sees only what the thread did
// before saying it had ended.
TEST_F(DisplayLinkMTTest, StoppedThreadHoldsNoReferenceToTheLink)
{
    PinnedToOneCore core;
    ASSERT_TRUE(core.pinned);
    std::atomic<int> started{0};
    Handler startedCount([&](RBasic*) { ++started; }, &display->producer, kMsgDisplayThreadStarted);
    std::atomic<bool> idled{true};
    Handler idler([&](RBasic*) {
        sched_param none{};
        if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
            idled = false;
    }, &display->producer, kMsgDisplayThreadEnded);
    const int32_t hostReferences = link->refCount();
    for (int cycle = 0; cycle < 10; ++cycle) {
        link->startThread();
        // Stopped from inside its loop, the thread ends while the host sleeps.
        ASSERT_TRUE(eventually([&] { return started == cycle + 1; }));
        ASSERT_TRUE(link->stopThread(-1));
        ASSERT_TRUE(idled);
        ASSERT_EQ(link->refCount(), hostReferences) << "cycle " << cycle;
    }
}

}  // namespace
