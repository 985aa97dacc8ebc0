/*
 * Checks drawing on a window through a device context: which pixel format it has, when its pixels
 * show and which releases are refused. The fixture supplies a window and a DirectDraw object, and
 * presentFrameOf blits a black frame so that the next DC takes over that frame's format. A test
 * draws, releases the DC and then reads the window back with image and pixelAt. Presentations are
 * recorded across calls, so a test that counts them clears the record after its own preparations.
 */
#include <platform/CDC.h>
#include <platform/DirectDraw.h>
#include <platform/Gdi.h>
#include <platform/MessageQueue.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include "DirectDrawSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

class WindowDc : public ::testing::Test {
protected:
    // The window comes first because the cooperative level is set for it. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override
    {
        hWnd = makeDisplayWindow("WindowDcTest");
        directDraw = openDirectDraw();
        ASSERT_TRUE(directDraw);
        ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
    }
    void TearDown() override
    {
        // DirectDraw is let go before the window it was set up for is destroyed.
        directDraw = nullptr;
        DestroyWindow(hWnd);
    }

    // Brings the window's image to a format by presenting a black frame of it.
    void presentFrameOf(const DDPIXELFORMAT& format)
    {
        PCom<IDirectDrawSurface7> primary = makeSurface(directDraw, DDSCAPS_PRIMARYSURFACE);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(primary);
        if (format.dwRGBBitCount == 8) {
            // All entries are black except number 7, the orange the tests draw with. An 8-bit
            // pixel of that colour must therefore read back as 7.
            std::array<PALETTEENTRY, 256> entries{};
            entries[7] = PALETTEENTRY{255, 128, 0, 0};
            IDirectDrawPalette* made = nullptr;
            ASSERT_EQ(directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), &made, nullptr),
                      DD_OK);
            PCom<IDirectDrawPalette> palette;
            palette.attach(made);
            // The palette has to be on the primary surface before the blit that shows the 8-bit
            // frame.
            ASSERT_EQ(primary->SetPalette(palette), DD_OK);
        }
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        // The frame has the size of the window, 64 x 32.
        desc.dwWidth = 64;
        desc.dwHeight = 32;
        desc.ddpfPixelFormat = format;
        IDirectDrawSurface7* made = nullptr;
        ASSERT_EQ(directDraw->CreateSurface(&desc, &made, nullptr), DD_OK);
        PCom<IDirectDrawSurface7> frame;
        frame.attach(made);
        ASSERT_EQ(primary->Blt(nullptr, frame, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    }

    // Uses EXPECT because ASSERT returns without a value and does not compile in a function that
    // has one.
    platform::ScreenImage image() const
    {
        platform::ScreenImage read;
        EXPECT_TRUE(platform::readScreenImage(hWnd, read));
        return read;
    }

    HWND hWnd = nullptr;
    PCom<IDirectDraw7> directDraw;
};

// Copies the pixel's bytes into the low end of a zeroed value, so the bytes a short pixel lacks
// stay 0. At 3 bytes per pixel, x 13 and y 7 start at 7 * pitch + 39. The point is not checked
// against the image size.
uint32_t pixelAt(const platform::ScreenImage& image, int x, int y, int bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, image.pixels.data() + y * image.pitch + x * bytes, static_cast<size_t>(bytes));
    return value;
}

struct FormatCase {
    const char* name;
    DDPIXELFORMAT format;
    platform::ScreenFormat screen;
    int bytes;
    uint32_t orange;  // RGB(255, 128, 0) as stored
};

TEST_F(WindowDc, FillSolidRectWritesEveryFrameFormatAtRelease)
{
    // Orange is 255, 128, 0. In 5-6-5 that is 31 << 11 plus 32 << 5, so 0xF800 + 0x0400 = 0xFC00;
    // in 5-5-5 it is 31 << 10 plus 16 << 5, so 0x7E00. The 24-bit masks put red in the lowest
    // byte, which gives 0x0080FF.
    const FormatCase cases[] = {
        {"5-6-5", rgb565(), platform::ScreenFormat::Rgb565, 2, 0xFC00},
        {"5-5-5", DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0},
         platform::ScreenFormat::Rgb555, 2, 0x7E00},
        {"24-bit", DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
         platform::ScreenFormat::Rgb24, 3, 0x0080FF},
        {"palette", DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB | DDPF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0},
         platform::ScreenFormat::Palette8, 1, 7},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        presentFrameOf(c.format);
        // Forgets the blit of presentFrameOf, so that exactly one presentation, the release's, is
        // left to count.
        platform::clearRecordedPresentations();
        CDC dc;
        dc.m_hDC = GetDC(hWnd);
        ASSERT_NE(dc.m_hDC, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bytes * 8);
        dc.FillSolidRect(10, 5, 4, 3, RGB(255, 128, 0));
        EXPECT_EQ(pixelAt(image(), 10, 5, c.bytes), 0u) << "nothing shows before the release";
        EXPECT_EQ(ReleaseDC(hWnd, dc.m_hDC), 1);
        // The handle has been given back, so dc must no longer hold it when it goes out of scope.
        dc.m_hDC = nullptr;
        const platform::ScreenImage shown = image();
        EXPECT_EQ(shown.format, c.screen);
        EXPECT_EQ(pixelAt(shown, 10, 5, c.bytes), c.orange);
        // The rectangle starts at 10, 5 and is 4 wide and 3 high, so 13, 7 is its last pixel; x 14
        // and y 8 lie just outside.
        EXPECT_EQ(pixelAt(shown, 13, 7, c.bytes), c.orange);
        EXPECT_EQ(pixelAt(shown, 14, 7, c.bytes), 0u);
        EXPECT_EQ(pixelAt(shown, 13, 8, c.bytes), 0u);
        const auto presented = platform::recordedPresentations();
        ASSERT_EQ(presented.size(), 1u);
        EXPECT_EQ(presented[0].kind, platform::PresentKind::Blit);
        const RECT& shownRect = presented[0].rects[0];
        // Right and bottom are exclusive: 10 + 4 = 14 and 5 + 3 = 8.
        EXPECT_EQ((std::array{shownRect.left, shownRect.top, shownRect.right, shownRect.bottom}),
                  (std::array<LONG, 4>{10, 5, 14, 8}))
            << "the changed pixels";
    }
}

TEST_F(WindowDc, PaintOnAFreshWindowDrawsFiveSixFiveAndGdiFlushShowsEarly)
{
    PAINTSTRUCT paint{};
    // No frame has been presented yet, so the DC falls back to 5-6-5 and the whole window is due
    // for painting.
    HDC dc = BeginPaint(hWnd, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_EQ(paint.rcPaint.right, 64);
    EXPECT_EQ(paint.rcPaint.bottom, 32);
    RECT all{0, 0, 64, 32};
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc, &all, white);
    // Shows the drawing while the DC is still held; the image is read before EndPaint on purpose.
    EXPECT_TRUE(GdiFlush());
    platform::ScreenImage shown = image();
    EXPECT_EQ(shown.format, platform::ScreenFormat::Rgb565);
    EXPECT_EQ(pixelAt(shown, 63, 31, 2), 0xFFFFu);
    EXPECT_TRUE(EndPaint(hWnd, &paint));
    EXPECT_FALSE(EndPaint(hWnd, &paint)) << "a released DC is unknown";
}

TEST_F(WindowDc, ScreenDcAnswersTheDesktopAndDrawsNothing)
{
    platform::HeadlessModes modes;
    modes.desktopWidth = 800;
    modes.desktopHeight = 600;
    modes.desktopBits = 16;
    // The modes are shared by the whole process, so the defaults are put back at the end of the
    // test.
    platform::setHeadlessModes(modes);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 600);
    RECT all{0, 0, 10, 10};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A DC can only be released for the window it was fetched for, here none. The refused call
    // leaves it valid, which is why the next one succeeds.
    EXPECT_EQ(ReleaseDC(hWnd, screen), 0) << "not the window's";
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0) << "a released DC is unknown";
    platform::setHeadlessModes(platform::HeadlessModes{});
}

TEST_F(WindowDc, RefusesForeignWindowsAndDcs)
{
    PAINTSTRUCT paint{};
    EXPECT_EQ(BeginPaint(nullptr, &paint), nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    // A memory DC belongs to no window, so ReleaseDC refuses it and DeleteDC has to end it.
    EXPECT_EQ(ReleaseDC(hWnd, memory), 0);
    DeleteDC(memory);
    HWND other = CreateWindowEx(0, "WindowDcTest", "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(hWnd);
    // Refused for the wrong window, the DC stays held and can still be released for the right one.
    EXPECT_EQ(ReleaseDC(other, dc), 0);
    EXPECT_EQ(ReleaseDC(hWnd, dc), 1);
    DestroyWindow(other);
}

TEST_F(WindowDc, PixelsTheDcLeftAloneKeepAFramePresentedMeanwhile)
{
    presentFrameOf(rgb565());
    // Fetched before the colour fill below, so the DC's own pixels know nothing of that fill.
    HDC dc = GetDC(hWnd);
    RECT corner{0, 0, 2, 2};
    FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PCom<IDirectDrawSurface7> primary = makeSurface(directDraw, DDSCAPS_PRIMARYSURFACE);
    DDBLTFX fx{sizeof(DDBLTFX), 0x1234};
    RECT frame{10, 10, 20, 20};
    ASSERT_EQ(primary->Blt(&frame, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    platform::clearRecordedPresentations();
    // Only the pixels drawn through the DC are brought over. Copying its whole image would put
    // black over the fill between 10 and 20.
    EXPECT_EQ(ReleaseDC(hWnd, dc), 1);
    const platform::ScreenImage shown = image();
    EXPECT_EQ(pixelAt(shown, 1, 1, 2), 0xFFFFu);
    EXPECT_EQ(pixelAt(shown, 15, 15, 2), 0x1234u);
    ASSERT_EQ(platform::recordedPresentations().size(), 1u);
    EXPECT_EQ(platform::recordedPresentations()[0].rects[0].right, 2);
}

TEST_F(WindowDc, AResizeBeforeTheReleaseKeepsTheResizedImage)
{
    HDC dc = GetDC(hWnd);
    RECT all{0, 0, 64, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The DC still holds a 64 x 32 drawing when the window shrinks to 40 x 20.
    ASSERT_TRUE(SetWindowPos(hWnd, nullptr, 0, 0, 40, 20, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_EQ(ReleaseDC(hWnd, dc), 1);
    const platform::ScreenImage shown = image();
    EXPECT_EQ(shown.width, 40);
    // The white drawing is dropped rather than cropped: every byte of the new image is 0, though
    // the release itself succeeds.
    EXPECT_TRUE(std::all_of(shown.pixels.begin(), shown.pixels.end(), [](uint8_t b) { return b == 0; }));
}

} // namespace
