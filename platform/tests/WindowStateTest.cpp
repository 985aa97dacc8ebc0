// Maximising, placement, styles and the cursor's display counter.
#include <platform/CWnd.h>
#include <platform/MessageQueue.h>
#include <platform/Window.h>

#include <gtest/gtest.h>

namespace {

// Keeps the wParam of each WM_SIZE, which says whether the window was maximised, minimised or
// restored.
class StyledWnd : public CWnd {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT*) override
    {
        if (message == WM_SIZE)
            sizes.push_back(wParam);
        return FALSE;
    }
    std::vector<WPARAM> sizes;
};

class WindowState : public ::testing::Test {
protected:
    // The window spans 10, 20 to 310, 220, the figures the tests below count on. The sizes are
    // cleared so that messages from the creation do not count.
    void SetUp() override
    {
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "Zustand", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300,
                                 200, nullptr, nullptr));
        wnd.sizes.clear();
    }
    HWND hwnd() const { return wnd.GetSafeHwnd(); }
    RECT rect() const
    {
        RECT r{};
        GetWindowRect(hwnd(), &r);
        return r;
    }

    StyledWnd wnd;
};

TEST_F(WindowState, MaximisedWindowCoversTheScreenAndKeepsItsNormalPlace)
{
    ShowWindow(hwnd(), SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(hwnd()));
    EXPECT_EQ(rect().right, 1024);
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(GetWindowPlacement(hwnd(), &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placement.rcNormalPosition.left, 10);
    // The normal rectangle is kept while the window is maximised: 10 + 300 = 310.
    EXPECT_EQ(placement.rcNormalPosition.right, 310);

    // Minimised it stays maximised underneath, and says so.
    ShowWindow(hwnd(), SW_MINIMIZE);
    EXPECT_FALSE(IsZoomed(hwnd()));
    ASSERT_TRUE(GetWindowPlacement(hwnd(), &placement));
    EXPECT_EQ(placement.flags, WPF_RESTORETOMAXIMIZED);
    // The first restore leads from minimised back to maximised, and only the second one to the
    // normal rectangle.
    ShowWindow(hwnd(), SW_RESTORE);
    EXPECT_TRUE(IsZoomed(hwnd()));
    ShowWindow(hwnd(), SW_RESTORE);
    EXPECT_FALSE(IsZoomed(hwnd()));
    EXPECT_EQ(rect().left, 10);
    EXPECT_EQ(rect().bottom, 220);
    // Four calls of ShowWindow, one WM_SIZE for each.
    EXPECT_EQ(wnd.sizes, (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED}));
}

TEST_F(WindowState, SetPlacementMovesToTheNormalRectangleAndShows)
{
    WINDOWPLACEMENT placement{};
    // Fills the structure with the current state first, so that only the rectangle and the show
    // command differ when it is set.
    GetWindowPlacement(hwnd(), &placement);
    placement.rcNormalPosition = RECT{5, 6, 105, 56};
    placement.showCmd = SW_SHOWNA;
    ASSERT_TRUE(SetWindowPlacement(hwnd(), &placement));
    EXPECT_EQ(rect().left, 5);
    EXPECT_EQ(rect().bottom, 56);
    EXPECT_TRUE(IsWindowVisible(hwnd()));
}

TEST_F(WindowState, StylesReadBackWithVisibilityAndModifyStyleChangesThem)
{
    const auto style = static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_STYLE));
    EXPECT_EQ(style, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The answer is the previous value, 0 because the window was created without extended styles.
    EXPECT_EQ(SetWindowLongA(hwnd(), GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOPMOST)), 0);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_EXSTYLE)), WS_EX_TOPMOST);
    EXPECT_TRUE(wnd.ModifyStyle(WS_MAXIMIZEBOX | WS_THICKFRAME, 0, SWP_FRAMECHANGED));
    // ModifyStyle tells whether anything changed; both bits went with the first call, so the
    // second finds nothing to do.
    EXPECT_FALSE(wnd.ModifyStyle(WS_MAXIMIZEBOX | WS_THICKFRAME, 0));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_STYLE)),
              (WS_OVERLAPPEDWINDOW | WS_VISIBLE) & ~(WS_MAXIMIZEBOX | WS_THICKFRAME));
    // Setting the style leaves the visibility as it is.
    SetWindowLongA(hwnd(), GWL_STYLE, static_cast<LONG>(WS_POPUP));
    // WS_POPUP does not contain WS_VISIBLE, yet the window stays shown.
    EXPECT_TRUE(IsWindowVisible(hwnd()));
    EXPECT_EQ(GetWindowLongA(hwnd(), 5), 0);
}

TEST_F(WindowState, AdjustWindowRectExKeepsTheRectangle)
{
    RECT r{1, 2, 3, 4};
    // Windows have no frame here, so client and window rectangle are the same and nothing is
    // added.
    EXPECT_TRUE(AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_TOPMOST));
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
}

// The counter starts at 0 and each call answers its new value. The calls are balanced, which
// leaves it at 0 for other tests in the process.
TEST(ShowCursorTest, CountsAsWin32Does)
{
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

} // namespace
