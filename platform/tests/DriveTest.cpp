// The drive table: defaults, drives added at run time and the drive list.
#include <platform/Drives.h>
#include <platform/Registry.h>
#include <platform/WinPath.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Exercises the table that maps drive letters to a type and a Linux folder, and checks each change
// through the calls that read it: the drive list, GetDriveType and linuxPath. The fixture reloads
// the table before each test, so drives added with addDrive last only until the next reload. The
// registry test writes a machine hive and user values, reloads the registry and then the drives,
// and takes everything back on leaving. driveStrings returns the list with its closing NUL, or an
// empty string if the list does not fit its buffer.
std::string driveStrings()
{
    char buffer[128];
    const DWORD length = GetLogicalDriveStrings(sizeof(buffer), buffer);
    return length < sizeof(buffer) ? std::string(buffer, length + 1) : std::string();
}

class DriveTable : public testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
};

TEST_F(DriveTable, HomeIsDriveC)
{
    // One entry is letter, colon, backslash and NUL, and a further NUL closes the list, so C:
    // alone gives 4 + 1 = 5 bytes. The explicit length keeps std::string from stopping at the
    // first NUL.
    EXPECT_EQ(driveStrings(), std::string("C:\\\0\0", 5));
    std::string folder;
    ASSERT_TRUE(platform::linuxPath("C:\\", folder));
    EXPECT_EQ(folder, std::getenv("HOME"));
    for (const char* root : {"C:\\", "c:", "C:/"})
        EXPECT_EQ(GetDriveType(root), DRIVE_FIXED) << root;
    // The current directory lies under no drive, which makes C: current.
    EXPECT_EQ(GetDriveType(nullptr), DRIVE_FIXED);
    // An unassigned letter, a folder below the root, a letter without colon, an empty text and a
    // digit all count as no root.
    for (const char* root : {"Q:\\", "C:\\Data", "C", "", "1:\\"})
        EXPECT_EQ(GetDriveType(root), DRIVE_NO_ROOT_DIR) << root;
}

TEST_F(DriveTable, TooSmallBufferGetsTheSizeNeededAndStaysUntouched)
{
    ASSERT_TRUE(platform::addDrive('D', "/media/cd", DRIVE_CDROM));
    // Two drives need 2 * 4 + 1 = 9 bytes, so 8 is one short. The size returned on refusal
    // includes the closing NUL, unlike the length returned on success.
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(GetLogicalDriveStrings(sizeof(buffer), buffer), 9u);
    EXPECT_EQ(std::string(buffer, sizeof(buffer)), std::string(8, 'x'));
    EXPECT_EQ(GetLogicalDriveStrings(0, nullptr), 9u);
}

TEST_F(DriveTable, HostAddsAndReplacesDrives)
{
    ASSERT_TRUE(platform::addDrive('z', "/srv/share/", DRIVE_REMOTE));
    ASSERT_TRUE(platform::addDrive('D', "/media/cd", DRIVE_CDROM));
    ASSERT_TRUE(platform::addDrive('A', "/media/floppy", DRIVE_REMOVABLE));
    // The list is sorted by letter, not by the order of adding, and z appears in upper case: 4 * 4
    // + 1 = 17 bytes.
    EXPECT_EQ(driveStrings(), std::string("A:\\\0C:\\\0D:\\\0Z:\\\0\0", 17));
    EXPECT_EQ(GetDriveType("A:\\"), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType("d:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveType("Z:"), DRIVE_REMOTE);
    std::string folder;
    ASSERT_TRUE(platform::linuxPath("Z:\\", folder));
    EXPECT_EQ(folder, "/srv/share");

    // A lower-case letter reaches the same entry, and both the type and the folder are replaced.
    ASSERT_TRUE(platform::addDrive('d', "/opt/game", DRIVE_FIXED));
    EXPECT_EQ(GetDriveType("D:\\"), DRIVE_FIXED);
    ASSERT_TRUE(platform::linuxPath("D:\\Maps", folder));
    EXPECT_EQ(folder, "/opt/game/Maps");

    platform::reloadDrives();
    EXPECT_EQ(driveStrings(), std::string("C:\\\0\0", 5));
}

TEST_F(DriveTable, RefusesBadLettersFoldersAndTypes)
{
    EXPECT_FALSE(platform::addDrive('1', "/media/cd", DRIVE_CDROM));
    // '[' directly follows 'Z' in ASCII, so it tests the upper edge of the letter range.
    EXPECT_FALSE(platform::addDrive('[', "/media/cd", DRIVE_CDROM));
    EXPECT_FALSE(platform::addDrive('D', "media/cd", DRIVE_CDROM));
    EXPECT_FALSE(platform::addDrive('D', "", DRIVE_CDROM));
    for (UINT type : {DRIVE_UNKNOWN, DRIVE_NO_ROOT_DIR, 6u})
        EXPECT_FALSE(platform::addDrive('D', "/media/cd", type)) << type;
    EXPECT_EQ(driveStrings(), std::string("C:\\\0\0", 5));
}

void setUserValue(const char* name, const std::string& value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\kulisse\\Drives", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size of REG_SZ data includes the closing NUL, hence size() + 1. EXPECT instead of ASSERT
    // lets the key be closed even after a failure.
    EXPECT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The drives of the registry are taken back afterwards, so the tests run
// after this one in the same process see the default table again.
struct RegistryDrivesUndone {
    // As a destructor this also runs when an ASSERT leaves the test early. The values and the
    // variable go first, then the registry is read again, and the drives come last because they
    // are built from it.
    ~RegistryDrivesUndone()
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\kulisse\\Drives", 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            // D is not in this list because only the machine hive sets it.
            for (const char* name : {"C", "E", "F", "G", "H", "I", "J"})
                RegDeleteValue(key, name);
            RegCloseKey(key);
        }
        unsetenv("KULISSE_HKLM");
        platform::registryReload();
        platform::reloadDrives();
    }
};

TEST_F(DriveTable, MachineDrivesComeFirstAndTheUsersOverrideThem)
{
    const RegistryDrivesUndone undo;
    const std::string hklm = std::string(std::getenv("HOME")) + "/hklm";
    // The temporary stream closes at the end of this statement, so the hive is complete on disk
    // before registryReload reads it.
    std::ofstream(hklm) << "; kulisse registry hive, UTF-8\n"
                           "[Software\\kulisse\\Drives]\n"
                           "\"D\"=\"cdrom|/opt/game/M\xC3\xBCll/\"\n"
                           "\"E\"=\"fixed|/srv/machine\"\n"
                           "\"F\"=\"REMOTE|/net/share\"\n";
    setenv("KULISSE_HKLM", hklm.c_str(), 1);
    platform::registryReload();

    setUserValue("E", "removable|/media/stick");
    setUserValue("C", "fixed|/home/elsewhere");
    // Values of any other form leave the drive out (or as it was).
    setUserValue("G", "cdrom");
    setUserValue("H", "tape|/dev/st0");
    setUserValue("I", "fixed|relative/folder");
    // With an empty folder this value is ignored, and F keeps the machine's entry, whose type name
    // is accepted in upper case.
    setUserValue("F", "cdrom|");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\kulisse\\Drives", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    const DWORD number = 5;
    EXPECT_EQ(RegSetValueEx(key, "J", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number)),
              ERROR_SUCCESS);
    RegCloseKey(key);

    platform::reloadDrives();
    EXPECT_EQ(driveStrings(), std::string("C:\\\0D:\\\0E:\\\0F:\\\0\0", 17));
    EXPECT_EQ(GetDriveType("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType("D:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveType("E:\\"), DRIVE_REMOVABLE);
    EXPECT_EQ(GetDriveType("F:\\"), DRIVE_REMOTE);
    struct Case {
        const char* windows;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\x", "/home/elsewhere/x"},
        {"D:\\x", "/opt/game/M\xC3\xBCll/x"},
        {"E:\\", "/media/stick"},
        {"F:\\", "/net/share"},
    };
    for (const Case& c : cases) {
        std::string folder;
        EXPECT_TRUE(platform::linuxPath(c.windows, folder)) << c.windows;
        EXPECT_EQ(folder, c.folder) << c.windows;
    }
}

} // namespace
