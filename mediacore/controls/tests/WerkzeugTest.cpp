// Tools read from their blocks of the tool list: a table of blocks, and the
// tool list file read through the file manager of a test drive.
#include <mediacore/Werkzeug.h>

#include "ControlTestSupport.h"

#include <mediacore/ToolLayer.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A fresh tool is initialised from the data string of each row and its getters are compared with
// that row, so the table records the parsing rules. Block names and mode items match without
// regard to case, spaces around a value are dropped, and unknown names or items are skipped. A
// block without its closing brace has no effect: "{ID: 5}{MODE: CLICK" gives the id 5 but no click
// mode.
TEST(WerkzeugTest, ToolBlocks)
{
    struct Case {
        const char* what;
        const char* data;
        const char* cursor;
        MSPoint hotspot;
        const char* prefix1;
        const char* prefix2;
        int32_t id;
        bool click;
        bool drag;
        const char* pop;
        const char* lolli;
    };
    // A later MODE block replaces the earlier one instead of adding to it, so CLICK followed by
    // DRAG leaves drag alone. Numbers end at the first character that is no digit: 12abc reads as
    // 12 and x as 0. Values out of range stop at a limit: the id -99999999999 becomes -2147483648,
    // and the hotspot part -2000000 becomes -1048576.
    const Case cases[] = {
        {"empty", "", "", {0, 0}, "", "", 0, false, false, "", ""},
        {"no BUTTON", "{ID: 4}{MODE: CLICK}", "", {0, 0}, "", "", 4, true, false, "", ""},
        {"modes in lower case", "{MODE: click,drag}", "", {0, 0}, "", "", 0, true, true, "", ""},
        {"other mode items", "{MODE: , Drag , hover,}", "", {0, 0}, "", "", 0, false, true, "", ""},
        {"cursor", "{CURSOR: {FILE:  Common\\Cursor\\Hand.ani }{HOTSPOT: 3 , -4}{prefix1: hand}{PREFIX2: grab}{X: y}}",
         "Common\\Cursor\\Hand.ani", {3, -4}, "hand", "grab", 0, false, false, "", ""},
        {"descriptions", "{DESCRIPTION=POP: p.wav}{DESCRIPTION=lolli:  l.wav }{DESCRIPTION=OTHER: o.wav}", "", {0, 0},
         "", "", 0, false, false, "p.wav", "l.wav"},
        {"another description name only", "{DESCRIPTION=Hinweis: h.wav}{DESCRIPTION: x.wav}", "", {0, 0}, "", "", 0,
         false, false, "", ""},
        {"a later block overwrites", "{ID: 3}{MODE: CLICK}{ID: 9}{MODE: DRAG}{DESCRIPTION=POP: a}{DESCRIPTION=POP: b}",
         "", {0, 0}, "", "", 9, false, true, "b", ""},
        {"numbers as atol reads them", "{ID: 12abc}{CURSOR: {HOTSPOT: x}}", "", {0, 0}, "", "", 12, false, false, "",
         ""},
        {"huge numbers are held", "{ID: -99999999999}{CURSOR: {HOTSPOT: 99999999999, -2000000}}", "", {1048576, -1048576},
         "", "",
         -2147483647 - 1, false, false, "", ""},
        {"unclosed block", "{ID: 5}{MODE: CLICK", "", {0, 0}, "", "", 5, false, false, "", ""},
    };
    for (const Case& c : cases) {
        PRBasic<RMultiLayer> group = new RMultiLayer;
        PRBasic<Werkzeug> tool = new Werkzeug;
        tool->init(MCString("Hand"), MCString(c.data), MSPoint(10, 20), group, 10003);
        EXPECT_STREQ(tool->name.getStr(), "Hand") << c.what;
        EXPECT_STREQ(tool->getCursorFile().getStr(), c.cursor) << c.what;
        EXPECT_EQ(tool->getHotspot(), c.hotspot) << c.what;
        EXPECT_STREQ(tool->getPrefix1().getStr(), c.prefix1) << c.what;
        EXPECT_STREQ(tool->getPrefix2().getStr(), c.prefix2) << c.what;
        EXPECT_EQ(tool->getId(), c.id) << c.what;
        EXPECT_EQ(tool->isClickMode(), c.click) << c.what;
        EXPECT_EQ(tool->isDragMode(), c.drag) << c.what;
        EXPECT_STREQ(tool->getPopDescription().getStr(), c.pop) << c.what;
        EXPECT_STREQ(tool->getLolliDescription().getStr(), c.lolli) << c.what;
        EXPECT_TRUE(tool->countsForStepping()) << c.what;
        // The button exists even when the data has no BUTTON block. It takes its parent, offset
        // and priority from the arguments of init, not from the data.
        RButton* button = tool->getButton();
        EXPECT_EQ(button->getParent(), group) << c.what;
        EXPECT_EQ(button->getOffset(), MSPoint(10, 20)) << c.what;
        EXPECT_EQ(button->getPriority(), 10003) << c.what;
        EXPECT_EQ(button->getSprite()->getBitmap(), nullptr) << c.what << ": a button never initialised";
    }
}

TEST(WerkzeugTest, TheButtonBlockReachesTheButtonAndTheToolTakesItsButtonAlong)
{
    PRBasic<RMultiLayer> group = new RMultiLayer;
    PRBasic<Werkzeug> tool = new Werkzeug;
    // The inner MODE belongs to the button and is separate from the click and drag modes of the
    // tool. With two BUTTON blocks the later one decides, hence kAlternate below.
    tool->init(MCString("Lupe"), MCString("{BUTTON: {MODE: MANUAL}}{BUTTON: {MODE: ALTERNATE}}"), MSPoint(0, 0),
               group, 1);
    EXPECT_EQ(tool->getButton()->getMode(), RButton::kAlternate);
    tool->overrideDescription(MCString("neu.wav"));
    EXPECT_STREQ(tool->getPopDescription().getStr(), "neu.wav");
    EXPECT_STREQ(tool->getLolliDescription().getStr(), "neu.wav");
    // An empty text counts as a value too: it clears both descriptions rather than leaving
    // "neu.wav" in place.
    tool->overrideDescription(MCString(""));
    EXPECT_STREQ(tool->getPopDescription().getStr(), "");
    EXPECT_STREQ(tool->getLolliDescription().getStr(), "");
    EXPECT_EQ(group->getFirstLayer(), tool->getButton());
    // This drops the test's reference to the tool. The group has its own pointer here, so it
    // outlives the tool and can still be asked whether the button left with it.
    tool = nullptr;
    EXPECT_EQ(group->getFirstLayer(), nullptr);
}

TEST(WerkzeugTest, TheToolListFileIsReadThroughTheFileManager)
{
    controltest::TestDrive drive;
    PRBasic<ToolLayer> bar = new ToolLayer;
    bar->initTools(MCString("{Werkzeug=Hand: 1, 2}"), false);
    EXPECT_EQ(bar->getTools().getFirst(), nullptr) << "a missing file gives no tool";
    EXPECT_STREQ(bar->getActiveToolName().getStr(), "");

    // The file is added after the first bar was tried, so the same drive serves both the missing
    // and the present case.
    drive.tree.file("Common/Tools/ToolList.txt", "{Werkzeug=Hand: {ID: 2}{CURSOR: {prefix1: hand}}}\r\n"
                                                 "{Werkzeug=Auge: {ID: 3}}");
    bar = new ToolLayer;
    // The bar's list gives names and positions, the file gives the blocks of a tool. Hand
    // therefore gets its offset 1, 2 from here and its id 2 from the file, while Nase, which the
    // file does not know, yields no tool.
    bar->initTools(MCString("{werkzeug=hand: 1, 2}{Werkzeug=Nase: 3, 4}{Werkzeug=Auge: 5, 6}"), false);
    Werkzeug* hand = bar->findTool(MCString("HAND"));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getId(), 2);
    EXPECT_STREQ(hand->getPrefix1().getStr(), "hand");
    EXPECT_EQ(hand->getButton()->getOffset(), MSPoint(1, 2));
    ASSERT_NE(bar->findTool(MCString("Auge")), nullptr);
    EXPECT_EQ(bar->findTool(MCString("Nase")), nullptr);
}

} // namespace
