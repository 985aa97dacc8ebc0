/*
 * Checks two walkers over block texts, one for braces and one for tags, that share the same calls.
 * Each splits a block into type, name and data as views of the text, and stands on the first block
 * once constructed. goFirstBlock starts over, goNextBlock goes on from the current block, and both
 * can take a count or a type and name. allBlocks collects the whole walk, so a table of texts and
 * expected blocks covers the syntax.
 */
#include <corelib/ParseBlocks.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty view may have no start address, and std::string must not be built from a null pointer.
std::string str(MCString const& s) { return std::string(s.getStartAdr() ? s.getStartAdr() : "", static_cast<size_t>(s.strLen())); }

struct Block {
    std::string type, name, data;
    bool operator==(Block const&) const = default;
};

// Lets a failed comparison print the blocks; it has to share the namespace of Block for the test
// library to find it.
std::ostream& operator<<(std::ostream& out, Block const& b)
{
    return out << "{" << b.type << "|" << b.name << "|" << b.data << "}";
}

template <class Walker>
Block current(Walker const& w)
{
    return {str(w.getActType()), str(w.getActName()), str(w.getActData())};
}

template <class Walker>
std::vector<Block> allBlocks(char const* text)
{
    Walker w(text);
    std::vector<Block> blocks;
    for (bool ok = w.goFirstBlock(); ok; ok = w.goNextBlock())
        blocks.push_back(current(w));
    return blocks;
}

TEST(ParseBlocks, SplitsTypeNameAndData)
{
    struct Case {
        char const* text;
        std::vector<Block> blocks;
    };
    // Only the first '=' and the first ':' after it split, and only outside inner braces:
    // {a=b=c:d:e} gives a, b=c and d:e. Without either sign everything is data. Blanks around the
    // parts are cut. The walk ends at the first text that is not a complete block.
    const Case cases[] = {
        {"  {a=b:c}{}{ d }", {{"a", "b", "c"}, {"", "", ""}, {"", "", "d"}}},
        {"{ Werkzeug = Hammer : BUTTON {...} ID 7 }", {{"Werkzeug", "Hammer", "BUTTON {...} ID 7"}}},
        {"{a:{x:y}}", {{"a", "", "{x:y}"}}},
        {"{ t = n }", {{"t", "n", ""}}},
        {"{ t = n : }", {{"t", "n", ""}}},
        {"{x{=}y:z}", {{"x{=}y", "", "z"}}},  // '=' inside braces does not split
        {"{a=b=c:d:e}", {{"a", "b=c", "d:e"}}},
        {"\r\n\t{ a : 1 }\n{ b : 2 }\n", {{"a", "", "1"}, {"b", "", "2"}}},
        {"{a:b", {}},          // the closing brace is missing
        {"{a:{b}", {}},
        {"x{a:b}", {}},        // a block must come first
        {"", {}},
        {"{a:b} junk {c:d}", {{"a", "", "b"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(allBlocks<ParseBlocks>(c.text), c.blocks) << c.text;
}

TEST(ParseBlocks, AfterTheLastBlockEverythingIsEmpty)
{
    ParseBlocks p("{a=b:c}");
    EXPECT_EQ(current(p), (Block{"a", "b", "c"}));
    EXPECT_FALSE(p.goNextBlock());
    EXPECT_EQ(current(p), (Block{}));
    EXPECT_FALSE(p.goNextBlock());
}

TEST(ParseBlocks, FindsBlocksByCountTypeAndName)
{
    const char* text = "{Werkzeug=Hammer:1}{Werkzeug=Zange:2}{Raum=Keller:3}{werkzeug=zange:4}";
    ParseBlocks p(text);
    // Counts start at 1, so 3 is the third block; 5 fails because there are only four.
    EXPECT_TRUE(p.goFirstBlock(3));
    EXPECT_EQ(str(p.getActData()), "3");
    EXPECT_TRUE(p.goFirstBlock(1));
    EXPECT_EQ(str(p.getActData()), "1");
    EXPECT_FALSE(p.goFirstBlock(5));
    EXPECT_TRUE(p.goFirstBlock(0));   // nothing read
    EXPECT_TRUE(p.goFirstBlock("RAUM"));
    EXPECT_EQ(str(p.getActData()), "3");
    EXPECT_TRUE(p.goFirstBlock("WERKZEUG", "ZANGE"));
    EXPECT_EQ(str(p.getActData()), "2");
    // The search goes on behind the block found before and ignores case, so it reaches the fourth
    // block. None is left for the call after that.
    EXPECT_TRUE(p.goNextBlock("Werkzeug", "Zange"));
    EXPECT_EQ(str(p.getActData()), "4");
    EXPECT_FALSE(p.goNextBlock("Werkzeug"));
    EXPECT_TRUE(p.goFirstBlock());
    // From the first block, two steps lead to the third.
    EXPECT_TRUE(p.goNextBlock(2));
    EXPECT_EQ(str(p.getActData()), "3");
    EXPECT_FALSE(p.goFirstBlock("Fenster"));
    p.clear();
    EXPECT_FALSE(p.goFirstBlock());
}

TEST(ParseTagBlocks, ReadsTaggedBlocksWithNesting)
{
    struct Case {
        char const* text;
        std::vector<Block> blocks;
    };
    // Text between blocks is skipped here. An inner tag of the same type is counted, so the outer
    // block ends at its own closing tag. Of two name attributes the last one holds, with or
    // without quotes.
    const Case cases[] = {
        {"<tool name=Hammer>BUTTON 7</tool><room NAME=\"Keller\"></room>",
         {{"tool", "Hammer", "BUTTON 7"}, {"room", "Keller", ""}}},
        {"x <a>1<a>2</a>3</A> y <b name=p name=q>z</b>", {{"a", "", "1<a>2</a>3"}, {"b", "q", "z"}}},
        {"<a>1<b>2</b>", {}},    // no closing tag
        {"</a><a>x</a>", {{"a", "", "x"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(allBlocks<ParseTagBlocks>(c.text), c.blocks) << c.text;
}

TEST(ParseTagBlocks, FindsBlocksByTypeAndName)
{
    ParseTagBlocks p("<msg name=a>1</msg><msg name=b>2</msg><other>3</other>");
    EXPECT_EQ(current(p), (Block{"msg", "a", "1"}));
    EXPECT_TRUE(p.goFirstBlock("MSG", "B"));
    EXPECT_EQ(str(p.getActData()), "2");
    // The search starts behind the second msg block, and after the last block the current one is
    // empty.
    EXPECT_TRUE(p.goNextBlock("other"));
    EXPECT_FALSE(p.goNextBlock());
    EXPECT_EQ(current(p), (Block{}));
    EXPECT_TRUE(p.goFirstBlock(2));
    EXPECT_EQ(str(p.getActName()), "b");
}

} // namespace
