#include <corelib/MCharset.h>

#include <gtest/gtest.h>

namespace {

int countMembers(MCharset const& s)
{
    int n = 0;
    for (int c = 0; c < 256; ++c)
        n += s.isInSet(static_cast<char>(c));
    return n;
}

TEST(MCharset, BitsAreMostSignificantFirstPerGroupOf32)
{
    MCharset s;
    s.set('\x00').set('\x1F').set('\x20').set('\xFF');
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(s.isInSet(static_cast<char>(c)), c == 0 || c == 0x1F || c == 0x20 || c == 0xFF) << c;
    s.reset("\x1F\x20").reset(MCharset('\xFF'));
    EXPECT_EQ(countMembers(s), 1);
}

TEST(MCharset, SetAllLeavesOutNul)
{
    MCharset s;
    s.setAll();
    EXPECT_FALSE(s.isInSet('\0'));
    EXPECT_EQ(countMembers(s), 255);
    EXPECT_EQ(countMembers(s.clear()), 0);
}

TEST(MCharset, PredefinedSetsHoldTheirCharacters)
{
    struct Case {
        short set;
        int size;
        char const* members;
        char const* nonMembers;
    };
    const Case cases[] = {
        {0, 0, "", "a"},
        {2, 26, "VWXYZ", "a"},
        {3, 52, "aZ", "0"},
        {4, 10, "09", "a"},
        {9, 52 + 67, "\xE4\xC4\xFF\x9F", "0"},
        {11, 26 + 34, "\xE4z", "\xC4Z"},
        {12, 26 + 33, "\xC4Z", "\xE4z"},
        {16, 4, " \r\n\t", "_"},
        {17, 21, ".-#!%\xA7$*=+~", "a,"},
        {18, 52 + 67 + 10 + 1, "_a9\xE4", "-"},
        {19, 2, " \t", "\n"},
    };
    for (const Case& c : cases) {
        MCharset const& s = MCharset::getSet(c.set);
        EXPECT_EQ(countMembers(s), c.size) << "set " << c.set;
        for (char const* p = c.members; *p; ++p)
            EXPECT_TRUE(s.isInSet(*p)) << "set " << c.set << " char " << int(static_cast<unsigned char>(*p));
        for (char const* p = c.nonMembers; *p; ++p)
            EXPECT_FALSE(s.isInSet(*p)) << "set " << c.set << " char " << int(static_cast<unsigned char>(*p));
    }
}

TEST(MCharset, PrintableSetIsEveryPrintableButSpace)
{
    MCharset const& printable = MCharset::getSet(15);
    EXPECT_FALSE(printable.isInSet(' '));
    for (int c = 0x21; c < 0x7F; ++c)
        EXPECT_TRUE(printable.isInSet(static_cast<char>(c))) << c;
}

TEST(MCharset, GetSetIsSharedAndBounded)
{
    MCharset::getSet(19).set('x');
    EXPECT_TRUE(MCharset::getSet(19).isInSet('x'));
    MCharset::getSet(19).reset('x');
    EXPECT_EQ(countMembers(MCharset::getSet(21)), 0);
    EXPECT_EQ(countMembers(MCharset::getSet(-1)), 0);
}

TEST(CaseTables, MapWindows1252Letters)
{
    EXPECT_EQ(int_touppertable[0xFF], 0x9F);
    EXPECT_EQ(int_tolowertable[0x9F], 0xFF);
    EXPECT_EQ(int_touppertable[0x9A], 0x8A);
    EXPECT_EQ(int_touppertable[0xFE], 0xDE);
    EXPECT_EQ(int_touppertable[0xF7], 0xF7); // the division sign lies between the two letter ranges
    EXPECT_EQ(int_touppertable[0xDF], 0xDF);
    EXPECT_EQ(int_touppertable[0xB5], 0xB5);
    EXPECT_EQ(mc_upperChr('q'), 'Q');
    EXPECT_EQ(mc_lowerChr('\xC4'), '\xE4');
    for (int c = 0; c < 256; ++c) {
        if (int_touppertable[c] != c) {
            EXPECT_EQ(int_tolowertable[int_touppertable[c]], c) << c;
        }
    }
}

TEST(CaseTables, KeyCodesKeepFlagsAndSpecialKeys)
{
    struct Case {
        uint16_t key, upper, lower;
    };
    constexpr Case cases[] = {
        {0x00E4, 0x00C4, 0x00E4},
        {0x80E4, 0x80C4, 0x80E4},
        {0x0161, 0x0161, 0x0161},
        {0x0E41, 0x0041, 0x0061}, // bits 0x0E00 are dropped
        {0x5041, 0x5041, 0x5061},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mc_toUpper(c.key), c.upper) << std::hex << c.key;
        EXPECT_EQ(mc_toLower(c.key), c.lower) << std::hex << c.key;
    }
}

} // namespace
