#include <corelib/MCString.h>

#include <corelib/MCharset.h>
#include <corelib/MString.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(MCString const& v) { return v.getStartAdr() ? std::string(v.getStartAdr(), v.strLen()) : std::string(); }

TEST(MCString, EmptyViewsHaveNoStart)
{
    EXPECT_EQ(MCString().getStartAdr(), nullptr);
    EXPECT_EQ(MCString("").getStartAdr(), nullptr);
    EXPECT_EQ(MCString(static_cast<char const*>(nullptr)).getStartAdr(), nullptr);
    MCString v("abc");
    v.removeHead(5);
    EXPECT_EQ(v.strLen(), 0);
    EXPECT_EQ(v.getStartAdr(), nullptr);
    v = "xyz";
    v.removeTail(3);
    EXPECT_EQ(v.getStartAdr(), nullptr);
}

TEST(MCString, ViewsNeedNoNul)
{
    char const raw[] = {'a', 'b', 'c', 'd'};
    MCString v(raw, 3);
    EXPECT_EQ(str(v), "abc");
    EXPECT_EQ(v.getChr(2), 'c');
    EXPECT_EQ(v.getChr(3), '\0');
    EXPECT_EQ(v.getChr(-1), '\0');
    MCString head;
    head.setN(v, 2);
    EXPECT_EQ(str(head), "ab");
    head.setN(v, 10);
    EXPECT_EQ(str(head), "abc");
    head.setN(v, -1);
    EXPECT_EQ(head.getStartAdr(), nullptr);
}

TEST(MCString, SetRLimitsAndSwapsItsBounds)
{
    struct Case {
        int32_t from, to;
        char const* expected;
    };
    constexpr Case cases[] = {{3, 1, "ell"}, {2, 99, "llo"}, {-5, 0, "h"}, {1, 1, "e"}, {0, 4, "hello"}};
    MCString hello("hello");
    for (const Case& c : cases) {
        MCString v;
        v.setR(hello, c.from, c.to);
        EXPECT_EQ(str(v), c.expected) << c.from << ".." << c.to;
    }
    MCString v;
    v.setR(MCString(), 0, 3);
    EXPECT_EQ(v.getStartAdr(), nullptr);
}

TEST(MCString, RemovesRunsOfASet)
{
    MCString v(" \t ab c \r\n");
    v.removeHead(MCharset::getSet(16));
    EXPECT_EQ(str(v), "ab c \r\n");
    v.removeTail(MCharset::getSet(16));
    EXPECT_EQ(str(v), "ab c");
    MCString blank("   ");
    blank.removeTail(MCharset::getSet(19));
    EXPECT_EQ(blank.getStartAdr(), nullptr);
}

TEST(MCString, GetTempCopiesTheViewedCharacters)
{
    char raw[] = {'x', 'y', 'z'};
    MCString v(raw, 2);
    MString copy = v.getTemp();
    raw[0] = 'q';
    EXPECT_STREQ(copy.getStr(), "xy");
    EXPECT_EQ(copy.strLen(), 2);
}

TEST(MCString, FindSubStriFoldsAsciiOnlyAndStaysInTheView)
{
    struct Case {
        char const* text;
        char const* needle;
        int32_t from;
        int32_t expected;
    };
    constexpr Case cases[] = {
        {"Hello World", "WORLD", 0, 6},
        {"Hello World", "o", 5, 7},
        {"aaab", "aab", 0, 1},
        {"\xE4", "\xC4", 0, -1},
        {"abc", "abcd", 0, -1},
        {"abc", "c", -3, 2},
        {"abc", "a", 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MCString(c.text).findSubStri(MCString(c.needle), c.from), c.expected) << c.text << " / " << c.needle;
    EXPECT_EQ(MCString().findSubStri(MCString("a"), 0), -1);

    // The view ends before "def": a match beyond its length is not found,
    // even though the memory behind it holds one.
    char const text[] = "abcdef";
    MCString view(text, 3);
    EXPECT_EQ(view.findSubStri(MCString("cd"), 0), -1);
    EXPECT_EQ(view.findSubStri(MCString("de"), 0), -1);
}

TEST(MCNString, ReadsAdvanceTheCursor)
{
    MCNString line("key = value");
    EXPECT_EQ(str(line.readUntil('=')), "key ");
    EXPECT_EQ(line.getChr(), '=');
    ++line;
    EXPECT_EQ(str(line.readChars(MCharset::getSet(19))), " ");
    EXPECT_EQ(str(line.readChars(MCharset::getSet(19))), "");
    EXPECT_EQ(str(line.readUntil(MCharset::getSet(16))), "value");
    EXPECT_TRUE(line.isEol());
    EXPECT_EQ(line.getChr(), '\0');
}

TEST(MCNString, NestedReadSkipsStopsInsideBrackets)
{
    MCNString s("f(a,(b,c)),d");
    EXPECT_EQ(str(s.readUntil(',', '(', ')')), "f(a,(b,c))");
    EXPECT_EQ(s.getCursor(), 10);
    s.cursorForward();
    EXPECT_EQ(str(s.readUntil(',', '(', ')')), "d");
    MCNString unclosed("(a,b");
    EXPECT_EQ(str(unclosed.readUntil(',', '(', ')')), "(a,b");
}

TEST(MCNString, ReadLineSkipsEmptyLines)
{
    MCNString s("a\n\n\nb\r\nc");
    EXPECT_EQ(str(s.readLine()), "a");
    EXPECT_EQ(s.getChr(), 'b');
    EXPECT_EQ(str(s.readLine()), "b\r");
    EXPECT_EQ(str(s.readLine()), "c");
    EXPECT_TRUE(s.isEol());
    EXPECT_EQ(str(s.readLine()), "");
}

TEST(MCNString, QuotedReadLineKeepsNewlinesInsideQuotes)
{
    MCNString s("a \"b\nc\" d\n\nnext\n\"open\nend");
    EXPECT_EQ(str(s.readLine('"')), "a \"b\nc\" d");
    EXPECT_EQ(s.getChr(), 'n');
    EXPECT_EQ(str(s.readLine('"')), "next");
    EXPECT_EQ(str(s.readLine('"')), "\"open\nend");
    EXPECT_TRUE(s.isEol());
}

TEST(MCNString, CursorStaysInsideTheText)
{
    MCNString s("abcdef");
    s.setCursor(99);
    EXPECT_EQ(s.getCursor(), 6);
    s.cursorBack(10);
    EXPECT_EQ(s.getCursor(), 0);
    s.cursorForward(4);
    s.removeHead(2);
    EXPECT_EQ(s.getCursor(), 2);
    EXPECT_EQ(s.getChr(), 'e');
    s.removeTail(3);
    EXPECT_EQ(s.getCursor(), 1);
    s--;
    EXPECT_EQ(s.getCursor(), 0);
    s.set("zz");
    EXPECT_EQ(s.getCursor(), 0);

    s.cursorForward();
    MCNString copy(s);
    EXPECT_EQ(copy.getCursor(), 0);
}

} // namespace
