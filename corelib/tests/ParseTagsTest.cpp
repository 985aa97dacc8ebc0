/*
 * Checks the two tag readers of ParseTags.h on literal strings. ParseTags walks a text element by
 * element, and the tokenizing test flattens it through describe() and elements() so that a whole
 * parse compares as one list of strings; ParseTag splits the inside of a single tag. Both are
 * cursors: the constructor already stands on the first element or parameter, and each go call
 * moves on and reports whether it found something, so names, data and positions must be read
 * between moves.
 */
#include <corelib/ParseTags.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length comes from strLen() and not from a terminator, because names and values are pieces of
// a longer text. With a null start address the literal "" stands in, which needs strLen() to be 0
// there.
std::string str(MCString const& s) { return std::string(s.getStartAdr() ? s.getStartAdr() : "", static_cast<size_t>(s.strLen())); }

// One element written compactly: "T:name" or "T:/name" for tags (with
// " p=v" per parameter, p? for a parameter without data), "X:text" for text.
std::string describe(ParseTags& t)
{
    std::string out;
    // A text element keeps its content as the data of parameter 0, so no tag name is asked for
    // here.
    if (t.getType() == ParseTags::kText)
        return "X:" + str(t.getParam(0)->getData());
    out = std::string("T:") + (t.isClosing() ? "/" : "") + str(t.getName());
    // The two endings keep a missing value apart from an empty one: <td nowrap> gives "nowrap?",
    // while <a x=> gives "x=".
    for (int32_t i = 0; i < t.getNumParam(); ++i) {
        ParseTagsParam* p = t.getParam(i);
        out += " " + str(p->getName()) + (p->hasData() ? "=" + str(p->getData()) : "?");
    }
    return out;
}

std::vector<std::string> elements(char const* text)
{
    ParseTags t(text);
    std::vector<std::string> out;
    // The type is tested first because the reader already stands on the first element; starting
    // with goNextElem() would skip it. For "" the type is kNone at once and the list stays empty.
    for (bool ok = t.getType() != ParseTags::kNone; ok; ok = t.goNextElem())
        out.push_back(describe(t));
    return out;
}

TEST(ParseTags, TokenizesTextAndTags)
{
    struct Case {
        char const* text;
        std::vector<std::string> elements;
    };
    // Blanks around the slash, the name and the equals sign do not count, so "< / B >" becomes
    // "/B" with its case kept. A > inside quotes does not end the tag, and a tag cut off before
    // its > yields no element.
    const Case cases[] = {
        {"Hi <b>x</b>", {"X:Hi ", "T:b", "X:x", "T:/b"}},
        {"<img src=\"a b.png\" alt=x>", {"T:img src=a b.png alt=x"}},
        {"<td nowrap>", {"T:td nowrap?"}},
        {"< / B >", {"T:/B"}},
        {"<a x = y z>", {"T:a x=y z?"}},
        {"<a x=>", {"T:a x="}},
        {"<a x=\"1>2<3\">t", {"T:a x=1>2<3", "X:t"}},
        {"<>", {"T:"}},
        {"<a =v>", {"T:a =v"}},
        {"a<b", {"X:a"}},            // the cut-off tag is dropped
        {"<a href=\"x", {}},
        {"<a b", {}},
        {"<", {}},
        {"", {}},
        {"text only", {"X:text only"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elements(c.text), c.elements) << c.text;
}

TEST(ParseTags, PositionsAndTagTexts)
{
    // Positions count from 0 and include both ends: "ab" covers 0 to 1, the tag with its brackets
    // 2 to 18, and "cd" 19 to 20.
    ParseTags t("ab< /font  size=3 >cd");
    EXPECT_EQ(t.getType(), ParseTags::kText);
    EXPECT_EQ(t.getStartPos(), 0);
    EXPECT_EQ(t.getEndPos(), 1);
    ASSERT_TRUE(t.goNextElem());
    EXPECT_EQ(t.getType(), ParseTags::kTag);
    EXPECT_TRUE(t.isClosing());
    EXPECT_EQ(str(t.getName()), "font");
    // The tag text drops the blank before the slash but keeps the one before the bracket; the tag
    // data starts after the name and the blanks that follow it.
    EXPECT_EQ(str(t.getTagText()), "/font  size=3 ");
    EXPECT_EQ(str(t.getTagData()), "size=3 ");
    EXPECT_EQ(t.getStartPos(), 2);
    EXPECT_EQ(t.getEndPos(), 18);
    EXPECT_EQ(t.getParam(1), nullptr);
    EXPECT_EQ(t.getParam(-1), nullptr);
    ASSERT_TRUE(t.goNextElem());
    EXPECT_EQ(t.getStartPos(), 19);
    EXPECT_EQ(t.getEndPos(), 20);
    EXPECT_FALSE(t.goNextElem());
    // Past the end the reader has no element and no parameters, yet goFirstElem() can start it
    // again.
    EXPECT_EQ(t.getType(), ParseTags::kNone);
    EXPECT_EQ(t.getNumParam(), 0);
    ASSERT_TRUE(t.goFirstElem());
    EXPECT_EQ(t.getEndPos(), 1);
}

TEST(ParseTags, ContentFlags)
{
    struct Case {
        char const* text;
        // The number of moves made before the parameter is read; 0 stays on the element found by
        // the constructor.
        int element;
        int param;
        // The first flag means the value stood in quotes, even an empty one. Multispace needs two
        // whitespace characters in a row, and mixed kinds count: " \t" sets it, while the single
        // blank in "Hi " sets only whitespace.
        bool parenthesis, entities, whitespace, multispace;
    };
    const Case cases[] = {
        {"Hi <b>", 0, 0, false, false, true, false},
        {"a  b&amp;", 0, 0, false, true, true, true},
        {"a \t", 0, 0, false, false, true, true},
        {"<img src=\"a b.png\">", 0, 0, true, false, true, false},
        {"<img src=\"a&lt; \r\nb\">", 0, 0, true, true, true, true},
        {"<img src=a&amp;b>", 0, 0, false, true, false, false},
        {"<img src=\"\">", 0, 0, true, false, false, false},
    };
    for (const Case& c : cases) {
        ParseTags t(c.text);
        for (int i = 0; i < c.element; ++i)
            t.goNextElem();
        ParseTagsParam* p = t.getParam(c.param);
        ASSERT_NE(p, nullptr) << c.text;
        EXPECT_EQ(p->hasParenthesis(), c.parenthesis) << c.text;
        EXPECT_EQ(p->containsEntities(), c.entities) << c.text;
        EXPECT_EQ(p->containsWhitespace(), c.whitespace) << c.text;
        EXPECT_EQ(p->containsMultispace(), c.multispace) << c.text;
    }
}

TEST(ParseTags, ConvertedDataDecodesEntitiesOnce)
{
    ParseTags t("<a title=\"Br&uuml;cke &amp; Tor\" plain=x>S&auml;ge");
    ParseTagsParam* title = t.getParam(0);
    EXPECT_EQ(str(title->getData()), "Br&uuml;cke &amp; Tor");
    const MCString first = title->getConvertedData();
    // The literal is split because a hex escape takes in all hex digits that follow, so the c of
    // "cke" would become part of \xFC.
    EXPECT_EQ(str(first), "Br\xFC" "cke & Tor");
    // The same address shows that the second call hands out the text decoded before. Without
    // entities, as in plain=x, the converted data is the source text itself.
    EXPECT_EQ(title->getConvertedData().getStartAdr(), first.getStartAdr());
    EXPECT_EQ(t.getParam(1)->getConvertedData().getStartAdr(), t.getParam(1)->getData().getStartAdr());
    ASSERT_TRUE(t.goNextElem());
    EXPECT_EQ(str(t.getParam(0)->getConvertedData()), "S\xE4ge");
}

TEST(ParseTags, ParametersAreReusedAcrossElements)
{
    ParseTags t("<a p=1 q=2 r=3><b s=4>");
    ParseTagsParam* first = t.getParam(0);
    ASSERT_TRUE(t.goNextElem());
    EXPECT_EQ(t.getNumParam(), 1);
    // The parameter object of the first tag now describes s=4, so a pointer from getParam() must
    // not be expected to keep its values after a move.
    EXPECT_EQ(t.getParam(0), first);
    EXPECT_EQ(str(first->getName()), "s");
    EXPECT_FALSE(first->containsEntities());
}

TEST(ParseTags, GoNextTagFindsByNameIgnoringCase)
{
    ParseTags t("<p>a<B>b</b><i>c");
    // Opening and closing tags both match: the first call passes the text "a" and stops on <B>,
    // the second on </b>, and the third passes <i> and finds nothing.
    ASSERT_TRUE(t.goNextTag("b"));
    EXPECT_FALSE(t.isClosing());
    ASSERT_TRUE(t.goNextTag("B"));
    EXPECT_TRUE(t.isClosing());
    EXPECT_FALSE(t.goNextTag("b"));
}

TEST(ParseTag, SplitsNameAndParameters)
{
    ParseTag tag("img  src=\"a b.png\" width=30 nowrap alt=\"\" ");
    EXPECT_EQ(str(tag.getTagName()), "img");
    EXPECT_EQ(str(tag.getActParam()), "src");
    EXPECT_EQ(str(tag.getActData()), "a b.png");
    std::vector<std::string> seen;
    for (bool ok = tag.goFirstParam(); ok; ok = tag.goNextParam())
        seen.push_back(str(tag.getActParam()) + "=" + str(tag.getActData()));
    EXPECT_EQ(seen, (std::vector<std::string>{"src=a b.png", "width=30", "nowrap=", "alt="}));
    EXPECT_TRUE(tag.goFirstParam("WIDTH"));
    EXPECT_EQ(str(tag.getActData()), "30");
    // The number counts from 1, so 3 is nowrap, after src and width. From there only alt follows,
    // and asking for the second next parameter fails.
    EXPECT_TRUE(tag.goFirstParam(3));
    EXPECT_EQ(str(tag.getActParam()), "nowrap");
    EXPECT_FALSE(tag.goNextParam(2));
    EXPECT_FALSE(tag.goFirstParam("height"));
    // A failed search leaves no current parameter, so its name is empty.
    EXPECT_EQ(tag.getActParam().strLen(), 0);
}

TEST(ParseTag, UnclosedQuoteAndEmptyTag)
{
    // An open quote takes the rest of the text as the value, whereas ParseTags drops a tag that
    // ends this way.
    ParseTag tag("a x=\"open");
    EXPECT_EQ(str(tag.getActData()), "open");
    EXPECT_FALSE(tag.goNextParam());
    ParseTag empty("");
    EXPECT_EQ(empty.getTagName().strLen(), 0);
    EXPECT_FALSE(empty.goFirstParam());
}

} // namespace
