// The DirectDraw display on the headless back-end: the window is driven by
// window calls, its messages dispatched from the queue, and what reached
// the screen is read back from the window's screen image and the recorded
// presentations.
#include "FrameTestSupport.h"

#include <mediacore/DisplayError.h>
#include <mediacore/RBitmap.h>
#include <mediacore/RDisplayDDraw.h>
#include <mediacore/RPalette.h>

#include <corelib/RRegion.h>

#include <platform/CWnd.h>
#include <platform/MessageQueue.h>
#include <platform/ScriptedInput.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <testsupport/MessagePump.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

namespace {

// Steps through the image by its pitch, since a line may be longer than its pixels. The copy
// through memcpy reads two bytes without asking for alignment. x and y are not checked against the
// image size.
uint16_t pixel565(const platform::ScreenImage& image, int x, int y)
{
    uint16_t value = 0;
    std::memcpy(&value, image.pixels.data() + y * image.pitch + x * 2, 2);
    return value;
}

// Fills the frame bitmap's 16-bit pixels with one value.
void fill16(RBitmap* bitmap, uint16_t value)
{
    // Each line's address is asked for separately because the surface pads its lines; filling the
    // frame as one block would put pixels into the padding and shift the rest.
    const MSPoint size = bitmap->getBaseSize();
    for (LONG y = 0; y < size.y; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(bitmap->getLineAdr(static_cast<uint32_t>(y), 0, 0));
        for (LONG x = 0; x < size.x; ++x)
            line[x] = value;
    }
}

// SetUp opens the window and creates the display but does not connect them. A test calls join for
// that, which leaves it room to choose autosize or a pixel format first.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openGameWindow(window, myWin));
        display = new RDisplayDDraw();
        // With autosize off the window keeps its own size, so the 100 x 60 frame covers just a
        // part of it and the area beside the frame can be checked.
        display->setAutosize(false);
        display->setBaseSize(MSPoint(100, 60));
        // Messages from opening the window are worked off first and the records cleared
        // afterwards, so the first test step starts with an empty queue and an empty list.
        dispatchQueuedMessages();
        platform::clearRecordedPresentations();
    }
    void TearDown() override
    {
        // The fixture drops its display before the window is destroyed. Clearing the translator
        // keeps the messages of the destruction away from it, and the last dispatch empties the
        // queue for the next test.
        display = nullptr;
        window.translator = nullptr;
        window.DestroyWindow();
        dispatchQueuedMessages();
        // The headless modes are global state that a test may have changed; without the reset the
        // next test would inherit them.
        platform::setHeadlessModes(platform::HeadlessModes{});
    }

    HWND hwnd() const { return window.GetSafeHwnd(); }
    platform::ScreenImage screen() const
    {
        platform::ScreenImage image;
        platform::readScreenImage(hwnd(), image);
        return image;
    }
    void join()
    {
        // Connecting may queue messages and present something, so both are dealt with here and a
        // test counts its own presentations alone.
        display->setWindow(myWin);
        dispatchQueuedMessages();
        platform::clearRecordedPresentations();
    }
    // Fills the whole frame but presents just the given rectangle, so a test can tell presented
    // pixels from drawn ones. A failed ASSERT ends this helper and not the calling test.
    void drawFrame(uint16_t value, const MSRect& shown)
    {
        DisplayFrame frame(*display);
        ASSERT_TRUE(frame);
        fill16(frame.bitmap(), value);
        frame.present(shown);
    }

    // Members are destroyed in reverse order, so display goes before myWin and myWin before the
    // window.
    GameWindow window;
    PRBasic<int_MyWin> myWin;
    PRBasic<RDisplayDDraw> display;
};

TEST_F(DisplayTest, FrameBitmapIsTheLockedSurfaceWithItsWiderPitch)
{
    join();
    RBitmap* bitmap = display->getBitmap();
    ASSERT_NE(bitmap, nullptr);
    // The first bitmap is still out, so a second request gets null until releaseBitmap is called.
    EXPECT_EQ(display->getBitmap(), nullptr);  // one at a time
    EXPECT_EQ(bitmap->getBaseSize().x, 100);
    EXPECT_EQ(bitmap->getFormat().stdGfxFormat, 6);
    // 100 pixels of 2 bytes: the line is padded to 224 bytes.
    EXPECT_EQ(bitmap->getLineAdr(1, 0, 0) - bitmap->getLineAdr(0, 0, 0), 224);
    display->releaseBitmap();
    // A successful request after the release shows that the surface was given back; it needs its
    // own release in turn.
    EXPECT_NE(display->getBitmap(), nullptr);
    display->releaseBitmap();
}

TEST_F(DisplayTest, PresentedRectangleReachesTheScreenImageOnly)
{
    join();
    drawFrame(0xF800, MSRect(10, 5, 40, 25));
    const platform::ScreenImage image = screen();
    EXPECT_EQ(image.format, platform::ScreenFormat::Rgb565);
    // The image is as wide as the window's client area, not as the frame of 100.
    EXPECT_EQ(image.width, 300);
    EXPECT_EQ(pixel565(image, 10, 5), 0xF800);
    // Right and bottom edges are exclusive: for the rectangle 10, 5, 40, 25 the last pixel is 39,
    // 24, and column 40 stays black although the frame was filled there too.
    EXPECT_EQ(pixel565(image, 39, 24), 0xF800);
    EXPECT_EQ(pixel565(image, 40, 24), 0);
    EXPECT_EQ(pixel565(image, 9, 5), 0);
    const auto presented = platform::recordedPresentations();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].kind, platform::PresentKind::Blit);
    ASSERT_EQ(presented[0].rects.size(), 1u);
    EXPECT_EQ(presented[0].rects[0].left, 10);
    EXPECT_EQ(presented[0].rects[0].bottom, 25);
}

TEST_F(DisplayTest, RegionIsPresentedRectangleByRectangle)
{
    join();
    RRegion region;
    // The two rectangles lie apart, so their bounding rectangle 0, 0, 60, 50 also covers pixels
    // that belong to neither.
    region.add(MSRect(0, 0, 10, 10)).add(MSRect(50, 40, 60, 50));
    {
        DisplayFrame frame(*display);
        ASSERT_TRUE(frame);
        fill16(frame.bitmap(), 0x07E0);
        frame.present(region.getBoundingRect(), &region);
    }
    // One blit per rectangle.
    const auto presented = platform::recordedPresentations();
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[1].rects[0].left, 50);
    const platform::ScreenImage image = screen();
    EXPECT_EQ(pixel565(image, 55, 45), 0x07E0);
    // The point 30, 30 lies inside the bounding rectangle but outside the region. It stays black,
    // so the region decides what is copied.
    EXPECT_EQ(pixel565(image, 30, 30), 0);
}

TEST_F(DisplayTest, FrameBitmapFollowsTheSurfaceFromFrameToFrame)
{
    join();
    RBitmap* first = display->getBitmap();
    ASSERT_NE(first, nullptr);
    // Changes an attribute of the frame bitmap itself, to see whether the next frame inherits it.
    first->setOffset(MSPoint(3, 4));
    display->releaseBitmap();
    {
        // Changed attributes are not handed on; a bitmap held elsewhere
        // keeps the lines it had.
        DisplayFrame frame(*display);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame.bitmap()->getOffset(), MSPoint());
        // This extra reference outlives the frame, so the display must not reuse the object for
        // the next frame.
        PRBasic<RBitmap> held(frame.bitmap());
        uint8_t* heldLine = held->getLineAdr(59, 0, 0);
        // Presenting ends the frame while its object is still in scope; the next one could not get
        // a bitmap otherwise.
        frame.present();
        DisplayFrame next(*display);
        ASSERT_TRUE(next);
        EXPECT_NE(next.bitmap(), static_cast<RBitmap*>(held));
        EXPECT_EQ(held->getLineAdr(59, 0, 0), heldLine);
    }
    // A new size between two frames gives a new surface with another pitch:
    // every line of the next frame bitmap lies in it.
    display->setBaseSize(MSPoint(160, 90));
    dispatchQueuedMessages();
    // The second round repeats the frame on the surface already created for the new size.
    for (int round = 0; round < 2; ++round) {
        DisplayFrame frame(*display);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame.bitmap()->getBaseSize(), MSPoint(160, 90));
        // 160 pixels of 2 bytes make exactly 320, so this line has no padding, unlike the 200
        // bytes padded to 224 at the old size. A pitch kept from the old surface would show up
        // here.
        EXPECT_EQ(frame.bitmap()->getLineAdr(1, 0, 0) - frame.bitmap()->getLineAdr(0, 0, 0), 320);
        fill16(frame.bitmap(), static_cast<uint16_t>(0x1234 + round));
        frame.present(MSRect(0, 0, 160, 90));
        const platform::ScreenImage image = screen();
        // The value differs by round, so pixels left from the first round cannot satisfy the
        // second.
        EXPECT_EQ(pixel565(image, 0, 0), 0x1234 + round);
        EXPECT_EQ(pixel565(image, 159, 89), 0x1234 + round);
    }
}

TEST_F(DisplayTest, ManyRectanglesArePresentedInTheRegionsOrder)
{
    join();
    // 70 rectangles of 4 x 4, more than the platform takes at once.
    RRegion region;
    // Ten rectangles to a row, with gaps of 6 pixels across and 4 down: number 23 is column 3 of
    // row 2 and covers 30, 16 to 34, 20. The last row ends at 52, inside the frame height of 60.
    for (LONG i = 0; i < 70; ++i)
        region.add(MSRect((i % 10) * 10, (i / 10) * 8, (i % 10) * 10 + 4, (i / 10) * 8 + 4));
    // The gaps keep the region from joining neighbours; the later count of blits relies on 70
    // separate rectangles.
    ASSERT_EQ(region.getSize(), 70);
    for (const bool lost : {false, true}) {
        platform::clearRecordedPresentations();
        {
            DisplayFrame frame(*display);
            ASSERT_TRUE(frame);
            // In the second pass the surfaces are lost after the frame has been filled and before
            // it is presented, so the loss hits the blits and not the request for the bitmap.
            fill16(frame.bitmap(), lost ? 0x0001 : 0xFFFF);
            if (lost)
                platform::loseSurfaces();
            frame.present(region.getBoundingRect(), &region);
        }
        const auto presented = platform::recordedPresentations();
        const platform::ScreenImage image = screen();
        if (lost) {
            // Every blit failed: the primary was restored, the working
            // surface stays lost until the next frame restores it.
            EXPECT_TRUE(presented.empty());
            EXPECT_TRUE(display->wasRestored());
            EXPECT_EQ(display->getPendingRedraw(), 3);
            continue;
        }
        ASSERT_EQ(presented.size(), 70u);
        for (LONG i = 0; i < 70; ++i) {
            // The cast selects the const form of the index operator.
            const MSRect expected = static_cast<const RRegion&>(region)[i];
            ASSERT_EQ(presented[size_t(i)].rects.size(), 1u);
            const RECT& r = presented[size_t(i)].rects[0];
            EXPECT_EQ(MSRect(r.left, r.top, r.right, r.bottom), expected) << "rectangle " << i;
            // Checks the last pixel of the rectangle, since x2 and y2 are exclusive.
            EXPECT_EQ(pixel565(image, expected.x2 - 1, expected.y2 - 1), 0xFFFF) << "rectangle " << i;
        }
        EXPECT_EQ(pixel565(image, 5, 5), 0) << "between the rectangles";
    }
}

TEST_F(DisplayTest, AutosizeFitsTheWindowToTheFrame)
{
    // Set before join, so connecting the window already fits its client area to the base size.
    display->setAutosize(true);
    join();
    RECT client{};
    GetClientRect(hwnd(), &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 60);
}

TEST_F(DisplayTest, FullScreenModesFallBack)
{
    // depth and bits describe the frame's format; grantedBits and grantedRate are what the
    // platform is expected to grant. A rate of 0 is the default rate.
    struct Case {
        const char* what;
        uint16_t depth;
        uint16_t bits;
        bool failing;
        bool fullscreen;
        DWORD grantedBits;
        DWORD grantedRate;
    };
    constexpr Case kCases[] = {
        {"75 Hz refused: default rate", 16, 16, false, true, 16, 0},
        {"24 bits refused: 32 at the default rate", 24, 24, false, true, 32, 0},
        {"no mode at all: window mode", 16, 16, true, false, 0, 0},
    };
    // One joined display goes through all cases, so each round has to end in window mode again.
    join();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        platform::HeadlessModes modes;
        modes.failing = c.failing;
        platform::setHeadlessModes(modes);
        GfxFormat format;
        format.setColor(c.depth, c.bits).setStruct(2, 0, 0, 1).setAlign(4);
        display->setDisplayFormat(format);
        platform::clearRecordedPresentations();
        display->setFullscreen(true);
        EXPECT_EQ(display->isFullscreen(), c.fullscreen);
        // Getting no mode at all is not an error state: the display goes on in the window.
        EXPECT_FALSE(display->isBroken());
        const auto granted = platform::grantedDisplayModes();
        if (c.fullscreen) {
            ASSERT_EQ(granted.size(), 1u);
            // Element 2 of a granted mode holds its bits per pixel, element 3 its rate.
            EXPECT_EQ(granted[0][2], c.grantedBits);
            EXPECT_EQ(granted[0][3], c.grantedRate);
            RECT client{};
            GetClientRect(hwnd(), &client);
            EXPECT_EQ(client.right, 100);
        } else {
            EXPECT_TRUE(granted.empty());
        }
        // The frame keeps its own depth whatever the mode.
        RBitmap* bitmap = display->getBitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->getFormat().getColorDepth(), c.depth);
        // Releasing with a rectangle also presents it, without a DisplayFrame.
        display->releaseBitmap(MSRect(0, 0, 100, 60));
        const auto presented = platform::recordedPresentations();
        ASSERT_FALSE(presented.empty());
        // The last record is the one that counts, because switching modes may have presented
        // something earlier. Full screen flips, window mode blits.
        EXPECT_EQ(presented.back().kind, c.fullscreen ? platform::PresentKind::Flip : platform::PresentKind::Blit);
        display->setFullscreen(false);
    }
}

TEST_F(DisplayTest, LeavingFullScreenPutsTheWindowBack)
{
    join();
    display->setFullscreen(true);
    ASSERT_TRUE(display->isFullscreen());
    // Compares the whole extended style, so any further bit would fail the test.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_EXSTYLE)), WS_EX_TOPMOST);
    display->setFullscreen(false);
    RECT rect{};
    GetWindowRect(hwnd(), &rect);
    // The window has to return to the place and width it had before: left 10, top 20 and 300 wide.
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 310);
    // WS_OVERLAPPEDWINDOW combines several bits, so the masked value is compared with the full
    // mask; a test against zero would accept any one of them.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_STYLE)) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
}

TEST_F(DisplayTest, LostSurfaceIsRestoredAndRedrawnWhole)
{
    join();
    drawFrame(0x001F, MSRect(0, 0, 100, 60));
    platform::loseSurfaces();
    // Losing the surfaces does not change the display's state by itself. The loss is noticed and
    // repaired in the getBitmap call that follows.
    EXPECT_EQ(display->getPendingRedraw(), 0);
    RBitmap* bitmap = display->getBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(display->wasRestored());
    // The count of 3 asks for redraws because the restored surface has lost its contents, as the
    // zero pixel below confirms.
    EXPECT_EQ(display->getPendingRedraw(), 3);
    // What the surface held is gone.
    EXPECT_EQ(*reinterpret_cast<uint16_t*>(bitmap->getLineAdr(0, 0, 0)), 0);
    display->releaseBitmap();
    ASSERT_NE(display->getBitmap(), nullptr);
    // wasRestored speaks for the latest frame: the next getBitmap finds the surface intact and
    // clears it.
    EXPECT_FALSE(display->wasRestored());
    display->releaseBitmap();
}

TEST_F(DisplayTest, MinimisedWindowGetsNoFrameUntilRestored)
{
    join();
    ShowWindow(hwnd(), SW_MINIMIZE);
    dispatchQueuedMessages();
    // The state word follows the window through its messages, hence the dispatch before each look
    // at it.
    EXPECT_NE(display->getWindowState() & RDisplayDDraw::kMinimized, 0);
    EXPECT_EQ(display->getBitmap(), nullptr);
    EXPECT_EQ(display->getSurface(), nullptr);
    // The null answer kept no lock: another thread gets in.
    auto other = std::async(std::launch::async, [this] { return display->getBitmap(); });
    // A lock left behind might go unnoticed on the thread that holds it, so the request comes from
    // a second thread. The wait is limited to tell a blocked thread from a slow one.
    ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(other.get(), nullptr);
    ShowWindow(hwnd(), SW_RESTORE);
    dispatchQueuedMessages();
    EXPECT_EQ(display->getWindowState() & RDisplayDDraw::kMinimized, 0);
    // Once restored, the same display hands out frames again without a new join.
    ASSERT_NE(display->getBitmap(), nullptr);
    display->releaseBitmap();
}

TEST_F(DisplayTest, MaximisedWindowIsInTheStateWord)
{
    join();
    ShowWindow(hwnd(), SW_SHOWMAXIMIZED);
    dispatchQueuedMessages();
    EXPECT_TRUE(IsZoomed(hwnd()));
    EXPECT_NE(display->getWindowState() & RDisplayDDraw::kMaximized, 0);
    ShowWindow(hwnd(), SW_RESTORE);
    dispatchQueuedMessages();
    EXPECT_EQ(display->getWindowState() & RDisplayDDraw::kMaximized, 0);
    RECT rect{};
    GetWindowRect(hwnd(), &rect);
    // The normal size returns after the maximised state, 300 wide as before.
    EXPECT_EQ(rect.right - rect.left, 300);
}

TEST_F(DisplayTest, PaletteFrameShowsThroughThePalette)
{
    PalEntry entries[256]{};
    // Red and blue differ in this entry, so swapped channels would be noticed when the palette is
    // read back.
    entries[7] = PalEntry{10, 20, 30, 0};
    PRBasic<RPalette> palette = new RPalette(256, entries, false);
    GfxFormat format;
    format.setColor(8, 8).setPalette(palette).setStruct(2, 0, 0, 1).setAlign(4);
    // The palette format is set before join, so the window is connected with it from the start.
    display->setDisplayFormat(format);
    join();
    {
        DisplayFrame frame(*display);
        ASSERT_TRUE(frame);
        frame.bitmap()->getLineAdr(2, 0, 0)[3] = 7;
    }
    const platform::ScreenImage image = screen();
    EXPECT_EQ(image.format, platform::ScreenFormat::Palette8);
    // One byte per pixel: the image keeps the index, and the colour is found in its palette.
    EXPECT_EQ(image.pixels[2 * image.pitch + 3], 7);
    EXPECT_EQ(image.palette[7].peRed, 10);
    EXPECT_EQ(image.palette[7].peBlue, 30);
}

TEST_F(DisplayTest, PaintFillsWhatLiesOutsideTheFrameWithBlack)
{
    join();
    // First a white frame covers 300 x 200, then the frame shrinks to 100 x 60. That leaves old
    // white pixels around it for the paint to clear.
    display->setBaseSize(MSPoint(300, 200));
    drawFrame(0xFFFF, MSRect(0, 0, 300, 200));
    display->setBaseSize(MSPoint(100, 60));
    int redraws = 0;
    struct Counter : public Linkable {
        int* count;
        bool onRedraw(int32_t&, uint32_t id, RBasic*, void*)
        {
            *count += id == kMsgDisplayRedraw ? 1 : 0;
            return false;
        }
    } counter;
    counter.count = &redraws;
    // Added after the set-up frames, so the count covers the redraw request caused by the paint
    // below.
    display->producer.addCallback(RMemberCallback<Counter>::create(&counter, &Counter::onRedraw));
    // A null rectangle invalidates the whole client area, inside and outside the frame.
    InvalidateRect(hwnd(), nullptr, TRUE);
    dispatchQueuedMessages();
    const platform::ScreenImage image = screen();
    // The paint itself leaves the frame area as it was. Its contents are requested anew through
    // the pending redraws and the one redraw message.
    EXPECT_EQ(pixel565(image, 50, 30), 0xFFFF);   // inside the frame: untouched
    EXPECT_EQ(pixel565(image, 150, 30), 0);       // right of it
    EXPECT_EQ(pixel565(image, 50, 100), 0);       // below it
    EXPECT_EQ(display->getPendingRedraw(), 3);
    EXPECT_EQ(redraws, 1);
}

TEST_F(DisplayTest, TopTimerPutsTheWindowBackOnTop)
{
    join();
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Anderes", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                               nullptr));
    // Puts another window in front first, so there is something for the timer to undo.
    other.SetForegroundWindow();
    // WM_TIMER carries the timer's id as its first parameter. Posting both ids directly spares the
    // test the wait for running timers.
    PostMessage(hwnd(), WM_TIMER, 999999, 0);
    PostMessage(hwnd(), WM_TIMER, 5, 0);
    dispatchQueuedMessages();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_EXSTYLE)) & WS_EX_TOPMOST, WS_EX_TOPMOST);
}

TEST_F(DisplayTest, WindowInputIsForwardedToTheDisplay)
{
    join();
    std::vector<uint32_t> ids;
    struct Listener : public Linkable {
        std::vector<uint32_t>* ids;
        bool onEvent(int32_t&, uint32_t id, RBasic*, void*)
        {
            ids->push_back(id);
            return false;
        }
    } listener;
    listener.ids = &ids;
    // Added after join, so messages from connecting the window are not recorded.
    display->producer.addCallback(RMemberCallback<Listener>::create(&listener, &Listener::onEvent));
    platform::inputMouseMove(hwnd(), 5, 6);
    platform::inputMouseButton(hwnd(), platform::MouseButton::Left, true, 5, 6);
    platform::inputMouseButton(hwnd(), platform::MouseButton::Left, false, 5, 6);
    dispatchQueuedMessages();
    // Comparing the whole list checks the order and also that no other message came through.
    EXPECT_EQ(ids, (std::vector<uint32_t>{kMsgMouseMove, kMsgLButtonDown, kMsgLButtonUp}));
}

// Needs neither window nor display, hence a plain test without the fixture.
TEST(DisplayErrorTest, TextsForOurCodesAndTheUnknown)
{
    struct Case {
        int32_t code;
        const char* text;
    };
    // The last row is a code without a text of its own: the answer then contains the number in
    // hexadecimal, so it is not lost.
    const Case kCases[] = {
        {DD_OK, "DDraw ok"},
        {DDERR_SURFACELOST, "DDraw: Access to the surface is refused because the surface memory is gone; the "
                            "surface must be restored."},
        {DDERR_UNSUPPORTEDMODE, "DDraw: The display is currently in an unsupported mode."},
        {0x12345, "--- unknown DDraw error (0x12345) ---"},
    };
    for (const Case& c : kCases)
        EXPECT_STREQ(getDXErr(c.code).getStr(), c.text) << c.code;
}

} // namespace
