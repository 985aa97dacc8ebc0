// The system check on the headless back-end: every failing check with its
// built-in German text in the recorded message box, replaced texts used only
// when their conversions match, and a sound installation passing.
#include <mediacore/SystemCheck.h>

#include <platform/MessageBox.h>
#include <platform/Registry.h>
#include <platform/SystemCaps.h>
#include <platform/VirtualScreen.h>

#include <testsupport/TempTree.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

// The key that run() fills. Its backslashes stay single in the section header of the hive text,
// while those inside values are doubled by quoted().
constexpr char kRegKey[] = "Software\\Testfirma\\Spiel";

// A registry text value: backslashes and quotes escaped.
std::string quoted(const std::string& text)
{
    // The value C:\inst becomes "C:\\inst", with the surrounding quotes as part of the result. The
    // same function quotes the value names.
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Holds a sound installation as a folder tree and a map of registry values. A test spoils one part
// of it, calls run() and compares the text of the recorded box. The headless settings are
// process-wide, so they are put back to their defaults before and after each test.
class SystemCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setHeadlessModes(platform::HeadlessModes{});
        platform::setHeadlessCapabilities(platform::HeadlessCapabilities{});
        platform::clearRecordedMessageBoxes();
        // prog holds both things the check wants in the program folder, the alias file and Local.
        // bare has Local without the file, and data has neither. The messages name the file
        // ALIAS.DAT, so it is found whatever the case of its letters.
        tree.file("prog/Alias.dat", "alias");
        tree.folder("prog/Local");
        tree.folder("save");
        tree.folder("data");
        tree.folder("bare/Local");
        // These values pass as they stand and so show what is tolerated: a folder with or without
        // a trailing backslash, an InstallPath whose folder is not created here, and a
        // DatabasePath beginning with "local:" that names no folder.
        values = {{"InstallPath", quoted(tree.windows("inst"))},
                  {"ProgramPath", quoted(tree.windows("prog"))},
                  {"SavePath", quoted(tree.windows("save") + "\\")},
                  {"DatabasePath", quoted("local:db")},
                  {"DatafilesPath", quoted(tree.windows("data"))}};
    }
    void TearDown() override
    {
        platform::setHeadlessModes(platform::HeadlessModes{});
        platform::setHeadlessCapabilities(platform::HeadlessCapabilities{});
    }

    // Writes the values into the machine hive and runs the whole check.
    bool run(const char* blocks = "", bool show = true)
    {
        // Map values are already in registry text form, which is why a test can put in dword:1 or
        // hex:41,00 directly. Only the names are quoted here.
        std::string hklm = "[" + std::string(kRegKey) + "]\n";
        for (const auto& [name, value] : values)
            hklm += quoted(name) + "=" + value + "\n";
        tree.file("hklm", hklm);
        // The order matters: the file is written, the variable points to it, and the reload makes
        // the registry take it up. Without the reload the check would see the values of an earlier
        // run.
        setenv("KULISSE_HKLM", tree.path("hklm").c_str(), 1);
        platform::registryReload();
        return checkSystem(show, "Spiel", kRegKey, blocks, 7, 0, MSPoint(640, 480), 16, true, true, true);
    }
    // The one box shown, empty when none.
    std::string shown() const
    {
        const auto boxes = platform::recordedMessageBoxes();
        // More than one box would mean that the check went on after its first failure.
        EXPECT_LE(boxes.size(), 1u);
        if (boxes.empty())
            return "";
        EXPECT_EQ(boxes[0].caption, "Spiel");
        return boxes[0].text;
    }

    TempTree tree;
    std::map<std::string, std::string> values;
};

TEST_F(SystemCheckTest, ASoundMachineAndInstallationPass)
{
    EXPECT_EQ(getDXVersion(), 0x800);
    EXPECT_TRUE(run());
    EXPECT_EQ(shown(), "");
    // The optional paths may be missing.
    values.erase("DatabasePath");
    values.erase("DatafilesPath");
    EXPECT_TRUE(run());
    EXPECT_EQ(shown(), "");
}

TEST_F(SystemCheckTest, EachFailingMachineCheckShowsItsText)
{
    struct Case {
        const char* what;
        platform::HeadlessModes modes;
        platform::HeadlessCapabilities capabilities;
        const char* text;
    };
    platform::HeadlessModes small;
    // The width of 800 is enough and the height of 400 is below 480, so a single short dimension
    // must fail the check.
    small.desktopWidth = 800;
    small.desktopHeight = 400;
    platform::HeadlessModes shallow;
    shallow.desktopBits = 8;
    // The umlauts are written as single Windows-1252 bytes, F6 for o umlaut, FC for u umlaut and
    // E4 for a umlaut, because the texts are compared byte by byte. A hex escape takes in all hex
    // digits that follow it, so a letter from a to f right after one would need a split literal.
    // An empty pair of braces leaves that part of the machine at its defaults.
    const Case cases[] = {
        {"no DirectX", {}, {false, true},
         "Die Applikation ben\xF6tigt zur Ausf\xFChrung DirectX Version 7.0.\r\n\r\n"
         "Auf Ihrem System ist zur Zeit DirectX in der Version 0.0 installiert.\r\n"
         "Bitte installieren Sie DirectX 7.0 von Ihrer Installations-CD."},
        {"small screen", small, {},
         "Die Applikation ben\xF6tigt zur Ausf\xFChrung eine Bildschirmaufl\xF6sung von mindestens 640x480 Pixeln.\r\n\r\n"
         "Bitte stellen sie die Aufl\xF6sung Ihres Bildschirms entsprechend ein."},
        {"8 bits", shallow, {},
         "Die Applikation ben\xF6tigt zur Ausf\xFChrung eine Farbtiefe von 16 Bit.\r\n\r\n"
         "Bitte stellen sie die Farbtiefe Ihres Bildschirms entsprechend ein."},
        {"no sound", {}, {true, false},
         "Die Applikation konnte keine Soundkarte finden.\r\n\r\n"
         "Zur Ausf\xFChrung des Programms ist eine DirectX-f\xE4hige Soundkarte,\r\n"
         "die mindestens 16 Bit Audiodaten unterst\xFCtzt, notwendig."},
    };
    for (const Case& c : cases) {
        // shown() accepts at most one box, so the box of the previous case has to go first.
        platform::clearRecordedMessageBoxes();
        // Both settings are replaced in every pass, so a fault from one case does not carry over
        // into the next.
        platform::setHeadlessModes(c.modes);
        platform::setHeadlessCapabilities(c.capabilities);
        EXPECT_FALSE(run()) << c.what;
        EXPECT_EQ(shown(), c.text) << c.what;
    }
    platform::setHeadlessCapabilities({false, true});
    EXPECT_EQ(getDXVersion(), 0);
}

TEST_F(SystemCheckTest, EachFailingRegistryAndFolderCheckShowsItsText)
{
    struct Case {
        const char* value;
        std::string changed;  // empty: the value is removed
        std::string text;
    };
    // The cases run from a missing value over a wrong type to a missing folder and missing
    // contents. DatabasePath and DatafilesPath have no missing-value case because they are
    // optional. The type decides, not the content: hex:41,00 would spell a letter and is still
    // refused. The data folder lacks both Local and the alias file, and the message names Local,
    // so that folder is checked before the file.
    const Case cases[] = {
        {"InstallPath", "", "Die Applikation konnte den \"InstallPath\" Registry Eintrag nicht finden."},
        {"InstallPath", "dword:1", "Der \"InstallPath\" Registry Eintrag ist keine Zeichenfolge."},
        {"ProgramPath", "", "Die Applikation konnte den \"ProgramPath\" Registry Eintrag nicht finden."},
        {"ProgramPath", "hex:41,00", "Der \"ProgramPath\" Registry Eintrag ist keine Zeichenfolge."},
        {"SavePath", "", "Die Applikation konnte den \"SavePath\" Registry Eintrag nicht finden."},
        {"SavePath", "dword:0", "Der \"SavePath\" Registry Eintrag ist keine Zeichenfolge."},
        {"DatabasePath", "dword:0", "Der \"DatabasePath\" Registry Eintrag ist keine Zeichenfolge."},
        {"DatafilesPath", "dword:0", "Der \"DatafilesPath\" Registry Eintrag ist keine Zeichenfolge."},
        {"ProgramPath", quoted(tree.windows("gone")),
         "Das folgende Verzeichnis f\xFCr den \"ProgramPath\" existiert nicht.\r\n\r\n" + tree.windows("gone")},
        {"SavePath", quoted(tree.windows("gone") + "\\"),
         "Das folgende Verzeichnis f\xFCr den \"SavePath\" existiert nicht.\r\n\r\n" + tree.windows("gone") + "\\"},
        {"DatabasePath", quoted(tree.windows("gone")),
         "Das folgende Verzeichnis f\xFCr den \"DatabasePath\" existiert nicht.\r\n\r\n" + tree.windows("gone")},
        {"DatafilesPath", quoted(tree.windows("gone")),
         "Das folgende Verzeichnis f\xFCr den \"DatafilesPath\" existiert nicht.\r\n\r\n" + tree.windows("gone")},
        {"ProgramPath", quoted(tree.windows("bare")),
         "Die Datei \"ALIAS.DAT\" in folgendem Verzeichnis existiert nicht.\r\n\r\n" + tree.windows("bare")},
        {"ProgramPath", quoted(tree.windows("data") + "\\"),
         "Das folgende Verzeichnis existiert nicht.\r\n\r\n" + tree.windows("data") + "\\Local\\"},
    };
    // Each case starts again from this copy, so exactly one value differs from the sound
    // installation.
    const auto good = values;
    for (const Case& c : cases) {
        platform::clearRecordedMessageBoxes();
        values = good;
        if (c.changed.empty())
            values.erase(c.value);
        else
            values[c.value] = c.changed;
        EXPECT_FALSE(run()) << c.value << " " << c.changed;
        EXPECT_EQ(shown(), c.text) << c.value << " " << c.changed;
    }

    platform::clearRecordedMessageBoxes();
    values = good;
    // Called directly because run() always passes the key it has filled. Here the whole key is
    // absent, and the message names the key instead of a value.
    EXPECT_FALSE(checkSystem(true, "Spiel", "Software\\Testfirma\\Fehlt", "", 7, 0, MSPoint(640, 480), 16, true,
                             true, false));
    EXPECT_EQ(shown(), "Die Applikation konnte folgenden Registry Key nicht finden.\r\n\r\nSoftware\\Testfirma\\Fehlt");
}

TEST_F(SystemCheckTest, ChecksThatAreOffPassAndFailuresNeedNotShow)
{
    platform::setHeadlessCapabilities({true, false});
    values.erase("SavePath");
    // This call does not go through run(), so the changed values are not in the hive yet. With the
    // last three flags off, neither the registry nor the missing sound device matters.
    EXPECT_TRUE(checkSystem(true, "Spiel", kRegKey, "", 7, 0, MSPoint(640, 480), 16, false, false, false));
    // Not showing the box changes nothing about the answer: the check still fails, just silently.
    EXPECT_FALSE(run("", false));
    EXPECT_EQ(shown(), "");
}

TEST_F(SystemCheckTest, AReplacementIsUsedOnlyWhenItsConversionsMatch)
{
    platform::HeadlessModes small;
    // A width of 320 is below 640, so every case fails at the screen size and asks for that text.
    small.desktopWidth = 320;
    platform::setHeadlessModes(small);
    struct Case {
        const char* block;
        const char* text;
    };
    const char* builtIn =
        "Die Applikation ben\xF6tigt zur Ausf\xFChrung eine Bildschirmaufl\xF6sung von mindestens 640x480 Pixeln.\r\n\r\n"
        "Bitte stellen sie die Aufl\xF6sung Ihres Bildschirms entsprechend ein.";
    // A replacement serves as a format string for the two integers 640 and 480, so one that asks
    // for other arguments would read values that were not passed. The first two cases fit: %4d
    // turns 480 into a space and three digits, %% prints one percent sign, and key and name match
    // in any case of letters. The others differ in count, kind or size, use %n or numbered
    // arguments, ask for a huge width, end in a lone percent sign, or belong to another check;
    // each falls back to the built-in text.
    const Case cases[] = {
        {"{ SystemCheck = ScreenSize : Mindestens %d mal %4d Punkte, 100%% }", "Mindestens 640 mal  480 Punkte, 100%"},
        {"{ systemcheck = screensize : %d/%i }", "640/480"},
        {"{ SystemCheck = ScreenSize : %d }", builtIn},
        {"{ SystemCheck = ScreenSize : %d %d %d }", builtIn},
        {"{ SystemCheck = ScreenSize : %s %d }", builtIn},
        {"{ SystemCheck = ScreenSize : %d %n }", builtIn},
        {"{ SystemCheck = ScreenSize : %1$d %2$d }", builtIn},
        {"{ SystemCheck = ScreenSize : %ld %d }", builtIn},
        {"{ SystemCheck = ScreenSize : %99999d %d }", builtIn},
        {"{ SystemCheck = ScreenSize : %d %d % }", builtIn},
        {"{ SystemCheck = ColorDepth : Kein %d %d }", builtIn},
    };
    for (const Case& c : cases) {
        platform::clearRecordedMessageBoxes();
        EXPECT_FALSE(run(c.block)) << c.block;
        EXPECT_EQ(shown(), c.text) << c.block;
    }
}

// Two formats match when they take the same number of arguments of the same kinds, whatever the
// text around them.
TEST(SystemCheckConversions, CountAndKindMustMatch)
{
    struct Case {
        const char* format;
        const char* builtIn;
        bool match;
    };
    // Integer conversions are interchangeable, and %hd fits %d because a short is passed as an
    // int. %lld, %Ld and %ls are refused for their size or character type. A star takes an int of
    // its own, so %*d equals %d%d and not %d. Width and precision are limited: 255 passes and 256
    // does not. A conversion cut off before its letter, such as %5, does not match.
    constexpr Case kCases[] = {
        {"", "", true},
        {"100%% sicher", "kein Argument", true},
        {"%d", "", false},
        {"%x.%u", "%d.%d", true},
        {"%c%d", "%d%d", true},
        {"%f", "%d", false},
        {"%-08.3s", "%s", true},
        {"%*d", "%d", false},
        {"%*d", "%d%d", true},
        {"%lld", "%d", false},
        {"%hd", "%d", true},
        {"%p", "%s", false},
        {"%", "", false},
        {"%5", "%d", false},
        {"%256d", "%d", false},
        {"%255d", "%d", true},
        {"%.256d", "%d", false},
        {"%Ld", "%d", false},
        {"%ls", "%s", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(conversionsMatch(c.format, c.builtIn), c.match) << c.format << " vs " << c.builtIn;
}

} // namespace
