/*
 * Checks how posted events travel from a CBProducer to its Listener. Plain posts go to
 * globalPostEvents and delayed ones to globalPostDelayEvents; an idle step imports the delayed
 * list at the head of the plain one and then calls processAll, which delivers the events in order.
 * Until an event is delivered or cancelled, its producer counts it as pending and the event keeps
 * its parameter alive. The tests follow both sides of that bookkeeping, getPendingCount for the
 * producer and a deletion counter for the parameters, through cancellation, reuse of events,
 * queues that are destroyed and posts from several threads.
 */
#include "EventTestSupport.h"

#include <corelib/RPostEvent.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

using eventtest::Listener;
using eventtest::Param;

namespace {

using Log = std::vector<std::string>;

// Each test works on the process-wide queues and leaves them empty.
class PostedEvents : public ::testing::Test {
protected:
    // processAll returns false when a leave-modal-loop message stops it with events possibly still
    // queued, so it is repeated until it reports a full drain. The delayed list is imported first,
    // or its events would stay behind for the next test.
    void TearDown() override
    {
        globalPostEvents.importListHead(globalPostDelayEvents);
        while (!globalPostEvents.processAll()) {
        }
        EXPECT_TRUE(globalPostEvents.isEmpty());
    }

    // The import has to come before the drain: it is what puts delayed events ahead of plain ones.
    // There is a single drain here, so a leave-modal-loop message would leave the rest queued.
    static void idleStep()
    {
        globalPostEvents.importListHead(globalPostDelayEvents);
        globalPostEvents.processAll();
    }
};

TEST_F(PostedEvents, DeliveredInPostingOrderWithDelayedOnesFirst)
{
    Log log;
    CBProducer a, b;
    Listener owner(&log);
    owner.attach(a, "a");
    owner.attach(b, "b");
    a.postCallback(1, nullptr);
    b.postCallback(2, nullptr);
    a.postDelayCallback(3, nullptr);
    b.postDelayCallback(4, nullptr);
    a.postCallback(5, nullptr);
    EXPECT_TRUE(log.empty()) << "nothing is delivered before the idle step";
    // The producer's count covers both queues: the plain events 1 and 5 and the delayed event 3.
    EXPECT_EQ(a.getList()->getPendingCount(), 3);
    idleStep();
    EXPECT_EQ(log, (Log{"a:3", "b:4", "a:1", "b:2", "a:5"}));
    EXPECT_EQ(a.getList()->getPendingCount(), 0);
    EXPECT_TRUE(globalPostDelayEvents.isEmpty());
}

TEST_F(PostedEvents, EmptyQueueDrainsToTrue)
{
    EXPECT_TRUE(globalPostEvents.processAll());
}

TEST_F(PostedEvents, LeaveModalLoopStopsTheDrainAfterItsDelivery)
{
    Log log;
    CBProducer producer;
    Listener owner(&log);
    owner.attach(producer, "p");
    producer.postCallback(1, nullptr);
    producer.postCallback(kMsgLeaveModalLoop, nullptr);
    producer.postCallback(2, nullptr);
    // The leave message is delivered like any other, as 234881024 (0x0E000000) in the log, and
    // only then does the drain return false. Event 2 stays queued and pending for the next call.
    EXPECT_FALSE(globalPostEvents.processAll());
    EXPECT_EQ(log, (Log{"p:1", "p:234881024"}));
    EXPECT_EQ(producer.getList()->getPendingCount(), 1);
    EXPECT_TRUE(globalPostEvents.processAll());
    EXPECT_EQ(log.back(), "p:2");
}

TEST_F(PostedEvents, EventPostedDuringTheDrainIsDeliveredByTheSameDrain)
{
    Log log;
    CBProducer producer;
    Listener owner(&log);
    // Each delivery posts the next message up to 3, so the drain has to look at the live end of
    // the list; a count taken at its beginning would stop after event 1.
    owner.onCall = [&](int32_t&, uint32_t message, RBasic*, const char*) {
        if (message < 3)
            producer.postCallback(message + 1, nullptr);
        return false;
    };
    owner.attach(producer, "p");
    producer.postCallback(1, nullptr);
    EXPECT_TRUE(globalPostEvents.processAll());
    EXPECT_EQ(log, (Log{"p:1", "p:2", "p:3"}));
}

TEST_F(PostedEvents, DestroyedProducerCancelsItsQueuedEvents)
{
    Log log;
    int deletions = 0;
    CBProducer survivor;
    Listener owner(&log);
    owner.attach(survivor, "s");
    {
        CBProducer doomed;
        owner.attach(doomed, "d");
        // The doomed producer has events in both queues, with one of the survivor's in between, so
        // its destructor must pick out its own from each list. Two of its three events carry a
        // parameter, hence two deletions.
        doomed.postCallback(1, new Param(&deletions));
        survivor.postCallback(2, nullptr);
        doomed.postDelayCallback(3, new Param(&deletions));
        doomed.postCallback(4, nullptr);
    }
    EXPECT_EQ(deletions, 2) << "the cancelled events released their params";
    // Destroying a producer also notifies its listener, which logs it; clearing the log leaves
    // only what the queues deliver.
    log.clear();
    idleStep();
    EXPECT_EQ(log, (Log{"s:2"}));
}

TEST_F(PostedEvents, ProducerDestroyedAfterImportCancelsTheMovedEvents)
{
    Log log;
    Listener owner(&log);
    {
        CBProducer doomed;
        owner.attach(doomed, "d");
        doomed.postDelayCallback(1, nullptr);
        // The import moves the event to the other list while its producer still records it. The
        // count stays at 1, and the destructor must find the event in the list it is in now.
        globalPostEvents.importListHead(globalPostDelayEvents);
        EXPECT_EQ(doomed.getList()->getPendingCount(), 1);
    }
    log.clear();
    EXPECT_TRUE(globalPostEvents.processAll());
    EXPECT_TRUE(log.empty());
}

TEST_F(PostedEvents, ParamIsHeldUntilDeliveredThenReleased)
{
    int deletions = 0;
    CBProducer producer;
    Listener owner;
    owner.onCall = [&](int32_t&, uint32_t, RBasic* param, const char*) {
        EXPECT_EQ(static_cast<Param*>(param)->value, 42);
        EXPECT_EQ(deletions, 0);
        return false;
    };
    owner.attach(producer, "p");
    producer.postCallback(1, new Param(&deletions, 42));
    EXPECT_EQ(deletions, 0);
    globalPostEvents.processAll();
    EXPECT_EQ(deletions, 1);
}

TEST_F(PostedEvents, ProducerDestroyedByAPostedEventEndsItsOwnQueue)
{
    Log log;
    auto producer = std::make_unique<CBProducer>();
    Listener owner(&log);
    // The producer goes away while its own event 1 is being delivered. That cancels event 2 and
    // logs the destruction notice 184549376, and the drain must end normally without touching the
    // producer again.
    owner.onCall = [&](int32_t&, uint32_t message, RBasic*, const char*) {
        if (message == 1)
            producer.reset();
        return false;
    };
    owner.attach(*producer, "p");
    producer->postCallback(1, nullptr);
    producer->postCallback(2, nullptr);
    EXPECT_TRUE(globalPostEvents.processAll());
    EXPECT_EQ(log, (Log{"p:1", "p:184549376"}));
}

TEST_F(PostedEvents, LocalQueueDestroyedWithEventsUnrecordsThem)
{
    int deletions = 0;
    CBProducer producer;
    {
        // The queue dies before the producer. It has to take its events off the producer's record,
        // or the producer would later try to cancel events that are gone. The parameter is
        // released although nothing was delivered.
        StRBasic<LstRPostEvent> queue;
        queue.post(producer.getList(), 1, new Param(&deletions));
        queue.post(producer.getList(), 2, nullptr);
        EXPECT_EQ(producer.getList()->getPendingCount(), 2);
    }
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(producer.getList()->getPendingCount(), 0);
}

TEST_F(PostedEvents, PostWithoutTargetQueuesNothingAndReleasesTheParam)
{
    int deletions = 0;
    // post takes over the parameter even when it has nowhere to send the event, so a caller must
    // not delete it afterwards.
    globalPostEvents.post(nullptr, 1, new Param(&deletions));
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(globalPostEvents.isEmpty());
}

TEST_F(PostedEvents, ManyPendingEventsOfOneProducerAreAllDeliveredInOrder)
{
    CBProducer producer;
    Listener owner;
    std::vector<uint32_t> seen;
    owner.onCall = [&](int32_t&, uint32_t message, RBasic*, const char*) {
        seen.push_back(message);
        return false;
    };
    owner.attach(producer, "p");
    for (uint32_t i = 0; i < 1000; ++i)
        (i % 3 ? producer.postCallback(i, nullptr) : producer.postDelayCallback(i, nullptr));
    idleStep();
    ASSERT_EQ(seen.size(), 1000u);
    // Multiples of three, 334 of them, went through the delayed queue and come first; the other
    // 666 follow. Each group keeps its posting order.
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < 1000; i += 3)
        expected.push_back(i);
    for (uint32_t i = 0; i < 1000; ++i)
        if (i % 3)
            expected.push_back(i);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(producer.getList()->getPendingCount(), 0);
}

// Two producers' events interleave, so each drained event moves another one
// within its producer's pending array. Partial drains, a local queue that goes
// with events of both, a cancelled producer and new posts past several growth
// steps keep every count exact and deliver each surviving event once, in order.
TEST_F(PostedEvents, PendingCountsStayExactThroughGrowthDrainsAndCancellations)
{
    constexpr uint32_t kPosts = 6000;
    CBProducer kept;
    auto doomed = std::make_unique<CBProducer>();
    Listener owner;
    std::vector<uint32_t> seen;
    owner.onCall = [&](int32_t&, uint32_t message, RBasic*, const char* name) {
        // Only numbered messages of the kept producer are recorded, so the list can be compared
        // with the expected one directly.
        if (name[0] == 'k' && message != kMsgLeaveModalLoop)
            seen.push_back(message);
        return false;
    };
    owner.attach(kept, "k");
    owner.attach(*doomed, "d");
    int keptCount = 0, doomedCount = 0, doomedParams = 0;
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < kPosts; ++i) {
        if (i % 3 == 0) {
            doomed->postCallback(i, new Param(&doomedParams));
            ++doomedCount;
        } else {
            kept.postCallback(i, nullptr);
            expected.push_back(i);
            ++keptCount;
        }
        // Stops the first drain just behind post 3000, so about half of the events stay queued.
        if (i == kPosts / 2)
            kept.postCallback(kMsgLeaveModalLoop, nullptr);
    }
    ASSERT_EQ(kept.getList()->getPendingCount(), keptCount + 1);
    ASSERT_EQ(doomed->getList()->getPendingCount(), doomedCount);

    EXPECT_FALSE(globalPostEvents.processAll());
    const auto keptDelivered = static_cast<int32_t>(seen.size());
    // Of the posts 0 to 3000 every third went to the doomed producer: 3000 / 3 + 1 = 1001,
    // counting post 0.
    const int32_t doomedDelivered = static_cast<int32_t>(kPosts / 2 / 3 + 1);
    EXPECT_EQ(doomedParams, doomedDelivered);
    EXPECT_EQ(kept.getList()->getPendingCount(), keptCount - keptDelivered);
    EXPECT_EQ(doomed->getList()->getPendingCount(), doomedCount - doomedDelivered);

    {
        StRBasic<LstRPostEvent> local;
        // These events are never delivered. They go with the local queue at the end of the block,
        // which releases 100 parameters and brings both counts back to what they were.
        for (uint32_t i = 0; i < 100; ++i) {
            local.post(kept.getList(), kPosts + i, nullptr);
            local.post(doomed->getList(), kPosts + i, new Param(&doomedParams));
        }
        EXPECT_EQ(kept.getList()->getPendingCount(), keptCount - keptDelivered + 100);
    }
    EXPECT_EQ(doomedParams, doomedDelivered + 100);
    EXPECT_EQ(kept.getList()->getPendingCount(), keptCount - keptDelivered);

    // Cancels the 999 events left of 2000, which brings the released parameters to 2100 with the
    // 100 from the local queue.
    doomed.reset();
    EXPECT_EQ(doomedParams, doomedCount + 100) << "the cancelled events released their params";
    for (uint32_t i = 0; i < kPosts; ++i) {
        kept.postCallback(2 * kPosts + i, nullptr);
        expected.push_back(2 * kPosts + i);
    }
    // 2000 of the first 4000 are still waiting, and 6000 new ones make 8000.
    EXPECT_EQ(kept.getList()->getPendingCount(), keptCount - keptDelivered + static_cast<int32_t>(kPosts));
    EXPECT_TRUE(globalPostEvents.processAll());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(kept.getList()->getPendingCount(), 0);
}

// Delivered events are used again by later posts: one carries only what its
// new post gave it, and a parameter's destructor, run after the delivery, may
// post an event of its own that the same drain delivers.
TEST_F(PostedEvents, EventsUsedAgainCarryOnlyTheirNewPost)
{
    Log log;
    CBProducer a, b;
    Listener owner(&log);
    std::vector<RBasic*> params;
    owner.onCall = [&](int32_t&, uint32_t, RBasic* param, const char*) {
        // The pointers are kept only for comparison with null; the object behind the first one is
        // already deleted when it is checked.
        params.push_back(param);
        return false;
    };
    owner.attach(a, "a");
    owner.attach(b, "b");
    struct PostingParam : RBasic {
        explicit PostingParam(CBProducer* target) : target(target) {}
        // Runs when the event for message 1 releases its parameter, in the middle of the drain.
        // The new event joins the end of the queue behind message 2, hence the order 1, 2, 3. The
        // target must outlive the parameter.
        ~PostingParam() override { target->postCallback(3, nullptr); }
        CBProducer* target;
    };
    // Later rounds can pick up events used in earlier ones; a parameter left over from before
    // would show up as a non-null entry for message 2 or 3.
    for (int round = 0; round < 3; ++round) {
        log.clear();
        params.clear();
        a.postCallback(1, new PostingParam(&b));
        b.postCallback(2, nullptr);
        EXPECT_TRUE(globalPostEvents.processAll());
        EXPECT_EQ(log, (Log{"a:1", "b:2", "b:3"})) << "round " << round;
        ASSERT_EQ(params.size(), 3u);
        EXPECT_NE(params[0], nullptr);
        EXPECT_EQ(params[1], nullptr);
        EXPECT_EQ(params[2], nullptr);
    }
}

// An event somebody else still holds when its delivery ends is not used
// again: its parameter lives until that holder lets the event go.
TEST_F(PostedEvents, EventHeldOutsideTheQueueKeepsItsParamUntilLetGo)
{
    int deletions = 0;
    CBProducer producer;
    Listener owner;
    owner.attach(producer, "p");
    producer.postCallback(1, new Param(&deletions));
    {
        // The cursor holds a reference to the event it stands on, so the event outlives its
        // removal from the queue.
        RDListIterator<RPostEvent> cursor(&globalPostEvents);
        ASSERT_NE(cursor.goFirst(), nullptr);
        EXPECT_TRUE(globalPostEvents.processAll());
        EXPECT_EQ(deletions, 0);
        // This post must get a different event. Taking the held one would replace its parameter
        // and raise the count to 1 too early.
        producer.postCallback(2, nullptr);
        EXPECT_TRUE(globalPostEvents.processAll());
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

// Workers post (plain and delayed) while the main thread drains and, at the
// same time, creates and destroys producers with queued events of their own:
// every worker event arrives exactly once, in each worker's posting order.
TEST_F(PostedEvents, PostingFromSeveralThreadsWhileTheMainThreadDrains)
{
    constexpr int kWorkers = 4;
    constexpr uint32_t kPerWorker = 3000;
    CBProducer target;
    Listener owner;
    std::map<uint32_t, std::vector<uint32_t>> received; // worker -> sequence numbers
    int paramsSeen = 0;
    owner.onCall = [&](int32_t&, uint32_t message, RBasic* param, const char*) {
        if (message == kMsgProducerDestroyed)
            return false;
        // The upper 16 bits carry the worker's number, 1 to 4, and the lower ones the sequence
        // number, for which 3000 is small enough. Deliveries run on the thread that drains, here
        // the main one, so the map needs no lock.
        received[message >> 16].push_back(message & 0xFFFF);
        if (param)
            ++paramsSeen;
        return false;
    };
    owner.attach(target, "t");

    std::atomic<int> deletedParams{0};
    struct CountingParam : RBasic {
        explicit CountingParam(std::atomic<int>* deleted) : deleted(deleted) {}
        ~CountingParam() override { deleted->fetch_add(1); }
        std::atomic<int>* deleted;
    };

    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        // The worker's number is captured by value because the loop goes on changing w; everything
        // else is shared by reference and stays alive until the joins.
        workers.emplace_back([&, w] {
            for (uint32_t i = 0; i < kPerWorker; ++i) {
                const uint32_t message = (static_cast<uint32_t>(w + 1) << 16) | i;
                RBasic* param = (i % 2) ? new CountingParam(&deletedParams) : nullptr;
                // Delayed posts would overtake this worker's earlier plain
                // ones, so each worker keeps to one queue.
                if (w % 2)
                    target.postDelayCallback(message, param);
                else
                    target.postCallback(message, param);
            }
            // Comes after the worker's last post, so a count of zero means that nothing more will
            // be posted.
            running.fetch_sub(1);
        });
    }

    int cancelledDeletions = 0;
    // The running count is read before the queues. Checked the other way round, a worker could
    // post its last event after its queue was found empty, and the loop would end too early.
    while (running.load() > 0 || !globalPostEvents.isEmpty() || !globalPostDelayEvents.isEmpty()) {
        {
            CBProducer transient;
            // Both events are cancelled at the end of this block, before the drain below, while
            // workers may be posting to the same queues.
            transient.postCallback(1, new Param(&cancelledDeletions));
            transient.postDelayCallback(2, nullptr);
        }
        globalPostEvents.importListHead(globalPostDelayEvents);
        globalPostEvents.processAll();
    }
    for (std::thread& worker : workers)
        worker.join();
    idleStep();

    ASSERT_EQ(received.size(), static_cast<size_t>(kWorkers));
    for (auto& [worker, sequence] : received) {
        ASSERT_EQ(sequence.size(), kPerWorker) << "worker " << worker;
        for (uint32_t i = 0; i < kPerWorker; ++i)
            ASSERT_EQ(sequence[i], i) << "worker " << worker;
    }
    // Every odd sequence number carries a parameter: 4 * 3000 / 2 = 6000.
    EXPECT_EQ(paramsSeen, static_cast<int>(kWorkers * kPerWorker / 2));
    EXPECT_EQ(deletedParams.load(), paramsSeen);
    // The loop body runs at least once: at the first check either a worker is still running or its
    // events are waiting, since only this thread drains.
    EXPECT_GT(cancelledDeletions, 0);
    EXPECT_EQ(target.getList()->getPendingCount(), 0);
}

} // namespace
