/*
 * Tests threads started through AfxBeginThread, their handles, priorities and ids. Most tests
 * share one pattern: a Start on the stack goes to waitForGo, which notes its thread id, waits for
 * go and then sets ran. Threads are mostly created suspended, so a test can change or copy what it
 * needs before any of the procedure runs. Start must outlive its thread's last use of it, so each
 * test that lets a thread run waits for the thread's handle or for ran before returning.
 */
#include <platform/Clock.h>
#include <platform/Event.h>
#include <platform/Thread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct Start {
    // Both events are manual-reset and start unsignalled. Once set they stay set, so go may be
    // signalled before the thread waits for it, and ran can be checked after the thread has ended.
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE ran = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> threadId{0};
    ~Start()
    {
        CloseHandle(go);
        CloseHandle(ran);
    }
};

UINT waitForGo(LPVOID param)
{
    auto* start = static_cast<Start*>(param);
    start->threadId = GetCurrentThreadId();
    WaitForSingleObject(start->go, INFINITE);
    // This is the last use of start, so a test that has seen ran signalled may let its Start go
    // out of scope.
    SetEvent(start->ran);
    return 0;
}

TEST(Thread, HandleIsSignalledOnceTheProcedureHasReturned)
{
    Start start;
    CWinThread* thread = AfxBeginThread(waitForGo, &start, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Without this the object would delete itself when the thread ends, and the later reads of
    // m_hThread and m_nThreadID and the delete would use freed memory.
    thread->m_bAutoDelete = FALSE;
    // ResumeThread returns the suspend count from before the call: 1 for the suspended thread,
    // then 0 once it is running.
    EXPECT_EQ(thread->ResumeThread(), 1u);
    EXPECT_EQ(thread->ResumeThread(), 0u);
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 0), WAIT_TIMEOUT);
    SetEvent(start.go);
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(start.ran, 0), WAIT_OBJECT_0);
    EXPECT_EQ(start.threadId, thread->m_nThreadID);
    EXPECT_NE(start.threadId, GetCurrentThreadId());
    delete thread;
}

TEST(Thread, SuspendedThreadRunsOnlyAfterResume)
{
    Start start;
    // With go already set, suspension is the one thing that can hold the thread back.
    SetEvent(start.go);
    CWinThread* thread = AfxBeginThread(waitForGo, &start, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    const HANDLE handles[] = {start.ran, thread->m_hThread};
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_TIMEOUT);
    thread->ResumeThread();
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), WAIT_OBJECT_0);
    delete thread;
}

// The auto-deleting thread closes its own handle when it ends; a wait that
// began before must still see the end (and must not touch freed memory).
TEST(Thread, AutoDeleteDoesNotBreakAWaitOnTheHandle)
{
    Start start;
    CWinThread* thread = AfxBeginThread(waitForGo, &start, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Copied while the thread is still suspended, as the object may be gone soon after it resumes.
    const HANDLE handle = thread->m_hThread;
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] { result = WaitForSingleObject(handle, INFINITE); });
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    thread->ResumeThread();
    SetEvent(start.go);
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(start.ran, 0), WAIT_OBJECT_0);
}

TEST(Thread, PrioritiesAreCheckedAndRecorded)
{
    constexpr int kPriorities[] = {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                                   THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                   THREAD_PRIORITY_TIME_CRITICAL};
    Start start;
    SetEvent(start.go);
    CWinThread* thread = AfxBeginThread(waitForGo, &start, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
    // The loop ends on THREAD_PRIORITY_TIME_CRITICAL, which the check after the refused values
    // relies on.
    for (const int priority : kPriorities) {
        EXPECT_TRUE(SetThreadPriority(thread->m_hThread, priority)) << priority;
        EXPECT_EQ(GetThreadPriority(thread->m_hThread), priority);
    }
    // -16 and 16 lie just outside IDLE (-15) and TIME_CRITICAL (15), -3 and 3 just outside LOWEST
    // (-2) and HIGHEST (2), and 14 falls in the gap between.
    for (const int bad : {-16, -3, 3, 14, 16}) {
        EXPECT_FALSE(thread->SetThreadPriority(bad)) << bad;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(AfxBeginThread(waitForGo, &start, bad), nullptr) << bad;
    }
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_TIME_CRITICAL);
    thread->ResumeThread();
    WaitForSingleObject(thread->m_hThread, INFINITE);
    delete thread;

    EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);
    // An open handle of the wrong kind: an event has no priority to set.
    const HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(SetThreadPriority(event, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
    EXPECT_EQ(AfxBeginThread(nullptr, nullptr), nullptr);
}

TEST(Thread, StartedThreadRunsAndDeletesItself)
{
    Start start;
    SetEvent(start.go);
    ASSERT_NE(AfxBeginThread(waitForGo, &start), nullptr);
    EXPECT_EQ(WaitForSingleObject(start.ran, INFINITE), WAIT_OBJECT_0);
}

TEST(Thread, EveryThreadHasItsOwnLastingId)
{
    const DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    DWORD other = 0;
    // The join comes before other is read, so the write in the thread has finished.
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);
}

} // namespace
