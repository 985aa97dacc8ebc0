// The DirectDraw-shaped interfaces over RAM surfaces and the window's
// screen image, on the headless back-end.
#include <platform/DirectDraw.h>
#include <platform/MessageQueue.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include "DirectDrawSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives each test a visible 64 x 32 window and a DirectDraw object, with no presentations recorded
// yet. The cooperative level is left unset, so a test that needs a primary surface has to set it
// first.
class DirectDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window comes first because making it also puts the headless modes back to their
        // defaults, undoing what an earlier test changed.
        hWnd = makeDisplayWindow("DirectDrawTest");
        directDraw = openDirectDraw();
        ASSERT_TRUE(directDraw);
        platform::clearRecordedPresentations();
    }
    void TearDown() override
    {
        // The DirectDraw object is released while its window still exists. Surfaces held by a test
        // body are already gone by then, as its locals end before TearDown.
        directDraw = nullptr;
        DestroyWindow(hWnd);
    }

    PCom<IDirectDrawSurface7> make(DWORD caps, DWORD width = 0, DWORD height = 0, DWORD backBuffers = 0)
    {
        return makeSurface(directDraw, caps, width, height, backBuffers);
    }
    static void fill(IDirectDrawSurface7* surface, uint16_t value)
    {
        drawSurface(surface, [=](int, int) { return value; });
    }

    // Reads one pixel of what the window shows, from a copy of its screen image. The pitch counts
    // bytes and a pixel has two, hence x * 2. The position is not checked and must lie inside the
    // image.
    uint16_t shown(int x, int y) const
    {
        platform::ScreenImage image;
        platform::readScreenImage(hWnd, image);
        uint16_t value = 0;
        std::memcpy(&value, image.pixels.data() + y * image.pitch + x * 2, 2);
        return value;
    }

    HWND hWnd = nullptr;
    PCom<IDirectDraw7> directDraw;
};

TEST_F(DirectDraw, AnswersItsTwoInterfacesAndNoOther)
{
    void* two = nullptr;
    EXPECT_EQ(directDraw->QueryInterface(IID_IDirectDraw2, &two), DD_OK);
    ASSERT_NE(two, nullptr);
    // A successful query hands out a reference of its own, which has to be given back.
    static_cast<IDirectDraw2*>(two)->Release();
    // Starts as a non-null pointer, so the check below proves that a refused query sets it to
    // null.
    void* other = &other;
    constexpr IID kOther = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(directDraw->QueryInterface(kOther, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST_F(DirectDraw, SurfacesAnswerTheSurfaceInterfacesOfEveryLevelOnOneCount)
{
    ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
    PCom<IDirectDrawSurface7> primary = make(DDSCAPS_PRIMARYSURFACE);
    ASSERT_TRUE(primary);
    for (const IID& iid : {IID_IDirectDrawSurface3, IID_IDirectDrawSurface4, IID_IDirectDrawSurface7, IID_IUnknown}) {
        void* answered = nullptr;
        ASSERT_EQ(primary->QueryInterface(iid, &answered), DD_OK);
        ASSERT_NE(answered, nullptr);
        // The query raises the count from 1 to 2 and this Release brings it back to 1, the
        // reference held by primary. A separate count for an interface would give another number.
        EXPECT_EQ(static_cast<IUnknown*>(answered)->Release(), 1u) << "one count for every interface";
    }
    void* other = &other;
    EXPECT_EQ(primary->QueryInterface(IID_IDirectDraw2, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST_F(DirectDraw, SurfacePitchIsRoundedUpTo32Bytes)
{
    struct Case {
        DWORD width;
        LONG pitch;
    };
    // A pixel has two bytes: 16 pixels fill exactly 32 bytes, 17 need 34 and so take 64, and 100
    // need 200 and take 224.
    constexpr Case kCases[] = {{1, 32}, {16, 32}, {17, 64}, {100, 224}};
    for (const Case& c : kCases) {
        PCom<IDirectDrawSurface7> surface = make(DDSCAPS_OFFSCREENPLAIN, c.width, 2);
        ASSERT_TRUE(surface) << c.width;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        EXPECT_EQ(desc.lPitch, c.pitch) << c.width;
        // A surface can be locked only once at a time. The refused second lock does not count, so
        // one Unlock frees the surface and the next finds nothing locked.
        EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
        EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
        EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
    }
}

TEST_F(DirectDraw, BltToThePrimaryClipsToTheWindowAndIsRecorded)
{
    ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
    PCom<IDirectDrawSurface7> primary = make(DDSCAPS_PRIMARYSURFACE);
    PCom<IDirectDrawSurface7> working = make(DDSCAPS_OFFSCREENPLAIN, 100, 50);
    ASSERT_TRUE(primary && working);
    fill(working, 0x1234);
    // Right and bottom are exclusive. Of this rectangle only columns 50 to 63 and rows 20 to 31
    // lie in the window, so column 49 stays untouched and the recorded rectangle ends at 64 and
    // 32.
    RECT part{50, 20, 100, 50};
    ASSERT_EQ(primary->Blt(&part, working, &part, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(shown(63, 31), 0x1234);
    EXPECT_EQ(shown(49, 31), 0);
    const auto presented = platform::recordedPresentations();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].rects[0].right, 64);  // the window is 64 wide
    EXPECT_EQ(presented[0].rects[0].bottom, 32);
    // The second field is the fill colour. A colour fill needs no source, which is why a null
    // source is accepted here but refused in a plain copy.
    DDBLTFX fx{sizeof(DDBLTFX), 0x00FF};
    RECT corner{60, 28, 64, 32};
    ASSERT_EQ(primary->Blt(&corner, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(shown(63, 31), 0x00FF);
    EXPECT_EQ(shown(59, 31), 0x1234);
}

TEST_F(DirectDraw, FlipExchangesTheScreenImageWithTheBackBuffer)
{
    // The display mode can be changed only under the exclusive level, so the same call fails here
    // and succeeds two lines below.
    EXPECT_EQ(directDraw->SetDisplayMode(64, 32, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(directDraw->SetDisplayMode(64, 32, 16, 0, 0), DD_OK);
    PCom<IDirectDrawSurface7> primary = make(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0, 0, 1);
    ASSERT_TRUE(primary);
    PCom<IDirectDrawSurface7> back = backBufferOf(primary);
    ASSERT_TRUE(back);
    fill(back, 0x0F0F);
    // The two images change places while the surface objects stay as they are: back is still the
    // back buffer and can be drawn into again for the next flip.
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(shown(10, 10), 0x0F0F);
    fill(back, 0x7777);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(shown(10, 10), 0x7777);
    // The back buffer holds what was shown before.
    RECT one{10, 10, 11, 11};
    // The back buffer is read through an off-screen copy. After two flips it must hold 0x0F0F, the
    // picture shown before the last one. Only the pixel at 10, 10 is copied, so that is the only
    // one to check.
    PCom<IDirectDrawSurface7> copy = make(DDSCAPS_OFFSCREENPLAIN, 64, 32);
    ASSERT_EQ(copy->Blt(&one, back, &one, DDBLT_WAIT, nullptr), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(copy->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) + 10 * desc.lPitch)[10], 0x0F0F);
    copy->Unlock(nullptr);
    const auto presented = platform::recordedPresentations();
    // The two flips are recorded; the copy between the off-screen surfaces is not.
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[1].kind, platform::PresentKind::Flip);
    EXPECT_EQ(directDraw->RestoreDisplayMode(), DD_OK);
}

TEST_F(DirectDraw, BltStretchesToTheNearestPixel)
{
    PCom<IDirectDrawSurface7> source = make(DDSCAPS_OFFSCREENPLAIN, 4, 2);
    PCom<IDirectDrawSurface7> target = make(DDSCAPS_OFFSCREENPLAIN, 16, 8);
    // Each source pixel tells its own place: the high digit is the row and the low digit the
    // column, so 0x12 is column 2 of row 1. The target starts as 0xFFFF, a value the source does
    // not contain.
    drawSurface(source, [](int x, int y) { return static_cast<uint16_t>(y * 16 + x); });
    drawSurface(target, [](int, int) { return uint16_t{0xFFFF}; });
    // Twice the size, half of it outside the target: the part inside is drawn.
    RECT doubled{10, 6, 18, 10};
    RECT whole{0, 0, 4, 2};
    ASSERT_EQ(target->Blt(&doubled, source, &whole, DDBLT_WAIT | DDBLT_DDFX, nullptr), DD_OK);
    // Four columns onto three: the centres fall on columns 0, 2 and 3.
    RECT shrunk{0, 0, 3, 1};
    ASSERT_EQ(target->Blt(&shrunk, source, &whole, DDBLT_WAIT, nullptr), DD_OK);
    // A target rectangle may stick out of its surface, but a source rectangle may not: this one
    // ends at column 6 of 4. The pixels checked at 0, 0 to 2, 0 also show that the refused call
    // drew nothing.
    RECT outside{2, 0, 6, 2};
    EXPECT_EQ(target->Blt(&shrunk, source, &outside, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    auto at = [&](int x, int y) {
        // The pitch is in bytes, so the row is found through a byte pointer before the line is
        // read as 16-bit pixels.
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch)[x];
    };
    EXPECT_EQ(at(9, 6), 0xFFFF);
    EXPECT_EQ(at(10, 6), 0x0000);
    EXPECT_EQ(at(11, 7), 0x0000);
    EXPECT_EQ(at(12, 6), 0x0001);
    EXPECT_EQ(at(15, 7), 0x0002);
    // Row 5 lies just above the stretched rectangle and keeps its first value, as column 9 does to
    // the left of it.
    EXPECT_EQ(at(15, 5), 0xFFFF);
    EXPECT_EQ(at(0, 0), 0x0010);  // one row of two: the centre falls on row 1
    EXPECT_EQ(at(1, 0), 0x0012);
    EXPECT_EQ(at(2, 0), 0x0013);
    EXPECT_EQ(at(3, 0), 0xFFFF);
    target->Unlock(nullptr);
}

TEST_F(DirectDraw, LostSurfacesRefuseWorkUntilRestored)
{
    ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
    PCom<IDirectDrawSurface7> primary = make(DDSCAPS_PRIMARYSURFACE);
    PCom<IDirectDrawSurface7> working = make(DDSCAPS_OFFSCREENPLAIN, 8, 8);
    // Marks the surfaces that exist now as lost, the off-screen one as well as the primary.
    platform::loseSurfaces();
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    EXPECT_EQ(working->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(working->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Blt(nullptr, working, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    // Each surface is restored on its own; the copy works again once both its source and its
    // target are back.
    EXPECT_EQ(working->Restore(), DD_OK);
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(primary->Blt(nullptr, working, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // A surface made after the loss was never lost.
    EXPECT_EQ(make(DDSCAPS_OFFSCREENPLAIN, 8, 8)->IsLost(), DD_OK);
}

TEST_F(DirectDraw, BltRefusesSourcesThatAreNotAnotherOfOurSurfaces)
{
    ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL), DD_OK);
    PCom<IDirectDrawSurface7> primary = make(DDSCAPS_PRIMARYSURFACE);
    PCom<IDirectDrawSurface7> working = make(DDSCAPS_OFFSCREENPLAIN, 16, 16);
    ASSERT_TRUE(primary && working);
    ForeignSurface foreign;
    // Each kind of target is tried with no source, with a surface of another implementation and
    // with itself. The primary and the off-screen surface both have to refuse all three.
    const struct {
        IDirectDrawSurface7* target;
        IDirectDrawSurface7* source;
    } cases[] = {
        {primary, nullptr}, {primary, &foreign}, {primary, primary}, {working, nullptr}, {working, &foreign},
        {working, working},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.target->Blt(nullptr, c.source, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS)
            << (c.target == primary ? "primary" : "working") << " from " << c.source;
    }
    // A refused copy must not count as a presentation. The valid copy that follows is recorded
    // once, which shows that the empty list was not due to missing recording.
    EXPECT_TRUE(platform::recordedPresentations().empty());
    ASSERT_EQ(primary->Blt(nullptr, working, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(platform::recordedPresentations().size(), 1u);
}

// The description is reused from case to case, and each case is set up so that one thing is wrong
// with it.
TEST_F(DirectDraw, RefusedRequests)
{
    IDirectDrawSurface7* made = nullptr;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &made, nullptr), DDERR_INVALIDPARAMS);  // no cooperative level
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = 4;
    desc.dwHeight = 4;
    // 32 bits per pixel is refused, as surfaces have 16. The size is valid here, so the format
    // alone decides the answer.
    desc.ddpfPixelFormat = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
    EXPECT_EQ(directDraw->CreateSurface(&desc, &made, nullptr), DDERR_INVALIDPIXELFORMAT);
    // The format is made valid again, so that the zero width is the only reason left for the
    // refusal.
    desc.ddpfPixelFormat = rgb565();
    desc.dwWidth = 0;
    EXPECT_EQ(directDraw->CreateSurface(&desc, &made, nullptr), DDERR_INVALIDPARAMS);
    // Exclusive is accepted only together with full screen. The level has to be valid before the
    // mode tests, which would otherwise fail for want of the exclusive level.
    EXPECT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    ASSERT_EQ(directDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // These three calls each change one value of the accepted mode 64 x 32 with 16 bits and
    // refresh rate 0: first the width, then the depth, then the rate.
    EXPECT_EQ(directDraw->SetDisplayMode(2048, 32, 16, 0, 0), DDERR_UNSUPPORTEDMODE);  // wider than the desktop
    EXPECT_EQ(directDraw->SetDisplayMode(64, 32, 24, 0, 0), DDERR_UNSUPPORTEDMODE);
    EXPECT_EQ(directDraw->SetDisplayMode(64, 32, 16, 75, 0), DDERR_UNSUPPORTEDMODE);
}

} // namespace
