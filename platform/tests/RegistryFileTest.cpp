/*
 * Checks the text form of a registry hive in both directions: parseRegistryFile turns text into a
 * tree of RegistryKey objects and fills a report, and formatRegistryFile writes a tree as UTF-8.
 * Most tests parse a short text, look values up by path with findKey and findValue, and compare
 * the raw bytes, which are Windows-1252 with a terminating null for quoted strings. The report's
 * counters show whether a line was dropped. The last test closes the circle by formatting a tree,
 * parsing it and formatting it again.
 */
#include <platform/RegistryFile.h>
#include <platform/TextCodec.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::RegistryKey;
using platform::RegistryValue;

// The view's length decides, not a null: a view of "default" with length 8 carries its terminator
// along.
std::vector<BYTE> bytes(std::string_view text) { return std::vector<BYTE>(text.begin(), text.end()); }

// Answers a pointer into root's own tree, so root must outlive it. A path that can't be split and
// a missing step both give null.
const RegistryKey* findKey(const RegistryKey& root, std::string_view path)
{
    std::vector<std::string> names;
    if (!platform::splitRegistryPath(path, platform::kRegistryMaxDepth, names))
        return nullptr;
    const RegistryKey* key = &root;
    for (const std::string& name : names)
        if (!(key = key->findChild(name)))
            return nullptr;
    return key;
}

const RegistryValue* findValue(const RegistryKey& root, std::string_view path, std::string_view name)
{
    const RegistryKey* key = findKey(root, path);
    return key ? key->findValue(name) : nullptr;
}

TEST(RegistryFile, ReadsEveryValueForm)
{
    // Literals such as "\x9F" "e" are split because a hex escape takes in every hex digit that
    // follows, and e is one.
    const std::string text = "\xEF\xBB\xBF; comment\r\n"
                             "# another comment\n"
                             "\"AtRoot\"=dword:1\n"
                             "\n"
                             "  [Software\\Firma\\Spielst\xC3\xA4nde]  \r\n"
                             "\"Text\" = \"Gr\xC3\xBC\xC3\x9F" "e \\\"x\\\" \\\\ \\n\\r\\t\\x81\\x00\"\n"
                             "\"\"=\"default\"\n"
                             "\"Number\"=DWORD:DEADbeef\n"
                             "\"Blob\"=hex: 01 ,02,ff\n"
                             "\"Empty\"=hex:\n"
                             "\"Short\"=hex(4):01,02\n"
                             "\"Raw text\"=hex(1):61,62\n"
                             "\"Multi\"=hex(7):61,00,00\n";
    platform::RegistryFileReport report;
    // A stale count must be overwritten by the parser, not added to.
    report.skippedLines = 99;
    const RegistryKey root = platform::parseRegistryFile(text, &report);
    EXPECT_EQ(report.skippedLines, 0u);
    EXPECT_EQ(report.comments, 2u);

    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // Text has 18 bytes: 16 characters, the null written as \x00 in the file and the terminator
    // that the quoted form adds. Number is stored with its low byte first, so DEADBEEF becomes EF
    // BE AD DE. The hex forms keep their bytes as listed: Short stays a REG_DWORD of two bytes,
    // and Raw text gets no terminator.
    const Case kCases[] = {
        {"Text", REG_SZ, bytes(std::string_view("Gr\xFC\xDF" "e \"x\" \\ \n\r\t\x81\0\0", 18))},
        {"", REG_SZ, bytes(std::string_view("default", 8))},
        {"Number", REG_DWORD, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"Blob", REG_BINARY, {1, 2, 0xFF}},
        {"Empty", REG_BINARY, {}},
        {"Short", REG_DWORD, {1, 2}},
        {"Raw text", REG_SZ, {'a', 'b'}},
        {"Multi", 7, {'a', 0, 0}},
    };
    for (const Case& c : kCases) {
        // The path differs in case from the section line, also in the umlaut: \xC4 has to match
        // \xE4.
        const RegistryValue* value = findValue(root, "SOFTWARE\\firma\\SPIELST\xC4NDE", c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->type, c.type) << c.name;
        EXPECT_EQ(value->data, c.data) << c.name;
    }
    // A value above the first section belongs to the root key.
    const RegistryValue* atRoot = root.findValue("atroot");
    ASSERT_NE(atRoot, nullptr);
    EXPECT_EQ(atRoot->data, (std::vector<BYTE>{1, 0, 0, 0}));
}

TEST(RegistryFile, SkipsUnsoundLinesAndKeepsTheRest)
{
    // One fault per line. For example, 123456789 has nine digits where a DWORD holds eight,
    // "hex:01," ends in a comma with no byte after it, and "hex:01 02" lacks the comma between its
    // bytes.
    const char* const kBadLines[] = {
        "\"A\"=dword:123456789",  "\"A\"=dword:",        "\"A\"=dword:12x",   "\"A\"=hex:1",
        "\"A\"=hex:01,",          "\"A\"=hex:0g",        "\"A\"=hex:01 02",   "\"A\"=hex(zz):01",
        "\"A\"=hex(4:01",         "\"A\"=\"open",        "\"A\"=\"bad \\q\"", "\"A\"=\"x\" trailing",
        "\"A\"=\"\\x4\"",         "\"A\"=\"ends in \\",  "A=dword:1",        "\"A\"",
        "\"A\" dword:1",          "\"A\"=",              "\"A\"=word:1",
        "just text",              "\"A=dword:1",
    };
    for (const char* bad : kBadLines) {
        // The bad line sits between two sound ones, which shows that the section stays open and
        // that reading goes on after it.
        const std::string text = std::string("[K]\n\"Before\"=dword:1\n") + bad + "\n\"After\"=dword:2\n";
        platform::RegistryFileReport report;
        const RegistryKey root = platform::parseRegistryFile(text, &report);
        EXPECT_EQ(report.skippedLines, 1u) << bad;
        EXPECT_NE(findValue(root, "K", "Before"), nullptr) << bad;
        EXPECT_NE(findValue(root, "K", "After"), nullptr) << bad;
        // Nothing may be stored from the part of the line that could be read.
        EXPECT_EQ(findValue(root, "K", "A"), nullptr) << bad;
    }
}

TEST(RegistryFile, ValuesBelowAnUnsoundSectionAreSkippedUntilTheNextSection)
{
    // In turn: an empty name in the middle, an empty name at the start, a control character, text
    // after the bracket, and no closing bracket.
    const char* const kBadSections[] = {"[A\\\\B]", "[\\A]", "[A\tB]", "[A] x", "[unclosed"};
    for (const char* bad : kBadSections) {
        const std::string text = std::string(bad) + "\n\"Lost\"=dword:1\n[Good]\n\"Kept\"=dword:2\n";
        platform::RegistryFileReport report;
        const RegistryKey root = platform::parseRegistryFile(text, &report);
        EXPECT_EQ(root.findValue("Lost"), nullptr) << bad;
        EXPECT_NE(findValue(root, "Good", "Kept"), nullptr) << bad;
        // The section line and the value below it. Lost must not land in the root key either,
        // though no sound section came before it.
        EXPECT_EQ(report.skippedLines, 2u) << bad;
    }
}

TEST(RegistryFile, FileThatIsNotUtf8IsReadAsWindows1252)
{
    const RegistryKey root = platform::parseRegistryFile("[Spielst\xE4nde]\n\"Name\"=\"M\xFCller \x80\"\n");
    const RegistryValue* value = findValue(root, "spielst\xC4nde", "name");
    ASSERT_NE(value, nullptr);
    // Nine bytes: six letters, the blank, \x80 for the euro sign and the terminator.
    EXPECT_EQ(value->data, bytes(std::string_view("M\xFCller \x80", 9)));
}

TEST(RegistryFile, EachLineThatIsNotUtf8IsReadAsWindows1252)
{
    // One stray byte (the Windows-1252 \xFC of "M\xFCller") must not turn the
    // UTF-8 lines around it into Windows-1252 mojibake.
    const std::string text = "[Spielst\xC3\xA4nde]\n"
                             "\"Gruss\"=\"Gr\xC3\xBC\xC3\x9F" "e\"\n"
                             "\"Name\"=\"M\xFCller \x80\"\n"
                             "[Spielst\xE4nde\\Alt]\n"
                             "\"Euro\"=\"\xE2\x82\xAC\"\n";
    platform::RegistryFileReport report;
    const RegistryKey root = platform::parseRegistryFile(text, &report);
    EXPECT_EQ(report.skippedLines, 0u);
    struct Case {
        const char* key;
        const char* name;
        std::string_view expected;
    };
    // The key is written in UTF-8 on one line and in Windows-1252 on another, and both lead to the
    // same key. The three UTF-8 bytes of the euro sign end up as the single byte \x80.
    const Case kCases[] = {
        {"spielst\xC4nde", "gruss", std::string_view("Gr\xFC\xDF" "e", 6)},
        {"spielst\xC4nde", "name", std::string_view("M\xFCller \x80", 9)},
        {"spielst\xC4nde\\alt", "euro", std::string_view("\x80", 2)},
    };
    for (const Case& c : kCases) {
        const RegistryValue* value = findValue(root, c.key, c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(value->data, bytes(c.expected)) << c.name;
    }
    // However mixed the input was, the tree is written back as UTF-8 throughout.
    EXPECT_TRUE(platform::isValidUtf8(platform::formatRegistryFile(root)));
}

TEST(RegistryFile, ReportNamesTheSkippedLinesAndCountsTheCommentsASaveDrops)
{
    std::string text = "; kulisse registry hive, UTF-8\r\n" // the header a save writes itself
                       "; a note of the user\n"
                       "[K]\n"
                       "garbage\n"
                       "\n"
                       "# another note\n"
                       "\"A\"=dword:1\n"
                       "[K\\\\broken]\n"
                       "\"Lost\"=dword:1\n";
    for (int i = 0; i < 20; ++i)
        text += "more garbage\n";
    platform::RegistryFileReport report;
    platform::parseRegistryFile(text, &report);
    EXPECT_EQ(report.comments, 2u);
    EXPECT_EQ(report.skippedLines, 23u);
    ASSERT_EQ(report.firstSkippedLines.size(), platform::RegistryFileReport::kListedLines);
    EXPECT_EQ(report.firstSkippedLines[0], 4u);
    EXPECT_EQ(report.firstSkippedLines[1], 8u);
    EXPECT_EQ(report.firstSkippedLines[2], 9u);
    EXPECT_EQ(report.firstSkippedLines.back(), 9u + platform::RegistryFileReport::kListedLines - 3);

    // The header counts as a comment anywhere but on the first line.
    platform::parseRegistryFile("[K]\n; kulisse registry hive, UTF-8\n", &report);
    EXPECT_EQ(report.comments, 1u);
}

TEST(RegistryFile, KeyPathsDeeperThanTheLimitAreRefused)
{
    std::string deep = "[";
    // Builds a path of exactly kRegistryMaxDepth names, the deepest one still accepted.
    for (size_t i = 0; i < platform::kRegistryMaxDepth; ++i)
        deep += i == 0 ? "k" : "\\k";
    // Copies the path before its bracket is closed, which leaves room for one more name.
    std::string tooDeep = deep + "\\k]\n\"Lost\"=dword:1\n";
    deep += "]\n\"Kept\"=dword:1\n";
    platform::RegistryFileReport report;
    platform::parseRegistryFile(deep, &report);
    EXPECT_EQ(report.skippedLines, 0u);
    platform::parseRegistryFile(tooDeep, &report);
    // The refused section and the value below it.
    EXPECT_EQ(report.skippedLines, 2u);

    const std::string longName = "[" + std::string(platform::kRegistryMaxKeyNameLength + 1, 'n') + "]\n";
    platform::parseRegistryFile(longName, &report);
    EXPECT_EQ(report.skippedLines, 1u);
}

TEST(RegistryFile, FormattedTreeReadsBackAsTheSameTree)
{
    std::string everyByte;
    // Starts at 1, so the name holds no null, and counts in an int because a signed char can't
    // reach 255.
    for (int b = 1; b < 256; ++b)
        everyByte += static_cast<char>(b);
    RegistryKey root;
    root.setValue("top", REG_DWORD, {1, 2, 3, 4});
    // The name has brackets inside and at its end, so a reader must take the last bracket of the
    // line as the closing one. Byte \x81 has no character in Windows-1252 and is written as
    // U+0081, \xC2\x81 in UTF-8.
    RegistryKey& key = root.child("Software").child("Na]me [\xE4\x81]");
    key.setValue(everyByte, REG_SZ, bytes(everyByte + '\0'));
    // A single byte can't be put in the dword: form, which reads back as four bytes.
    key.setValue("odd", REG_DWORD, {9});
    // A key without values still needs a section line of its own, or it would be lost on reading.
    key.child("Empty");

    const std::string text = platform::formatRegistryFile(root);
    EXPECT_TRUE(platform::isValidUtf8(text));
    EXPECT_NE(text.find("\n[Software\\Na]me [\xC3\xA4\xC2\x81]]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n[Software\\Na]me [\xC3\xA4\xC2\x81]\\Empty]\n"), std::string::npos) << text;
    platform::RegistryFileReport report;
    const RegistryKey back = platform::parseRegistryFile(text, &report);
    EXPECT_EQ(report.skippedLines, 0u);
    // The text's own header stands on the first line and so isn't counted.
    EXPECT_EQ(report.comments, 0u);
    EXPECT_EQ(platform::formatRegistryFile(back), text);
    const RegistryValue* value = findValue(back, "software\\NA]ME [\xC4\x81]", everyByte);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->data, bytes(everyByte + '\0'));
    EXPECT_NE(findKey(back, "Software\\Na]me [\xE4\x81]\\Empty"), nullptr);
}

} // namespace
