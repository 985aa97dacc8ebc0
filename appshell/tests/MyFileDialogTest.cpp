// The file dialog: flags, filter list, default extension, and the folder and
// filter it remembers in the profile, over the scripted chooser.
#include "MyAppTestSupport.h"

#include <appshell/MyFileDialog.h>

#include <gtest/gtest.h>

using namespace mywintest;

namespace {

using Strings = std::vector<std::string>;

// The registry is declared before the application and so outlives it; each test begins with an
// empty profile.
class MyFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Scripted answers are shared by the whole program; one left over would be taken by the
        // next dialog.
        platform::clearFileDialogAnswers();
        ASSERT_TRUE(app.splashInit());
    }
    void TearDown() override { platform::clearFileDialogAnswers(); }

    std::string stored(const char* entry)
    {
        return static_cast<LPCSTR>(app.GetProfileString("FilePaths", entry, "<none>"));
    }

    ScopedRegistry registry;
    TestApp app;
};

// Opening demands that path and file exist, saving asks before overwriting, and multiple selection
// adds its flag to either.
TEST_F(MyFileDialogTest, FlagsFollowTheKindOfDialog)
{
    constexpr DWORD kAlways = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    struct Case {
        bool open;
        bool multiple;
        DWORD flags;
    };
    const Case kCases[] = {
        {true, false, kAlways | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST},
        {true, true, kAlways | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT},
        {false, false, kAlways | OFN_OVERWRITEPROMPT},
        {false, true, kAlways | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT},
    };
    for (const Case& c : kCases) {
        MyFileDialog dialog(c.open, nullptr, c.multiple);
        EXPECT_EQ(dialog.m_ofn.Flags, c.flags) << c.open << c.multiple;
        // Filter indexes count from 1, so this is the first pair of the list.
        EXPECT_EQ(dialog.m_ofn.nFilterIndex, 1u);
        // With no answer waiting the dialog is cancelled, yet the request is still recorded and
        // can be checked.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // nothing scripted
        platform::FileDialogRequest request = platform::lastFileDialogRequest();
        EXPECT_EQ(request.open, c.open);
        EXPECT_EQ(request.filters, (Strings{"all files (*.*)", "*.*"}));
    }
}

TEST_F(MyFileDialogTest, TextsReachTheChooser)
{
    MyFileDialog dialog(false, nullptr, false);
    // Quotes, a semicolon and $( ) mean something to a shell; the title must arrive character for
    // character.
    dialog.setTitle("Spielstand \"sichern\"; $(rm -rf)");
    dialog.setInitDir("C:\\Spiele");
    dialog.setDefExtension(".sav");
    dialog.setFilters("A|*.a|B|*.b");
    dialog.DoModal();
    platform::FileDialogRequest request = platform::lastFileDialogRequest();
    EXPECT_EQ(request.title, "Spielstand \"sichern\"; $(rm -rf)");
    EXPECT_EQ(request.initialDir, "C:\\Spiele");
    EXPECT_EQ(request.defaultExtension, "sav");
    EXPECT_EQ(request.filters, (Strings{"A", "*.a", "B", "*.b"}));
    // The list ends in an empty string: two NULs after the last pattern.
    // The list is the text's 11 bytes and two more.
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrFilter, 13), std::string("A\0*.a\0B\0*.b\0\0", 13));

    dialog.setDefExtension("txt");
    EXPECT_STREQ(dialog.m_ofn.lpstrDefExt, "txt");
    dialog.setDefExtension(".txt");
    EXPECT_STREQ(dialog.m_ofn.lpstrDefExt, "txt");
    // Even an empty list needs both NULs, since a reader looks for the empty string that ends it.
    dialog.setFilters("");
    EXPECT_EQ(dialog.m_ofn.lpstrFilter[0], '\0');
    EXPECT_EQ(dialog.m_ofn.lpstrFilter[1], '\0');
}

TEST_F(MyFileDialogTest, RegistryKeyRestoresFolderAndFilter)
{
    MyFileDialog fresh(true, nullptr, false);
    fresh.setInitDir("C:\\Vorgabe");
    // With nothing stored under the key, the folder set before and the first filter stay.
    fresh.setRegKey("bild");
    EXPECT_EQ(fresh.m_ofn.nFilterIndex, 1u);
    EXPECT_STREQ(fresh.m_ofn.lpstrInitialDir, "C:\\Vorgabe");

    // The key gets "_path" and "_filter" appended within one section, and the index is stored as
    // text.
    app.WriteProfileString("FilePaths", "bild_path", "C:\\Bilder\\");
    app.WriteProfileString("FilePaths", "bild_filter", "3");
    MyFileDialog remembered(true, nullptr, false);
    remembered.setRegKey("bild");
    // The stored 3 is taken as it is, although this dialog was given no filter list of its own.
    EXPECT_EQ(remembered.m_ofn.nFilterIndex, 3u);
    EXPECT_STREQ(remembered.m_ofn.lpstrInitialDir, "C:\\Bilder\\");

    // An index below 1 is no valid position, so the dialog falls back to the first filter.
    app.WriteProfileString("FilePaths", "bild_filter", "-7");
    MyFileDialog damaged(true, nullptr, false);
    damaged.setRegKey("bild");
    EXPECT_EQ(damaged.m_ofn.nFilterIndex, 1u);
}

TEST_F(MyFileDialogTest, FoldersAreRememberedWhileTheDialogRuns)
{
    MyFileDialog dialog(true, nullptr, false);
    dialog.setFilters("A|*.a|B|*.b");
    dialog.setRegKey("level");
    std::vector<std::string> seenWhileOpen;
    platform::FileDialogAnswer answer;
    // The folders the user passes through while the dialog is open; the chosen file lies in the
    // last.
    answer.folders = {"C:\\Spiele", "C:\\Spiele\\Level"};
    answer.pathName = "C:\\Spiele\\Level\\eins.lvl";
    answer.filterIndex = 2;
    platform::pushFileDialogAnswer(answer);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(static_cast<LPCSTR>(dialog.GetPathName()), "C:\\Spiele\\Level\\eins.lvl");
    EXPECT_STREQ(static_cast<LPCSTR>(dialog.GetFileName()), "eins.lvl");
    // The chosen file's folder, its "\" kept, and the filter taken.
    EXPECT_EQ(stored("level_path"), "C:\\Spiele\\Level\\");
    EXPECT_EQ(stored("level_filter"), "2");

    // A folder visited and then cancelled is stored all the same.
    platform::FileDialogAnswer cancelled;
    cancelled.folders = {"D:\\Anderswo"};
    cancelled.confirmed = false;
    platform::pushFileDialogAnswer(cancelled);
    MyFileDialog again(true, nullptr, false);
    again.setRegKey("level");
    // The filter confirmed in the first dialog comes back through the profile.
    EXPECT_EQ(again.m_ofn.nFilterIndex, 2u);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // On cancel there is no file name to cut: the visited folder is stored as it came, with no
    // backslash at its end.
    EXPECT_EQ(stored("level_path"), "D:\\Anderswo");
}

// Uses no fixture, so no application object is created here. The key then restores nothing, and a
// folder change and a confirmed file must still work without a profile to write to.
TEST(MyFileDialogWithoutApp, HasNoProfile)
{
    platform::clearFileDialogAnswers();
    MyFileDialog dialog(true, nullptr, false);
    dialog.setRegKey("bild");
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 1u);
    platform::FileDialogAnswer answer;
    answer.folders = {"C:\\Spiele"};
    answer.pathName = "C:\\Spiele\\x.lvl";
    platform::pushFileDialogAnswer(answer);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(static_cast<LPCSTR>(dialog.GetPathName()), "C:\\Spiele\\x.lvl");
}

} // namespace
