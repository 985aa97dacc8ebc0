/*
 * Checks how globalFonts hands out fonts, and how an RFont measures text and lends its Windows
 * handle. Several tests ask globalFonts for a font twice and compare the pointers, since equal
 * requests have to return the same object. That list is shared by the tests of one run, so a font
 * may already exist when a test asks for it. SetDataAgainReplacesTheFont works on an RFont of its
 * own, whose data it can change without touching the shared ones.
 */
#include <mediacore/RFont.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RFont, NewFontSharesOneFontPerFaceHeightStyleAndEscapement)
{
    RFont* arial = globalFonts.newFont("Arial", 12, kFontBold, 0.0);
    ASSERT_NE(arial, nullptr);
    struct Case {
        const char* face;
        LONG height;
        uint32_t style;
        double angle;
        bool same;
    };
    // The key ignores letter case but not a trailing space. The angle counts in tenths of a
    // degree, rounded: 0.04 gives 0.4 and so 0, the same font, while 0.05 gives 0.5 and so 1,
    // another font.
    constexpr Case kCases[] = {
        {"Arial", 12, kFontBold, 0.0, true},   {"arial", 12, kFontBold, 0.0, true},
        {"ARIAL", 12, kFontBold, 0.04, true},  {"Arial", 12, kFontBold, 0.05, false},
        {"Arial", 13, kFontBold, 0.0, false},  {"Arial", 12, 0, 0.0, false},
        {"Arial ", 12, kFontBold, 0.0, false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(globalFonts.newFont(c.face, c.height, c.style, c.angle) == arial, c.same)
            << c.face << " " << c.height << " " << c.style << " " << c.angle;
    EXPECT_EQ(globalFonts.newFont("Arial", 12, kFontBold, 0.05)->getEscapement(), 1);
    EXPECT_EQ(fontEscapement(-0.04), 0);
    EXPECT_EQ(fontEscapement(-0.06), -1);
}

TEST(RFont, LongFaceKeepsAllItsCharactersAsTheKey)
{
    // 11 + 29 = 40 characters. The two names differ in the last one only, so a key cut to the 31
    // characters that a Windows LOGFONT face can hold would make them one font.
    const std::string face40 = "DejaVu Sans" + std::string(29, 'x');
    const std::string other40 = "DejaVu Sans" + std::string(28, 'x') + "y";
    ASSERT_EQ(face40.size(), 40u);
    RFont* font = globalFonts.newFont(face40.c_str(), 14, 0, 0.0);
    EXPECT_EQ(font->getFace().strLen(), 40);
    EXPECT_GT(font->getHeight(), 0) << "an unknown face is substituted";
    EXPECT_NE(globalFonts.newFont(other40.c_str(), 14, 0, 0.0), font) << "equal in the first 31 characters only";
    EXPECT_EQ(globalFonts.newFont(face40.c_str(), 14, 0, 0.0), font);
}

TEST(RFont, DejaVuSansMetricsAndLeadingSums)
{
    // DejaVu Sans: Windows ascent 1901 and descent 483 of 2048, no line gap.
    struct Case {
        LONG em, height, ascent, descent, internalLeading;
    };
    // Ascent and descent are each rounded up: for em 11, 1901 * 11 / 2048 = 10.2 gives 11 and 483
    // * 11 / 2048 = 2.6 gives 3, height 14. The internal leading is height less em, 14 - 11 = 3,
    // so the full height is 17.
    constexpr Case kCases[] = {{11, 14, 11, 3, 3}, {16, 19, 15, 4, 3}, {32, 38, 30, 8, 6}};
    for (const Case& c : kCases) {
        RFont* font = globalFonts.newFont("DejaVu Sans", c.em, 0, 0.0);
        EXPECT_EQ(font->getHeight(), c.height) << c.em;
        EXPECT_EQ(font->getAscent(), c.ascent) << c.em;
        EXPECT_EQ(font->getBaseline(), c.ascent) << c.em;
        EXPECT_EQ(font->getDescent(), c.descent) << c.em;
        EXPECT_EQ(font->getLineSpacing(), c.internalLeading) << "the leading alone, " << c.em;
        EXPECT_EQ(font->getFullHeight(), c.height + c.internalLeading) << "height and both leadings, " << c.em;
        const LONG ab = font->getWidth("ab");
        EXPECT_GT(ab, 0);
        EXPECT_EQ(ab, font->getWidth("a") + font->getWidth("b")) << c.em;
    }
}

TEST(RFont, EmptyFaceGivesAFontWithoutHandleThatMeasuresZero)
{
    RFont* font = globalFonts.newFont("", 20, 0, 0.0);
    EXPECT_EQ(globalFonts.newFont("", 20, 0, 0.0), font) << "listed all the same";
    HFONT handle = font->getWinHandle();
    EXPECT_EQ(handle, nullptr);
    // There is no reference to give back here; the call has to accept a null handle.
    font->releaseWinHandle(handle);
    EXPECT_EQ(font->getHeight(), 0);
    EXPECT_EQ(font->getFullHeight(), 0);
    EXPECT_EQ(font->getWidth("Hallo"), 0);
}

TEST(RFont, WinHandleReferenceIsGivenBackOnlyForItsOwnHandle)
{
    RFont* a = globalFonts.newFont("DejaVu Sans", 10, 0, 0.0);
    RFont* b = globalFonts.newFont("DejaVu Sans", 10, kFontItalic, 0.0);
    // Counts are compared with their starting values, because a shared font may already hold other
    // references.
    const int32_t countA = a->refCount();
    const int32_t countB = b->refCount();
    HFONT handle = a->getWinHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(a->refCount(), countA + 1);
    b->releaseWinHandle(handle);
    EXPECT_EQ(a->refCount(), countA + 1);
    EXPECT_EQ(b->refCount(), countB);
    a->releaseWinHandle(handle);
    EXPECT_EQ(a->refCount(), countA);
}

TEST(RFont, SetDataAgainReplacesTheFont)
{
    RFont font;
    font.setData("DejaVu Sans", 16, kFontUnderline, 1.26);
    EXPECT_EQ(font.getEscapement(), 13);
    EXPECT_EQ(font.getHeight(), 19);
    // No releaseData() in between: setData() has to drop the old font itself, or the height would
    // stay 19.
    font.setData("", 16, 0, 0.0);
    EXPECT_EQ(font.getSize(), 16) << "the values are stored";
    EXPECT_EQ(font.getHeight(), 0);
    font.releaseData();
    EXPECT_EQ(font.getSize(), 0);
    EXPECT_EQ(font.getFace().strLen(), 0);
}

TEST(RFont, CheckFontFindsInstalledFamiliesAndTheDataFaces)
{
    struct Case {
        const char* face;
        bool found;
    };
    constexpr Case kCases[] = {{"DejaVu Sans", true}, {"dejavu sans", true},           {"Arial", true},
                               {"Verdana", true},     {"No Such Face Anywhere", false}, {"", false}};
    for (const Case& c : kCases)
        EXPECT_EQ(globalFonts.checkFont(c.face), c.found) << c.face;
}

} // namespace
