// Creating and removing folders, deleting and renaming entries.
#include <platform/Drives.h>
#include <platform/FileApi.h>

#include <testsupport/TempTree.h>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

class Folders : public testing::Test {
protected:
    void SetUp() override
    {
        // The drive list does not belong to the fixture and one of the tests adds drive D:, so it
        // is loaded anew before each test.
        platform::reloadDrives();
        tree.file("Data/ReadMe.txt", "read me");
        tree.file("Alpha.txt", "alpha");
        tree.file("Beta.txt", "beta");
        tree.folder("Empty");
    }

    BOOL createDirectory(const std::string& path) { return CreateDirectory(path.c_str(), nullptr); }

    TempTree tree;
};

TEST_F(Folders, CreateDirectoryFailsWhenTheNameIsTakenOrTheParentMissing)
{
    EXPECT_TRUE(createDirectory(tree.windows("New")));
    EXPECT_TRUE(tree.exists("New"));
    // A trailing backslash is accepted for a folder, unlike in DeleteFile, where it makes the name
    // invalid.
    EXPECT_TRUE(createDirectory(tree.windows("New\\Inner\\")));
    EXPECT_TRUE(tree.exists("New/Inner"));
    struct Case {
        const char* name;
        DWORD error;
    };
    // A missing parent is an error and is not created along the way. A last part of "." or ".." is
    // refused as a name, although "Data" itself exists.
    const Case cases[] = {
        {"New", ERROR_ALREADY_EXISTS},
        {"DATA", ERROR_ALREADY_EXISTS}, // "Data" in another letter case
        {"alpha.txt", ERROR_ALREADY_EXISTS},
        {"Missing\\Child", ERROR_PATH_NOT_FOUND},
        {"Data\\..", ERROR_INVALID_NAME},
        {"Data\\.", ERROR_INVALID_NAME},
        {"New*", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(createDirectory(tree.windows(c.name))) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    // exists() goes by the exact spelling on disk, so this shows that no second folder was made
    // beside "Data".
    EXPECT_FALSE(tree.exists("DATA"));
    EXPECT_FALSE(createDirectory("C:\\"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(Folders, RemoveDirectoryRemovesOnlyEmptyFolders)
{
    EXPECT_TRUE(RemoveDirectory(tree.windows("empty").c_str()));
    EXPECT_FALSE(tree.exists("Empty"));
    struct Case {
        std::string path;
        DWORD error;
    };
    // The error names the obstacle: a folder with content, an entry that is a file, a missing
    // entry, or a missing parent. Patterns and the drive root are refused by their form, before it
    // matters what is on the disk.
    const Case cases[] = {
        {tree.windows("Data"), ERROR_DIR_NOT_EMPTY},
        {tree.windows("Alpha.txt"), ERROR_DIRECTORY},
        {tree.windows("Missing"), ERROR_FILE_NOT_FOUND},
        {tree.windows("Missing\\Child"), ERROR_PATH_NOT_FOUND},
        {tree.windows("D*"), ERROR_INVALID_NAME},
        {"C:\\", ERROR_INVALID_NAME},
        {"C:\\..", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(RemoveDirectory(c.path.c_str())) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    EXPECT_EQ(tree.read("Data/ReadMe.txt"), "read me");

    // Another drive's root is never removed, even reached from C:.
    tree.folder("cd");
    // The folder is empty, so being the root of D: is the only thing that stands against removing
    // it.
    ASSERT_TRUE(platform::addDrive('D', tree.path("cd"), DRIVE_CDROM));
    EXPECT_FALSE(RemoveDirectory(tree.windows("CD").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(tree.exists("cd"));
}

TEST_F(Folders, DeleteFileRefusesFoldersReadOnlyFilesAndPatterns)
{
    EXPECT_TRUE(DeleteFile(tree.windows("ALPHA.TXT").c_str()));
    EXPECT_FALSE(tree.exists("Alpha.txt"));
    tree.file("ro.txt", "keep");
    // POSIX lets a file be unlinked whatever its own mode is, since only the folder's permissions
    // count. The refusal expected below must therefore come from DeleteFile itself.
    chmod(tree.path("ro.txt").c_str(), 0444);
    struct Case {
        const char* name;
        DWORD error;
    };
    // "Alpha.txt" was deleted above and now counts as missing. "Beta.tx?" would match just one
    // file and is refused all the same: a pattern never deletes.
    const Case cases[] = {
        {"Data", ERROR_ACCESS_DENIED},
        {"ro.txt", ERROR_ACCESS_DENIED},
        {"Alpha.txt", ERROR_FILE_NOT_FOUND},
        {"Missing\\x.txt", ERROR_PATH_NOT_FOUND},
        {"*.txt", ERROR_INVALID_NAME},
        {"Beta.tx?", ERROR_INVALID_NAME},
        {"Data\\ReadMe.txt\\", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DeleteFile(tree.windows(c.name).c_str())) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    EXPECT_EQ(tree.read("ro.txt"), "keep");
    EXPECT_EQ(tree.read("Beta.txt"), "beta");
    EXPECT_EQ(tree.read("Data/ReadMe.txt"), "read me");
}

TEST_F(Folders, MoveFileRenamesButNeverReplaces)
{
    EXPECT_TRUE(MoveFile(tree.windows("alpha.txt").c_str(), tree.windows("Gamma.txt").c_str()));
    EXPECT_EQ(tree.read("Gamma.txt"), "alpha");
    EXPECT_FALSE(tree.exists("Alpha.txt"));

    // A change of letter case alone renames the entry.
    EXPECT_TRUE(MoveFile(tree.windows("Gamma.txt").c_str(), tree.windows("GAMMA.TXT").c_str()));
    // The new name already answers to the entry being renamed, so a check for a taken name has to
    // leave out the source itself.
    EXPECT_EQ(tree.read("GAMMA.TXT"), "alpha");
    EXPECT_FALSE(tree.exists("Gamma.txt"));

    // A folder moves together with what it contains, and into another folder.
    EXPECT_TRUE(MoveFile(tree.windows("Data").c_str(), tree.windows("Empty\\Moved").c_str()));
    EXPECT_EQ(tree.read("Empty/Moved/ReadMe.txt"), "read me");

    struct Case {
        const char* from;
        const char* to;
        DWORD error;
    };
    // A name counts as taken whatever holds it, in any letter case: the file "Beta.txt" in the
    // first row, the folder "Empty" in the second.
    const Case cases[] = {
        {"GAMMA.TXT", "beta.TXT", ERROR_ALREADY_EXISTS}, // taken in another letter case
        {"Beta.txt", "Empty", ERROR_ALREADY_EXISTS},
        {"Missing.txt", "Other.txt", ERROR_FILE_NOT_FOUND},
        {"Beta.txt", "Missing\\Beta.txt", ERROR_PATH_NOT_FOUND},
        {"Beta.txt", "..", ERROR_INVALID_NAME},
        {"B*", "Other.txt", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(MoveFile(tree.windows(c.from).c_str(), tree.windows(c.to).c_str())) << c.from << " " << c.to;
        EXPECT_EQ(GetLastError(), c.error) << c.from << " " << c.to;
    }
    // The refused moves have left both the source and the entry in the way as they were.
    EXPECT_EQ(tree.read("GAMMA.TXT"), "alpha");
    EXPECT_EQ(tree.read("Beta.txt"), "beta");
}

TEST_F(Folders, ReplaceFilePutsTheFileInPlaceOfAnother)
{
    // Over an existing file, which answers in another letter case: that
    // entry is replaced, no second spelling appears.
    ASSERT_TRUE(platform::replaceFile(tree.windows("Alpha.txt").c_str(), tree.windows("BETA.TXT").c_str()));
    EXPECT_EQ(tree.read("Beta.txt"), "alpha");
    EXPECT_FALSE(tree.exists("Alpha.txt"));
    EXPECT_FALSE(tree.exists("BETA.TXT"));
    // To a new name it is a plain rename.
    ASSERT_TRUE(platform::replaceFile(tree.windows("Beta.txt").c_str(), tree.windows("Data\\New.txt").c_str()));
    EXPECT_EQ(tree.read("Data/New.txt"), "alpha");

    struct Case {
        const char* from;
        const char* to;
        DWORD error;
    };
    // A folder is never replaced, not even an empty one. The error is ERROR_ACCESS_DENIED here,
    // where MoveFile reports ERROR_ALREADY_EXISTS for the same situation.
    const Case cases[] = {
        {"Missing.txt", "Other.txt", ERROR_FILE_NOT_FOUND},
        {"Data\\New.txt", "Empty", ERROR_ACCESS_DENIED},
        {"Data\\New.txt", "Missing\\New.txt", ERROR_PATH_NOT_FOUND},
        {"Data\\New.txt", "..", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(platform::replaceFile(tree.windows(c.from).c_str(), tree.windows(c.to).c_str()))
            << c.from << " " << c.to;
        EXPECT_EQ(GetLastError(), c.error) << c.from << " " << c.to;
    }
    // A failed replacement must not cost the source file, nor the folder it was aimed at.
    EXPECT_EQ(tree.read("Data/New.txt"), "alpha");
    EXPECT_TRUE(tree.exists("Empty"));
}

} // namespace
