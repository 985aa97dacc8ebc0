#include <corelib/HtmlEntities.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string decoded(std::string const& in)
{
    MString out("stale");
    decodeEntityString(MCString(in.data(), static_cast<int32_t>(in.size())), out);
    return std::string(out.getStr(), static_cast<size_t>(out.strLen()));
}

TEST(HtmlEntities, DecodesNamesAndNumbers)
{
    struct Case {
        std::string in;
        std::string expected;
    };
    const Case cases[] = {
        {"a&amp;b&lt;", "a&b<"},
        {"&#65;", "A"},
        {"&#9;", " "},
        {"&Agrave;&agrave;", "\xC0\xE0"},
        {"&nbsp;&yuml;&szlig;", "\xA0\xFF\xDF"},
        {"&lsquo;&emdash;", "\x91\x97"},
        {"&enter;", "\n"},
        {"&#159;", "\xD9"},
        {"&AMP;", "&AMP;"},          // names are case-sensitive
        {"&epsilon;", "&epsilon;"},  // seven letters are out of reach
        {"&frac14;", "\xBC"},        // six letters are in reach
        {"&;", "&;"},
        {"& x", "& x"},
        {"&amp", "&amp"},
        {"&#128;", "&#128;"},        // no row for 128
        {"&#;", "&#;"},              // "#" alone is code 0, which has no row
        {"&&amp;", "&&"},
        {"x&", "x&"},
        {"", ""},
        {std::string("a\0b&gt;", 7), std::string("a\0b>", 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decoded(c.in), c.expected) << c.in;
}

TEST(HtmlEntities, ConvertEntityStringReturnsTheDecodedText)
{
    const MTempString result = convertEntityString("Br&uuml;cke &gt; Tor");
    EXPECT_STREQ(result.getStr(), "Br\xFC" "cke > Tor");
}

TEST(HtmlEntities, EncodesMarkupCharacters)
{
    MString out("stale");
    encodeEntityString("a<b>\n\"&'", out);
    EXPECT_STREQ(out.getStr(), "a&lt;b&gt;<br>&quot;&amp;'");
    encodeEntityString("", out);
    EXPECT_EQ(out.strLen(), 0);
}

TEST(HtmlEntities, FindsRowsByNameOrNumber)
{
    EXPECT_EQ(findEntityLong("#300"), 300);
    EXPECT_EQ(findEntityLong("#70000"), 0);
    EXPECT_EQ(findEntityLong("#99999999999999999999"), 0);
    EXPECT_EQ(findEntityLong("nbsp"), 160);
    EXPECT_EQ(findEntityLong("quot"), '"');
    EXPECT_EQ(findEntityLong("epsilon"), 0);
    EXPECT_EQ(findEntityLong("ENDE"), 0);      // the end row is no entry
    EXPECT_STREQ(findEntity(""), " ");         // the first row without a name
    EXPECT_STREQ(findEntity("#10"), " ");
    EXPECT_EQ(findEntity("#127"), nullptr);
    EXPECT_EQ(findEntity("#1a"), nullptr);     // not digits only: looked up as a name
    EXPECT_EQ(findEntity("Amp"), nullptr);
}

TEST(HtmlEntities, DefaultTableHasItsRowsInOrder)
{
    int rows = 0;
    int32_t previous = 0;
    for (HtmlCharlist const* r = htmlCharlist; r->code != -1; ++r, ++rows) {
        EXPECT_GT(r->code, previous);
        previous = r->code;
    }
    EXPECT_EQ(rows, kHtmlCharlistRows);
    EXPECT_STREQ(htmlCharlist[rows].name, "ENDE");
    for (int32_t missing : {127, 128, 129, 130, 141, 142, 143, 144, 157, 158})
        EXPECT_EQ(findEntity(MString().printf("#%d", missing)), nullptr) << missing;
}

TEST(HtmlEntities, CustomTable)
{
    const HtmlCharlist table[] = {{65, "alpha", {'A', 0}}, {-1, "ENDE", {' ', 0}}};
    MString out;
    decodeEntityStringEx("&alpha;&amp;", out, table, "word");
    EXPECT_STREQ(out.getStr(), "A&amp;");
    EXPECT_EQ(findEntityLongEx("#66", table), 66);
}

} // namespace
