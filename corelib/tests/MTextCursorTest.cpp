/*
 * Runs the same tests on the view MCNString and the owning MNString: through cuts, moves and new
 * text the cursor must stay between 0 and the length. TypeParam is the class under test, so a body
 * can use only what both offer.
 */
#include <corelib/MCString.h>
#include <corelib/MNString.h>

#include <corelib/MCharset.h>

#include <gtest/gtest.h>

namespace {

// The view and the owning string share one cursor; each must keep it on the
// text through its own edits.
template <class Text>
class TextCursor : public testing::Test {};
using CursorTexts = testing::Types<MCNString, MNString>;
TYPED_TEST_SUITE(TextCursor, CursorTexts);

TYPED_TEST(TextCursor, FollowsTheTextWhenCharactersAreCutOff)
{
    MCharset const& blank = MCharset::getSet(16);
    TypeParam s("  abc  ");
    // The cursor is on 'c'. Two blanks go in front of it, so it drops to 2 and still reads 'c'.
    s.setCursor(4);
    s.removeHead(blank);
    EXPECT_EQ(s.getCursor(), 2);
    EXPECT_EQ(s.getChr(), 'c');
    s.removeTail(blank);
    EXPECT_EQ(s.strLen(), 3);
    EXPECT_EQ(s.getCursor(), 2);
    s.setCursor(3);
    s.removeTail(1);
    EXPECT_EQ(s.getCursor(), 2);
    EXPECT_TRUE(s.isEol());
    s.removeHead(5);
    EXPECT_EQ(s.strLen(), 0);
    EXPECT_EQ(s.getCursor(), 0);
}

TYPED_TEST(TextCursor, MovesStayInsideTheText)
{
    TypeParam s("abc");
    ++s;
    s++;
    EXPECT_EQ(s.getChr(), 'c');
    s.cursorForward(1 << 30);
    EXPECT_EQ(s.getCursor(), 3);
    EXPECT_EQ(s.getChr(), '\0');
    --s;
    s.cursorBack(1 << 30);
    EXPECT_EQ(s.getCursor(), 0);
    s.setCursor(-5);
    EXPECT_EQ(s.getCursor(), 0);
}

TYPED_TEST(TextCursor, NewTextReadsFromTheStart)
{
    TypeParam s("abcdef");
    s.setCursor(4);
    s.set("xyz");
    EXPECT_EQ(s.getCursor(), 0);
    s.setCursor(2);
    TypeParam copy(s);
    // A copy takes the text but starts reading at 0.
    EXPECT_EQ(copy.getCursor(), 0);
    s.clear();
    EXPECT_EQ(s.getCursor(), 0);
    EXPECT_TRUE(s.isEol());
}

} // namespace
