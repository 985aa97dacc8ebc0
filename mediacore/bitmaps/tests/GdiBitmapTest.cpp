/*
 * Checks GdiBitmap, which draws shapes and text into a 5-5-5 surface with an optional 8-bit alpha
 * plane. A surface gets its memory from setSize; the tests then draw, read the raw words back, and
 * compare either exact values or the set of pixels touched. Colour and alpha must always cover the
 * same pixels. The text colour correction is static state shared by all surfaces, so a test that
 * forces it has to put it back.
 */
#include <mediacore/GdiBitmap.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Reads the stored 5-5-5 word straight from the line. Nothing checks the range, so x and y must
// lie inside a surface that has memory.
uint16_t colourAt(const GdiBitmap& g, int x, int y)
{
    uint16_t v;
    std::memcpy(&v, g.getBitmap()->getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0) + 2 * x, 2);
    return v;
}

// Needs a surface made with alpha, since one without has no such plane.
uint8_t alphaAt(const GdiBitmap& g, int x, int y)
{
    return g.getBitmap()->getLineAdr(static_cast<uint32_t>(y), kChannelAlpha, 0)[x];
}

// The pixels whose colour (or alpha) is not 0.
Pixels touched(const GdiBitmap& g, bool alpha)
{
    // Black leaves no trace in the colour set, so tests that use it draw in colours that stay
    // above 0 when cut to five bits.
    Pixels out;
    const MSPoint size = g.getSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (alpha ? alphaAt(g, x, y) != 0 : colourAt(g, x, y) != 0)
                out.insert({x, y});
    return out;
}

// Includes the left and top edges and leaves out the right and bottom ones, as the drawing calls
// do: box(1, 1, 4, 2) holds three pixels.
Pixels box(int x1, int y1, int x2, int y2)
{
    Pixels out;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            out.insert({x, y});
    return out;
}

TEST(GdiBitmap, SetSizeCasesAndTheCap)
{
    struct Case {
        MSPoint size;
        bool alpha;
        bool result;
        MSPoint stored;
        bool memory;
    };
    // A zero or negative side succeeds and stores 0 x 0 without memory. A side above the cap
    // fails, and getSize then still reports the size asked for, so the result or isCreated tells
    // whether there is a surface.
    const Case kCases[] = {
        {MSPoint(0, 5), false, true, MSPoint(0, 0), false},
        {MSPoint(7, -1), true, true, MSPoint(0, 0), false},
        {MSPoint(13, 3), false, true, MSPoint(13, 3), true},
        {MSPoint(13, 3), true, true, MSPoint(13, 3), true},
        {MSPoint(kGdiBitmapMaxSide, 1), true, true, MSPoint(kGdiBitmapMaxSide, 1), true},
        {MSPoint(kGdiBitmapMaxSide + 1, 1), false, false, MSPoint(kGdiBitmapMaxSide + 1, 1), false},
        {MSPoint(1, 1 << 30), true, false, MSPoint(1, 1 << 30), false},
    };
    for (const Case& c : kCases) {
        GdiBitmap g;
        EXPECT_EQ(g.setSize(c.size, c.alpha), c.result) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(g.getSize(), c.stored) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(g.getBitmap()->isCreated(), c.memory) << c.size.x << "x" << c.size.y;
        if (c.memory) {
            EXPECT_EQ(g.getBitmap()->getFormat().stdGfxFormat, c.alpha ? 19 : 18);
            EXPECT_EQ(g.getBitmap()->getBaseSize(), c.stored);
        }
        // Drawing runs for the rows without memory as well, where each call has to return without
        // touching a pixel.
        g.setFillColor(RGB(255, 255, 255), 255);
        g.rect(0, 0, 4, 4);
        g.text(0, 0, "x");
    }
}

TEST(GdiBitmap, OnlyASurfaceWithAlphaKeepsItsPixelsAtTheSameSize)
{
    for (bool alpha : {false, true}) {
        GdiBitmap g;
        ASSERT_TRUE(g.setSize(MSPoint(6, 4), alpha));
        g.setFillColor(RGB(255, 0, 0), 255);
        g.rect(0, 0, 6, 4);
        // Asking again for the same size keeps the drawing on a surface with alpha and clears it
        // on one without.
        ASSERT_TRUE(g.setSize(MSPoint(6, 4), alpha));
        EXPECT_EQ(colourAt(g, 2, 2), alpha ? 0x7C00 : 0) << alpha;
        ASSERT_TRUE(g.setSize(MSPoint(6, 4), !alpha));
        EXPECT_EQ(colourAt(g, 2, 2), 0) << "a changed flag makes the surface anew";
    }
}

TEST(GdiBitmap, AlphaIsClampedAndColoursTruncatedToFiveBits)
{
    struct Case {
        LONG alpha;
        uint8_t stored;
    };
    constexpr Case kCases[] = {{300, 255}, {256, 255}, {255, 255}, {128, 128}, {0, 0}, {-1, 0}, {-300, 0}};
    for (const Case& c : kCases) {
        GdiBitmap g;
        ASSERT_TRUE(g.setSize(MSPoint(3, 3), true));
        g.setFillColor(RGB(255, 128, 8), c.alpha);
        g.rect(0, 0, 3, 3);
        EXPECT_EQ(alphaAt(g, 1, 1), c.stored) << c.alpha;
        // Each channel drops its low three bits: 255 gives 31, 128 gives 16 and 8 gives 1. The
        // colour is written in full even at alpha 0, because alpha is stored beside it and not
        // blended.
        EXPECT_EQ(colourAt(g, 1, 1), (31 << 10) | (16 << 5) | 1) << c.alpha;
    }
}

TEST(GdiBitmap, SetPixelOutsideTheSurfaceDoesNothing)
{
    GdiBitmap g;
    ASSERT_TRUE(g.setSize(MSPoint(4, 3), true));
    for (const MSPoint p : {MSPoint(-1, 0), MSPoint(4, 0), MSPoint(0, -1), MSPoint(0, 3), MSPoint(4, 3)})
        g.setPixel(RGB(255, 255, 255), 255, p.x, p.y);
    EXPECT_TRUE(touched(g, false).empty());
    EXPECT_TRUE(touched(g, true).empty());
    g.setPixel(RGB(255, 255, 255), 200, 3, 2);
    EXPECT_EQ(touched(g, false), Pixels({{3, 2}}));
    EXPECT_EQ(alphaAt(g, 3, 2), 200);
}

TEST(GdiBitmap, LineMovesThePositionAndPolylineDoesNot)
{
    GdiBitmap g;
    ASSERT_TRUE(g.setSize(MSPoint(8, 8), false));
    g.setColor(RGB(255, 255, 255), 255);
    g.move(1, 1);
    g.line(4, 1, 0);
    EXPECT_EQ(touched(g, false), box(1, 1, 4, 2)) << "the end pixel is not drawn";
    // Starts at (4, 1), where the line before ended, and covers (4, 1) to (4, 3). The end pixel
    // left out there is drawn now, so joined lines draw no pixel twice.
    g.line(MSPoint(4, 4));
    EXPECT_EQ(touched(g, false), [] {
        Pixels p = box(1, 1, 4, 2);
        p.merge(box(4, 1, 5, 4));
        return p;
    }());

    GdiBitmap h;
    ASSERT_TRUE(h.setSize(MSPoint(8, 8), false));
    h.setColor(RGB(255, 255, 255), 255);
    h.move(6, 6);
    const MSPoint triangle[] = {MSPoint(0, 0), MSPoint(3, 0), MSPoint(0, 3)};
    h.polyline(triangle, 3);
    EXPECT_TRUE(touched(h, false).count({0, 0}) && touched(h, false).count({3, 0}) && touched(h, false).count({0, 3}))
        << "a closed outline";
    // The one pixel of this line is (6, 6). Had polyline moved the position, the line would start
    // at the triangle instead.
    h.line(6, 7, 0);
    EXPECT_TRUE(touched(h, false).count({6, 6})) << "the line starts where move put the position";
}

// Draws each kind of shape once in colours and alphas above 0, so a pixel that only one of the two
// planes received shows up as a difference between the sets.
TEST(GdiBitmap, ShapesTouchTheSamePixelsOnColourAndAlpha)
{
    GdiBitmap g;
    ASSERT_TRUE(g.setSize(MSPoint(40, 30), true));
    g.setColor(RGB(200, 10, 10), 90);
    g.setFillColor(RGB(10, 200, 10), 180);
    g.rect(1, 1, 5, 4);
    g.rectline(6, 1, 12, 8);
    g.ellipse(13, 1, 22, 9);
    g.ellipseline(23, 1, 33, 12);
    const MSPoint star[] = {MSPoint(2, 12), MSPoint(12, 28), MSPoint(14, 12), MSPoint(1, 22), MSPoint(16, 22)};
    g.poly(star, 5);
    g.polyLineFilled(star, 5);
    g.arc(28, 22, 6, 30.0f, 200.0f);
    g.move(35, 2);
    g.line(38, 28, 3);
    g.setFont(globalFonts.newFont("DejaVu Sans", 12, 0, 0.0));
    g.text(18, 14, "Ag");
    EXPECT_TRUE(g.getBitmap()->isChanged());
    const Pixels colour = touched(g, false);
    // Two empty sets would be equal too, so enough pixels must have been drawn for the comparison
    // to mean something.
    EXPECT_GT(colour.size(), 200u);
    EXPECT_EQ(colour, touched(g, true));
}

TEST(GdiBitmap, RectanglesExcludeTheirRightAndBottomEdges)
{
    GdiBitmap g;
    ASSERT_TRUE(g.setSize(MSPoint(10, 10), false));
    g.setFillColor(RGB(255, 255, 255), 255);
    g.rect(MSRect(2, 2, 5, 4));
    EXPECT_EQ(touched(g, false), box(2, 2, 5, 4));
    GdiBitmap frame;
    ASSERT_TRUE(frame.setSize(MSPoint(10, 10), false));
    frame.setColor(RGB(255, 255, 255), 255);
    frame.rectline(1, 1, 5, 5);
    // The frame is one pixel wide: the 4 x 4 box less its inner 2 x 2 leaves 12 pixels.
    Pixels ring = box(1, 1, 5, 5);
    for (const auto& inner : box(2, 2, 4, 4))
        ring.erase(inner);
    EXPECT_EQ(touched(frame, false), ring);
}

TEST(GdiBitmap, ArcFromZeroOverNinetyDegreesFillsTheQuarterAboveRight)
{
    GdiBitmap g;
    ASSERT_TRUE(g.setSize(MSPoint(21, 21), true));
    g.setFillColor(RGB(255, 255, 255), 255);
    g.arc(10, 10, 8, 0.0f, 90.0f);
    const Pixels filled = touched(g, false);
    ASSERT_FALSE(filled.empty());
    // Angle 0 points right and the sweep runs counterclockwise, so with y growing downwards the
    // quarter has x from 10 up and y from 10 down.
    for (const auto& [x, y] : filled) {
        EXPECT_GE(x, 10);
        EXPECT_LE(y, 10);
    }
    // Three right and three up is about 4.2 from the centre, well inside the radius of 8, so the
    // piece is filled and not just outlined.
    EXPECT_TRUE(filled.count({13, 7}));
    EXPECT_EQ(filled, touched(g, true));
}

TEST(GdiBitmap, NegativeRadiusOrHugeSweepEnds)
{
    GdiBitmap g;
    ASSERT_TRUE(g.setSize(MSPoint(8, 8), false));
    g.setFillColor(RGB(255, 255, 255), 255);
    g.arc(4, 4, -3, 0.0f, 90.0f);
    EXPECT_TRUE(touched(g, false).empty());
    // Near 1.0e9 neighbouring floats are 64 apart, so a loop that added small steps to such an
    // angle would never advance.
    g.arc(4, 4, 3, 1.0e9f, 10.0f);
    // 1.0e5 degrees is about 278 full turns. The call has to end and still draw.
    g.arc(4, 4, 3, 0.0f, 1.0e5f);
    EXPECT_FALSE(touched(g, false).empty());
}

TEST(GdiBitmap, HiliteMarkupSplitsIntoTextAndMarks)
{
    struct Case {
        const char* markup;
        const char* text;
        const char* marks;
    };
    // marks holds one letter per character of text, H inside a highlight and N outside. Tags match
    // in either case, other tags are removed without effect, and an unclosed tag swallows the
    // rest. A closing tag with a space in it is removed but does not end the highlight, so b stays
    // H.
    constexpr Case kCases[] = {
        {"a<hilite>b</HILITE>c", "abc", "NHN"}, {"<HiLiTe>ab", "ab", "HH"}, {"x<b>y</b>", "xy", "NN"},
        {"a<HILITE", "a", "N"},                 {"", "", ""},               {"<hilite>a</hilite >b", "ab", "HH"},
    };
    for (const Case& c : kCases) {
        MString text;
        MString marks;
        splitHiliteMarkup(c.markup, text, marks);
        EXPECT_STREQ(text.getStr(), c.text) << c.markup;
        EXPECT_STREQ(marks.getStr(), c.marks) << c.markup;
    }
}

TEST(GdiBitmap, TextFieldDrawsItsPlainTextWithTheHighlightedLetterInTheHiliteColour)
{
    const MSPoint size(60, 24);
    GdiBitmap field;
    ASSERT_TRUE(field.setSize(size, true));
    field.setFont(globalFonts.newFont("DejaVu Sans", 14, 0, 0.0));
    field.drawTextField(false, "a<hilite>b</HILITE>c", RGB(0, 0, 255));

    // Builds the wanted picture from single calls: white ground, black outer frame, grey inner
    // frame, then the centred text. The background colour is the one used for letters marked H.
    GdiBitmap expected;
    ASSERT_TRUE(expected.setSize(size, true));
    expected.setFont(field.getFont());
    expected.setFillColor(RGB(255, 255, 255), 255);
    expected.rect(0, 0, size.x, size.y);
    expected.setColor(RGB(0, 0, 0), 255);
    expected.rectline(0, 0, size.x, size.y);
    expected.setColor(RGB(160, 160, 160), 255);
    expected.rectline(1, 1, size.x - 1, size.y - 1);
    expected.setColor(RGB(0, 0, 0), 255);
    expected.setBkColor(RGB(0, 0, 255), 255);
    expected.centerColorTextXY(size.x / 2, size.y / 2, "abc", "NHN");
    EXPECT_TRUE(field.getBitmap()->isEqual(expected.getBitmap()));

    int blue = 0;
    int black = 0;
    // Equal pictures could both lack the text, so the letters are counted too. Starting at 2 skips
    // both frames, so black pixels here belong to the two letters outside the highlight.
    for (int y = 2; y < size.y - 2; ++y)
        for (int x = 2; x < size.x - 2; ++x) {
            blue += colourAt(field, x, y) == 0x001F;
            black += colourAt(field, x, y) == 0;
        }
    EXPECT_GT(blue, 0) << "b";
    EXPECT_GT(black, blue) << "a and c";
}

TEST(GdiBitmap, WithoutFontOrAlphaColorTextAndExtentGiveNothing)
{
    GdiBitmap plain;
    ASSERT_TRUE(plain.setSize(MSPoint(40, 20), false));
    plain.setColor(RGB(255, 255, 255), 255);
    // On a surface with neither font nor alpha, colorText draws nothing and getExtent gives (0,
    // 0), while text still works. The second half shows that alpha alone is enough for both.
    plain.colorText(2, 2, "abc", "NNN");
    EXPECT_TRUE(touched(plain, false).empty());
    EXPECT_EQ(plain.getExtent("abc"), MSPoint(0, 0));
    plain.text(2, 2, "abc");
    EXPECT_FALSE(touched(plain, false).empty()) << "text draws in the stock font";

    GdiBitmap withAlpha;
    ASSERT_TRUE(withAlpha.setSize(MSPoint(40, 20), true));
    const MSPoint extent = withAlpha.getExtent("abc");
    EXPECT_GT(extent.x, 0);
    EXPECT_GT(extent.y, 0);
    withAlpha.setColor(RGB(255, 255, 255), 255);
    withAlpha.colorText(2, 2, "abc", "NNN");
    EXPECT_FALSE(touched(withAlpha, false).empty());
}

TEST(GdiBitmap, FittingCenterTextShrinksTheFontAndSetsTheOldOneAgain)
{
    RFont* big = globalFonts.newFont("DejaVu Sans", 30, 0, 0.0);
    GdiBitmap g;
    ASSERT_TRUE(g.setSize(MSPoint(120, 40), true));
    g.setFont(big);
    g.setColor(RGB(255, 255, 255), 255);
    g.centerTextXY(0, 0, 60, "Hallo Welt");
    // The smaller font is used only during the call; the caller's font must be set again
    // afterwards.
    EXPECT_EQ(g.getFont(), big);
    const Pixels drawn = touched(g, false);
    ASSERT_FALSE(drawn.empty());
    // Both start values lie outside the 120 columns, so the first drawn pixel replaces them.
    int left = 1000;
    int right = -1;
    for (const auto& [x, y] : drawn) {
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // The text must stay within 56 of the 60 columns allowed.
    EXPECT_LE(right - left + 1, 56);
    EXPECT_NEAR((left + right) / 2.0, 60.0, 3.0) << "centred on the surface";

    // Without a font: once, centred, in the stock font.
    GdiBitmap stock;
    ASSERT_TRUE(stock.setSize(MSPoint(120, 40), true));
    stock.setColor(RGB(255, 255, 255), 255);
    stock.centerTextXY(0, 0, 60, "Hallo");
    GdiBitmap centred;
    ASSERT_TRUE(centred.setSize(MSPoint(120, 40), true));
    centred.setColor(RGB(255, 255, 255), 255);
    // (60, 20) is the middle of the 120 x 40 surface.
    centred.centerTextXY(60, 20, "Hallo");
    EXPECT_TRUE(stock.getBitmap()->isEqual(centred.getBitmap()));
}

// Gives the 5-5-5 word of a colour whose red is the lowest byte; red ends up in the top field.
uint16_t as555(uint32_t c)
{
    return static_cast<uint16_t>(((c & 0xFF) >> 3) << 10 | (((c >> 8) & 0xFF) >> 3) << 5 | ((c >> 16) & 0xFF) >> 3);
}

// Same as as555, but green keeps six bits and red sits one bit higher.
uint16_t as565(uint32_t c)
{
    return static_cast<uint16_t>(((c & 0xFF) >> 3) << 11 | (((c >> 8) & 0xFF) >> 2) << 5 | ((c >> 16) & 0xFF) >> 3);
}

// The correction picks a colour that a 5-6-5 GDI stores as the 5-5-5 word of the wanted one. White
// should become 0x7FFF, which read as 5-6-5 is red 15, green 63 and blue 31.
TEST(GdiBitmap, Text565CorrectionGivesTheFiveFiveFivePatternOnAFiveSixFiveGdi)
{
    std::mt19937 random(13);
    for (int i = 0; i < 2000; ++i) {
        const uint32_t c = random() & 0xFFFFFF;
        EXPECT_EQ(as565(gdiText565Correction(c)), as555(c)) << std::hex << c;
    }
}

TEST(GdiBitmap, ProbeFindsFiveFiveFiveTextAndTheForcedFlagCorrectsTextColours)
{
    GdiBitmap g;
    EXPECT_FALSE(GdiBitmap::drawsText565());
    ASSERT_TRUE(g.setSize(MSPoint(30, 20), true));
    g.setFont(globalFonts.newFont("DejaVu Sans", 16, kFontBold, 0.0));
    g.setColor(RGB(0xF8, 0xF8, 0xF8), 255);
    g.text(1, 1, "X");
    const Pixels plain = touched(g, false);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(colourAt(g, plain.begin()->first, plain.begin()->second), 0x7FFF);

    // Forces the correction although this GDI writes 5-5-5, so the pixels come out in the
    // corrected colour. The shape must not change, and the flag is cleared before the checks.
    GdiBitmap::forceText565(true);
    ASSERT_TRUE(g.setSize(MSPoint(30, 20), true));
    g.getBitmap()->fillArea(MSRect(0, 0, 30, 20), 0, 0, 0.0f);
    g.text(1, 1, "X");
    GdiBitmap::forceText565(false);
    EXPECT_EQ(touched(g, false), plain);
    for (const auto& [x, y] : plain) {
        EXPECT_EQ(colourAt(g, x, y), as555(gdiText565Correction(RGB(0xF8, 0xF8, 0xF8))));
        EXPECT_EQ(alphaAt(g, x, y), 255) << "alpha is never corrected";
    }

    GdiBitmap::forceText565(true);
    // deinit drops the forced value, so the true set above does not reach later surfaces.
    GdiBitmap::deinit();
    GdiBitmap again;
    EXPECT_FALSE(GdiBitmap::drawsText565()) << "the next surface probes again";
}

} // namespace
