/*
 * Checks the conversions between Windows-1252, UTF-8, code points and the OEM code page against
 * fixed tables and by round trips. The tables pin down single characters, the round trips cover
 * whole byte ranges. Bad or unmappable input is expected to become question marks rather than an
 * error. Many cases are repeated behind ASCII runs of different lengths, so that a character falls
 * on every position relative to the converter's 8-byte steps.
 */
#include <platform/TextCodec.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string allBytes()
{
    // Sized up front, so the NUL at index 0 is a byte like the others.
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = static_cast<char>(b);
    return bytes;
}

TEST(TextCodec, EveryCp1252ByteSurvivesTheRoundTripThroughUtf8)
{
    const std::string bytes = allBytes();
    // Lossless only because the five bytes that Windows-1252 leaves undefined also get a
    // character: 0x81 becomes U+0081, which is C2 81 in UTF-8, and comes back as 0x81.
    const std::string utf8 = platform::cp1252ToUtf8(bytes);
    EXPECT_TRUE(platform::isValidUtf8(utf8));
    EXPECT_EQ(platform::utf8ToCp1252(utf8), bytes);
}

TEST(TextCodec, Cp1252BytesBecomeTheirUnicodeCharacters)
{
    struct Case {
        unsigned char byte;
        const char* utf8;
        char32_t codePoint;
    };
    constexpr Case kCases[] = {
        {0x41, "A", U'A'},
        {0x80, "\xE2\x82\xAC", U'\u20AC'},  // euro sign
        {0x81, "\xC2\x81", U'\u0081'},       // the undefined five
        {0x8D, "\xC2\x8D", U'\u008D'},
        {0x8F, "\xC2\x8F", U'\u008F'},
        {0x90, "\xC2\x90", U'\u0090'},
        {0x9D, "\xC2\x9D", U'\u009D'},
        {0x84, "\xE2\x80\x9E", U'\u201E'},
        {0x9F, "\xC5\xB8", U'\u0178'},
        {0xA7, "\xC2\xA7", U'\u00A7'},
        {0xE4, "\xC3\xA4", U'\u00E4'},
        {0xFF, "\xC3\xBF", U'\u00FF'},
    };
    for (const Case& c : kCases) {
        // 0 to 17 bytes cover each offset within two 8-byte steps and go just beyond them.
        for (size_t pad = 0; pad < 18; ++pad) {
            const std::string ascii(pad, 'x');
            const std::string byte = ascii + static_cast<char>(c.byte) + ascii;
            EXPECT_EQ(platform::cp1252ToUtf8(byte), ascii + c.utf8 + ascii) << std::hex << int(c.byte);
            EXPECT_EQ(platform::utf8ToCp1252(ascii + c.utf8 + ascii), byte) << std::hex << int(c.byte);
        }
        const std::string pair = std::string("a") + static_cast<char>(c.byte);
        EXPECT_EQ(platform::cp1252ToCodePoints(pair), (std::u32string{U'a', c.codePoint})) << std::hex << int(c.byte);
    }
}

TEST(TextCodec, UnmappableAndInvalidUtf8BecomeQuestionMarks)
{
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case kCases[] = {
        {"Spielst\xC3\xA4nde", "Spielst\xE4nde"},
        {"\xC4\xB1", "?"},                 // dotless i: not in Windows-1252
        {"\xE6\x97\xA5x", "?x"},           // CJK
        {"\xF0\x9F\x98\x80", "?"},         // four-byte sequence
        {"\x80", "?"},                     // stray continuation byte
        {"\xC0\xAF", "??"},                // overlong: C0 never starts a sequence
        {"\xE0\x80\xAF", "???"},           // overlong three-byte form
        {"\xED\xA0\x80", "???"},           // surrogate
        {"\xF4\x90\x80\x80", "????"},      // above U+10FFFF
        {"a\xE2\x82" "b", "a?b"},          // truncated sequence inside text
        {"a\xE2\x82", "a?"},               // truncated at the end
        {"\xFF\xFE", "??"},
    };
    // The same inside ASCII runs of every length around the 8-byte steps.
    for (const Case& c : kCases)
        for (size_t pad = 0; pad < 18; ++pad) {
            const std::string ascii(pad, 'x');
            EXPECT_EQ(platform::utf8ToCp1252(ascii + c.utf8 + ascii), ascii + c.cp1252 + ascii) << c.utf8 << pad;
        }
    // The explicit length of 3 carries the NUL through; a plain literal would end after the a.
    EXPECT_EQ(platform::utf8ToCp1252(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(TextCodec, Utf8ValidityFollowsTheStandard)
{
    EXPECT_TRUE(platform::isValidUtf8(""));
    // U+10FFFF, the last code point there is; the next line is the one after it.
    EXPECT_TRUE(platform::isValidUtf8("\xF4\x8F\xBF\xBF"));
    EXPECT_FALSE(platform::isValidUtf8("\xF4\x90\x80\x80"));
    EXPECT_FALSE(platform::isValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(platform::isValidUtf8("\xC3"));
    EXPECT_FALSE(platform::isValidUtf8("Spielst\xE4nde"));
}

TEST(TextCodec, OemBytesBecomeWindows1252OrQuestionMarks)
{
    struct Case {
        unsigned char oem;
        unsigned char ansi;
    };
    constexpr Case kCases[] = {
        {'A', 'A'},  {0x84, 0xE4}, // a umlaut
        {0x81, 0xFC}, {0x94, 0xF6}, {0x8E, 0xC4}, {0xE1, 0xDF}, // u umlaut, o umlaut, A umlaut, sharp s
        {0x9C, 0xA3}, // pound sign
        {0xB0, '?'}, {0xC9, '?'}, // box drawing
        {0xD5, '?'}, // dotless i
    };
    for (const Case& c : kCases) {
        const char source[2] = {static_cast<char>(c.oem), 0};
        // Filled with x so that the terminator found below must have been written by the call.
        char converted[2] = {'x', 'x'};
        EXPECT_TRUE(OemToChar(source, converted));
        EXPECT_EQ(static_cast<unsigned char>(converted[0]), c.ansi) << std::hex << int(c.oem);
        EXPECT_EQ(converted[1], '\0');
    }
}

TEST(TextCodec, OemConversionWorksInPlaceAndOverEmbeddedNuls)
{
    // The literal is split because e is a hex digit and would otherwise be read as part of \xE1.
    char text[] = "Gr\x81\xE1" "e";
    EXPECT_TRUE(OemToChar(text, text));
    EXPECT_STREQ(text, "Gr\xFC\xDF" "e");

    // Has no terminator: here the length decides, and the NUL in the middle is converted like any
    // byte.
    const char buffer[4] = {'\x84', '\0', '\x94', '\xB0'};
    char out[4] = {};
    EXPECT_TRUE(OemToCharBuff(buffer, out, sizeof(out)));
    EXPECT_EQ(std::string(out, sizeof(out)), std::string("\xE4\0\xF6?", 4));

    EXPECT_FALSE(OemToChar(nullptr, out));
    EXPECT_FALSE(CharToOem("a", nullptr));
}

TEST(TextCodec, CharToOemInvertsOemToCharWhereBothHaveTheCharacter)
{
    int mapped = 0;
    // Starts at 1, since byte 0 would just be an empty string.
    for (int oem = 1; oem < 256; ++oem) {
        const char source[2] = {static_cast<char>(oem), 0};
        char ansi[2];
        char back[2];
        OemToChar(source, ansi);
        // A question mark means there is no counterpart, except for the question mark itself,
        // which has to survive the way back.
        if (ansi[0] == '?' && oem != '?')
            continue;
        ++mapped;
        CharToOem(ansi, back);
        EXPECT_EQ(static_cast<unsigned char>(back[0]), oem) << std::hex << oem;
    }
    // Keeps the skip above from hollowing out the test. With the 127 ASCII bytes from 1 on, more
    // than 192 needs at least 66 from the upper half.
    EXPECT_GT(mapped, 128 + 64); // ASCII plus most of the Latin letters
    char euro[] = "\x80";
    CharToOem(euro, euro);
    EXPECT_STREQ(euro, "?");
}

TEST(TextCodec, ConversionsAreSafeFromManyThreadsAtOnce)
{
    const std::string bytes = allBytes();
    std::vector<std::thread> threads;
    // One counter for each thread, so no two threads write the same element. The checks wait until
    // all are joined.
    std::vector<int> failures(8, 0);
    for (size_t i = 0; i < failures.size(); ++i) {
        // i is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            for (int round = 0; round < 200; ++round)
                if (platform::utf8ToCp1252(platform::cp1252ToUtf8(bytes)) != bytes)
                    ++failures[i];
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

} // namespace
