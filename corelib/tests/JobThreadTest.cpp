#include "EventTestSupport.h"

#include <corelib/Int_createThreadStruct.h>
#include <corelib/JobThread.h>
#include <corelib/RPostEvent.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using eventtest::Listener;

namespace {

// Guards a test against a worker that never gets there; not a measurement.
template <class Predicate>
bool eventually(Predicate done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The object jobs work on: logs the user value of every job it runs. A job
// with user value kGate blocks the worker until open() is called.
struct Workbench : RBasic {
    static constexpr int32_t kGate = -1;

    void work(Job*, int32_t user)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (user == kGate) {
            gateReached = true;
            changed.notify_all();
            changed.wait(lock, [this] { return gateOpen; });
            return;
        }
        ran.push_back(user);
    }

    void waitAtGate()
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [this] { return gateReached; }));
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        gateOpen = true;
        changed.notify_all();
    }
    std::vector<int32_t> runs()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool gateReached = false;
    bool gateOpen = false;
    std::vector<int32_t> ran;
};

Job* makeJob(Workbench* bench, int32_t user)
{
    auto* job = new Job;
    job->bind(bench, &Workbench::work, user);
    return job;
}

// A worker thread with a listener on its producer that counts the finished
// jobs it passes on. Waiting for those notifications (draining the posted
// queue meanwhile) is how a test knows a job is completely done.
class JobWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench = new Workbench;
        thread = new JobThread(THREAD_PRIORITY_NORMAL);
        finishedListener.onCall = [this](int32_t&, uint32_t message, RBasic* param, const char*) {
            if (message == kMsgJobFinished && dynamic_cast<JobNotify*>(param))
                ++finished;
            return false;
        };
        finishedListener.attach(thread->getProducer(), "finished");
    }

    void TearDown() override
    {
        thread->shutDown();
        while (!globalPostEvents.processAll()) {
        }
    }

    bool waitForFinished(int count)
    {
        return eventually([&] {
            globalPostEvents.processAll();
            return finished >= count;
        });
    }

    Job* addJob(int32_t user)
    {
        Job* job = makeJob(bench, user);
        thread->addJob(job);
        return job;
    }

    PRBasic<Workbench> bench;
    PRBasic<JobThread> thread;
    Listener finishedListener;
    int finished = 0;
};

TEST_F(JobWorker, ListOrdersByDescendingPriorityKeepingArrivalOrder)
{
    StRBasic<JobList> list;
    const int32_t prios[] = {1, 3, 3, 2};
    std::vector<PRBasic<Job>> jobs;
    for (int32_t i = 0; i < 4; ++i) {
        jobs.emplace_back(makeJob(bench, i));
        list.addJob(jobs.back());
        jobs.back()->setPrio(prios[i]);
    }
    std::vector<int32_t> order;
    while (PRBasic<Job> job = list.getFirst())
        order.push_back(job->getUser());
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 0}));
    EXPECT_FALSE(list.hasJobs());
}

TEST_F(JobWorker, SetPrioWithoutAListKeepsThePriority)
{
    PRBasic<Job> job(new Job);
    EXPECT_EQ(job->getPrio(), 2);
    EXPECT_EQ(job->getStatus(), Job::kCreated);
    job->setPrio(7);
    EXPECT_EQ(job->getPrio(), 2);
}

TEST_F(JobWorker, WorkerRunsJobsByPriority)
{
    addJob(Workbench::kGate);
    bench->waitAtGate();
    // A job gets its priority once it is in a list; setPrio re-sorts it.
    const int32_t prios[] = {1, 3, 3, 2};
    for (int32_t i = 0; i < 4; ++i)
        addJob(i)->setPrio(prios[i]);
    bench->open();
    ASSERT_TRUE(waitForFinished(5));
    EXPECT_EQ(bench->runs(), (std::vector<int32_t>{1, 2, 3, 0}));
}

TEST_F(JobWorker, WorkerServesItsListsInTurn)
{
    StRBasic<JobList> second;
    thread->addList(&second);
    addJob(Workbench::kGate);
    bench->waitAtGate();
    for (int32_t i = 0; i < 3; ++i) {
        addJob(10 + i);
        second.addJob(makeJob(bench, 20 + i));
    }
    bench->open();
    ASSERT_TRUE(waitForFinished(7));
    // The gate came from the default list, so the second list is next.
    EXPECT_EQ(bench->runs(), (std::vector<int32_t>{20, 10, 21, 11, 22, 12}));
    thread->removeList(&second);
    EXPECT_EQ(second.getThread(), nullptr);
}

TEST_F(JobWorker, BreakDownDropsQueuedJobsAndRefusesNewOnesUntilRestart)
{
    addJob(Workbench::kGate);
    bench->waitAtGate();
    PRBasic<Job> queued(addJob(1));
    thread->breakDown();
    EXPECT_FALSE(thread->hasJobs());
    EXPECT_EQ(queued->refCount(), 1) << "the list let it go";
    addJob(2);
    EXPECT_FALSE(thread->hasJobs()) << "refused while broken down";
    bench->open();
    ASSERT_TRUE(waitForFinished(1));

    thread->restart();
    addJob(3);
    ASSERT_TRUE(waitForFinished(2));
    EXPECT_EQ(bench->runs(), std::vector<int32_t>{3});
    EXPECT_EQ(queued->getStatus(), Job::kCreated);
}

TEST_F(JobWorker, RemoveListDropsEveryQueuedJob)
{
    StRBasic<JobList> extra;
    thread->addList(&extra);
    addJob(Workbench::kGate);
    bench->waitAtGate();
    std::vector<PRBasic<Job>> jobs;
    for (int32_t i = 0; i < 5; ++i) {
        jobs.emplace_back(makeJob(bench, i));
        extra.addJob(jobs.back());
    }
    thread->removeList(&extra);
    EXPECT_FALSE(extra.hasJobs()) << "not every other one: all of them";
    EXPECT_EQ(extra.getThread(), nullptr);
    for (PRBasic<Job>& job : jobs)
        EXPECT_EQ(job->refCount(), 1) << "only the test holds it";
    bench->open();
    addJob(99);
    ASSERT_TRUE(waitForFinished(2));
    EXPECT_EQ(bench->runs(), std::vector<int32_t>{99});
}

// Stopping jobs while the worker takes and runs them: each job either runs
// or is dropped, and every object it held is let go exactly once (the
// sanitizer builds see the stops race the worker).
TEST_F(JobWorker, StopsRacingTheWorkerLetEachObjectGoOnce)
{
    constexpr int32_t kJobs = 400;
    std::vector<PRBasic<Workbench>> benches;
    std::vector<PRBasic<Job>> jobs;
    for (int32_t i = 0; i < kJobs; ++i) {
        benches.emplace_back(new Workbench);
        jobs.emplace_back(makeJob(benches.back(), i));
        thread->addJob(jobs.back());
    }
    for (PRBasic<Job>& job : jobs)
        job->stop();
    // A stopped job keeps its created status; a taken one runs to the end.
    ASSERT_TRUE(eventually([&] {
        globalPostEvents.processAll();
        for (const PRBasic<Job>& job : jobs) {
            if (job->getStatus() == Job::kRunning)
                return false;
        }
        return true;
    }));
    while (!globalPostEvents.processAll()) {
    }
    for (int32_t i = 0; i < kJobs; ++i) {
        const unsigned char status = jobs[i]->getStatus();
        EXPECT_TRUE(status == Job::kCreated || status == Job::kFinished) << i;
        EXPECT_EQ(benches[i]->refCount(), 1) << "only the test holds bench " << i;
        EXPECT_EQ(benches[i]->runs().size(), status == Job::kFinished ? 1u : 0u) << i;
    }
}

TEST_F(JobWorker, FinishedJobIsAnnouncedOnItsListThenOnItsThread)
{
    std::vector<std::string> log;
    Listener onList(&log), onThread(&log);
    onList.attach(thread->getDefaultList()->getProducer(), "list");
    onThread.attach(thread->getProducer(), "thread", 5);

    PRBasic<Job> job(addJob(5));
    ASSERT_TRUE(eventually([&] { return job->getStatus() == Job::kFinished; }));
    ASSERT_TRUE(waitForFinished(1));
    const std::string finishedMessage = std::to_string(kMsgJobFinished);
    EXPECT_EQ(log, (std::vector<std::string>{"list:" + finishedMessage, "thread:" + finishedMessage}));
    EXPECT_EQ(bench->runs(), std::vector<int32_t>{5});
}

TEST_F(JobWorker, NotificationCarriesListObjectJobAndUser)
{
    Listener onList;
    bool checked = false;
    onList.onCall = [&](int32_t&, uint32_t message, RBasic* param, const char*) {
        if (message != kMsgJobFinished)
            return false;
        auto* notify = dynamic_cast<JobNotify*>(param);
        EXPECT_NE(notify, nullptr);
        EXPECT_EQ(notify->getSender(), static_cast<RBasic*>(thread->getDefaultList()));
        EXPECT_EQ(notify->getObject(), static_cast<RBasic*>(bench));
        EXPECT_EQ(notify->getJob()->getUser(), 8);
        EXPECT_EQ(notify->getUser(), 8);
        EXPECT_EQ(notify->getText1().strLen(), 0);
        checked = true;
        return false;
    };
    onList.attach(thread->getDefaultList()->getProducer(), "list");
    addJob(8);
    ASSERT_TRUE(waitForFinished(1));
    EXPECT_TRUE(checked);
}

// Jobs added one at a time, each right as the worker may be checking for
// more and resetting its work event: none may wait for a later one.
TEST_F(JobWorker, NoJobWaitsForTheNextOneToBeAdded)
{
    for (int32_t i = 0; i < 300; ++i) {
        addJob(i);
        ASSERT_TRUE(waitForFinished(i + 1)) << "job " << i << " stayed queued";
    }
    EXPECT_EQ(bench->runs().size(), 300u);
}

TEST(JobThreadLifetime, ThreadIsDeletedWhenItsWorkerEndsAfterShutDown)
{
    struct CountedThread : JobThread {
        explicit CountedThread(std::atomic<int>* deleted) : JobThread(THREAD_PRIORITY_NORMAL), deleted(deleted) {}
        ~CountedThread() override { deleted->fetch_add(1); }
        std::atomic<int>* deleted;
    };
    std::atomic<int> deleted{0};
    auto* thread = new CountedThread(&deleted);
    EXPECT_EQ(thread->refCount(), 1) << "the worker's reference";
    thread->shutDown();
    ASSERT_TRUE(eventually([&] { return deleted.load() == 1; }));
}

TEST(ThreadStruct, RunsTheBodyAndDeletesIt)
{
    struct Body : Int_createThreadStruct {
        explicit Body(std::atomic<int>* state) : state(state) {}
        ~Body() override { state->fetch_add(10); }
        void run() override { state->fetch_add(1); }
        std::atomic<int>* state;
    };
    std::atomic<int> state{0};
    EXPECT_TRUE((new Body(&state))->beginThread());
    ASSERT_TRUE(eventually([&] { return state.load() == 11; }));

    std::atomic<int> refused{0};
    EXPECT_FALSE((new Body(&refused))->beginThread(12345)) << "no such priority";
    EXPECT_EQ(refused.load(), 10) << "deleted without running";
}

TEST(ZnLockedClass, IsReEnterableByItsOwner)
{
    ZnLockedClass lock(true);
    lock.lock();
    lock.unlock();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        lock.lock();
        entered = true;
        lock.unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(entered.load());
    lock.unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}

} // namespace
