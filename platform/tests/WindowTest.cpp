/*
 * Checks window classes, placement, showing, lifetime and the tie between a window and its thread.
 * RecordingWnd stores each message with its parameters and lets the default handling go on, so a
 * test can clear the log, make one call and compare exactly what that call sent. Its ended flag is
 * set by PostNcDestroy and shows that the object learned of its window's end. Windows without an
 * object are created directly where only the thread matters.
 */
#include <platform/CWnd.h>
#include <platform/Cursor.h>
#include <platform/MessageQueue.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class RecordingWnd : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) override
    {
        seen.push_back({message, wParam, lParam});
        return FALSE;
    }
    void PostNcDestroy() override { ended = true; }

    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Seen> seen;
    bool ended = false;

    // Reduces the log to the message numbers, for comparing a whole sequence at once.
    std::vector<UINT> numbers() const
    {
        std::vector<UINT> result;
        for (const Seen& s : seen)
            result.push_back(s.message);
        return result;
    }
};

// Repeated calls pass the same arguments and so get the same class name back.
LPCSTR plainClass()
{
    return AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
}

} // namespace

TEST(Window, ClassesRegisterOnceByNameWithoutRegardToCase)
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_WAIT);
    wc.lpszClassName = "Firma_Spiel_1.00.000_Default";
    EXPECT_NE(RegisterClass(&wc), 0);
    wc.lpszClassName = "FIRMA_spiel_1.00.000_default";
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // A class that exists already counts as success here, unlike with RegisterClass above.
    EXPECT_TRUE(AfxRegisterClass(&wc));
    WNDCLASS found{};
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), "firma_spiel_1.00.000_default", &found));
    EXPECT_EQ(found.style, CS_DBLCLKS);
    EXPECT_EQ(found.hCursor, LoadCursor(nullptr, IDC_WAIT));

    const LPCSTR generated = AfxRegisterWndClass(CS_DBLCLKS);
    ASSERT_NE(generated, nullptr);
    // Compares pointers, not text: equal arguments must give the very same string.
    EXPECT_EQ(AfxRegisterWndClass(CS_DBLCLKS), generated);
    EXPECT_NE(std::string(AfxRegisterWndClass(0)), generated);

    wc.lpszClassName = nullptr;
    EXPECT_EQ(RegisterClass(&wc), 0);
    RecordingWnd wnd;
    // A failed creation leaves the object without a handle.
    EXPECT_FALSE(wnd.CreateEx(0, "Unknown", "", 0, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
}

TEST(Window, PlacementCallsSendMoveAndSizeForWhatChanged)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, plainClass(), "Titel", WS_OVERLAPPEDWINDOW, 10, 20, 640, 480, nullptr, nullptr));
    wnd.seen.clear();
    wnd.CenterWindow();  // on the headless 1024 x 768 desktop
    RECT rect{};
    wnd.GetWindowRect(&rect);
    // Centred: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144. The size stays the same, so
    // WM_MOVE comes alone.
    EXPECT_EQ(rect.left, 192);
    EXPECT_EQ(rect.top, 144);
    EXPECT_EQ(wnd.numbers(), std::vector<UINT>{WM_MOVE});
    EXPECT_EQ(wnd.seen[0].lParam, MAKELPARAM(192, 144));

    wnd.seen.clear();
    // SWP_NOMOVE makes the two zeros count for nothing; the position is kept and no WM_MOVE is
    // sent.
    wnd.SetWindowPos(nullptr, 0, 0, 320, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(wnd.numbers(), std::vector<UINT>{WM_SIZE});
    wnd.GetClientRect(&rect);
    EXPECT_EQ(rect.right, 320);
    EXPECT_EQ(rect.bottom, 200);
    wnd.seen.clear();
    // The size is the one already set, so only the move is reported.
    wnd.MoveWindow(1, 2, 320, 200);
    EXPECT_EQ(wnd.numbers(), std::vector<UINT>{WM_MOVE});

    POINT p{5, 5};
    ClientToScreen(wnd.GetSafeHwnd(), &p);
    // The client area begins at the window's corner 1, 2, so 5, 5 becomes 6, 7.
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 7);
    ScreenToClient(wnd.GetSafeHwnd(), &p);
    EXPECT_EQ(p.x, 5);

    char title[8] = {};
    EXPECT_EQ(wnd.GetWindowText(title, sizeof title), 5);
    EXPECT_STREQ(title, "Titel");
    wnd.SetWindowText("Ein langer Titel");
    // The buffer holds 8 characters with the NUL, so the text is cut to 7 and that count is
    // returned.
    EXPECT_EQ(wnd.GetWindowText(title, sizeof title), 7);
    EXPECT_STREQ(title, "Ein lan");
}

TEST(Window, ShowMinimiseAndRestore)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, plainClass(), "", 0, 0, 0, 100, 50, nullptr, nullptr));
    EXPECT_FALSE(wnd.IsWindowVisible());
    wnd.seen.clear();
    // ShowWindow answers whether the window was visible before: FALSE for the first call, TRUE for
    // the next.
    EXPECT_FALSE(wnd.ShowWindow(SW_SHOW));
    EXPECT_TRUE(wnd.ShowWindow(SW_MINIMIZE));
    EXPECT_TRUE(wnd.IsIconic());
    wnd.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(wnd.IsIconic());
    EXPECT_TRUE(wnd.IsWindowVisible());
    ASSERT_EQ(wnd.numbers(), (std::vector<UINT>{WM_SHOWWINDOW, WM_SIZE, WM_SIZE}));
    EXPECT_EQ(wnd.seen[1].wParam, SIZE_MINIMIZED);
    // Restoring reports the size from before the minimising, 100 x 50.
    EXPECT_EQ(wnd.seen[2].lParam, MAKELPARAM(100, 50));
    EXPECT_TRUE(wnd.SetForegroundWindow());
    EXPECT_EQ(GetForegroundWindow(), wnd.GetSafeHwnd());
}

TEST(Window, TheObjectOwnsItsWindowAndLearnsOfItsEnd)
{
    HWND hWnd = nullptr;
    {
        // The inner scope ends the object while its window still exists, so the destructor has to
        // destroy the window; the mouse capture goes with it.
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, plainClass(), "", 0, 0, 0, 10, 10, nullptr, nullptr));
        hWnd = wnd.GetSafeHwnd();
        SetCapture(hWnd);
        EXPECT_EQ(GetCapture(), hWnd);
    }
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(GetCapture(), nullptr);

    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, plainClass(), "", 0, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_FALSE(wnd.CreateEx(0, plainClass(), "", 0, 0, 0, 10, 10, nullptr, nullptr));  // one window per object
    // Now the other way round: the window ends first, and the living object drops its handle.
    wnd.SendMessage(WM_CLOSE);  // reaches DefWindowProc
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(wnd.ended);
}

TEST(Window, CreationFailsWhenWmCreateAnswersMinusOne)
{
    // Answers only WM_CREATE, with -1, which makes the creation fail. The window exists by then
    // and is taken down again, so PostNcDestroy still runs.
    struct Refusing : RecordingWnd {
        BOOL OnWndMsg(UINT message, WPARAM, LPARAM, LRESULT* result) override
        {
            if (message != WM_CREATE)
                return FALSE;
            *result = -1;
            return TRUE;
        }
    } wnd;
    EXPECT_FALSE(wnd.CreateEx(0, plainClass(), "", 0, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(wnd.ended);
}

TEST(Window, WindowsBelongToTheirThread)
{
    HWND hWnd = nullptr;
    std::thread owner([&] {
        hWnd = CreateWindowEx(0, plainClass(), "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    });
    owner.join();
    ASSERT_NE(hWnd, nullptr);
    // Its thread has ended and taken it along.
    EXPECT_FALSE(IsWindow(hWnd));
    // Returns at once despite INFINITE, as there is no window left to wait for.
    EXPECT_EQ(SendMessageTimeout(hWnd, WM_USER, 0, 0, SMTO_NORMAL, INFINITE, nullptr), 0);
    EXPECT_FALSE(PostMessage(hWnd, WM_USER, 0, 0));

    std::atomic<bool> created{false};
    std::atomic<bool> release{false};
    std::thread living([&] {
        hWnd = CreateWindowEx(0, plainClass(), "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // Set after hWnd is written; the test's thread reads the handle only once it sees this
        // flag.
        created = true;
        // Keeps the owner alive during the check. If it ended, its window would go too and
        // DestroyWindow would not fail for the foreign thread.
        while (!release)
            std::this_thread::yield();
    });
    while (!created)
        std::this_thread::yield();
    EXPECT_FALSE(DestroyWindow(hWnd));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Must come before the join, which would otherwise wait forever.
    release = true;
    living.join();
}
