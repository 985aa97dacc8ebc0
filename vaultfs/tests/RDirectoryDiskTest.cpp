#include <testsupport/TempTree.h>

#include <vaultfs/RDirectoryDisk.h>
#include <vaultfs/RDiskFile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

TEST(RDirectoryDisk, WildcardTest)
{
    struct Case {
        const char* pattern;
        const char* name;
        int expected;
    };
    constexpr Case kCases[] = {
        {"*", "", 1},          {"*", "abc", 1},        {"", "", 1},           {"", "a", 0},
        {"abc", "abc", 1},     {"abc", "abd", 0},      {"abc", "ab", 0},      {"ab", "abc", 0},
        {"a?c", "abc", 1},     {"a?c", "ac", 0},       {"*.txt", "a.txt", 1}, {"*.txt", "a.txt.bak", 0},
        {"*.*", "noext", 0},   {"*.*", "a.b", 1},      {"a*b*c", "aXbYc", 1}, {"a*b*c", "aXbY", 0},
        {"*ab", "aab", 1},     {"*aab", "aaab", 1},    {"**", "x", 1},        {"a**", "a", 1},
        {"*.TXT", "a.txt", 0}, {"A.txt", "a.txt", 0},  {"?", "", 0},          {"*?", "", 0},
        {"S*?e", "Save", 1},   {"*a*a", "banana", 1},  {"*n?n*", "banana", 1}, {"x*", "banana", 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(RDirectoryDisk::wildcmp(c.pattern, c.name), c.expected) << c.pattern << " vs " << c.name;
}

TEST(RDirectoryDisk, RootKeepsOneTrailingBackslash)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    constexpr Case kCases[] = {
        {"C:\\Data\\\\", "C:\\Data\\"}, {"C:\\Data\\", "C:\\Data\\"}, {"C:\\Data", "C:\\Data"}, {"", ""}};
    for (const Case& c : kCases) {
        RDirectoryDisk folder;
        EXPECT_TRUE(folder.setRoot(c.given));
        EXPECT_STREQ(folder.getFullPath().getStr(), c.stored) << c.given;
    }
    RDirectoryDisk folder;
    PRBasic<IDirectory> opened = folder.openDir("C:\\NoSuchFolder", nullptr);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->refCount(), 1);
    EXPECT_STREQ(opened->getFullPath().getStr(), "C:\\NoSuchFolder\\");
    EXPECT_EQ(opened->getParent(), nullptr);
    EXPECT_TRUE(opened->closeDir(0));
    EXPECT_STREQ(folder.openDir("C:\\Data\\", nullptr)->getFullPath().getStr(), "C:\\Data\\");
}

class DiskFolder : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("a.txt", "hello");
        tree.file("b.dat");
        tree.folder("maps");
        folder.setRoot(tree.windows().c_str());
    }
    std::string list(const char* pattern, int32_t select) { return folder.getFileList(pattern, select).getStr(); }

    TempTree tree;
    RDirectoryDisk folder;
};

TEST_F(DiskFolder, ListTextNamesEachEntryWithItsKind)
{
    struct Case {
        const char* pattern;
        int32_t select;
        const char* expected;
    };
    constexpr Case kCases[] = {
        {"*.*", 2, "a.txt <File>b.dat <File>maps <Dir>"},  // "*.*" takes everything, whatever select says
        {"*.*", 7, "a.txt <File>b.dat <File>maps <Dir>"},
        {"*", 0, "a.txt <File>b.dat <File>maps <Dir>"},
        {"*", 1, "maps <Dir>"},
        {"*", 2, "a.txt <File>b.dat <File>"},
        {"*", 3, ""},
        {"*", -1, ""},
        {"*.txt", 0, "a.txt <File>"},
        {"*.TXT", 0, ""},  // the pattern test regards case although the disk does not
        {"m?ps", 2, ""},
        {"m?ps", 1, "maps <Dir>"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(list(c.pattern, c.select), c.expected) << c.pattern << " select " << c.select;

    RDirectoryDisk withSeparator;
    withSeparator.setRoot((tree.windows() + "\\").c_str());
    EXPECT_EQ(std::string(withSeparator.getFileList("*.*", 0).getStr()), "a.txt <File>b.dat <File>maps <Dir>");
}

TEST_F(DiskFolder, EmptyAndMissingFoldersListNothing)
{
    RDirectoryDisk empty;
    empty.setRoot(tree.windows("maps").c_str());
    EXPECT_EQ(std::string(empty.getFileList("*.*", 0).getStr()), "");
    RDirectoryDisk missing;
    missing.setRoot(tree.windows("nowhere\\").c_str());
    EXPECT_EQ(std::string(missing.getFileList("*", 0).getStr()), "");
    EXPECT_EQ(missing.createFile("x.txt"), nullptr);
    EXPECT_FALSE(missing.openFile("x.txt", 1));
}

TEST_F(DiskFolder, FileInfoDescribesOneEntry)
{
    FInfo info;
    ASSERT_TRUE(folder.getFileInfo("A.TXT", &info)) << "the disk ignores case";
    EXPECT_EQ(info.length, 5u);
    EXPECT_STREQ(info.name.getStr(), "a.txt");
    EXPECT_EQ(std::string(info.path.getStr()), tree.windows("a.txt"));
    EXPECT_EQ(info.attributes, FInfo::kPlain);
    struct stat status;
    ASSERT_EQ(stat(tree.path("a.txt").c_str(), &status), 0);
    EXPECT_EQ(info.time.GetTime(), status.st_mtime);

    ASSERT_TRUE(folder.getFileInfo("maps", &info));
    EXPECT_EQ(info.attributes, FInfo::kFolder);
    EXPECT_STREQ(info.name.getStr(), "maps");

    tree.file(".hidden");
    tree.readOnly(".hidden");
    ASSERT_TRUE(folder.getFileInfo(".hidden", &info));
    EXPECT_EQ(info.attributes, FInfo::kHidden | FInfo::kReadOnly);

    FInfo untouched;
    untouched.length = 77;
    EXPECT_FALSE(folder.getFileInfo("missing", &untouched));
    EXPECT_FALSE(folder.getFileInfo("*.txt", &untouched)) << "a pattern is not a name";
    EXPECT_EQ(untouched.length, 77u);
}

TEST_F(DiskFolder, SingleComponentNamesOnly)
{
    const std::string kBad[] = {"", ".", "..", "maps\\x.txt", "maps/x.txt", "*", "a?.txt", std::string("a\0b", 3)};
    for (const std::string& bad : kBad) {
        MCString name(bad.data(), static_cast<int32_t>(bad.size()));
        FInfo info;
        EXPECT_EQ(folder.createFile(name), nullptr) << bad;
        EXPECT_EQ(folder.createDir(name, nullptr), nullptr) << bad;
        EXPECT_FALSE(folder.openFile(name, 1)) << bad;
        EXPECT_FALSE(folder.remove(name, true)) << bad;
        EXPECT_FALSE(folder.rename("a.txt", name)) << bad;
        EXPECT_FALSE(folder.rename(name, "c.txt")) << bad;
        EXPECT_FALSE(folder.getFileInfo(name, &info)) << bad;
    }
    EXPECT_TRUE(tree.exists("a.txt") && tree.exists("b.dat") && tree.exists("maps"));
    PRBasic<IFile> dotted(folder.createFile("Anna..sav"));
    EXPECT_TRUE(dotted) << "dots inside a name are fine";
}

TEST_F(DiskFolder, CreateFileEmptiesAndCreateDirRefusesExisting)
{
    IFile* created = folder.createFile("a.txt");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->refCount(), 0) << "handed out with no reference held";
    PRBasic<IFile> file(created);
    EXPECT_EQ(file->getLength(), 0);
    EXPECT_TRUE(file->write("new", 3));
    PRBasic<IFile>::release(file);
    EXPECT_EQ(tree.read("a.txt"), "new");

    IDirectory* made = folder.createDir("saves", nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->refCount(), 0);
    PRBasic<IDirectory> saves(made);
    EXPECT_EQ(std::string(saves->getFullPath().getStr()), tree.windows("saves"));
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("saves")));
    PRBasic<IFile>(saves->createFile("slot1.sav"));
    EXPECT_TRUE(tree.exists("saves/slot1.sav"));

    EXPECT_EQ(folder.createDir("saves", nullptr), nullptr);
    EXPECT_EQ(folder.createDir("MAPS", nullptr), nullptr) << "an existing folder in other letters";
    RDirectoryDisk missing;
    missing.setRoot(tree.windows("no\\parent").c_str());
    EXPECT_EQ(missing.createDir("x", nullptr), nullptr);
}

TEST_F(DiskFolder, OpenFilePassesTheMode)
{
    PRBasic<IFile> reader = folder.openFile("a.txt", 1);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->refCount(), 1);
    EXPECT_FALSE(reader->write("x", 1));
    EXPECT_FALSE(folder.openFile("a.txt", 2)) << "a reader holds it";
    PRBasic<IFile>::release(reader);

    PRBasic<IFile> writer = folder.openFile("a.txt", 0x10002);
    ASSERT_TRUE(writer) << "only the low 16 bits are the mode";
    EXPECT_TRUE(writer->write("J", 1));
    PRBasic<IFile>::release(writer);
    EXPECT_EQ(tree.read("a.txt"), "Jello");
    EXPECT_FALSE(folder.openFile("missing.txt", 1));
    EXPECT_FALSE(folder.openFile("a.txt", 4));
}

TEST_F(DiskFolder, RenameMovesWithinTheFolder)
{
    EXPECT_TRUE(folder.rename("a.txt", "c.txt"));
    EXPECT_FALSE(tree.exists("a.txt"));
    EXPECT_EQ(tree.read("c.txt"), "hello");
    EXPECT_FALSE(folder.rename("c.txt", "b.dat")) << "the new name is taken";
    EXPECT_FALSE(folder.rename("missing", "d.txt"));
    EXPECT_TRUE(folder.rename("maps", "levels"));
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("levels")));
}

TEST_F(DiskFolder, RemoveFilesAndFolders)
{
    tree.file("locked.sav", "x");
    tree.readOnly("locked.sav");
    EXPECT_FALSE(folder.remove("locked.sav", false));
    EXPECT_TRUE(tree.exists("locked.sav"));
    EXPECT_TRUE(folder.remove("A.TXT", false));
    EXPECT_FALSE(tree.exists("a.txt"));
    EXPECT_FALSE(folder.remove("a.txt", false)) << "already gone";

    tree.file("full/one.txt");
    EXPECT_FALSE(folder.remove("full", false));
    EXPECT_TRUE(tree.exists("full/one.txt"));
    EXPECT_TRUE(folder.remove("maps", false)) << "a folder with only . and ..";
    EXPECT_FALSE(tree.exists("maps"));

    tree.file("b*.dat");
    EXPECT_FALSE(folder.remove("b*.dat", false)) << "wildcards are never expanded";
    EXPECT_TRUE(tree.exists("b.dat"));
}

TEST_F(DiskFolder, RecursiveRemoveTakesATreeAndKeepsThePath)
{
    tree.file("game/one.sav", "1");
    tree.file("game/slots/two.sav", "2");
    tree.file("game/slots/deep/three.sav", "3");
    tree.folder("game/slots/empty");
    tree.file("game/.hidden");
    const std::string before = folder.getFullPath().getStr();
    EXPECT_TRUE(folder.remove("game", true));
    EXPECT_FALSE(tree.exists("game"));
    EXPECT_EQ(std::string(folder.getFullPath().getStr()), before);
    EXPECT_TRUE(tree.exists("a.txt"));
}

TEST_F(DiskFolder, RecursiveRemoveNeverFollowsSymbolicLinks)
{
    TempTree outside;
    outside.file("keep/precious.dat", "mine");
    outside.file("lone.dat", "mine too");
    tree.folder("game");
    std::filesystem::create_directory_symlink(outside.path("keep"), tree.path("game/linked"));
    std::filesystem::create_symlink(outside.path("lone.dat"), tree.path("game/lone.lnk"));
    std::filesystem::create_directory_symlink(outside.path("keep"), tree.path("toplink"));

    EXPECT_TRUE(folder.remove("game", true));
    EXPECT_FALSE(tree.exists("game"));
    EXPECT_TRUE(folder.remove("toplink", true));
    EXPECT_FALSE(tree.exists("toplink"));
    EXPECT_EQ(outside.read("keep/precious.dat"), "mine");
    EXPECT_EQ(outside.read("lone.dat"), "mine too");
}

TEST_F(DiskFolder, RecursiveRemoveStopsAtAFolderItCannotEmpty)
{
    // Entries are visited in byte order: the walk stops at "locked", whose
    // read-only file keeps it from being removed.
    tree.file("game/a_before.sav");
    tree.file("game/locked/inner.sav");
    tree.readOnly("game/locked/inner.sav");
    tree.file("game/z_after.sav");
    EXPECT_FALSE(folder.remove("game", true));
    EXPECT_FALSE(tree.exists("game/a_before.sav"));
    EXPECT_TRUE(tree.exists("game/locked/inner.sav"));
    EXPECT_TRUE(tree.exists("game/z_after.sav"));
}

} // namespace
