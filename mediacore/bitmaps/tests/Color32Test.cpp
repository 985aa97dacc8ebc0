/*
 * Checks how Color32 parses colour text and packs its channels into 32 bits. Text runs red, green,
 * blue and optional alpha, while the packed value holds red in the lowest byte and alpha in the
 * highest, so the digits appear in reverse byte order. Parsing can return false and still have
 * stored a colour, so the tests check the result and the value separately.
 */
#include <mediacore/Color32.h>

#include <corelib/MCString.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A start value that no table text produces, so an untouched colour can be recognised.
constexpr uint32_t kBefore = 0x11223344;

// Six digits give an opaque colour and eight set alpha too. A fault within the first six leaves
// the colour alone, but a fault after them returns false with the colour already stored:
// "#FF80008000" keeps its first eight digits as 0x800080FF.
TEST(Color32, ColourTextTable)
{
    struct Case {
        const char* text;
        bool result;
        uint32_t value;
    };
    constexpr Case kCases[] = {
        {"#FF8000", true, 0xFF0080FF},
        {"#ff8000", true, 0xFF0080FF},
        {"#Ff80aB", true, 0xFFAB80FF},
        {"#FF800080", true, 0x800080FF},
        {"#000000", true, 0xFF000000},
        {"#FFFFFF00", true, 0x00FFFFFF},
        {"#FF80", false, kBefore},
        {"#", false, kBefore},
        {"", false, kBefore},
        {"FF8000", false, kBefore},
        {" #FF8000", false, kBefore},
        {"#FF80G0", false, kBefore},
        {"#-F8000", false, kBefore},
        {"#FF8000GG", false, 0xFF0080FF},
        {"#FF80008", false, 0xFF0080FF},
        {"#FF8000 ", false, 0xFF0080FF},
        {"#FF80008000", false, 0x800080FF},
        {"#FF800080x", false, 0x800080FF},
    };
    for (const Case& c : kCases) {
        // The text is copied to exactly its length, so a read past it is caught.
        std::vector<char> bytes(c.text, c.text + std::strlen(c.text));
        Color32 colour;
        colour.set(kBefore);
        EXPECT_EQ(colour.parseString(MCString(bytes.data(), static_cast<int32_t>(bytes.size()))), c.result) << c.text;
        EXPECT_EQ(colour.get(), c.value) << c.text;
    }
}

TEST(Color32, ParseStopsAtTheViewsLength)
{
    // The view covers "#FF8000"; the alpha digits behind it are not its text.
    const char text[] = "#FF800080";
    Color32 colour;
    EXPECT_TRUE(colour.parseString(MCString(text, 7)));
    EXPECT_EQ(colour.get(), 0xFF0080FFu);
    // A NUL inside the view is no digit.
    const char withNul[] = "#FF\0" "000";
    // The first parse changed the colour, so it is reset. The literal above is split because
    // "\0000" would be read as one octal escape and a single 0, making the text too short.
    colour.set(kBefore);
    EXPECT_FALSE(colour.parseString(MCString(withNul, 7)));
    EXPECT_EQ(colour.get(), kBefore);
}

TEST(Color32, ChannelsAndSetters)
{
    constexpr Color32 black;
    static_assert(black.get() == 0 && black.getA() == 0);
    // Without a fourth argument alpha is 255, unlike the default constructor, which leaves it 0.
    constexpr Color32 opaque(0x12, 0x34, 0x56);
    static_assert(opaque.get() == 0xFF563412 && opaque.getR() == 0x12 && opaque.getG() == 0x34 && opaque.getB() == 0x56);
    constexpr Color32 four(1, 2, 3, 4);
    static_assert(four.get() == 0x04030201 && four.getA() == 4 && four.getColor() == 0x030201);
    static_assert(sizeof(Color32) == 4);

    Color32 c;
    c.setColor(0x123456);
    EXPECT_EQ(c.getR(), 0x56);
    EXPECT_EQ(c.getG(), 0x34);
    EXPECT_EQ(c.getB(), 0x12);
    EXPECT_EQ(c.getA(), 255);
    // setColor ignores the top byte and forces alpha to 255, so 0x7F is lost. A wanted alpha must
    // be set afterwards, as setAlpha does below without touching the colour.
    c.setColor(0x7F123456);
    EXPECT_EQ(c.get(), 0xFF123456u);
    c.setAlpha(0x80);
    EXPECT_EQ(c.get(), 0x80123456u);
    c.set(9, 8, 7);
    EXPECT_EQ(c.get(), 0xFF070809u);
    c.set(9, 8, 7, 6);
    EXPECT_EQ(c.get(), 0x06070809u);

    // The bytes in memory are red, green, blue, alpha.
    unsigned char bytes[4];
    // This byte order follows from the packed value only on a little-endian machine.
    std::memcpy(bytes, &c, sizeof bytes);
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[3], 6);
}

TEST(Color32, EqualityIncludesAlpha)
{
    EXPECT_NE(Color32(1, 2, 3, 4), Color32(1, 2, 3, 5));
    EXPECT_EQ(Color32(1, 2, 3), Color32(1, 2, 3, 255));
    Color32 copy;
    copy = Color32(1, 2, 3, 4);
    EXPECT_EQ(copy, Color32(1, 2, 3, 4));
}

} // namespace
