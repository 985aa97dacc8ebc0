// The Windows path model against a real tree with names that differ only in
// letter case.
#include <platform/Drives.h>
#include <platform/WinPath.h>

#include <testsupport/TempTree.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Restores the working directory when a test has changed it.
class WorkingDirectory {
public:
    // The old directory is saved in the initializer list, before the body changes it. A path that
    // cannot be entered throws, and the test fails there.
    explicit WorkingDirectory(const std::string& path) : m_saved(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

class PathModel : public testing::Test {
protected:
    void SetUp() override
    {
        // Several tests add D: with different folders, so each one starts from freshly loaded
        // drives.
        platform::reloadDrives();
        // "Data" and "DATA" are two separate folders, as are the files "Ab" and "aB", so the tests
        // need a case-sensitive file system.
        tree.file("Data/ReadMe.TXT", "data");
        tree.file("DATA/Other.txt", "other");
        tree.file("Ab");
        tree.file("aB");
        tree.file("M\xC3\xBCll/Inhalt.txt"); // "Müll" in UTF-8
        tree.file("Mixed/Sub/File.bin");
    }

    // A failed conversion is reported with its error code but does not stop the test; the
    // comparison that follows then sees an empty string.
    std::string toLinux(const std::string& windows)
    {
        std::string out;
        EXPECT_TRUE(platform::linuxPath(windows.c_str(), out)) << windows << " error " << GetLastError();
        return out;
    }

    // The tests expect this folder to be the root of C:.
    static std::string home() { return std::getenv("HOME"); }

    TempTree tree;
};

TEST_F(PathModel, ResolvesEachComponentWithoutRegardToCase)
{
    struct Case {
        const char* windows;  // below the tree's folder on C:
        const char* expected; // below the tree's Linux folder
    };
    // An exact spelling wins over any other match, and among inexact ones the first in byte order,
    // so "AB" finds "Ab" before "aB". In "Data\.\..\data\\READme.txt" the dot and the doubled
    // separator vanish, ".." takes back "Data", and "data" then picks "DATA", which has no such
    // file, so the name stays as written. Case folding covers Windows-1252 letters too: \xDC
    // matches \xFC.
    const Case cases[] = {
        {"Data\\readme.txt", "Data/ReadMe.TXT"},
        {"DATA\\other.TXT", "DATA/Other.txt"},
        // No exact "data": of "DATA" and "Data" the first in byte order wins.
        {"data\\Other.txt", "DATA/Other.txt"},
        // That folder holds no ReadMe.TXT, so the name stays as written.
        {"dAtA\\ReadMe.TXT", "DATA/ReadMe.TXT"},
        {"ab", "Ab"},
        {"aB", "aB"},
        {"AB", "Ab"},
        {"mixed/SUB/file.BIN", "Mixed/Sub/File.bin"},
        {"Mixed\\Sub/FILE.bin", "Mixed/Sub/File.bin"},
        {"Data\\.\\..\\data\\\\READme.txt", "DATA/READme.txt"},
        {"Data\\.\\..\\Data\\\\READme.txt", "Data/ReadMe.TXT"},
        {"M\xFCll\\inhalt.txt", "M\xC3\xBCll/Inhalt.txt"},
        {"M\xDCLL\\INHALT.TXT", "M\xC3\xBCll/Inhalt.txt"},
        {"New\\Folder\\x.txt", "New/Folder/x.txt"},
        {"Data\\New.txt", "Data/New.txt"},
        {"Data\\", "Data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toLinux(tree.windows(c.windows)), tree.path(c.expected)) << c.windows;
}

TEST_F(PathModel, DotDotNeverClimbsAboveTheDriveRoot)
{
    // Cuts off "C:\" and leaves the tree's path as seen from the drive root.
    const std::string name = tree.windows().substr(3);
    EXPECT_EQ(toLinux("C:\\..\\..\\" + name + "\\Data"), tree.path("Data"));
    // The tree lies inside C:, so the first steps up reach the drive root and the remaining ones
    // have no effect.
    EXPECT_EQ(toLinux(tree.windows("..\\..\\..\\..\\..\\..\\x")), home() + "/x");
    EXPECT_EQ(toLinux("C:\\.."), home());
    EXPECT_EQ(toLinux("C:\\"), home());
    EXPECT_EQ(toLinux("c:"), home());

    ASSERT_TRUE(platform::addDrive('D', tree.path("Mixed"), DRIVE_CDROM));
    EXPECT_EQ(toLinux("d:\\sub\\FILE.bin"), tree.path("Mixed/Sub/File.bin"));
    // The first ".." takes back "Sub"; the other two stay at the folder of D: and do not reach its
    // parent on Linux, which is the tree itself.
    EXPECT_EQ(toLinux("D:\\Sub\\..\\..\\.."), tree.path("Mixed"));
    EXPECT_EQ(toLinux("D:/../Sub"), tree.path("Mixed/Sub"));
}

TEST_F(PathModel, PathsWithoutDriveStartAtTheCurrentDirectory)
{
    const std::string name = tree.windows().substr(3);
    {
        // Outside every drive the current directory is the root of C:.
        WorkingDirectory outside("/");
        // "data" resolves to "DATA", which holds no readme file, so the last name keeps its
        // spelling.
        EXPECT_EQ(toLinux(name + "\\data\\readme.txt"), tree.path("DATA/readme.txt"));
        EXPECT_EQ(toLinux("\\" + name + "\\Data"), tree.path("Data"));
        // Without a backslash after the colon the path is relative to the current directory of C:,
        // which is the drive root here.
        EXPECT_EQ(toLinux("C:" + name), tree.path());
    }
    {
        // Now the current directory lies on C:, so relative names start in "Data", while a leading
        // backslash still means the root of C:.
        WorkingDirectory inside(tree.path("Data"));
        EXPECT_EQ(toLinux("readme.txt"), tree.path("Data/ReadMe.TXT"));
        EXPECT_EQ(toLinux(".\\readme.txt"), tree.path("Data/ReadMe.TXT"));
        EXPECT_EQ(toLinux("..\\DATA\\other.txt"), tree.path("DATA/Other.txt"));
        EXPECT_EQ(toLinux("C:readme.txt"), tree.path("Data/ReadMe.TXT"));
        EXPECT_EQ(toLinux("\\"), home());
        EXPECT_EQ(toLinux("..\\..\\..\\..\\..\\..\\x"), home() + "/x");
        // D: is not the current drive, so "D:name" starts at its root.
        ASSERT_TRUE(platform::addDrive('D', tree.path("Mixed"), DRIVE_FIXED));
        EXPECT_EQ(toLinux("D:sub"), tree.path("Mixed/Sub"));
    }
}

TEST_F(PathModel, RefusesUncPathsUnknownDrivesAndWildcards)
{
    struct Case {
        const char* windows;
        DWORD error;
    };
    const Case cases[] = {
        {"\\\\server\\share\\file.txt", ERROR_BAD_PATHNAME},
        {"//server/share", ERROR_BAD_PATHNAME},
        {"\\/server\\share", ERROR_BAD_PATHNAME},
        {"\\\\?\\C:\\x", ERROR_BAD_PATHNAME},
        {"Q:\\file.txt", ERROR_PATH_NOT_FOUND},
        {"", ERROR_PATH_NOT_FOUND},
        {"C:\\Data\\*.txt", ERROR_INVALID_NAME},
        {"C:\\a?\\b", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        // A refused path must leave the output as it was, so it starts with a recognisable value.
        std::string out = "untouched";
        // Resets the error so that a code left by the previous case cannot pass for this one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(platform::linuxPath(c.windows, out)) << c.windows;
        EXPECT_EQ(GetLastError(), c.error) << c.windows;
        EXPECT_EQ(out, "untouched") << c.windows;
    }
}

TEST_F(PathModel, MapsLinuxPathsBackThroughTheLongestDriveFolder)
{
    tree.folder("game/cd/y");
    // Shares its first letters with "game" but is a different folder. A plain prefix comparison
    // would wrongly place it on D:.
    tree.folder("gamer");
    ASSERT_TRUE(platform::addDrive('D', tree.path("game"), DRIVE_FIXED));
    ASSERT_TRUE(platform::addDrive('E', tree.path("game/cd"), DRIVE_CDROM));
    const std::string onC = tree.windows();
    struct Case {
        std::string onLinux;
        std::string windows;
    };
    // "game/cd/y/z" lies within C:, D: and E:, and the longest folder decides, so it becomes
    // E:\y\z. Dots, doubled slashes and a trailing slash are cleaned up before the drive is
    // chosen: "game//cd/../x/" is "game/x", hence D:\x. Names turn from UTF-8 into Windows-1252,
    // and files need not exist.
    const Case cases[] = {
        {home(), "C:\\"},
        {home() + "/", "C:\\"},
        {tree.path("Data/ReadMe.TXT"), onC + "\\Data\\ReadMe.TXT"},
        {tree.path("game"), "D:\\"},
        {tree.path("game/x"), "D:\\x"},
        {tree.path("game/cd/y/z"), "E:\\y\\z"},
        {tree.path("gamer/x"), onC + "\\gamer\\x"},
        {tree.path("./Data/../M\xC3\xBCll"), onC + "\\M\xFCll"},
        {tree.path("game//cd/../x/"), "D:\\x"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(platform::windowsPath(c.onLinux.c_str(), out)) << c.onLinux;
        EXPECT_EQ(out, c.windows) << c.onLinux;
    }
    {
        // A relative Linux path is completed from the current directory before it is mapped.
        WorkingDirectory inside(tree.path());
        std::string out;
        EXPECT_TRUE(platform::windowsPath("Data", out));
        EXPECT_EQ(out, onC + "\\Data");
    }
}

TEST_F(PathModel, ReverseMappingFollowsSymbolicLinksIntoADrive)
{
    tree.folder("game");
    ASSERT_TRUE(platform::addDrive('D', tree.path("game"), DRIVE_FIXED));
    // A folder outside every drive that links into D:.
    struct Outside {
        Outside() : path((std::filesystem::temp_directory_path() / "kulisse-link-XXXXXX").string())
        {
            // mkdtemp replaces the X characters inside the string itself. On failure the path is
            // emptied, which the assertion below reports.
            if (!mkdtemp(path.data()))
                path.clear();
        }
        // Uses the overload that reports errors through a code, so the destructor does not throw.
        // remove_all deletes the link itself and does not follow it into the folder of D:.
        ~Outside()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    } outside;
    ASSERT_FALSE(outside.path.empty());
    std::filesystem::create_directory_symlink(tree.path("game"), outside.path + "/link");
    std::string out;
    // save.dat does not exist; it is enough that the link before it can be resolved.
    EXPECT_TRUE(platform::windowsPath((outside.path + "/link/save.dat").c_str(), out));
    EXPECT_EQ(out, "D:\\save.dat");
}

TEST_F(PathModel, ReverseMappingRefusesPathsNoWindowsNameCanReach)
{
    ASSERT_TRUE(platform::addDrive('D', tree.path("Data"), DRIVE_FIXED));
    struct Case {
        std::string onLinux;
        DWORD error;
    };
    // A backslash is an ordinary character in a Linux file name but a separator in a Windows path,
    // so such a name cannot be expressed. The root folder and unrelated folders lie on no drive.
    const Case cases[] = {
        {"/", ERROR_PATH_NOT_FOUND},
        {"/nonexistent-top/x", ERROR_PATH_NOT_FOUND},
        {tree.path("back\\slash"), ERROR_INVALID_NAME},
        {tree.path("Was?.txt"), ERROR_INVALID_NAME},  // wildcards: no Windows path names it
        {tree.path("Alle*/x.txt"), ERROR_INVALID_NAME},
        {tree.path("\xE6\x97\xA5\xE6\x9C\xAC"), ERROR_INVALID_NAME}, // no Windows-1252 form
        {"", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        std::string out = "untouched";
        EXPECT_FALSE(platform::windowsPath(c.onLinux.c_str(), out)) << c.onLinux;
        EXPECT_EQ(GetLastError(), c.error) << c.onLinux;
        EXPECT_EQ(out, "untouched") << c.onLinux;
    }
}

TEST_F(PathModel, RoundTripsThroughBothMappings)
{
    // The existing names are spelled as on disk, so they come back unchanged. The last one does
    // not exist and passes through both mappings as written.
    for (const char* relative : {"Data\\ReadMe.TXT", "M\xFCll\\Inhalt.txt", "Mixed\\Sub", "Not\\There.txt"}) {
        const std::string windows = tree.windows(relative);
        std::string back;
        EXPECT_TRUE(platform::windowsPath(toLinux(windows).c_str(), back));
        EXPECT_EQ(back, windows);
    }
}

TEST(SingleComponentName, RefusesWhatCouldLeaveTheFolder)
{
    struct Case {
        std::string_view name;
        bool valid;
    };
    // Only "." and ".." are special, so "..." and ".hidden" are ordinary names. The name with a
    // zero byte needs an explicit length of 3, because a view made from the bare literal would end
    // after the "a".
    const Case cases[] = {
        {"ReadMe.txt", true},  {"...", true},      {"a b", true},   {".hidden", true},
        {"M\xFCll", true},     {"", false},        {".", false},    {"..", false},
        {"a\\b", false},       {"a/b", false},     {"*", false},    {"*.txt", false},
        {"a?", false},         {std::string_view("a\0b", 3), false}, {"\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::isSingleComponentName(c.name), c.valid) << c.name;
}

} // namespace
