// Many rectangles blitted in place at once answer, draw and present exactly
// as one Blt per rectangle: two windows, one served each way, compared.
#include <platform/DirectDraw.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include "DirectDrawSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <vector>

namespace {

// A window with its own DirectDraw object, primary surface and 5-6-5
// working surface larger than the window, so rectangles clip.
struct Display {
    explicit Display(LPCSTR className) : hWnd(makeDisplayWindow(className)), directDraw(openDirectDraw())
    {
        // Leaves the surfaces null on failure; a constructor cannot report it, so each test
        // asserts that they exist before using them.
        if (!directDraw || directDraw->SetCooperativeLevel(hWnd, DDSCL_NORMAL) != DD_OK)
            return;
        primary = makeSurface(directDraw, DDSCAPS_PRIMARYSURFACE);
        working = makeSurface(directDraw, DDSCAPS_OFFSCREENPLAIN, 100, 50);
        // Each pixel gets a value of its own, from 1 to 37523, so a copy shifted by even one pixel
        // changes the picture.
        if (working)
            drawSurface(working, [](int x, int y) { return static_cast<uint16_t>(x * 331 + y * 97 + 1); });
    }
    ~Display()
    {
        // Released by hand, surfaces first: the members' own destructors run only after this body,
        // when the window would already be gone.
        primary = nullptr;
        working = nullptr;
        directDraw = nullptr;
        DestroyWindow(hWnd);
    }

    platform::ScreenImage image() const
    {
        platform::ScreenImage shown;
        platform::readScreenImage(hWnd, shown);
        return shown;
    }

    HWND hWnd;
    PCom<IDirectDraw7> directDraw;
    PCom<IDirectDrawSurface7> primary;
    PCom<IDirectDrawSurface7> working;
};

// The presentations of one window: per rectangle the presentation's number
// among them, its kind and the rectangle.
std::vector<std::array<LONG, 6>> presentedTo(HWND hWnd)
{
    std::vector<std::array<LONG, 6>> found;
    LONG number = 0;
    for (const platform::Presentation& p : platform::recordedPresentations()) {
        if (p.window != hWnd)
            continue;
        for (const RECT& r : p.rects)
            found.push_back({number, static_cast<LONG>(p.kind), r.left, r.top, r.right, r.bottom});
        // Counts this window's presentations alone, so the lists of two windows can be equal
        // although their entries are mixed in one record. One without rectangles still advances
        // the number.
        ++number;
    }
    return found;
}

// Random rectangles over and around the 64 x 32 window: inside, clipped,
// wholly outside, empty and inverted ones among them.
std::vector<RECT> randomRects(std::mt19937& random, size_t count)
{
    std::uniform_int_distribution<LONG> x(-20, 110);
    std::uniform_int_distribution<LONG> y(-20, 60);
    std::uniform_int_distribution<LONG> size(-4, 30);
    std::vector<RECT> rects;
    for (size_t i = 0; i < count; ++i) {
        const LONG left = x(random);
        const LONG top = y(random);
        // Width and height are drawn separately from -4 to 30: 0 makes an empty rectangle and a
        // negative value an inverted one.
        rects.push_back(RECT{left, top, left + size(random), top + size(random)});
    }
    return rects;
}

TEST(BltInPlace, DrawsAndPresentsAsOneBltPerRectangle)
{
    std::mt19937 random(7);
    // Across the batch size of the primary surface (32) and below it.
    for (size_t count : {0u, 1u, 5u, 31u, 32u, 33u, 70u}) {
        // New windows and surfaces for each count, so both sides start alike and no pixels remain
        // from the count before.
        Display each("BltInPlaceEach");
        Display batched("BltInPlaceBatched");
        ASSERT_TRUE(each.primary && each.working && batched.primary && batched.working);
        // Cleared after both displays are made, so only presentations caused by the blits are
        // compared.
        platform::clearRecordedPresentations();
        const std::vector<RECT> rects = randomRects(random, count);
        // Taken by value, because Blt wants pointers to rectangles that are not const.
        for (RECT r : rects)
            ASSERT_EQ(each.primary->Blt(&r, each.working, &r, DDBLT_WAIT, nullptr), DD_OK);
        // Starts as an error, so DD_OK afterwards shows that the call wrote it, even for zero
        // rectangles.
        HRESULT failure = E_FAIL;
        EXPECT_EQ(platform::bltInPlace(batched.primary, batched.working, rects, failure), count);
        EXPECT_EQ(failure, DD_OK);
        EXPECT_EQ(presentedTo(batched.hWnd), presentedTo(each.hWnd)) << count << " rectangles";
        EXPECT_EQ(batched.image().pixels, each.image().pixels) << count << " rectangles";
    }
}

TEST(BltInPlace, AnswersTheFirstFailureAsBltDoesAndPresentsNothing)
{
    Display display("BltInPlaceFailing");
    ASSERT_TRUE(display.primary && display.working);
    PCom<IDirectDrawSurface7> other = makeSurface(display.directDraw, DDSCAPS_OFFSCREENPLAIN, 100, 50);
    ASSERT_TRUE(other);
    // All three lie inside the window and the working surface and do not overlap, so none is
    // clipped away when the presented rectangles are counted at the end.
    const std::vector<RECT> rects{{0, 0, 8, 8}, {10, 10, 20, 20}, {30, 0, 40, 8}};
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ForeignSurface foreign;
    // loseSurfaces() hits more than the surface a case is about, so all three are restored before
    // the next case.
    const std::function<void()> restoreAll = [&] {
        for (IDirectDrawSurface7* s : {display.primary.get(), display.working.get(), other.get()})
            s->Restore();
    };
    struct Case {
        const char* what;
        IDirectDrawSurface7* target;
        IDirectDrawSurface7* source;
        std::function<void()> before;
        std::function<void()> after;
        HRESULT expected;
    };
    const Case cases[] = {
        {"no source", display.primary, nullptr, [] {}, [] {}, DDERR_INVALIDPARAMS},
        {"the primary from itself", display.primary, display.primary, [] {}, [] {}, DDERR_INVALIDPARAMS},
        {"a foreign source", display.primary, &foreign, [] {}, [] {}, DDERR_INVALIDPARAMS},
        {"a foreign target", &foreign, display.working, [] {}, [] {}, DDERR_UNSUPPORTED},
        {"a locked source", display.primary, display.working,
         [&] { ASSERT_EQ(display.working->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK); },
         [&] { display.working->Unlock(nullptr); }, DDERR_SURFACEBUSY},
        {"a locked RAM target", other, display.working,
         [&] { ASSERT_EQ(other->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK); },
         [&] { other->Unlock(nullptr); }, DDERR_SURFACEBUSY},
        {"a lost source", display.primary, display.working,
         [&] {
             // Loses the surfaces and then restores the partner, so the source is the one still
             // lost when the blit runs; the next case does it the other way round.
             platform::loseSurfaces();
             display.primary->Restore();
         },
         restoreAll, DDERR_SURFACELOST},
        {"a lost primary", display.primary, display.working,
         [&] {
             platform::loseSurfaces();
             display.working->Restore();
         },
         restoreAll, DDERR_SURFACELOST},
    };
    for (const Case& c : cases) {
        platform::clearRecordedPresentations();
        c.before();
        RECT first = rects[0];
        // A single Blt sets the standard: it must give the expected code under the same conditions
        // before bltInPlace is held to it.
        EXPECT_EQ(c.target->Blt(&first, c.source, &first, DDBLT_WAIT, nullptr), c.expected) << c.what;
        // Starts as success, so the expected code can only come from the call, which must also
        // count no rectangle as done.
        HRESULT failure = DD_OK;
        EXPECT_EQ(platform::bltInPlace(c.target, c.source, rects, failure), 0u) << c.what;
        EXPECT_EQ(failure, c.expected) << c.what;
        // Undoes the lock or the loss, since the cases share their surfaces and a leftover would
        // change the next answer.
        c.after();
        EXPECT_TRUE(platform::recordedPresentations().empty()) << c.what;
    }
    // Restored, the same rectangles go through; RAM targets present nothing.
    HRESULT failure = E_FAIL;
    EXPECT_EQ(platform::bltInPlace(other, display.working, rects, failure), rects.size());
    EXPECT_EQ(failure, DD_OK);
    EXPECT_TRUE(platform::recordedPresentations().empty());
    EXPECT_EQ(platform::bltInPlace(display.primary, display.working, rects, failure), rects.size());
    EXPECT_EQ(failure, DD_OK);
    // One entry for each of the three rectangles, however the presentations grouped them.
    EXPECT_EQ(presentedTo(display.hWnd).size(), rects.size());
}

} // namespace
