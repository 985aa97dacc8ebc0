/*
 * Pins down the text comparisons for C texts, MCNString views and MString owners: strcmp and
 * strcmpci, the bounded strncmp and strncmpci, the equality equalsci, and the search StrInStrpos.
 * Tables run the same pair through several argument types, so the overloads must agree with each
 * other. Results are compared with exactly -1, 0 or 1, not just by sign. Null texts, empty views
 * and zero bytes inside views have rules of their own, which differ between the bounded and
 * unbounded forms.
 */
#include <corelib/MCString.h>

#include <corelib/MString.h>

#include <gtest/gtest.h>

namespace {

// Has the type char const*, so overload resolution treats a null argument as a C text.
char const* const kNull = nullptr;

TEST(StrCompare, CaseInsensitiveFormsFoldThroughTheWindows1252Table)
{
    struct Case {
        char const* a;
        char const* b;
        int expected;
    };
    // 0xFF and 0x9F are a case pair in Windows-1252 but do not lie 0x20 apart like 0xE4 and 0xC4,
    // so a fixed offset would not fold them. In the last row the first letters fold together and
    // the second ones still differ.
    constexpr Case cases[] = {
        {"abc", "ABC", 0}, {"ab", "abc", -1}, {"b", "abc", 1}, {"\xE4", "\xC4", 0}, {"\xFF", "\x9F", 0},
        {"", "", 0},       {"a", "", 1},      {"", "a", -1},   {"a\xE4", "A\xC5", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strcmpci(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(strcmpci(MCNString(c.a), MCNString(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(strcmpci(c.a, MCNString(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(strcmpci(MCNString(c.a), c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(strcmpci(MString(c.a), MString(c.b)), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(StrCompare, CaseSensitiveFormsCompareUnsignedBytes)
{
    struct Case {
        char const* a;
        char const* b;
        int expected;
    };
    // 0x80 must count as 128 and rank above 'a' (97); as a signed char it would be negative and
    // give -1. "a" against "B" gives 1 because 97 is above 66, where folding would give -1.
    constexpr Case cases[] = {{"a", "B", 1}, {"abc", "abc", 0}, {"abc", "ABC", 1}, {"\x80", "a", 1}, {"ab", "abc", -1}};
    // Each call has at least one class argument. Two plain pointers would select the C library's
    // strcmp, which promises only the sign of its result.
    for (const Case& c : cases) {
        EXPECT_EQ(strcmp(MCNString(c.a), MCNString(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(strcmp(c.a, MCNString(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(strcmp(MCNString(c.a), c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(strcmp(MString(c.a), c.b), c.expected) << c.a << " vs " << c.b;
    }
}

// A view may hold zero bytes: the shorter side gives zeros past its end, so a
// longer view whose rest is zeros equals it, while a longer other side stays
// the greater.
TEST(StrCompare, ViewsWithZeroBytesCompareTheRestWithZeros)
{
    struct Case {
        MCNString a;
        MCNString b;
        int expected;
    };
    // Explicit lengths make the zero bytes part of the views. The first two rows show that
    // swapping the arguments does not just flip the sign: the longer view on the left gives 0, on
    // the right -1. A zero byte does not end the comparison either, so "a\0b" against "A\0C" is
    // decided by b and C.
    const Case cases[] = {
        {MCNString("x\0", 2), MCNString("X", 1), 0},      {MCNString("x", 1), MCNString("X\0", 2), -1},
        {MCNString("x\0y", 3), MCNString("x", 1), 1},     {MCNString("aB\0", 3), MCNString("Ab", 2), 0},
        {MCNString("a\0b", 3), MCNString("A\0C", 3), -1}, {MCNString("ab", 2), MCNString("abc", 3), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strcmpci(c.a, c.b), c.expected) << c.a.strLen() << " vs " << c.b.strLen();
    EXPECT_EQ(strcmp(MCNString("x\0", 2), MCNString("x", 1)), 0);
    EXPECT_EQ(strcmp(MCNString("x\0", 2), MCNString("X", 1)), 1);
}

// The inline equality answers as strcmpci does, in both argument orders, for
// folded letters, the high half of the table, zero bytes at the end of either
// side, a difference only in the first, a middle or the last byte of short
// and long texts, empty and missing views, and owning strings on either side.
TEST(StrCompare, EqualityAgreesWithTheCaseInsensitiveComparison)
{
    const MCNString views[] = {
        MCNString(),
        MCNString(""),
        MCNString("default"),
        MCNString("DEFAULT"),
        MCNString("defaulT"),
        MCNString("defaults"),
        MCNString("default\0", 8),
        MCNString("default\0\0", 9),
        MCNString("default\0x", 9),
        MCNString("\0", 1),
        MCNString("\xE4\xFF"),
        MCNString("\xC4\x9F"),
        MCNString("\xC4\x9E"),
        MCNString("norm_idle"),
        MCNString("norm_mouseover"),
        MCNString("NORM_MOUSEOVEr"),
        MCNString("norm_mouseovex"),
        MCNString("norm_mXuseover"),
        MCNString("abc"),
        MCNString("aBd"),
        MCNString("d"),
    };
    for (const MCNString& a : views)
        for (const MCNString& b : views) {
            // The expected value comes from strcmpci, so this loop proves agreement only; the
            // other tests fix what strcmpci returns. Equality therefore depends on argument order
            // too: "default\0" equals "default", but not the other way round. The MString forms
            // must keep trailing zero bytes of the view to give the same answers.
            const bool expected = strcmpci(a, b) == 0;
            EXPECT_EQ(equalsci(a, b), expected) << a.strLen() << " vs " << b.strLen();
            EXPECT_EQ(equalsci(MString(a), b), expected) << a.strLen() << " vs " << b.strLen();
            EXPECT_EQ(equalsci(a, MString(b)), expected) << a.strLen() << " vs " << b.strLen();
            EXPECT_EQ(equalsci(MString(a), MString(b)), expected) << a.strLen() << " vs " << b.strLen();
        }
    EXPECT_TRUE(equalsci(MString("Norm_Idle"), "norm_idle"));
    EXPECT_FALSE(equalsci(MString("norm_idle"), "norm_idlf"));
}

TEST(StrCompare, NullTextsAndEmptyViews)
{
    // A null text equals another null and ranks below "a". In the unbounded forms it also equals
    // an empty view.
    EXPECT_EQ(strcmpci(kNull, kNull), 0);
    EXPECT_EQ(strcmpci(kNull, "a"), -1);
    EXPECT_EQ(strcmpci("a", kNull), 1);
    EXPECT_EQ(strcmpci(kNull, MCNString()), 0);
    EXPECT_EQ(strcmpci(kNull, MCNString("a")), -1);
    EXPECT_EQ(strcmpci(MCNString(), kNull), 0);
    EXPECT_EQ(strcmpci(MCNString("a"), kNull), 1);
    EXPECT_EQ(strcmp(kNull, MCNString()), 0);
    EXPECT_EQ(strcmp(MCNString("x"), kNull), 1);
    EXPECT_EQ(strcmpci(MCNString(), ""), 0);

    // The bounded forms count an empty view as a missing text.
    EXPECT_EQ(strncmpci(MCNString(), "", 5), -1);
    EXPECT_EQ(strncmpci(MCNString(), kNull, 5), 0);
    // An empty C text ranks above a missing one here, so this pair gives 1, although the unbounded
    // strcmpci calls an empty view and "" equal.
    EXPECT_EQ(strncmpci("", MCNString(), 5), 1);
    EXPECT_EQ(strncmpci(MCNString(), MCNString(), 5), 0);
    EXPECT_EQ(strncmpci(MCNString("a"), MCNString(), 5), 1);
    EXPECT_EQ(strncmpci(kNull, kNull, 3), 0);
    EXPECT_EQ(strncmpci(kNull, "a", 3), -1);
}

TEST(StrCompare, BoundedFormsStopAfterNCharacters)
{
    struct Case {
        char const* a;
        char const* b;
        int32_t n;
        int ci;
        int cs;
    };
    // With n = 2, "ab" and "abc" are equal; with n = 3 the end of "ab" meets 'c' and gives -1. A
    // bound of 0 makes any pair here equal, even "x" and "y". "Ab" against "ab" with n = 1 differs
    // only in the case-sensitive column, since 'A' (65) is below 'a' (97).
    constexpr Case cases[] = {
        {"abcX", "ABCY", 3, 0, 1}, {"abc", "abd", 0, 0, 0}, {"ab", "abc", 2, 0, 0}, {"ab", "abc", 3, -1, -1},
        {"abc", "ab", 3, 1, 1},    {"Ab", "ab", 1, 0, -1},  {"x", "y", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strncmpci(c.a, c.b, c.n), c.ci) << c.a << " vs " << c.b << " n " << c.n;
        EXPECT_EQ(strncmpci(MCNString(c.a), c.b, c.n), c.ci) << c.a << " vs " << c.b << " n " << c.n;
        EXPECT_EQ(strncmpci(c.a, MCNString(c.b), c.n), c.ci) << c.a << " vs " << c.b << " n " << c.n;
        EXPECT_EQ(strncmpci(MCNString(c.a), MCNString(c.b), c.n), c.ci) << c.a << " vs " << c.b << " n " << c.n;
        EXPECT_EQ(strncmp(MCNString(c.a), MCNString(c.b), c.n), c.cs) << c.a << " vs " << c.b << " n " << c.n;
        EXPECT_EQ(strncmp(MCNString(c.a), c.b, c.n), c.cs) << c.a << " vs " << c.b << " n " << c.n;
    }
}

TEST(StrCompare, ViewsCompareFromTheirFirstCharacterWithinTheirLength)
{
    MCNString cursorMoved("abc");
    // Comparison ignores the cursor: starting from it would compare "c" with "abc" and give 1.
    cursorMoved.setCursor(2);
    EXPECT_EQ(strcmp(cursorMoved, "abc"), 0);

    // A view over a longer buffer ends at its length, and a view holding a NUL
    // compares it as a character while a C text stops at its NUL.
    char const text[] = "abcdef";
    EXPECT_EQ(strcmp(MCNString(text, 3), "abc"), 0);
    EXPECT_EQ(strcmpci(MCNString(text, 3), MCNString("ABCD")), -1);
    char const withNul[] = {'a', '\0', 'b'};
    // After the zero byte the view still has 'b', while the C text supplies only zeros, so the
    // view is greater. Cut to two characters, its rest is zero and the two are equal.
    EXPECT_EQ(strcmp(MCNString(withNul, 3), "a"), 1);
    EXPECT_EQ(strcmp(MCNString(withNul, 2), "a"), 0);
}

TEST(StrCompare, StrInStrposFindsAnyNeedleLength)
{
    struct Case {
        char const* haystack;
        char const* needle;
        int32_t expected;
    };
    // The search is case-sensitive, so "B" is found at 3 and not at the 'b' at 2. An empty needle
    // matches at 0, and a needle longer than the haystack gives -1.
    constexpr Case cases[] = {{"abc", "bc", 1}, {"abc", "abc", 0}, {"ab", "abc", -1}, {"abc", "", 0}, {"aAbB", "B", 3}, {"", "a", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(StrInStrpos(MString(c.haystack), MString(c.needle)), c.expected) << c.haystack << " / " << c.needle;

    MString needle;
    // 300 characters exceed what a byte can count. The haystack is 'y' and then the needle, 301
    // characters, so only positions 0 and 1 have room for a match, and the 'y' rules out 0.
    needle.setString(300, 'x');
    MString haystack("y");
    haystack += needle;
    EXPECT_EQ(StrInStrpos(haystack, needle), 1);
    // Breaks the match at 1 deep inside the needle, at its index 199, so a search that compared
    // only the beginning would still report 1.
    haystack.setChr(200, 'z');
    EXPECT_EQ(StrInStrpos(haystack, needle), -1);
}

} // namespace
