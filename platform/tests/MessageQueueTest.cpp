/*
 * Drives the message queue, window messages and registered message numbers with real threads and,
 * in one case, a forked process. The test windows share one procedure, which logs each message
 * with the thread it ran on and answers two private ones, so a test can tell a sent message from a
 * posted one that was only fetched. Cross-thread tests need the receiving thread to be fetching or
 * waiting in a send, since that is when messages sent to it are run. The log and the partner
 * window are globals, so tests clear the log before the part they measure.
 */
#include <platform/Clock.h>
#include <platform/MessageQueue.h>
#include <platform/Thread.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Delivery {
    UINT message;
    DWORD thread;
};

// What the test window procedure saw, per process (each test runs alone).
std::vector<Delivery> deliveries;
// Atomic because the test's thread stores it and the procedure reads it on another thread.
std::atomic<HWND> partnerWindow{nullptr};

constexpr UINT kAnswerMe = WM_USER + 1;
constexpr UINT kAskPartner = WM_USER + 2;
constexpr UINT kDone = WM_USER + 3;

// The window procedure of all test windows. kAnswerMe doubles wParam, so 21 gives 42, and
// kAskPartner makes a nested send from inside a send. Everything else gets the default handling,
// which window creation and destruction rely on.
LRESULT recordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before handling, so an outer message stands ahead of those its handling causes.
    deliveries.push_back({message, GetCurrentThreadId()});
    if (message == kAnswerMe)
        return static_cast<LRESULT>(wParam * 2);
    if (message == kAskPartner)  // a send back to the waiting sender's window
        return SendMessage(partnerWindow.load(), kAnswerMe, wParam, 0) + 1;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

HWND makeWindow(const char* className)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = className;
    RegisterClass(&wc);
    // The style lacks WS_VISIBLE, so the window starts hidden. It belongs to the calling thread,
    // whose queue then receives its messages.
    return CreateWindowEx(0, className, "test", WS_OVERLAPPED, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

std::vector<UINT> messagesSeen()
{
    std::vector<UINT> result;
    for (const Delivery& d : deliveries)
        result.push_back(d.message);
    return result;
}

} // namespace

TEST(MessageQueue, PostedMessagesComeInOrderAndFiltersPickFromThem)
{
    for (UINT m : {WM_USER + 10, WM_USER + 20, WM_USER + 30})
        ASSERT_TRUE(PostMessage(nullptr, m, m, 0));
    MSG msg{};
    // The peek leaves message 10 queued, so it is still there to be fetched after the filter has
    // taken 20 from behind it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 10u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 15, WM_USER + 25, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 20u);
    EXPECT_EQ(msg.wParam, WM_USER + 20u);
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER + 10u);
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER + 30u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, QuitComesAfterPostedMessagesWithItsCode)
{
    // The quit is requested first but delivered last: it waits until the posted messages are gone.
    // Fetching it uses it up, as the final peek shows.
    PostQuitMessage(7);
    PostThreadMessage(GetCurrentThreadId(), WM_USER, 1, 2);
    MSG msg{};
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, PostToUnknownTargetsFails)
{
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x4711), WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostThreadMessage(0xFFFFFF, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    MSG msg{};
    // An invalid window gives -1, a third result besides TRUE and FALSE, which a loop testing only
    // for non-zero would take for a message.
    EXPECT_EQ(GetMessage(&msg, reinterpret_cast<HWND>(0x4711), 0, 0), -1);
}

TEST(MessageQueue, WindowLifeSendsItsMessagesAndDropsWhatWasPosted)
{
    const HWND hWnd = makeWindow("Life");
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(messagesSeen(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    deliveries.clear();
    PostMessage(hWnd, WM_USER, 0, 0);
    PostMessage(nullptr, WM_USER + 1, 0, 0);
    // Destroying the window drops WM_USER, which was posted to it, while WM_USER + 1 was posted to
    // the thread and survives.
    ASSERT_TRUE(DestroyWindow(hWnd));
    EXPECT_EQ(messagesSeen(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(hWnd));
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // A live window would have answered 2, so 0 shows that the procedure was not called.
    EXPECT_EQ(SendMessage(hWnd, kAnswerMe, 1, 0), 0);
}

TEST(MessageQueue, PaintComesOnceWhenNothingElseWaits)
{
    const HWND hWnd = makeWindow("Paint");
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // hidden: nothing to paint
    ShowWindow(hWnd, SW_SHOW);
    PostMessage(hWnd, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The posted message comes first although the window was shown before it was posted: painting
    // waits until the queue is otherwise empty.
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, hWnd);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    InvalidateRect(hWnd, nullptr, TRUE);
    deliveries.clear();
    // UpdateWindow calls the procedure directly, so WM_PAINT is in the log without any dispatch,
    // and the peek after it finds no paint left.
    UpdateWindow(hWnd);
    EXPECT_EQ(messagesSeen(), std::vector<UINT>{WM_PAINT});
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, SendToAnotherThreadsWindowRunsOnItsThreadWhileTheSenderWaits)
{
    const HWND hWnd = makeWindow("Owner");
    const DWORD owner = GetCurrentThreadId();
    deliveries.clear();
    LRESULT answer = 0;
    std::thread sender([&] {
        // The answer is stored before kDone is posted, so the loop below ends only once the send
        // has returned.
        answer = SendMessage(hWnd, kAnswerMe, 21, 0);
        PostMessage(hWnd, kDone, 0, 0);
    });
    MSG msg{};
    // The sent message is never returned here: it runs inside GetMessage while this thread waits.
    // kDone ends the loop undispatched, which leaves exactly one entry in the log.
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != kDone)
        DispatchMessage(&msg);
    sender.join();
    EXPECT_EQ(answer, 42);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].message, kAnswerMe);
    EXPECT_EQ(deliveries[0].thread, owner);
}

TEST(MessageQueue, SenderAnswersMessagesSentToItWhileItWaits)
{
    partnerWindow = makeWindow("Sender");
    std::atomic<HWND> remote{nullptr};
    std::thread other([&] {
        WNDCLASS wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "Remote";
        RegisterClass(&wc);
        // Created on this thread so that messages sent to the window have to run here.
        HWND own = CreateWindowEx(0, "Remote", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        remote = own;
        MSG msg{};
        while (GetMessage(&msg, nullptr, 0, 0))
            DispatchMessage(&msg);
        DestroyWindow(own);
    });
    while (remote.load() == nullptr)
        std::this_thread::yield();
    // The remote window's procedure sends back to this thread's window.
    EXPECT_EQ(SendMessage(remote.load(), kAskPartner, 5, 0), 11);
    const DWORD otherThread = GetWindowThreadProcessId(remote.load(), nullptr);
    PostThreadMessage(otherThread, WM_QUIT, 0, 0);
    // The result is ignored because the other thread may already have left its loop and destroyed
    // the window.
    PostMessage(remote.load(), WM_CLOSE, 0, 0);
    other.join();
}

TEST(MessageQueue, SendMessageTimeoutGivesUpOnTheManualClockAndWithdrawsTheMessage)
{
    platform::enableManualClock(1000);
    const HWND hWnd = makeWindow("Busy");
    deliveries.clear();
    // The starting values differ from the expected ones, so the checks below show what the call
    // wrote, and that it left result alone.
    LRESULT sent = -1;
    DWORD error = 0;
    uintptr_t result = 99;
    std::thread sender([&] {
        sent = SendMessageTimeout(hWnd, kAnswerMe, 1, 0, SMTO_NORMAL, 5000, &result);
        // The last error belongs to the calling thread and must be read here, not after the join.
        error = GetLastError();
    });
    // The sender must be waiting before the clock moves. If the clock advanced first, the timeout
    // would count from the later time and never run out, as nothing else moves the clock.
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    platform::advanceClock(5000);
    sender.join();
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(error, ERROR_TIMEOUT);
    EXPECT_EQ(result, 99u);
    MSG msg{};
    // This peek would run a message still pending for the window. The empty log shows that the
    // timed-out send was taken back.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(deliveries.empty());
    platform::disableManualClock();
}

TEST(MessageQueue, SendMessageTimeoutAnsweredInTimeGivesTheResult)
{
    const HWND hWnd = makeWindow("Quick");
    uintptr_t result = 0;
    LRESULT sent = 0;
    std::thread sender([&] {
        sent = SendMessageTimeout(hWnd, kAnswerMe, 4, 0, SMTO_NORMAL, 5000, &result);
        PostMessage(hWnd, kDone, 0, 0);
    });
    MSG msg{};
    // The body can stay empty because the sent message is answered inside GetMessage, giving 4 * 2
    // = 8.
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != kDone) {
    }
    sender.join();
    EXPECT_NE(sent, 0);
    EXPECT_EQ(result, 8u);
}

TEST(RegisteredMessages, NamesGetTheSameNumberInEveryProcess)
{
    const UINT here = RegisterWindowMessage("WM_ZnCOMMAND");
    EXPECT_GE(here, 0xC000u);
    EXPECT_LE(here, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("wm_zncommand"), here);
    EXPECT_NE(RegisterWindowMessage("Another Message"), here);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A fresh registration order: this name first.
        const UINT there = RegisterWindowMessage("Velmora Message") ^ RegisterWindowMessage("WM_ZnCOMMAND");
        (void)!write(pipeEnds[1], &there, sizeof there);
        // Leaves at once, without running the rest of the tests or the exit handlers copied from
        // the parent.
        _exit(0);
    }
    UINT fromChild = 0;
    ASSERT_EQ(read(pipeEnds[0], &fromChild, sizeof fromChild), static_cast<ssize_t>(sizeof fromChild));
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // The parent registers this name only now, whereas the child did it before the other name. The
    // XOR carries both numbers through the pipe in one value.
    EXPECT_EQ(fromChild, RegisterWindowMessage("Velmora Message") ^ here);
}

TEST(RegisteredMessages, CollidingNamesStillGetDistinctNumbersUntilTheRangeIsFull)
{
    // 0x4000 names cannot all hash apart: the collision table must place them.
    std::set<UINT> numbers;
    // Runs 0x4001 times for 0x4000 possible numbers, so the range must run out before the loop
    // does.
    for (int i = 0; i <= 0x4000; ++i) {
        const UINT number = RegisterWindowMessage(("Message " + std::to_string(i)).c_str());
        if (number == 0)
            break;
        ASSERT_GE(number, 0xC000u);
        ASSERT_LE(number, 0xFFFFu);
        ASSERT_TRUE(numbers.insert(number).second) << i;
    }
    // Only the few names earlier tests of this process registered are missing.
    EXPECT_GT(numbers.size(), 0x3FF0u);
    EXPECT_EQ(RegisterWindowMessage("One too many"), 0u);
    // Names already registered are still found when the range is full, again without regard to
    // case.
    EXPECT_EQ(RegisterWindowMessage("Message 17"), RegisterWindowMessage("MESSAGE 17"));
}
