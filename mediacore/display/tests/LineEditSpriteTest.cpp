/*
 * Sends keys and times straight to a LineEditSprite's producer and checks what the field makes of
 * them. makeField prepares an active field of 100 x 20, press delivers one key, and the tests then
 * read text, caret position, caret geometry and pixels. A key's outcome shows in the handled flag
 * and in the key code left in the notification. Listener hangs on the same producer, so it sees
 * what the sprite announces while a key is processed and can refuse the key through the result
 * value. Blinking follows the times in the messages, not a clock.
 */
#include "bitmaps/tests/BitmapTestSupport.h"

#include <mediacore/LineEditSprite.h>

#include <mediacore/DisplayNotify.h>

#include <corelib/Link.h>
#include <corelib/RCallback.h>

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

// Expected positions are computed from this font's own getWidth and getHeight, so the tests need
// no fixed glyph sizes.
RFont* testFont()
{
    return globalFonts.newFont("DejaVu Sans", 12, 0, 0.0);
}

// Records the events of a line edit's producer; vetoes keys when asked to.
struct Listener : Linkable {
    // The tests create the listener after makeField, so ids starts empty and holds nothing from
    // the set-up.
    explicit Listener(LineEditSprite& edit)
    {
        edit.getProducer().addCallback(RMemberCallback<Listener>::create(this, &Listener::cb));
    }
    bool cb(int32_t& result, uint32_t id, RBasic*, void*)
    {
        // The filter leaves out other traffic on this producer, such as the kMsgKeyDown that press
        // itself sends; the tests compare ids as a whole list.
        if (id == kMsgLineEditEnter || id == kMsgLineEditKeyAsk || id == kMsgLineEditKeyTaken)
            ids.push_back(id);
        // The veto travels in result alone. The return value stays false, so the message is not
        // marked as handled here.
        if (id == kMsgLineEditKeyAsk && veto)
            result = 1;
        return false;
    }
    std::vector<uint32_t> ids;
    bool veto = false;
};

// handled is the producer's answer; codeAfter is the key code once the handlers have run, which
// shows whether they rewrote it.
struct Press {
    bool handled;
    uint16_t codeAfter;
};

Press press(LineEditSprite& edit, uint16_t code, int32_t virtualKey = 0)
{
    // The reference keeps the notification alive after the send, so its code can still be read for
    // codeAfter.
    PRBasic<KeyNotify> key(new KeyNotify(nullptr, code, 0, virtualKey, 0));
    int32_t result = -1;
    const bool handled = edit.getProducer().sendCallback(result, kMsgKeyDown, key);
    return {handled, key->code};
}

// The first and last column of the surface where the text left alpha.
std::pair<int32_t, int32_t> inkedColumns(const RBitmap& b)
{
    // Both stay -1 when no pixel has alpha; otherwise they are inclusive column numbers.
    int32_t first = -1;
    int32_t last = -1;
    const MSPoint size = b.getBitmapSize();
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t y = 0; y < size.y; ++y)
            if (*bytesAt(b, x, y, kChannelAlpha) != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

// Leaves the caret behind the last character, so callers count their Left presses from the end of
// the text. The positions expected in the tests build on the size of 100 x 20.
void makeField(LineEditSprite& edit, const char* text, bool fullEdit)
{
    edit.setFont(testFont());
    edit.setSize(100, 20);
    edit.setFullEdit(fullEdit);
    edit.setText(text);
    edit.setActive(true);
}

} // namespace

TEST(LineEdit, FullEditWorksAtTheCaret)
{
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    makeField(*edit, "abcd", true);
    // Two steps back from 4 put the caret between b and c.
    press(*edit, kLineEditKeyLeft);
    press(*edit, kLineEditKeyLeft);
    ASSERT_EQ(edit->getCaretPosition(), 2);

    // Backspace removes the b before the caret and moves it from 2 to 1. Delete then removes the c
    // behind the caret and leaves it at 1, and the typed x goes in at 1 and pushes the caret to 2.
    EXPECT_TRUE(press(*edit, kLineEditKeyBackspace).handled);
    EXPECT_STREQ(edit->getText().getStr(), "acd");
    EXPECT_EQ(edit->getCaretPosition(), 1);
    EXPECT_TRUE(press(*edit, kLineEditKeyDelete).handled);
    EXPECT_STREQ(edit->getText().getStr(), "ad");
    EXPECT_EQ(edit->getCaretPosition(), 1);
    EXPECT_TRUE(press(*edit, 'x').handled);
    EXPECT_STREQ(edit->getText().getStr(), "axd");
    EXPECT_EQ(edit->getCaretPosition(), 2);

    // Without full edit the caret belongs at the end of the text, so switching the mode off moves
    // it from 2 to 3.
    edit->setFullEdit(false);
    EXPECT_EQ(edit->getCaretPosition(), 3);
}

TEST(LineEdit, KeysTakenOrRefusedByTheRules)
{
    // taken is the handled answer, not a sign that the text changed: a letter over the limit or
    // outside the charset is swallowed with the text unchanged, while a letter over the maximum
    // width is passed on.
    struct Case {
        const char* name;
        const char* text;
        bool fullEdit;
        int lefts;          // Left presses before the key (full edit)
        int32_t limit;
        // With -1 the rows accept letters of any width they try; 0 refuses even the first letter.
        int32_t maxWidth;
        uint16_t key;
        bool taken;
        const char* after;
        int32_t caret;
    };
    constexpr Case kCases[] = {
        {"append", "ab", false, 0, 10000, -1, 'c', true, "abc", 3},
        {"left without full edit", "ab", false, 0, 10000, -1, kLineEditKeyLeft, false, "ab", 2},
        {"right without full edit", "ab", false, 0, 10000, -1, kLineEditKeyRight, false, "ab", 2},
        {"delete without full edit", "ab", false, 0, 10000, -1, kLineEditKeyDelete, false, "ab", 2},
        {"backspace ignores the caret without full edit", "abc", false, 0, 10000, -1, kLineEditKeyBackspace, true, "ab", 2},
        {"backspace on empty text", "", true, 0, 10000, -1, kLineEditKeyBackspace, true, "", 0},
        {"backspace at caret 0", "ab", true, 2, 10000, -1, kLineEditKeyBackspace, true, "ab", 0},
        {"left at caret 0", "ab", true, 2, 10000, -1, kLineEditKeyLeft, false, "ab", 0},
        {"right at the end", "ab", true, 0, 10000, -1, kLineEditKeyRight, false, "ab", 2},
        {"delete at the end", "ab", true, 0, 10000, -1, kLineEditKeyDelete, false, "ab", 2},
        {"limit reached", "abc", false, 0, 3, -1, 'd', true, "abc", 3},
        {"max width 0", "", false, 0, 10000, 0, 'a', false, "", 0},
        {"outside the charset", "ab", false, 0, 10000, -1, 0x07, true, "ab", 2},
        {"other special key", "ab", false, 0, 10000, -1, 0x105, false, "ab", 2},
        {"modifiers on a special key", "abc", false, 0, 10000, -1, 0x8000 | kLineEditKeyBackspace, true, "ab", 2},
    };
    for (const Case& c : kCases) {
        PRBasic<LineEditSprite> edit(new LineEditSprite);
        makeField(*edit, c.text, c.fullEdit);
        // Limit and width are set after the text, so they are tested against the key and not
        // against the initial text.
        edit->setLimit(c.limit);
        edit->setMaxTextWidth(c.maxWidth);
        for (int i = 0; i < c.lefts; ++i)
            press(*edit, kLineEditKeyLeft);
        EXPECT_EQ(press(*edit, c.key).handled, c.taken) << c.name;
        EXPECT_STREQ(edit->getText().getStr(), c.after) << c.name;
        EXPECT_EQ(edit->getCaretPosition(), c.caret) << c.name;
    }
}

TEST(LineEdit, InactiveFieldPassesKeysOnAndActiveOneReportsThem)
{
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    makeField(*edit, "", false);
    // makeField activates the field, so it has to be switched off again for the first half.
    edit->setActive(false);
    Listener listener(*edit);
    EXPECT_FALSE(press(*edit, 'a').handled);
    EXPECT_STREQ(edit->getText().getStr(), "");
    EXPECT_TRUE(listener.ids.empty());

    edit->setActive(true);
    EXPECT_TRUE(press(*edit, 'a').handled);
    EXPECT_TRUE(press(*edit, kLineEditKeyEnter).handled);
    // A refused key is asked about but not reported as taken.
    EXPECT_FALSE(press(*edit, kLineEditKeyLeft).handled);
    EXPECT_STREQ(edit->getText().getStr(), "a");
    // The letter gives ask and taken, Enter gives ask, enter and taken, and the refused Left gives
    // ask alone.
    const std::vector<uint32_t> expected = {kMsgLineEditKeyAsk, kMsgLineEditKeyTaken, kMsgLineEditKeyAsk,
                                            kMsgLineEditEnter,  kMsgLineEditKeyTaken, kMsgLineEditKeyAsk};
    EXPECT_EQ(listener.ids, expected);
}

TEST(LineEdit, VetoBlocksEveryKeyIncludingEnter)
{
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    makeField(*edit, "ab", false);
    Listener listener(*edit);
    listener.veto = true;
    // The cast gives the braced list one element type, which its deduction requires.
    for (uint16_t key : {uint16_t('c'), kLineEditKeyBackspace, kLineEditKeyEnter})
        EXPECT_TRUE(press(*edit, key).handled) << key;
    EXPECT_STREQ(edit->getText().getStr(), "ab");
    // Each vetoed key is asked about once and goes no further: no taken message and no enter
    // message, although press reports it as handled.
    EXPECT_EQ(listener.ids, std::vector<uint32_t>(3, kMsgLineEditKeyAsk));
}

TEST(LineEdit, KeypadDecimalTypesAComma)
{
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    makeField(*edit, "1", false);
    // The comma expected below depends on the character set, so the test stops here if set 15
    // lacks it.
    ASSERT_TRUE(MCharset::getSet(15).isInSet(','));
    // The virtual key 0x6E is the keypad's decimal key. The code goes in as 0x202E and comes back
    // as a plain 0x2C, so the handler changes the notification itself.
    const Press p = press(*edit, 0x2000 | '.', 0x6E);
    EXPECT_TRUE(p.handled);
    EXPECT_EQ(p.codeAfter, 0x002C);
    EXPECT_STREQ(edit->getText().getStr(), "1,");

    // The digits contain no comma, so the same key is now swallowed without changing the text.
    MCharset digits("0123456789");
    edit->setCharset(digits);
    EXPECT_TRUE(press(*edit, '.', 0x6E).handled);
    EXPECT_STREQ(edit->getText().getStr(), "1,");
}

TEST(LineEdit, AlignmentPlacesTheTextAndCaret)
{
    RFont* font = testFont();
    const int32_t w = font->getWidth("abc");
    ASSERT_GT(w, 0);
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    makeField(*edit, "abc", false);
    const int32_t y = (20 - font->getHeight()) / 2;
    // The field starts centred and the caret stands behind the text: with w = 20 the text begins
    // at 40 and the caret is at 60.
    EXPECT_EQ(edit->getCaretX(), (100 - w) / 2 + w);
    EXPECT_EQ(edit->getCaret()->getOffset(), MSPoint(edit->getCaretX(), y));
    EXPECT_EQ(edit->getCaret()->getSize(), MSPoint(2, font->getHeight() + 2));

    // The reference is taken once and read again after setAlignRight, so the field has to redraw
    // into this same bitmap.
    const RBitmap& surface = *edit->getTextSprite()->getBitmap();
    auto [first, last] = inkedColumns(surface);
    EXPECT_GE(first, (100 - w) / 2);
    EXPECT_LT(last, (100 - w) / 2 + w);

    edit->setAlignRight(true);
    // Right alignment leaves two pixels free, the width of the caret: the text ends before 98 and
    // the caret fills columns 98 and 99.
    EXPECT_EQ(edit->getCaretX(), 100 - w - 2 + w);
    std::tie(first, last) = inkedColumns(surface);
    EXPECT_GE(first, 100 - w - 2);
    EXPECT_LT(last, 98);
    edit->setCentered(false);  // already off: nothing changes
    EXPECT_EQ(edit->getCaretX(), 98);
    edit->setCentered(true);
    EXPECT_EQ(edit->getCaretX(), (100 - w) / 2 + w);
    // With both alignments off the text starts at column 0, so the caret is at w.
    edit->setCentered(false);
    EXPECT_EQ(edit->getCaretX(), w);

    // A text wider than the field: scrolling puts its end at the right edge.
    edit->setText("abcabcabcabcabcabcabcabcabc");
    const int32_t wide = font->getWidth("abcabcabcabcabcabcabcabcabc");
    ASSERT_GT(wide, 100);
    EXPECT_EQ(edit->getCaretX(), wide);
    edit->setScrolling(true);
    EXPECT_EQ(edit->getCaretX(), 100);
}

TEST(LineEdit, PasswordModeShowsStars)
{
    RFont* font = testFont();
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    edit->setPasswordMode(true);
    makeField(*edit, "abc", true);
    press(*edit, kLineEditKeyLeft);
    const int32_t x = (100 - font->getWidth("***")) / 2;
    // One Left from the end leaves two characters before the caret, measured as two stars.
    EXPECT_EQ(edit->getCaretX(), x + font->getWidth("**"));

    // In password mode the width limit measures the stars.
    edit->setMaxTextWidth(font->getWidth("****"));
    EXPECT_TRUE(press(*edit, 'W').handled);
    // The first W makes four stars, which just fit; a fifth would exceed the width, so the key is
    // refused and passed on.
    EXPECT_FALSE(press(*edit, 'W').handled);
    EXPECT_STREQ(edit->getText().getStr(), "abWc");
}

TEST(LineEdit, CaretBlinksOnlyWhileActive)
{
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    makeField(*edit, "ab", false);
    struct Step {
        bool active;
        int32_t time;
        int alpha;
    };
    // One field runs through all steps. The active times agree with phases of 500: 1200 and 2499
    // fall in phases 2 and 4 and show the caret, 1700 falls in phase 3 and hides it. At 3100 it is
    // hidden because the field is inactive, and a negative time must still give a shown caret.
    constexpr Step kSteps[] = {{true, 1200, 255}, {true, 1700, 0}, {true, 2499, 255}, {false, 3100, 0}, {true, -200, 255}};
    for (const Step& s : kSteps) {
        edit->setActive(s.active);
        PRBasic<TimeNotify> step(new TimeNotify(nullptr, 0, s.time));
        int32_t result = 0;
        edit->getProducer().sendCallback(result, kMsgTime, step);
        EXPECT_EQ(edit->getCaret()->getAlpha(), s.alpha) << s.time;
    }
}

TEST(LineEdit, NothingIsDrawnWithoutSizeOrFont)
{
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    edit->setSize(100, 20);
    // The size is set, so the missing font alone keeps text and caret from being drawn.
    edit->setText("abc");
    EXPECT_EQ(edit->getCaretX(), 0);
    EXPECT_EQ(edit->getCaret()->getSize(), MSPoint(0, 0));
    EXPECT_EQ(inkedColumns(*edit->getTextSprite()->getBitmap()).first, -1);
}

TEST(LineEdit, FrameShowsTheTextAndTheShownCaret)
{
    PRBasic<LineEditSprite> edit(new LineEditSprite);
    makeField(*edit, "abc", false);
    edit->setAlignRight(true);
    edit->setTextColor(0x00FFFFFF, 255);
    // The time message brings the caret into its shown phase before the frame is rendered.
    PRBasic<TimeNotify> step(new TimeNotify(nullptr, 0, 100));
    int32_t result = 0;
    edit->getProducer().sendCallback(result, kMsgTime, step);

    // The frame is ten columns wider than the field, so column 100 already lies outside it.
    PRBasic<RBitmap> frame(makeBitmap(6, 110, 20).release());
    edit->renderToBitmap(MSRect(0, 0, 110, 20), frame, MSPoint(), true);
    const int32_t caretY = edit->getCaret()->getOffset().y;
    // The caret bar in its red (0xA0 in 5-6-5), two pixels wide at caret x.
    EXPECT_EQ(word(*frame, 98, caretY + 1), 0xA000);
    // In 5-6-5 the red 0xA0 keeps its upper five bits, 20, and 20 shifted left by 11 is 0xA000.
    EXPECT_EQ(word(*frame, 99, caretY + 1), 0xA000);
    EXPECT_EQ(word(*frame, 100, caretY + 1), 0x0000);
    // White text left of the caret, nothing of it at the left edge.
    int32_t white = 0;
    // Counts fully white pixels; softened glyph edges have other values and do not add to it.
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 98; ++x)
            white += word(*frame, x, y) == 0xFFFF;
    EXPECT_GT(white, 0);
    for (int32_t y = 0; y < 20; ++y)
        EXPECT_EQ(word(*frame, 0, y), 0x0000) << y;
}
