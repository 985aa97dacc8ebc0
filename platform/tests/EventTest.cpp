/*
 * Tests events and the waits on them, for one handle and for several, on the real clock and on a
 * manual one that moves only when told to. The threaded tests share a pattern: start the waiters,
 * call waitForBlockedThreads until they really block, then set an event or advance the clock, and
 * join before the final checks. Without that middle step a signal or clock step could come before
 * the wait it is meant to end. Results cross threads through atomics.
 */
#include <platform/Clock.h>
#include <platform/Event.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// Closes the handle when the test ends.
struct EventHandle {
    HANDLE handle;
    explicit EventHandle(BOOL manualReset, BOOL initialState = FALSE)
        : handle(CreateEvent(nullptr, manualReset, initialState, nullptr))
    {
    }
    ~EventHandle() { CloseHandle(handle); }
    // A copy would close the same handle a second time in its destructor.
    EventHandle(const EventHandle&) = delete;
    EventHandle& operator=(const EventHandle&) = delete;
};

// Each test starts at tick 0, and the real clock returns afterwards for the tests that measure
// real time.
class ManualClockWaits : public testing::Test {
protected:
    void SetUp() override { platform::enableManualClock(0); }
    void TearDown() override { platform::disableManualClock(); }
};

TEST(Event, ManualResetStaysSignalledWhileAutoResetReleasesOneWait)
{
    for (const BOOL manualReset : {TRUE, FALSE}) {
        EventHandle event(manualReset);
        ASSERT_NE(event.handle, nullptr);
        EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(SetEvent(event.handle));
        EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_OBJECT_0);
        // The second wait tells the two kinds apart: the first wait has already used up the signal
        // of an auto-reset event, while a manual-reset one stays set until ResetEvent.
        EXPECT_EQ(WaitForSingleObject(event.handle, 0), manualReset ? WAIT_OBJECT_0 : WAIT_TIMEOUT)
            << "manual reset " << manualReset;
        EXPECT_TRUE(ResetEvent(event.handle));
        EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
    }
}

TEST(Event, InitialStateIsKept)
{
    EventHandle manual(TRUE, TRUE);
    EventHandle automatic(FALSE, TRUE);
    EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_OBJECT_0);
    // The wait before this one consumed the initial signal, just as it would one from SetEvent.
    EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_TIMEOUT);
}

TEST(Event, AutoResetSetWakesExactlyOneOfTwoWaiters)
{
    EventHandle event(FALSE);
    std::atomic<int> woken{0};
    auto waiter = [&] {
        EXPECT_EQ(WaitForSingleObject(event.handle, INFINITE), WAIT_OBJECT_0);
        ++woken;
    };
    std::thread first(waiter);
    std::thread second(waiter);
    // Both threads must be blocked before the single SetEvent, or the two would not compete for
    // it.
    ASSERT_TRUE(platform::waitForBlockedThreads(2));
    SetEvent(event.handle);
    while (woken == 0)
        std::this_thread::yield();
    // One waiter has come through, and the other must still be blocked for the count of 1 to prove
    // anything.
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    EXPECT_EQ(woken, 1);
    // A zero time-out only probes: the signal went to the woken thread and none is left over.
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), WAIT_TIMEOUT);
    SetEvent(event.handle);
    first.join();
    second.join();
    EXPECT_EQ(woken, 2);
}

TEST(Event, ManualResetSetWakesEveryWaiter)
{
    EventHandle event(TRUE);
    std::array<std::thread, 3> waiters;
    for (std::thread& waiter : waiters)
        waiter = std::thread([&] { EXPECT_EQ(WaitForSingleObject(event.handle, INFINITE), WAIT_OBJECT_0); });
    // All three threads block first, so the one SetEvent has to release them together.
    ASSERT_TRUE(platform::waitForBlockedThreads(waiters.size()));
    SetEvent(event.handle);
    for (std::thread& waiter : waiters)
        waiter.join();
}

// Waiters leave the set of blocked threads in another order than they came.
TEST(Event, EachWaiterIsWokenByItsOwnEventInAnyOrder)
{
    constexpr size_t kWaiters = 5;
    std::array<std::unique_ptr<EventHandle>, kWaiters> events;
    std::array<std::atomic<bool>, kWaiters> done{};
    std::array<std::thread, kWaiters> waiters;
    for (size_t i = 0; i < kWaiters; ++i) {
        events[i] = std::make_unique<EventHandle>(FALSE);
        // The index is captured by value because the loop changes i while the thread is running.
        waiters[i] = std::thread([&, i] {
            EXPECT_EQ(WaitForSingleObject(events[i]->handle, INFINITE), WAIT_OBJECT_0);
            done[i] = true;
        });
        // Waiting for i + 1 blocked threads before starting the next makes them block in the order
        // 0 to 4, which kOrder then departs from.
        ASSERT_TRUE(platform::waitForBlockedThreads(i + 1));
    }
    constexpr std::array<size_t, kWaiters> kOrder = {3, 0, 4, 1, 2};
    for (size_t step = 0; step < kWaiters; ++step) {
        SetEvent(events[kOrder[step]]->handle);
        waiters[kOrder[step]].join();
        // Only the waiters whose turn is still to come are checked: after step 0, which wakes 3,
        // these are 0, 4, 1 and 2.
        for (size_t later = step + 1; later < kWaiters; ++later)
            EXPECT_FALSE(done[kOrder[later]]) << "waiter " << kOrder[later] << " after step " << step;
    }
}

// On the real clock: a time-out ends the wait, setting another event does
// not, setting the awaited one does at once.
TEST(Event, WaitOnAnotherThreadEndsByRealTimeOutOrItsOwnEvent)
{
    struct Case { const char* what; DWORD timeout; bool setAwaited; DWORD expected; };
    constexpr Case kCases[] = {
        {"time-out", 30, false, WAIT_TIMEOUT},
        {"awaited event set", 60000, true, WAIT_OBJECT_0},
    };
    for (const Case& c : kCases) {
        EventHandle awaited(FALSE);
        EventHandle other(FALSE);
        // A marker that differs from both expected results, so a result that was never stored
        // fails the check.
        std::atomic<DWORD> result{0xDEAD};
        std::atomic<DWORD> waited{0};
        std::thread waiter([&] {
            const DWORD start = GetTickCount();
            result = WaitForSingleObject(awaited.handle, c.timeout);
            waited = GetTickCount() - start;
        });
        ASSERT_TRUE(platform::waitForBlockedThreads(1)) << c.what;
        SetEvent(other.handle);
        if (c.setAwaited)
            SetEvent(awaited.handle);
        waiter.join();
        EXPECT_EQ(result, c.expected) << c.what;
        // The 60000 ms are only an upper bound that an early wake must stay below; the 30 ms must
        // have passed in full.
        if (c.setAwaited)
            EXPECT_LT(waited, c.timeout) << c.what;
        else
            EXPECT_GE(waited, c.timeout) << c.what;
        // The other event is still signalled, so the wait on the awaited one did not consume it.
        EXPECT_EQ(WaitForSingleObject(other.handle, 0), WAIT_OBJECT_0) << c.what;
    }
}

TEST(WaitAny, AnswersTheLowestSignalledIndexAndResetsOnlyThatEvent)
{
    EventHandle a(FALSE);
    EventHandle b(FALSE, TRUE);
    EventHandle c(FALSE, TRUE);
    const HANDLE handles[] = {a.handle, b.handle, c.handle};
    // b and c are both set. The lower index 1 is answered and only b is reset, so the next call
    // finds c at index 2 and the third finds nothing.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(a.handle);
    SetEvent(c.handle);
    // Index 0 wins over index 2, although both were set before the call; c keeps its signal for
    // the next one.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
}

TEST(WaitAny, RefusesBadArguments)
{
    EventHandle event(TRUE);
    // One handle repeated, with one entry more than the limit allows.
    std::array<HANDLE, MAXIMUM_WAIT_OBJECTS + 1> many;
    many.fill(event.handle);
    const HANDLE withNull[] = {event.handle, nullptr};
    const HANDLE withInvalid[] = {INVALID_HANDLE_VALUE};
    struct Case { const char* what; DWORD count; const HANDLE* handles; BOOL waitAll; DWORD error; };
    const Case kCases[] = {
        {"no objects", 0, many.data(), FALSE, ERROR_INVALID_PARAMETER},
        {"too many objects", MAXIMUM_WAIT_OBJECTS + 1, many.data(), FALSE, ERROR_INVALID_PARAMETER},
        {"null array", 1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
        {"wait for all", 1, many.data(), TRUE, ERROR_INVALID_PARAMETER},
        {"null handle", 2, withNull, FALSE, ERROR_INVALID_HANDLE},
        {"invalid handle", 1, withInvalid, FALSE, ERROR_INVALID_HANDLE},
    };
    for (const Case& c : kCases) {
        // Clearing the error first ensures that the code read below comes from this call and not
        // from the previous case.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.waitAll, 0), WAIT_FAILED) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // The limit itself is accepted, even with the same handle in every place; the event is not
    // set, so the wait times out.
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, many.data(), FALSE, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A named event is refused.
    EXPECT_EQ(CreateEvent(nullptr, TRUE, FALSE, "shared"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// The worker's wait for (quit, work) with a time-out, on another thread.
TEST_F(ManualClockWaits, WaitAnyOnAnotherThreadEndsByTimeOutOrSignal)
{
    // The wait lasts 1000 ms. The clock moves by before, then setIndex is signalled (-1 for none),
    // then the clock moves by after: 999 + 1 reaches the time-out exactly.
    struct Case { const char* what; DWORD before; int setIndex; DWORD after; DWORD expected; };
    constexpr Case kCases[] = {
        {"time-out", 999, -1, 1, WAIT_TIMEOUT},
        {"time-out in one step", 5000, -1, 0, WAIT_TIMEOUT},
        {"work set", 400, 1, 0, WAIT_OBJECT_0 + 1},
        {"quit set", 999, 0, 0, WAIT_OBJECT_0},
    };
    for (const Case& c : kCases) {
        EventHandle quit(TRUE);
        EventHandle work(TRUE);
        const HANDLE handles[] = {quit.handle, work.handle};
        std::atomic<DWORD> result{0xDEAD};
        std::thread waiter([&] { result = WaitForMultipleObjects(2, handles, FALSE, 1000); });
        ASSERT_TRUE(platform::waitForBlockedThreads(1)) << c.what;
        platform::advanceClock(c.before);
        if (c.setIndex >= 0) {
            SetEvent(handles[c.setIndex]);
        } else if (c.before < 1000) {
            EXPECT_EQ(result, 0xDEADu) << c.what;
        }
        platform::advanceClock(c.after);
        waiter.join();
        EXPECT_EQ(result, c.expected) << c.what;
    }
}

TEST_F(ManualClockWaits, WaitOnTheEnablingThreadTimesOutWhenAnotherThreadAdvances)
{
    EventHandle event(FALSE);
    // The tick count starts at its highest value, so the 20 ms cross the overflow: the first step
    // of 10 wraps it to 9, the second ends at 19.
    platform::enableManualClock(0xFFFFFFFFu);
    std::thread advancer([] {
        ASSERT_TRUE(platform::waitForBlockedThreads(1));
        platform::advanceClock(10);
        // After 10 of 20 ms the waiter must be blocked again, not released by the wrapped count.
        ASSERT_TRUE(platform::waitForBlockedThreads(1));
        platform::advanceClock(10);
    });
    EXPECT_EQ(WaitForSingleObject(event.handle, 20), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount(), 19u);
    advancer.join();
}

TEST_F(ManualClockWaits, ClosingAnEventDuringAWaitLeavesTheWaitValid)
{
    // A plain handle instead of EventHandle, as the test closes it itself while the wait is
    // running.
    const HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] { result = WaitForSingleObject(event, 100); });
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    EXPECT_TRUE(CloseHandle(event));
    platform::advanceClock(100);
    waiter.join();
    // Closing neither signals nor fails the running wait, which lasts its full 100 ms.
    EXPECT_EQ(result, WAIT_TIMEOUT);
}

} // namespace
