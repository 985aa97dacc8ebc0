/*
 * Tests CFileDialog with two sources of answers. The ExternalChooser tests install a fake zenity
 * or kdialog, set FAKE_ANSWER to the Linux path it should print, run DoModal, and compare the
 * Windows path that comes back and the arguments the fake recorded. The ScriptedChooser tests
 * queue answers in the process instead, and read back what was asked through
 * lastFileDialogRequest. That queue outlives a single dialog, so these tests clear it first.
 */
#include "FakeChooser.h"

#include <platform/FileDialog.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A title with Windows-1252 "Ö" and shell metacharacters, and filters that
// would run commands if a shell ever saw them.
constexpr const char* kTitle = "\xD6""ffnen \"'$HOME;|&<>*?`x`";
// Pairs of name and patterns, separated by | and closed by ||. Patterns within a pair are
// separated by semicolons, which the choosers receive as blanks.
constexpr const char* kFilter = "Text $(touch pwned)|*.txt;*.log|All `touch pwned`|*.*||";

TEST_F(ExternalChooser, OpenPassesTextsUnchangedAndAnswersInWindowsForm)
{
    installFake("zenity");
    setenv("FAKE_ANSWER", (home() + "/Spiele/Level 1.txt").c_str(), 1);
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFilter);
    dialog.m_ofn.lpstrTitle = kTitle;
    // Written in lower case although the folder is called Spiele: the lookup ignores case, and the
    // --filename argument below carries the real spelling.
    dialog.m_ofn.lpstrInitialDir = "C:\\spiele";

    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), "C:\\Spiele\\Level 1.txt");
    EXPECT_EQ(std::string(dialog.GetFileName()), "Level 1.txt");
    // The list starts after the program name. The title's Windows-1252 byte D6 arrives as the
    // UTF-8 bytes C3 96, and the slash at the end of --filename marks a folder to start in.
    const std::vector<std::string> expected{
        "--file-selection",
        "--title=\xC3\x96""ffnen \"'$HOME;|&<>*?`x`",
        "--filename=" + home() + "/Spiele/",
        "--file-filter=Text $(touch pwned) | *.txt *.log",
        "--file-filter=All `touch pwned` | *.*",
    };
    EXPECT_EQ(recordedArguments(), expected);
    // A shell running the touch commands would leave this file in its working directory, so both
    // the current folder and the home folder are checked.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(home() + "/pwned"));
}

TEST_F(ExternalChooser, SaveAsksBeforeOverwritingAndAddsTheDefaultExtension)
{
    installFake("zenity");
    setenv("FAKE_ANSWER", (home() + "/Spiele/stand").c_str(), 1);
    CFileDialog dialog(FALSE, "sav", "stand", OFN_OVERWRITEPROMPT, "Stand|*.sav||");
    dialog.m_ofn.lpstrInitialDir = "C:\\Spiele";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The answer was stand without extension, so the default sav is added, both in the path name
    // and in m_ofn.
    EXPECT_EQ(std::string(dialog.GetPathName()), "C:\\Spiele\\stand.sav");
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrFile), "C:\\Spiele\\stand.sav");
    // The overwrite flag becomes --confirm-overwrite, and the proposed name is joined to the
    // initial folder.
    const std::vector<std::string> expected{"--file-selection", "--save", "--confirm-overwrite",
                                            "--filename=" + home() + "/Spiele/stand", "--file-filter=Stand | *.sav"};
    EXPECT_EQ(recordedArguments(), expected);
}

TEST_F(ExternalChooser, SeveralChosenFilesComeOneAfterTheOther)
{
    installFake("zenity");
    // A newline separates the two paths, matching the --separator argument, so the blank in the
    // second name does not split it.
    setenv("FAKE_ANSWER", (home() + "/a.txt\n" + home() + "/Spiele/b c.txt").c_str(), 1);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> paths;
    // GetNextPathName moves the position on and makes it null after the last file, which ends the
    // loop.
    for (POSITION at = dialog.GetStartPosition(); at != nullptr;)
        paths.emplace_back(dialog.GetNextPathName(at));
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\a.txt", "C:\\Spiele\\b c.txt"}));
    const std::vector<std::string> expected{"--file-selection", "--multiple", "--separator=\n"};
    EXPECT_EQ(recordedArguments(), expected);
}

TEST_F(ExternalChooser, CancelOnAFailedOrUnusableAnswer)
{
    installFake("zenity");
    struct Case {
        const char* name;
        const char* exitCode;
        std::string answer;
    };
    // A non-zero exit code outweighs a usable path. With exit code 0, the answer must still be one
    // file that lies under a drive; two lines are refused because multiple selection is off.
    const Case cases[] = {
        {"exit 1", "1", home() + "/Spiele/x.txt"},
        {"exit 5", "5", home() + "/Spiele/x.txt"},
        {"empty answer", "0", ""},
        {"under no drive", "0", "/etc/passwd"},
        {"two files for one", "0", home() + "/a\n" + home() + "/b"},
    };
    for (const Case& c : cases) {
        setenv("FAKE_EXIT", c.exitCode, 1);
        setenv("FAKE_ANSWER", c.answer.c_str(), 1);
        // A new dialog for each case, so an empty path name cannot be affected by an earlier one.
        CFileDialog dialog(TRUE);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(std::string(dialog.GetPathName()), "") << c.name;
    }
}

TEST_F(ExternalChooser, NoChooserInstalledIsCancel)
{
    // PATH now holds only the fixture's folder, where no fake has been installed.
    setenv("PATH", m_bin.c_str(), 1);
    CFileDialog dialog(TRUE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ExternalChooser, KdialogWhenThereIsNoZenity)
{
    setenv("PATH", m_bin.c_str(), 1);  // a real zenity must not win
    // The fake runs even with this short PATH because its first line names /bin/sh in full.
    installFake("kdialog");
    setenv("FAKE_ANSWER", (home() + "/Spiele/k.txt").c_str(), 1);
    CFileDialog dialog(TRUE, nullptr, nullptr, 0, kFilter);
    dialog.m_ofn.lpstrTitle = kTitle;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.GetPathName()), "C:\\Spiele\\k.txt");
    // Unlike zenity, kdialog gets the patterns before the name, and all filters in one argument
    // separated by newlines. Without an initial folder, the start is the current one.
    const std::vector<std::string> expected{"--title", "\xC3\x96""ffnen \"'$HOME;|&<>*?`x`", "--getopenfilename", ".",
                                            "*.txt *.log|Text $(touch pwned)\n*.*|All `touch pwned`"};
    EXPECT_EQ(recordedArguments(), expected);
}

// Records what the dialog reports while it is open.
class WatchedDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    std::vector<std::string> reports;

protected:
    void OnFolderChange() override
    {
        // The brackets make an empty file name visible: during a folder change the path is the
        // folder and the file name is empty.
        reports.push_back("folder " + std::string(GetPathName()) + " [" + std::string(GetFileName()) + "]");
    }
    void OnFileNameChange() override
    {
        reports.push_back("file " + std::string(GetPathName()) + " [" + std::string(GetFileName()) + "]");
    }
};

TEST(ScriptedChooser, AnswersInOrderAndReportsFoldersAndTheChoice)
{
    platform::clearFileDialogAnswers();
    platform::FileDialogAnswer chosen;
    chosen.pathName = "D:\\Maps\\Room1.dat";
    chosen.filterIndex = 2;
    chosen.folders = {"D:\\", "D:\\Maps"};
    platform::FileDialogAnswer cancelled;
    cancelled.folders = {"E:\\"};
    cancelled.confirmed = false;
    // Each DoModal takes the next answer, so the order of pushing decides which call is confirmed
    // and which is cancelled.
    platform::pushFileDialogAnswer(chosen);
    platform::pushFileDialogAnswer(cancelled);

    WatchedDialog dialog(TRUE, "dat", nullptr, 0, "Karten|*.dat|Alle|*.*||");
    dialog.m_ofn.lpstrTitle = "Karte laden";
    dialog.m_ofn.lpstrInitialDir = "D:\\Maps";
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The chosen filter is written back to m_ofn, which is why the second request below starts
    // with 2 instead of 0.
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrFile), "D:\\Maps\\Room1.dat");
    EXPECT_EQ(dialog.reports, (std::vector<std::string>{"folder D:\\ []", "folder D:\\Maps []",
                                                        "file D:\\Maps\\Room1.dat [Room1.dat]"}));
    // Read before the next DoModal, which replaces the stored request.
    const platform::FileDialogRequest request = platform::lastFileDialogRequest();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.title, "Karte laden");
    EXPECT_EQ(request.initialDir, "D:\\Maps");
    EXPECT_EQ(request.defaultExtension, "dat");
    // The constructor was given 0, yet the request carries OFN_EXPLORER.
    EXPECT_EQ(request.flags, OFN_EXPLORER);
    EXPECT_EQ(request.filterIndex, 0u);  // the first filter, as nothing chose another
    EXPECT_EQ(request.filters, (std::vector<std::string>{"Karten", "*.dat", "Alle", "*.*"}));

    dialog.reports.clear();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // the folder is still reported
    EXPECT_EQ(dialog.reports, (std::vector<std::string>{"folder E:\\ []"}));
    EXPECT_EQ(platform::lastFileDialogRequest().filterIndex, 2u);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // nothing scripted
}

TEST(ScriptedChooser, ASaveChoiceWithoutExtensionGetsTheDefaultOne)
{
    platform::clearFileDialogAnswers();
    // Only a dot in the last part counts as an extension: stand.alt stays as it is, while stand in
    // the folder Spiel.e still gets .sav.
    for (const char* path : {"C:\\Spiele\\stand", "C:\\Spiele\\stand.alt", "C:\\Spiel.e\\stand"}) {
        platform::FileDialogAnswer answer;
        answer.pathName = path;
        platform::pushFileDialogAnswer(answer);
    }
    CFileDialog dialog(FALSE, "sav");
    const char* const expected[] = {"C:\\Spiele\\stand.sav", "C:\\Spiele\\stand.alt", "C:\\Spiel.e\\stand.sav"};
    for (const char* path : expected) {
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(std::string(dialog.GetPathName()), path);
    }
}

} // namespace
