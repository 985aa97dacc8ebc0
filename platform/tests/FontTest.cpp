/*
 * Follows fonts from a LOGFONT request to the drawn pixels: which file a face name leads to, the
 * metrics and extents reported, and the glyphs TextOut leaves in a bitmap. The drawing tests
 * select a font into a TestDib's device context, draw, and compare sets of touched pixels, so no
 * stored pictures are needed. Two helpers reach behind the GDI handles to the FontInstance, to
 * read its file name or to draw code points directly. The expected values rely on the DejaVu and
 * Liberation fonts being installed.
 */
#include "GdiTestSupport.h"

#include "src/fonts/FontInstance.h"
#include "src/gdi/GdiObjects.h"

#include <platform/Gdi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

LOGFONTA logFont(const char* face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0)
{
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfEscapement = escapement;
    // GDI's default graphics mode expects both angles to be equal.
    font.lfOrientation = escapement;
    font.lfCharSet = DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 bytes into the zeroed structure, so even a name that is too
    // long stays terminated.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned.
std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Returns null for a handle the table does not know as a font. The pointer is borrowed from the
// font object, so it must not be used after DeleteObject.
platform::detail::FontInstance* instanceOf(HFONT font)
{
    auto* object = platform::detail::GdiTable::instance().find<platform::detail::FontObject>(
        font, platform::detail::ObjectKind::Font);
    return object ? object->instance.get() : nullptr;
}

TEST(Fonts, DejaVuSansMetricsFollowTheWindowsAscentAndDescent)
{
    // DejaVu Sans: 2048 units per em, Windows ascent 1901, descent 483, no
    // line gap, average width 1038.
    struct Case {
        LONG em, height, ascent, descent, internalLeading, averageWidth;
    };
    // For em 11 the ascent is 1901 * 11 / 2048 = 10.2, rounded up to 11, and the descent 2.6,
    // rounded up to 3. Their sum is the height 14, and 14 - 11 leaves an internal leading of 3.
    // The average width is rounded to the nearest pixel instead: 5.6 gives 6, and 8.1 for em 16
    // gives 8.
    constexpr Case kCases[] = {{11, 14, 11, 3, 3, 6}, {16, 19, 15, 4, 3, 8}, {32, 38, 30, 8, 6, 16}};
    for (const Case& c : kCases) {
        // Loaded by path, so the metrics do not depend on how face names are resolved. A negative
        // height asks for the em size; a positive one would mean the whole cell.
        const auto font = platform::detail::FontInstance::fromFile(kDejaVuSans, logFont("DejaVu Sans", -c.em));
        ASSERT_NE(font, nullptr);
        const TEXTMETRICA& tm = font->metrics();
        EXPECT_EQ(tm.tmHeight, c.height) << c.em;
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.em;
        EXPECT_EQ(tm.tmDescent, c.descent) << c.em;
        EXPECT_EQ(tm.tmInternalLeading, c.internalLeading) << c.em;
        EXPECT_EQ(tm.tmExternalLeading, 0) << c.em;
        EXPECT_EQ(tm.tmAveCharWidth, c.averageWidth) << c.em;
        const SIZE ab = font->extent(U"ab");
        // The widths simply add up, with no kerning between the letters.
        EXPECT_EQ(ab.cx, font->extent(U"a").cx + font->extent(U"b").cx);
        EXPECT_EQ(ab.cy, c.height);
    }
}

TEST(Fonts, DataFacesResolveThroughOurTable)
{
    struct Case {
        const char* face;
        LONG weight;
        const char* file;
    };
    // "arial" in small letters must lead to the same family, and FW_BOLD to that family's bold
    // file.
    constexpr Case kCases[] = {
        {"Arial", FW_NORMAL, "LiberationSans-Regular.ttf"},
        {"arial", FW_BOLD, "LiberationSans-Bold.ttf"},
        {"Verdana", FW_NORMAL, "DejaVuSans.ttf"},
        {"Courier New", FW_NORMAL, "LiberationMono-Regular.ttf"},
        {"Times New Roman", FW_NORMAL, "LiberationSerif-Regular.ttf"},
        {"DejaVu Sans", FW_NORMAL, "DejaVuSans.ttf"},
    };
    for (const Case& c : kCases) {
        const LOGFONTA request = logFont(c.face, -12, c.weight);
        HFONT font = CreateFontIndirect(&request);
        ASSERT_NE(font, nullptr) << c.face;
        EXPECT_EQ(fileName(instanceOf(font)->file()), c.file) << c.face;
        DeleteObject(font);
    }
}

int countCalls(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data)
{
    ++*reinterpret_cast<int*>(data);
    // Any value but 0 lets the enumeration go on.
    return 1;
}

TEST(Fonts, EnumFontsFindsInstalledFamiliesAndTheDataFaces)
{
    struct Case {
        const char* face;
        bool found;
    };
    constexpr Case kCases[] = {{"DejaVu Sans", true}, {"dejavu sans", true}, {"Arial", true},
                               {"Times New Roman", true}, {"No Such Face Anywhere", false}};
    for (const Case& c : kCases) {
        int calls = 0;
        EnumFonts(nullptr, c.face, countCalls, reinterpret_cast<LPARAM>(&calls));
        // Only whether the callback ran is compared, because a family may be reported more than
        // once.
        EXPECT_EQ(calls > 0, c.found) << c.face;
    }
}

TEST(Fonts, StockGuiFontHasItsEmHeight)
{
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // No font was selected, so these are the metrics of the font a new device context starts with.
    // Height less internal leading is the em height.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, kDefaultGuiFontHeight);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, "Hallo", 5, &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(size.cy, tm.tmHeight);
    DeleteDC(dc);
}

// Draws `text` with TextOut and the same font's glyphs for `codePoints`
// directly; answers both pictures.
std::pair<std::set<std::pair<int, int>>, std::set<std::pair<int, int>>> drawBoth(const char* text,
                                                                                 std::u32string_view codePoints)
{
    TestDib dib(48, 32, 16);
    const LOGFONTA request = logFont("DejaVu Sans", -20);
    // Declared after dib and so destroyed before it, while the device context still exists.
    Selected font(dib.dc(), CreateFontIndirect(&request));
    SetBkMode(dib.dc(), TRANSPARENT);
    SetTextColor(dib.dc(), RGB(255, 255, 255));
    TextOut(dib.dc(), 2, 2, text, static_cast<int>(std::strlen(text)));
    const auto viaTextOut = dib.touched();
    dib.clear();
    // Takes font and surface from the same device context, so the two pictures can differ only in
    // how the text became glyphs.
    auto* dc = platform::detail::findDc(dib.dc());
    platform::detail::dcFont(*dc)->instance->draw(platform::detail::dcSurface(*dc), 2, 2, codePoints,
                                                  RGB(255, 255, 255), nullptr);
    return {viaTextOut, dib.touched()};
}

TEST(Fonts, Windows1252BytesDrawTheirOwnGlyphs)
{
    const auto [umlaut, umlautGlyph] = drawBoth("\xC4", U"\u00C4");
    EXPECT_FALSE(umlaut.empty());
    EXPECT_EQ(umlaut, umlautGlyph);
    EXPECT_NE(umlaut, drawBoth("A", U"A").first);
    // In Windows-1252 the byte 0x80 is the euro sign, U+20AC. Byte and code point differ here,
    // unlike 0xC4 above, so passing bytes on unchanged would fail.
    const auto [euro, euroGlyph] = drawBoth("\x80", U"\u20AC");
    EXPECT_FALSE(euro.empty());
    EXPECT_EQ(euro, euroGlyph);
    // Rules out that a replacement character was drawn for the byte.
    EXPECT_NE(euro, drawBoth("?", U"?").first);
}

TEST(Fonts, OpaqueTextFillsItsCellAndTransparentTextDoesNot)
{
    TestDib dib(64, 24, 16);
    const LOGFONTA request = logFont("DejaVu Sans", -12);
    Selected font(dib.dc(), CreateFontIndirect(&request));
    SIZE size{};
    GetTextExtentPoint32(dib.dc(), "Ab", 2, &size);
    SetBkColor(dib.dc(), RGB(0, 0, 255));
    SetTextColor(dib.dc(), RGB(255, 0, 0));
    // A new device context has the OPAQUE background mode, so the whole cell is filled.
    TextOut(dib.dc(), 3, 4, "Ab", 2);
    std::set<std::pair<int, int>> cell;
    for (int y = 4; y < 4 + size.cy; ++y)
        for (int x = 3; x < 3 + size.cx; ++x)
            cell.insert({x, y});
    EXPECT_EQ(dib.touched(), cell);
    // Sixteen bits hold five per colour with blue lowest, so full blue is 31 and full red, checked
    // below, is 31 << 10.
    EXPECT_EQ(dib.pixel(3, 4), 31u);  // background blue in the corner

    dib.clear();
    SetBkMode(dib.dc(), TRANSPARENT);
    TextOut(dib.dc(), 3, 4, "Ab", 2);
    const auto glyphs = dib.touched();
    EXPECT_FALSE(glyphs.empty());
    EXPECT_LT(glyphs.size(), cell.size());
    // Each touched pixel has the full text colour, so the glyph edges carry no blended shades.
    for (const auto& [x, y] : glyphs)
        EXPECT_EQ(dib.pixel(x, y), 31u << 10);
}

TEST(Fonts, EscapementTurnsTheLineCounterClockwise)
{
    TestDib dib(40, 80, 16);
    // Escapement counts tenths of a degree, so 900 is a quarter turn.
    const LOGFONTA request = logFont("DejaVu Sans", -14, FW_NORMAL, 900);
    Selected font(dib.dc(), CreateFontIndirect(&request));
    SetBkMode(dib.dc(), TRANSPARENT);
    SetTextColor(dib.dc(), RGB(255, 255, 255));
    // Starts near the lower edge of the 80 rows, because the line runs upwards from here.
    TextOut(dib.dc(), 4, 76, "Hallo", 5);
    // The start values lie outside the 40 x 80 bitmap, so maxX stays at -1 if nothing was drawn
    // and the check below catches it.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (const auto& [x, y] : dib.touched()) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    ASSERT_GE(maxX, 0);
    EXPECT_GT(maxY - minY, 2 * (maxX - minX));  // the word runs upwards
    EXPECT_LE(maxY, 76);
}

TEST(Fonts, ThreadsMakeMeasureAndDrawFontsAtOnce)
{
    // Each thread makes its own fonts (sharing the faces and the library)
    // and draws into its own DIB; every picture comes out the same.
    std::vector<std::set<std::pair<int, int>>> pictures(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < pictures.size(); ++t) {
        threads.emplace_back([&pictures, t] {
            for (int round = 0; round < 10; ++round) {
                TestDib dib(64, 20, 8);
                // The face changes every round and the size every third, so six rounds go through
                // all combinations of two faces and three sizes.
                const LOGFONTA request = logFont(round % 2 ? "Arial" : "Verdana", -12 - round % 3);
                Selected font(dib.dc(), CreateFontIndirect(&request));
                SetBkMode(dib.dc(), TRANSPARENT);
                SetTextColor(dib.dc(), RGB(255, 255, 255));
                // The literal is split because the hex escape would otherwise take in the e as a
                // further digit. The text is five bytes long.
                TextOut(dib.dc(), 1, 1, "Gr\xFC\xDF" "e", 5);
                // Each thread writes only its own element and the vector is not resized, so no
                // lock is needed. Round 9 is "Arial" at -12 in every thread, which makes the
                // pictures comparable.
                if (round == 9)
                    pictures[t] = dib.touched();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Four empty pictures would also be equal, so the first must contain something.
    EXPECT_FALSE(pictures[0].empty());
    for (const auto& picture : pictures)
        EXPECT_EQ(picture, pictures[0]);
}

} // namespace
