/*
 * Checks what the GDI functions draw, return and remember by running them on tiny bitmaps. The
 * drawing tests paint into a TestDib and compare touched(), its set of non-zero pixels, with an
 * expected set or check single pixel values. Colours therefore have to give a non-zero pixel, and
 * clear() has to come between two drawings on one bitmap, or the first would show up in the
 * second's set. The state tests read a DC back through the old values that its setters return.
 */
#include "GdiTestSupport.h"

#include <platform/CDC.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Right and bottom are exclusive, as in a RECT: (0, 2, 8, 3) gives the eight pixels of row 2. A
// right edge at or left of the left edge gives an empty set.
Pixels rectPixels(int left, int top, int right, int bottom)
{
    Pixels set;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            set.insert({x, y});
    return set;
}

TEST(GdiDib, DibSectionHasRoundedStrideZeroedMemoryAndTheGreyPalette)
{
    TestDib colour(3, 2, 16);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(colour.bitmap(), sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 8);  // 6 bytes of pixels, rounded to 4
    EXPECT_EQ(ds.dsBm.bmHeight, 2);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 16);
    EXPECT_TRUE(colour.touched().empty());

    TestDib alpha(5, 1, 8);
    ASSERT_EQ(GetObject(alpha.bitmap(), sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 8);
    // An 8-bit pixel holds a palette index, not a colour. Entry i of the palette is (i, i, i), so
    // grey 200 has to come back as index 200.
    const RECT all{0, 0, 5, 1};
    const HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200) | 0x02000000);
    FillRect(alpha.dc(), &all, grey);
    DeleteObject(grey);
    EXPECT_EQ(alpha.pixel(4, 0), 200u);
}

TEST(GdiDib, RefusesDibsItCannotMakeAndForgetsDeletedHandles)
{
    struct Case {
        LONG width, height;
        WORD bits;
    };
    // The 40000-wide case would need just 320,000 bytes, so its refusal depends on the width. The
    // last case is narrower but needs 60,000 bytes a row, 1.8 billion in all.
    constexpr Case kRefused[] = {{0, 4, 16}, {4, 0, 16}, {40000, 4, 16}, {4, 4, 24}, {30000, 30000, 16}};
    for (const Case& c : kRefused) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), c.width, c.height, 1, c.bits, BI_RGB, 0, 0, 0, 0, 0};
        // Starts non-null so that the null check below proves the failing call reset the pointer.
        void* bits = &info;
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.width;
        EXPECT_EQ(bits, nullptr);
    }
    HPEN pen = CreatePen(PS_SOLID, 0, 0);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    HDC dc = CreateCompatibleDC(nullptr);
    // The DC is still alive here, so the null answer comes from the deleted pen.
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(LineTo(dc, 1, 1));
    EXPECT_TRUE(DeleteObject(GetStockObject(NULL_BRUSH)));  // stock objects stay
    EXPECT_NE(GetStockObject(NULL_BRUSH), nullptr);
}

TEST(GdiLines, LineStopsBeforeItsEndPixel)
{
    struct Case {
        POINT from, to;
        Pixels expected;
    };
    // Lines keep their start pixel and drop their end pixel, so the same two points give different
    // sets in each direction and a zero-length line draws nothing. From (0, 0) to (4, 2) y is x /
    // 2 with halves rounded up: 0, 1, 1, 2. The last case starts and ends far outside the bitmap
    // and must still fill the whole visible row.
    const Case kCases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {{3, 3}, {3, 3}, {}},
        {{-100000, 2}, {100000, 2}, rectPixels(0, 2, 8, 3)},
    };
    TestDib dib(8, 8, 16);
    // Declared after dib, so it is destroyed first, while the DC it has to restore still exists.
    Selected pen(dib.dc(), CreatePen(PS_SOLID, 0, RGB(255, 255, 255)));
    for (const Case& c : kCases) {
        dib.clear();
        MoveToEx(dib.dc(), c.from.x, c.from.y, nullptr);
        LineTo(dib.dc(), c.to.x, c.to.y);
        EXPECT_EQ(dib.touched(), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

TEST(GdiLines, WidePenCoversItsRoundEnds)
{
    struct Case {
        POINT from, to;
        int width;
    };
    constexpr Case kCases[] = {{{4, 8}, {12, 8}, 3}, {{2, 3}, {13, 11}, 4}, {{14, 2}, {3, 9}, 5}, {{8, 8}, {8, 8}, 6}};
    TestDib dib(16, 16, 16);
    for (const Case& c : kCases) {
        dib.clear();
        Selected pen(dib.dc(), CreatePen(PS_SOLID, c.width, RGB(255, 255, 255)));
        MoveToEx(dib.dc(), c.from.x, c.from.y, nullptr);
        LineTo(dib.dc(), c.to.x, c.to.y);
        // Centres within width / 2 of the segment.
        Pixels expected;
        const double dx = c.to.x - c.from.x, dy = c.to.y - c.from.y;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // End points are taken as pixel corners and pixels as their centres, hence the
                // 0.5.
                const double px = x + 0.5 - c.from.x, py = y + 0.5 - c.from.y;
                const double length2 = dx * dx + dy * dy;
                // t is the position of the nearest point on the segment, from 0 at the start to 1
                // at the end. Clamping it makes the ends round; for a zero-length line it stays 0,
                // which avoids dividing by zero and leaves a disc.
                const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
                const double ex = px - t * dx, ey = py - t * dy;
                // Compares squared distances. For the first case, pixel (3, 8) lies left of the
                // start: t is clamped to 0, the distance squared is 0.25 + 0.25 = 0.5, and the
                // limit is 9 / 4.0 = 2.25, so it is covered. Dividing by an integer 4 would cut
                // the limit to 2.
                if (ex * ex + ey * ey <= c.width * c.width / 4.0)
                    expected.insert({x, y});
            }
        EXPECT_EQ(dib.touched(), expected) << c.from.x << "," << c.from.y << " width " << c.width;
        // Unlike the thin line, a wide one covers its end pixel: that centre is 0.5 away in
        // squared distance, within the limit of even the narrowest pen here.
        EXPECT_TRUE(expected.count({c.to.x, c.to.y}));
    }
}

TEST(GdiShapes, FillAndFrameKeepRightAndBottomEdgesOut)
{
    TestDib dib(8, 8, 16);
    const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const RECT r{1, 2, 5, 6};
    FillRect(dib.dc(), &r, white);
    EXPECT_EQ(dib.touched(), rectPixels(1, 2, 5, 6));

    dib.clear();
    FrameRect(dib.dc(), &r, white);
    Pixels frame = rectPixels(1, 2, 5, 6);
    // Removing the inside leaves a border one pixel thick: 16 pixels less 4 makes 12.
    for (const auto& p : rectPixels(2, 3, 4, 5))
        frame.erase(p);
    EXPECT_EQ(dib.touched(), frame);

    dib.clear();
    const RECT inverted{5, 2, 1, 6};
    FillRect(dib.dc(), &inverted, white);
    EXPECT_TRUE(dib.touched().empty());
}

TEST(GdiShapes, EllipseStaysInsideItsBoxAndTouchesEachSide)
{
    TestDib dib(12, 12, 16);
    SelectObject(dib.dc(), GetStockObject(WHITE_PEN));
    // Each channel becomes 8 >> 3 = 1, giving 0x0421: dark, but not 0, so touched() still sees it,
    // and different from the white outline.
    Selected brush(dib.dc(), CreateSolidBrush(RGB(8, 8, 8)));
    Ellipse(dib.dc(), 1, 2, 9, 8);
    const Pixels drawn = dib.touched();
    // The start values lie outside the 12 x 12 bitmap, so an ellipse that draws nothing fails the
    // four limits below.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (const auto& [x, y] : drawn) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        // The box covers columns 1 to 8, so column x mirrors to 9 - x: 1 to 8, 4 to 5.
        EXPECT_TRUE(drawn.count({1 + 9 - 1 - x, y})) << "mirror of " << x << "," << y;
    }
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(maxX, 8);
    EXPECT_EQ(minY, 2);
    EXPECT_EQ(maxY, 7);
    EXPECT_FALSE(drawn.count({1, 2}));  // corners stay out
    EXPECT_EQ(dib.pixel(1, 4), 0x7FFFu);  // the outline, with the pen
    EXPECT_EQ(dib.pixel(4, 4), 0x0421u);  // inside, with the brush
}

TEST(GdiShapes, PolygonFillsByTheEvenOddRule)
{
    TestDib dib(10, 10, 16);
    // Without an outline, the result shows the fill alone.
    SelectObject(dib.dc(), GetStockObject(NULL_PEN));
    // An outer square and, inside it, a square traced the other way round.
    const POINT points[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {2, 6}, {6, 6}, {6, 2}, {2, 2}};
    Polygon(dib.dc(), points, 10);
    Pixels expected = rectPixels(0, 0, 8, 8);
    for (const auto& p : rectPixels(2, 2, 6, 6))
        expected.erase(p);
    EXPECT_EQ(dib.touched(), expected);
}

TEST(GdiShapes, ArcPathFillsTheQuarterAboveRightOfTheCentre)
{
    TestDib dib(21, 21, 16);
    SelectObject(dib.dc(), GetStockObject(NULL_PEN));
    const int cx = 10, cy = 10, r = 8;
    const float a = 0.0f;
    const float e = a + 90.0f * 2.0f * 3.14159265f / 360.0f;
    // An angle of atan(1 / 8), about 0.124, moves roughly one pixel along the arc. The loop makes
    // 13 points, from (18, 10) to (11, 2).
    const float step = std::atan(1.0f / r);
    // Until EndPath, the moves and lines are collected as a path; StrokeAndFillPath then draws it.
    BeginPath(dib.dc());
    MoveToEx(dib.dc(), cx, cy, nullptr);
    // floor(v + 0.5) rounds to the nearest integer for negative values too, where a plain cast
    // would cut towards zero. The sine is negated because y grows downwards.
    for (float t = a; t <= e; t += step)
        LineTo(dib.dc(), cx + static_cast<int>(std::floor(r * std::cos(t) + 0.5)),
               cy + static_cast<int>(std::floor(-r * std::sin(t) + 0.5)));
    LineTo(dib.dc(), cx, cy);
    EndPath(dib.dc());
    StrokeAndFillPath(dib.dc());
    const Pixels drawn = dib.touched();
    // The loop below would pass without checking anything if no pixel were drawn.
    ASSERT_FALSE(drawn.empty());
    for (const auto& [x, y] : drawn) {
        EXPECT_GE(x, cx) << x << "," << y;
        EXPECT_LT(y, cy) << x << "," << y;
    }
    EXPECT_TRUE(drawn.count({cx + 2, cy - 2}));
    EXPECT_TRUE(drawn.count({cx + r - 1, cy - 1}));
}

TEST(GdiShapes, ColourAndGreyDibsGetTheSamePixels)
{
    TestDib colour(24, 24, 16);
    TestDib alpha(24, 24, 8);
    const COLORREF colourWord = RGB(0xFF, 0x84, 0x07) | 0x02000000;
    const COLORREF alphaWord = RGB(200, 200, 200) | 0x02000000;
    for (TestDib* dib : {&colour, &alpha}) {
        const COLORREF c = dib == &colour ? colourWord : alphaWord;
        const int saved = SaveDC(dib->dc());
        SelectObject(dib->dc(), CreatePen(PS_SOLID, 0, c));
        SelectObject(dib->dc(), CreateSolidBrush(c));
        MoveToEx(dib->dc(), 1, 1, nullptr);
        LineTo(dib->dc(), 20, 7);
        Ellipse(dib->dc(), 3, 9, 17, 20);
        const POINT triangle[] = {{14, 2}, {23, 5}, {17, 15}};
        Polygon(dib->dc(), triangle, 3);
        const HGDIOBJ pen = SelectObject(dib->dc(), CreatePen(PS_SOLID, 4, c));
        MoveToEx(dib->dc(), 2, 22, nullptr);
        LineTo(dib->dc(), 21, 18);
        // The inner call puts the thin pen back and returns the wide one, which is then no longer
        // selected when it is deleted.
        DeleteObject(SelectObject(dib->dc(), pen));
        RestoreDC(dib->dc(), saved);
    }
    EXPECT_EQ(colour.touched(), alpha.touched());
    for (const auto& [x, y] : colour.touched()) {
        // Channels lose their low three bits and are not rounded: 0xFF gives 31, 0x84 gives 16 and
        // 0x07 gives 0.
        EXPECT_EQ(colour.pixel(x, y), (31u << 10) | (16u << 5) | 0u);
        EXPECT_EQ(alpha.pixel(x, y), 200u);
    }
}

TEST(GdiState, RestoreDcBringsBackPenPositionAndColours)
{
    TestDib dib(8, 8, 16);
    MoveToEx(dib.dc(), 1, 1, nullptr);
    SetTextColor(dib.dc(), RGB(1, 2, 3));
    const int level = SaveDC(dib.dc());
    EXPECT_EQ(level, 1);
    // Despite its name, this holds the pen that was selected before: the black stock pen.
    const HGDIOBJ white = SelectObject(dib.dc(), GetStockObject(WHITE_PEN));
    MoveToEx(dib.dc(), 5, 5, nullptr);
    SetTextColor(dib.dc(), RGB(9, 9, 9));
    EXPECT_EQ(SaveDC(dib.dc()), 2);
    // -1 undoes the latest save. Nothing changed since then, so the visible return to the first
    // state comes from the next call.
    EXPECT_TRUE(RestoreDC(dib.dc(), -1));
    EXPECT_TRUE(RestoreDC(dib.dc(), level));
    EXPECT_FALSE(RestoreDC(dib.dc(), 1));  // nothing saved any more
    EXPECT_EQ(SetTextColor(dib.dc(), 0), RGB(1, 2, 3));
    POINT previous{};
    MoveToEx(dib.dc(), 0, 0, &previous);
    EXPECT_EQ(previous.x, 1);
    // SelectObject returns the object it replaces. Getting the same pen back shows that RestoreDC
    // had already selected it again.
    EXPECT_EQ(SelectObject(dib.dc(), white), white);  // the black stock pen was back
}

TEST(GdiState, CdcOwnsItsDc)
{
    HDC handle = nullptr;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        handle = dc.GetSafeHdc();
        EXPECT_EQ(dc.SaveDC(), 1);
        EXPECT_TRUE(dc.RestoreDC(-1));
    }
    // A false answer means the CDC destructor had already deleted the handle.
    EXPECT_FALSE(DeleteDC(handle));
}

TEST(GdiStretch, StretchDibitsScalesABottomUpDib)
{
    TestDib dib(8, 4, 16);
    // A 2 x 1 bottom-up 24-bit DIB: red, then blue (bytes blue, green, red).
    const uint8_t bits[8] = {0, 0, 255, 255, 0, 0, 0, 0};
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(StretchDIBits(dib.dc(), 0, 0, 8, 4, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 1);
    // Each source pixel spreads over four columns, so the colour changes between x = 3 and x = 4.
    EXPECT_EQ(dib.pixel(3, 3), 31u << 10);
    EXPECT_EQ(dib.pixel(4, 0), 31u);
    EXPECT_EQ(StretchDIBits(dib.dc(), 0, 0, 8, 4, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, 0x00EE0086), 0);
}

} // namespace
