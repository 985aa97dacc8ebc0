// The clipboard behaviour over the headless clipboard: the engine's lists,
// what other programs see of them, foreign text read as bytes up to a NUL
// within its block, and the switch to reading the system clipboard when
// another program takes it.
#include "LayerTestSupport.h"

#include <mediacore/BehaviourClipboard.h>
#include <mediacore/RootMessages.h>

#include <platform/MessageQueue.h>
#include <platform/OleData.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Delivers what is queued for the windows of this thread and returns once the queue is empty. The
// behaviour learns of a lost clipboard through such a message, so its mode is stale until this has
// run.
void pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// Looks at the clipboard as another program would, through an OLE data object. The formats come
// back in the order offered, and the tests compare that order too.
std::vector<CLIPFORMAT> systemFormats()
{
    COleDataObject object;
    object.AttachClipboard();
    object.BeginEnumFormats();
    std::vector<CLIPFORMAT> formats;
    FORMATETC f;
    while (object.GetNextFormat(&f))
        formats.push_back(f.cfFormat);
    return formats;
}

std::string systemData(CLIPFORMAT format)
{
    COleDataObject object;
    object.AttachClipboard();
    HGLOBAL block = object.GetGlobalData(format);
    if (!block)
        return "<none>";
    // The length comes from the block and not from a NUL, so a missing or extra terminator shows
    // in the comparison.
    std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    // The handle belongs to the caller here and has to be freed after unlocking.
    GlobalFree(block);
    return bytes;
}

// Copies by the stored length instead of stopping at the first NUL.
std::string textOf(ClipboardElement* element)
{
    MString text = element->getText();
    return std::string(text.getStrPtr(), static_cast<size_t>(text.strLen()));
}

PRBasic<ClipboardElement> textElement(const char* text)
{
    PRBasic<ClipboardElement> e(new ClipboardElement);
    e->setText(text);
    return e;
}

class ClipboardBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with a foreign owner holding nothing.
        platform::takeClipboardAsForeignOwner({});
        // Delivers the messages of the change of owner before the behaviour exists, so that they
        // cannot switch its mode in the middle of a test.
        pump();
        clipboard = new BehaviourClipboard;
        root = new RMultiLayer;
        layer = new RLayer;
        root->addLayer(layer);
        // The behaviour is linked to the root only. Tests send their messages from the child
        // layer, which shows that they find their way up.
        clipboard->setBehaviourObject(&root->getProducer(), root);
    }
    // Unlinks while the root is still alive; the members are released only afterwards.
    void TearDown() override { clipboard->setBehaviourObject(nullptr, nullptr); }

    PRBasic<BehaviourClipboard> clipboard;
    PRBasic<RMultiLayer> root;
    PRBasic<RLayer> layer;
};

TEST(ClipboardList, ElementsAndLookups)
{
    PRBasic<ClipboardList> list(new ClipboardList);
    PRBasic<RBasic> object(new RBasic);
    PRBasic<ClipboardElement> byId(new ClipboardElement), byName(new ClipboardElement);
    byId->setInternal(7, object);
    byName->setInternal("Auswahl", new RMemFile);
    list->addElement(textElement("Hallo"));
    list->addElement(byId);
    list->addElement(byName);
    EXPECT_EQ(list->findInternalElement(7), byId);
    // An element stored under a name is also found under the number 1, while its name has to match
    // in case.
    EXPECT_EQ(list->findInternalElement(1), byName);
    EXPECT_EQ(list->findInternalElement("Auswahl"), byName);
    EXPECT_EQ(list->findInternalElement("auswahl"), nullptr);
    EXPECT_EQ(textOf(list->findExternalElement(CF_TEXT)), "Hallo");
    EXPECT_EQ(list->findExternalElement(2), nullptr);
    EXPECT_EQ(byId->getInternalPtr(), object);
    EXPECT_NE(byName->getInternalFile(), nullptr);
    // Asked for the wrong kind, elements answer empty.
    EXPECT_EQ(byId->getText().strLen(), 0);
    EXPECT_EQ(list->findExternalElement(CF_TEXT)->getInternalPtr(), nullptr);
    EXPECT_EQ(list->findExternalElement(CF_TEXT)->getInternalFile(), nullptr);
}

TEST_F(ClipboardBehaviourTest, TheOwnListIsOfferedWithoutItsInternalElements)
{
    PRBasic<ClipboardList> list(new ClipboardList);
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // gap the "e" would become part of \xdf.
    list->addElement(textElement("Gr\xfc\xdf" "e"));
    PRBasic<ClipboardElement> internal(new ClipboardElement);
    internal->setInternal(7, new RBasic);
    list->addElement(internal);
    PRBasic<ClipboardElement> announced(new ClipboardElement);
    // An element with a format but no data: the format is listed for other programs, yet asking
    // for it yields nothing.
    announced->kind = kClipOut;
    announced->id = 49000;
    list->addElement(announced);
    EXPECT_TRUE(createMessageSetClipboard(layer, list));
    EXPECT_EQ(clipboard->getMode(), 1);
    // Plain CF_TEXT: the text and its NUL, no length before it.
    EXPECT_EQ(systemFormats(), (std::vector<CLIPFORMAT>{CF_TEXT, 49000}));
    EXPECT_EQ(systemData(CF_TEXT), std::string("Gr\xfc\xdf" "e") + '\0');
    EXPECT_EQ(systemData(49000), "<none>");
    PRBasic<ClipboardList> back;
    EXPECT_TRUE(createMessageGetClipboard(layer, &back));
    // While the engine owns the clipboard it hands back the very same list, so internal elements
    // stay reachable inside the program.
    EXPECT_EQ(back, list);
    int32_t result = 0;
    EXPECT_TRUE(createRootMessage(layer, kMsgHasClipboardData, nullptr, result));
    EXPECT_EQ(result, 1);
}

TEST_F(ClipboardBehaviourTest, EmptyAndInternalOnlyListsStillOwnTheClipboard)
{
    EXPECT_TRUE(createMessageClearClipboard(layer));
    EXPECT_EQ(clipboard->getMode(), 1);
    // Owning the clipboard and having data are separate answers: after clearing, the mode stays 1
    // but there is nothing to paste.
    EXPECT_FALSE(clipboard->checkClipboardData());
    EXPECT_TRUE(systemFormats().empty());

    PRBasic<ClipboardList> list(new ClipboardList);
    PRBasic<ClipboardElement> internal(new ClipboardElement);
    internal->setInternal("Objekt", new RBasic);
    list->addElement(internal);
    clipboard->setClipboard(list);
    EXPECT_EQ(clipboard->getMode(), 1);
    // Internal elements count as data for the engine although other programs see no format at all.
    EXPECT_TRUE(clipboard->checkClipboardData());
    EXPECT_TRUE(systemFormats().empty());
    EXPECT_EQ(clipboard->getClipboard(), list);
}

TEST_F(ClipboardBehaviourTest, AForeignOwnerSwitchesToReadingTheSystemClipboard)
{
    PRBasic<ClipboardList> list(new ClipboardList);
    list->addElement(textElement("eigen"));
    clipboard->setClipboard(list);
    // The explicit length 10 keeps the NUL and the "rest" behind it (5 + 1 + 4); a plain literal
    // would end at "fremd". The second list announces format 9 without data.
    ASSERT_TRUE(platform::takeClipboardAsForeignOwner({{CF_TEXT, std::string("fremd\0rest", 10)}, {5, "xy"}}, {9}));
    EXPECT_EQ(clipboard->getMode(), 1) << "the loss arrives as a message";
    pump();
    EXPECT_EQ(clipboard->getMode(), 0);
    EXPECT_TRUE(clipboard->checkClipboardData());
    PRBasic<ClipboardList> foreign;
    EXPECT_TRUE(createMessageGetClipboard(layer, &foreign));
    ASSERT_NE(static_cast<ClipboardList*>(foreign), list);
    // Two formats with data and the one that is only announced.
    ASSERT_EQ(foreign->getSize(), 3);
    EXPECT_EQ(foreign->getElement(0)->kind, kClipIn);
    // Has to be checked before the text is read: foreign data is fetched on demand, and
    // dataPresent turns true only then.
    EXPECT_FALSE(foreign->getElement(0)->dataPresent);
    EXPECT_EQ(textOf(foreign->findExternalElement(CF_TEXT)), "fremd");
    EXPECT_TRUE(foreign->findExternalElement(CF_TEXT)->dataPresent);
    // Not text, or announced without data: empty.
    EXPECT_EQ(foreign->findExternalElement(5)->getText().strLen(), 0);
    EXPECT_EQ(foreign->findExternalElement(9)->getText().strLen(), 0);
}

TEST_F(ClipboardBehaviourTest, ForeignTextWithoutNulEndsWithItsBlock)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The blocks are 9, 1, 0 and 3 bytes long. The first has no NUL, so reading has to stop at
    // byte 9; the last stops at its NUL and drops the "b". Strings with a NUL inside need their
    // length given, or they would be cut short here already.
    const Case cases[] = {
        {"ohne Ende", "ohne Ende"},
        {std::string("\0", 1), ""},
        {"", ""},
        {std::string("a\0b", 3), "a"},
    };
    for (const Case& c : cases) {
        platform::takeClipboardAsForeignOwner({{CF_TEXT, c.bytes}});
        // Without this the list read below could still be that of the previous case.
        pump();
        PRBasic<ClipboardList> foreign(clipboard->getClipboard());
        ASSERT_NE(static_cast<ClipboardList*>(foreign), nullptr);
        ClipboardElement* text = foreign->findExternalElement(CF_TEXT);
        ASSERT_NE(text, nullptr);
        // The four sizes differ, so the printed byte count names the case that failed.
        EXPECT_EQ(textOf(text), c.text) << c.bytes.size();
    }
}

} // namespace
