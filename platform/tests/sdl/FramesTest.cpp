// Frames of the DirectDraw-shaped display on a real X server: what the SDL
// back-end shows of a window's screen image is captured through the X
// server and compared with the image read back in the same process, in a
// window at the frame's size and full screen on the 1024 x 768 screen.
#include <platform/DirectDraw.h>
#include <platform/MessageQueue.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include "XvfbSupport.h"
#include "tests/DirectDrawSupport.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kTitle[] = "Kulisse Frames";
constexpr int kFrameW = 640;
constexpr int kFrameH = 480;

// 8 x 8 blocks of colours that differ in all three 5-6-5 channels.
uint16_t patternPixel(int x, int y)
{
    const int bx = x / 8;
    const int by = y / 8;
    const auto r = static_cast<uint16_t>((bx * 5 + by) & 31);
    const auto g = static_cast<uint16_t>((bx * 3 + by * 7) & 63);
    const auto b = static_cast<uint16_t>((bx + by * 11) & 31);
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

void pump()
{
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

class Frames : public XvfbTest {
protected:
    void SetUp() override
    {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "KulisseFrames";
        RegisterClass(&wc);
        hWnd = CreateWindowEx(0, "KulisseFrames", kTitle, WS_POPUP | WS_VISIBLE, 40, 30, kFrameW, kFrameH, nullptr,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(hWnd, nullptr);
        xWindow = waitForTitledWindow(kTitle);
        ASSERT_FALSE(xWindow.empty());
        directDraw = openDirectDraw();
        ASSERT_TRUE(directDraw);
    }
    void TearDown() override
    {
        working = nullptr;
        primary = nullptr;
        directDraw = nullptr;
        if (hWnd != nullptr)
            DestroyWindow(hWnd);
        pump();
    }

    // Waits until the captured window has this size and `matches` holds for
    // its pixels (in 5-6-5, kept in `captured`), pumping the window's messages.
    template <typename Match>
    bool waitForCapture(int width, int height, Match matches)
    {
        return waitForCapture565(
            xWindow, kTitle, width, height,
            [&](const std::vector<uint16_t>& shown) {
                captured = shown;
                return matches();
            },
            pump);
    }

    // Shows a frame of these pixels in the window, as the display does in
    // window mode.
    void showInWindow(uint16_t (*pixel)(int, int))
    {
        ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
        primary = makeSurface(directDraw, DDSCAPS_PRIMARYSURFACE);
        working = makeSurface(directDraw, DDSCAPS_OFFSCREENPLAIN, kFrameW, kFrameH);
        ASSERT_TRUE(primary && working);
        drawSurface(working, pixel);
        ASSERT_EQ(primary->Blt(nullptr, working, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    }

    HWND hWnd = nullptr;
    std::string xWindow;
    PCom<IDirectDraw7> directDraw;
    PCom<IDirectDrawSurface7> primary;
    PCom<IDirectDrawSurface7> working;
    std::vector<uint16_t> captured;
};

TEST_F(Frames, WindowShowsTheScreenImageOneToOne)
{
    if (IsSkipped())
        return;
    showInWindow(patternPixel);

    platform::ScreenImage image;
    ASSERT_TRUE(platform::readScreenImage(hWnd, image));
    ASSERT_EQ(image.width, kFrameW);
    const bool same = waitForCapture(kFrameW, kFrameH, [&] {
        for (int y = 0; y < kFrameH; ++y) {
            for (int x = 0; x < kFrameW; ++x) {
                uint16_t shown = 0;
                std::memcpy(&shown, image.pixels.data() + y * image.pitch + x * 2, 2);
                if (captured[static_cast<size_t>(y) * kFrameW + x] != shown)
                    return false;
            }
        }
        return true;
    });
    EXPECT_TRUE(same);
}

// Without a window manager (Xvfb here) nobody grants SDL's full screen:
// the mode is refused, so the display's fallback to the window runs, and
// the window keeps its place. Where it is granted, the window covers the
// screen and shows the frame scaled by 1.6.
TEST_F(Frames, FullScreenIsGrantedOnlyWhenTheWindowReallyCoversTheScreen)
{
    if (IsSkipped())
        return;
    ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // Another refresh rate than the desktop's is refused at once.
    EXPECT_EQ(directDraw->SetDisplayMode(kFrameW, kFrameH, 16, 75, 0), DDERR_UNSUPPORTEDMODE);
    const HRESULT granted = directDraw->SetDisplayMode(kFrameW, kFrameH, 16, 0, 0);
    ASSERT_TRUE(granted == DD_OK || granted == DDERR_UNSUPPORTEDMODE);
    if (granted == DDERR_UNSUPPORTEDMODE) {
        ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
        EXPECT_TRUE(waitForCapture(kFrameW, kFrameH, [] { return true; }));
        std::string geometry;
        runProgram({"xdotool", "getwindowgeometry", xWindow}, &geometry);
        EXPECT_NE(geometry.find("Position: 40,30"), std::string::npos) << geometry;
        return;
    }
    SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, kFrameW, kFrameH, SWP_NOACTIVATE | SWP_FRAMECHANGED);
    primary = makeSurface(directDraw, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0, 0, 1);
    ASSERT_TRUE(primary);
    PCom<IDirectDrawSurface7> back = backBufferOf(primary);
    ASSERT_TRUE(back);
    drawSurface(back, patternPixel);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // Each captured pixel shows the frame pixel its centre maps to; pixels
    // whose centre lies near a block edge are left out (rounding).
    EXPECT_TRUE(waitForCapture(1024, 768, [&] {
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) {
                const double fx = (x + 0.5) / 1.6;
                const double fy = (y + 0.5) / 1.6;
                const double ex = fx - static_cast<int>(fx / 8) * 8;
                const double ey = fy - static_cast<int>(fy / 8) * 8;
                if (ex < 0.5 || ex > 7.5 || ey < 0.5 || ey > 7.5)
                    continue;
                if (captured[static_cast<size_t>(y) * 1024 + x] !=
                    patternPixel(static_cast<int>(fx), static_cast<int>(fy)))
                    return false;
            }
        }
        return true;
    }));
    ASSERT_EQ(directDraw->RestoreDisplayMode(), DD_OK);
}

// A click on the shown frame reaches the window at frame coordinates.
TEST_F(Frames, ClickOnTheFrameArrivesInFrameCoordinates)
{
    if (IsSkipped())
        return;
    showInWindow([](int, int) -> uint16_t { return 0xFFFF; });
    ASSERT_TRUE(waitForCapture(kFrameW, kFrameH, [&] { return captured[0] == 0xFFFF; }));
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "140", "80", "click", "1"}), 0);
    MSG msg{};
    bool clicked = false;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!clicked && std::chrono::steady_clock::now() < until) {
        while (!clicked && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            clicked = msg.message == WM_LBUTTONDOWN;
        if (!clicked)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(clicked);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(msg.lParam)), 100);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(msg.lParam)), 50);
}

} // namespace
