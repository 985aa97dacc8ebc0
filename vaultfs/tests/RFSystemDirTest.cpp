/*
 * Checks folders inside a container file, both through the IDirectory interface and by looking at
 * the raw bytes. Blocks are 512 bytes and the root folder's header is block 2, so 1024 plus an
 * offset addresses a root field: 1 holds the first list block, 173 the word count, 177 the block
 * with the last entries, and 181 the first pair of name hash and header block. A test makes a
 * Container, mounts its root, changes it and reads it back; some reopen the same bytes with a new
 * volume or damage them first.
 */
#include "RFSystemTestFile.h"

#include <vaultfs/RFSystemDir.h>
#include <vaultfs/RFSystemFile.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(RFSystemDir, RootFolderPathAndMount)
{
    Container c;
    c.volume->path = "C:\\Spiel\\Anna.fsy";
    PRBasic<RFSystemDir> mount = new RFSystemDir;
    PRBasic<IDirectory> root = mount->openDir("!!ROOT!!", c.volume);
    ASSERT_TRUE(root);
    EXPECT_EQ(asDir(root)->getBlock(), 2u);
    EXPECT_STREQ(root->getFullPath().getStr(), "C:\\Spiel\\Anna.fsy\\!!ROOT!!\\");
    // The empty mounting object attaches itself to the root.
    EXPECT_EQ(mount->getBlock(), 2u);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), "");
}

TEST(RFSystemDir, FileAndFolderOfOneNameStandSideBySide)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    ASSERT_TRUE(putFile(root, "a", "file"));
    PRBasic<IDirectory> folder = root->createDir("A", c.volume);
    ASSERT_TRUE(folder);
    // An entry is two words, so two entries make a word count of 4 and the second pair starts 8
    // bytes after the first, at 189. Both names hash alike without regard to case; a folder's
    // entry adds 17 to the hash, which keeps the two apart.
    EXPECT_EQ(c.file->u32(1024 + 173), 4u);
    EXPECT_EQ(c.file->u32(1024 + 181), 17408u);
    EXPECT_EQ(c.file->u32(1024 + 189), 17408u + 17);
    EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), "a <File>A <Dir>");
    EXPECT_NE(asDir(root)->checkforFile("a"), asDir(root)->checkforDir("a"));
    EXPECT_EQ(readAll(root, "a"), "file");
}

TEST(RFSystemDir, NamesAreFoundWithoutRegardToCase)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    ASSERT_TRUE(putFile(root, "spielstand.sav", "x"));
    ASSERT_TRUE(PRBasic<IDirectory>(root->createDir("bilder", c.volume)));
    EXPECT_EQ(readAll(root, "SPIELSTAND.SAV"), "x");
    EXPECT_NE(asDir(root)->checkforDir("BILDER"), 0u);
    EXPECT_TRUE(root->openDir("Bilder", nullptr));
    FInfo info;
    ASSERT_TRUE(root->getFileInfo("SpielStand.sav", &info));
    EXPECT_STREQ(info.name.getStr(), "spielstand.sav");
}

// The header holds 41 pairs: 181 + 41 * 8 = 509. A list block starts its pairs at offset 5 and
// holds 63, since 5 + 63 * 8 = 509 too. So entry 42 opens the first list block, and entry 105,
// after 41 + 63 = 104, the second.
TEST(RFSystemDir, EntriesFillHeaderThenListBlocks)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    std::vector<uint32_t> headers;
    for (int i = 1; i <= 105; ++i) {
        std::string const name = "f" + std::to_string(i);
        ASSERT_TRUE(putFile(root, name.c_str(), name)) << i;
        headers.push_back(asDir(root)->checkforFile(name.c_str()));
        uint32_t const firstList = c.file->u32(1024 + 1);
        if (i == 41) {
            EXPECT_EQ(firstList, 0xFFFFFFFFu);
        }
        if (i == 42) {
            // The 42nd entry opens the first list block.
            ASSERT_NE(firstList, 0xFFFFFFFFu);
            EXPECT_EQ(c.file->block(firstList)[0], 'p');
            // Offset 5 is the first pair; 4 more skips its hash and reaches the header block
            // number.
            EXPECT_EQ(c.file->u32(firstList * 512 + 5 + 4), headers.back());
            EXPECT_EQ(c.file->u32(1024 + 177), firstList);
            EXPECT_EQ(std::memcmp(c.file->block(firstList) + 509, "ppp", 3), 0);
        }
        if (i == 104) {
            EXPECT_EQ(c.file->u32(firstList * 512 + 1), 0xFFFFFFFFu);
        }
        if (i == 105) {
            // The 105th opens a second one, linked from the first.
            uint32_t const second = c.file->u32(firstList * 512 + 1);
            ASSERT_NE(second, 0xFFFFFFFFu);
            EXPECT_EQ(c.file->u32(1024 + 177), second);
            EXPECT_EQ(c.file->u32(second * 512 + 5 + 4), headers.back());
        }
    }
    EXPECT_EQ(c.file->u32(1024 + 173), 210u);
    for (int i = 1; i <= 105; ++i)
        EXPECT_EQ(readAll(root, ("F" + std::to_string(i)).c_str()), "f" + std::to_string(i));
}

TEST(RFSystemDir, RemovingKeepsTheListPackedAndInOrder)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    for (int i = 1; i <= 45; ++i)
        ASSERT_TRUE(putFile(root, ("f" + std::to_string(i)).c_str(), "x"));
    // Remembered before the removals, because the header's link to it is gone once the block is
    // given back.
    uint32_t const list = c.file->u32(1024 + 1);
    // Removes from the front, the tail and the middle. Entries behind a gap move up, so 45 minus 5
    // leaves 40 entries, 80 words, and f43 has moved from the list block into the header.
    ASSERT_TRUE(root->remove("f2", false));
    ASSERT_TRUE(root->remove("f1", false));
    ASSERT_TRUE(root->remove("f45", false));
    ASSERT_TRUE(root->remove("f44", false));
    ASSERT_TRUE(root->remove("f10", false));
    // 40 entries fit the header: the list block was given back.
    EXPECT_EQ(c.file->u32(1024 + 173), 80u);
    EXPECT_EQ(c.file->u32(1024 + 1), 0xFFFFFFFFu);
    EXPECT_EQ(c.file->u32(1024 + 177), 2u);
    EXPECT_EQ(c.file->block(list)[0], 0x00);
    std::string expected;
    for (int i = 3; i <= 43; ++i)
        if (i != 10)
            expected += "f" + std::to_string(i) + " <File>";
    EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), expected.c_str());
    EXPECT_FALSE(root->remove("f2", false));
}

TEST(RFSystemDir, ListingSelectsByPatternAndKind)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    ASSERT_TRUE(putFile(root, "a.txt", "1"));
    ASSERT_TRUE(PRBasic<IDirectory>(root->createDir("maps", c.volume)));
    ASSERT_TRUE(putFile(root, "b.sav", "2"));
    struct Case {
        char const* pattern;
        int32_t select;
        char const* expected;
    };
    // The select value 2 lists files, 1 folders, 0 both and 3 nothing, but with the pattern *.*
    // even 2 lists the folder. Patterns respect case, unlike name lookups, so *.SAV misses b.sav.
    constexpr Case kCases[] = {
        {"*.*", 2, "a.txt <File>maps <Dir>b.sav <File>"},
        {"*", 2, "a.txt <File>b.sav <File>"},
        {"*", 1, "maps <Dir>"},
        {"*", 0, "a.txt <File>maps <Dir>b.sav <File>"},
        {"*.SAV", 0, ""},
        {"?.sav", 0, "b.sav <File>"},
        {"*", 3, ""},
    };
    for (Case const& k : kCases)
        EXPECT_STREQ(root->getFileList(k.pattern, k.select).getStr(), k.expected) << k.pattern << " " << k.select;
}

TEST(RFSystemDir, FileInfoUsesFolderInterfaceBits)
{
    Container c;
    c.volume->path = "C:\\x.fsy";
    PRBasic<IDirectory> root = mountRoot(c.volume);
    ASSERT_TRUE(putFile(root, "a.txt", "hello"));
    PRBasic<IDirectory> maps = root->createDir("maps", c.volume);
    ASSERT_TRUE(putFile(maps, "m1", "1"));
    FInfo info;
    ASSERT_TRUE(root->getFileInfo("a.txt", &info));
    EXPECT_EQ(info.attributes, FInfo::kPlain);
    EXPECT_EQ(info.length, 5u);
    EXPECT_STREQ(info.path.getStr(), "C:\\x.fsy\\!!ROOT!!\\");
    EXPECT_EQ(info.time, CTime(c.volume->now));
    ASSERT_TRUE(root->getFileInfo("maps", &info));
    EXPECT_EQ(info.attributes, FInfo::kFolder);
    EXPECT_EQ(info.length, 2u); // the word count
    EXPECT_FALSE(root->getFileInfo("none", &info));
    // A failed lookup leaves the caller's FInfo alone, so the name is still that of the previous
    // call.
    EXPECT_STREQ(info.name.getStr(), "maps");
}

TEST(RFSystemDir, FolderObjectsStayOnTheirFolder)
{
    Container c;
    c.volume->path = "C:\\x.fsy";
    PRBasic<IDirectory> root = mountRoot(c.volume);
    PRBasic<IDirectory> made = root->createDir("a", c.volume);
    ASSERT_TRUE(made);
    ASSERT_TRUE(PRBasic<IDirectory>(made->createDir("b", c.volume)));
    PRBasic<IDirectory> b = root->openDir("a\\b", nullptr);
    ASSERT_TRUE(b);
    EXPECT_STREQ(b->getFullPath().getStr(), "C:\\x.fsy\\a\\b\\");
    EXPECT_EQ(asDir(root)->getBlock(), 2u);
    // The cursor belongs to the volume, not to a folder object, and opening b has moved it there
    // while root stayed on its block.
    EXPECT_EQ(c.volume->currentDir, asDir(b)->getBlock());

    // New entries record the folder they were made in, whatever the cursor says.
    c.volume->currentDir = asDir(b)->getBlock();
    ASSERT_TRUE(putFile(root, "top.txt", "t"));
    uint32_t const top = asDir(root)->checkforFile("top.txt");
    // Offset 165 of a header holds the block of its parent folder, here the root's 2.
    EXPECT_EQ(c.file->u32(top * 512 + 165), 2u);
    PRBasic<IDirectory> a = root->openDir("a", nullptr);
    ASSERT_TRUE(putFile(a, "mid.txt", "m"));
    EXPECT_EQ(c.file->u32(asDir(a)->checkforFile("mid.txt") * 512 + 165), asDir(a)->getBlock());
    EXPECT_EQ(c.file->u32(asDir(b)->getBlock() * 512 + 165), asDir(a)->getBlock());

    // From b, a path with two leading backslashes starts at the root.
    EXPECT_EQ(asDir(b->openDir("\\\\a", nullptr))->getBlock(), asDir(a)->getBlock());
    // Paths are relative to the folder object, and b has no a below it. Dot components are
    // refused, even where the path would lead back to a valid folder.
    EXPECT_FALSE(b->openDir("a", nullptr));
    EXPECT_FALSE(root->openDir("a\\..\\a", nullptr));
    EXPECT_FALSE(root->openDir("a\\.", nullptr));
    EXPECT_FALSE(root->openDir("", nullptr));
    EXPECT_FALSE(root->openDir("top.txt", nullptr));

    // closeDir moves the object itself: 1 goes up one level, from b to a, and 0 goes to the root.
    ASSERT_TRUE(b->closeDir(1));
    EXPECT_EQ(asDir(b)->getBlock(), asDir(a)->getBlock());
    ASSERT_TRUE(b->closeDir(0));
    EXPECT_EQ(asDir(b)->getBlock(), 2u);
}

TEST(RFSystemDir, NamesMustBeSingleComponentsThatFit)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    std::string const longName(128, 'n');
    // The limit is 127 characters: 128 is refused here, 127 passes below. Two dots are refused as
    // a whole name yet allowed inside one, as in Anna..sav.
    for (char const* bad : {"", ".", "..", "a\\b", "a/b", "*", "a?", longName.c_str()}) {
        EXPECT_FALSE(PRBasic<IFile>(root->createFile(bad))) << bad;
        EXPECT_FALSE(PRBasic<IDirectory>(root->createDir(bad, c.volume))) << bad;
    }
    // Still the 3 blocks of 512 bytes of a fresh container, so the refused names allocated
    // nothing.
    EXPECT_EQ(c.file->bytes.size(), 1536u);
    ASSERT_TRUE(putFile(root, "Anna..sav", "ok"));
    ASSERT_TRUE(putFile(root, std::string(127, 'n').c_str(), "ok"));
    EXPECT_FALSE(root->rename("Anna..sav", "a*"));
    EXPECT_FALSE(root->remove("*", true));
    EXPECT_EQ(readAll(root, "Anna..sav"), "ok");
}

TEST(RFSystemDir, CreateOverExistingNames)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    ASSERT_TRUE(putFile(root, "s.sav", "a long first text"));
    ASSERT_TRUE(putFile(root, "S.SAV", "short"));
    // One entry remains, under the new spelling, and the content has no tail of the longer old
    // text. Folders behave otherwise: a folder name that is taken is refused.
    EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), "S.SAV <File>");
    EXPECT_EQ(readAll(root, "s.sav"), "short");
    ASSERT_TRUE(PRBasic<IDirectory>(root->createDir("d", c.volume)));
    EXPECT_FALSE(PRBasic<IDirectory>(root->createDir("D", c.volume)));
}

TEST(RFSystemDir, RenameFilesAndFolders)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    ASSERT_TRUE(putFile(root, "alt.sav", "inhalt"));
    ASSERT_TRUE(putFile(root, "other.sav", "2"));
    PRBasic<IDirectory> folder = root->createDir("ordner", c.volume);
    ASSERT_TRUE(putFile(folder, "in.txt", "i"));

    EXPECT_TRUE(root->rename("alt.sav", "neu.sav"));
    EXPECT_EQ(readAll(root, "neu.sav"), "inhalt");
    EXPECT_EQ(readAll(root, "alt.sav"), "<missing>");
    // A name taken by another file is refused in any letter case, but the file's own name in other
    // letters is not a clash.
    EXPECT_FALSE(root->rename("neu.sav", "OTHER.SAV"));
    EXPECT_TRUE(root->rename("neu.sav", "NEU.SAV"));
    EXPECT_FALSE(root->rename("fehlt", "x"));

    EXPECT_TRUE(root->rename("ordner", "Mappe"));
    EXPECT_EQ(asDir(root)->checkforDir("ordner"), 0u);
    PRBasic<IDirectory> renamed = root->openDir("mappe", nullptr);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(readAll(renamed, "in.txt"), "i");
    // A rename that changes the hash appends the new pair before the old one
    // goes, so the entry lists last; a change of letter case keeps its place.
    EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), "other.sav <File>NEU.SAV <File>Mappe <Dir>");
    // The folder's own header stores the plain hash of its name, without the 17 that its entry in
    // the parent's list carries.
    uint32_t const header = asDir(renamed)->getBlock();
    EXPECT_EQ(c.file->u32(header * 512 + 5), RFSystemFile::hash("Mappe"));
}

TEST(RFSystemDir, RemoveFoldersEmptyOrRecursive)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    PRBasic<IDirectory> a = root->createDir("a", c.volume);
    PRBasic<IDirectory> b = a->createDir("b", c.volume);
    ASSERT_TRUE(putFile(a, "1.txt", std::string(2000, '1')));
    ASSERT_TRUE(putFile(b, "2.txt", "2"));
    ASSERT_TRUE(PRBasic<IDirectory>(root->createDir("empty", c.volume)));
    // Offset 129 holds the container's total block count and 145 the free count. Removing frees
    // blocks without lowering the total, so the total can be taken in advance.
    uint32_t const blocks = c.file->u32(129);

    EXPECT_FALSE(asDir(root)->isDirempty("a"));
    EXPECT_TRUE(asDir(root)->isDirempty("empty"));
    // A missing folder gives false as well, so false does not prove that entries exist.
    EXPECT_FALSE(asDir(root)->isDirempty("none"));
    EXPECT_FALSE(root->remove("a", false));
    EXPECT_EQ(readAll(b, "2.txt"), "2");
    EXPECT_TRUE(root->remove("empty", false));
    EXPECT_TRUE(root->remove("a", true));
    EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), "");
    // Every block but the descriptor, the free list and the root is free.
    EXPECT_EQ(c.file->u32(145), blocks - 3);
    EXPECT_FALSE(root->remove("a", true));
}

// Builds a tree with many files, folders, renames and deletes, then checks
// every entry through a fresh volume on the same bytes.
TEST(RFSystemDir, ContainerReopensAfterManyChanges)
{
    Container c;
    std::map<std::string, std::string> expected; // "folder\\name" -> content; folder "" is the root
    {
        PRBasic<IDirectory> root = mountRoot(c.volume);
        std::vector<PRBasic<IDirectory>> folders;
        for (int f = 0; f < 6; ++f)
            folders.push_back(root->createDir(("dir" + std::to_string(f)).c_str(), c.volume));
        PRBasic<IDirectory> deep = folders[0]->createDir("deep", c.volume);
        for (int i = 0; i < 300; ++i) {
            int const f = i % 7;
            IDirectory* dir = f == 6 ? static_cast<IDirectory*>(deep) : static_cast<IDirectory*>(folders[f]);
            std::string const folderName = f == 6 ? "dir0\\deep" : "dir" + std::to_string(f);
            std::string const name = "file" + std::to_string(i) + ".dat";
            std::string const text = std::string(size_t(i * 37 % 1500), char('a' + i % 26)) + name;
            ASSERT_TRUE(putFile(dir, name.c_str(), text)) << name;
            expected[folderName + "\\" + name] = text;
            if (i % 5 == 0) {
                ASSERT_TRUE(dir->rename(name.c_str(), ("R" + name).c_str()));
                expected.erase(folderName + "\\" + name);
                expected[folderName + "\\R" + name] = text;
            }
            if (i % 11 == 3) {
                // Seven back is the file made last in the same folder. The first victim,
                // file-4.dat, never existed, and file40.dat has been renamed by the time i is 47;
                // the erase then finds no such name and the removal is skipped.
                std::string const victim = "file" + std::to_string(i - 7) + ".dat";
                if (expected.erase(folderName + "\\" + victim)) {
                    ASSERT_TRUE(dir->remove(victim.c_str(), false)) << victim;
                }
            }
        }
        ASSERT_TRUE(root->remove("dir5", true));
        // Mirrors the recursive removal: the expected paths below dir5 go too.
        for (auto it = expected.begin(); it != expected.end();)
            it = it->first.rfind("dir5\\", 0) == 0 ? expected.erase(it) : std::next(it);
        ASSERT_TRUE(putFile(root, "top.txt", "oben"));
        // The root's folder name is empty, so its keys begin with the backslash, as the walk below
        // builds them.
        expected["\\top.txt"] = "oben";
    }

    // The scope above has released its folder objects, so what is read from here on comes from the
    // container's bytes.
    PRBasic<FixedClockVolume> again = c.reopen();
    PRBasic<IDirectory> root = mountRoot(again);
    ASSERT_TRUE(root);
    std::map<std::string, std::string> found;
    // Walk every folder through its listing.
    std::vector<std::pair<std::string, PRBasic<IDirectory>>> pending{{"", root}};
    while (!pending.empty()) {
        // The pair is copied out, so popping it from the stack does not end the folder's life.
        auto [prefix, dir] = pending.back();
        pending.pop_back();
        std::string const list = dir->getFileList("*.*", 0).getStr();
        size_t start = 0;
        while (start < list.size()) {
            // Entries follow each other without a separator, each ending in its kind tag; the
            // closing bracket is the boundary, which works because no name here contains one.
            size_t const end = list.find('>', start);
            ASSERT_NE(end, std::string::npos);
            std::string const entry = list.substr(start, end + 1 - start);
            start = end + 1;
            bool const folder = entry.size() > 6 && entry.compare(entry.size() - 6, 6, " <Dir>") == 0;
            // The folder tag with its space is 6 characters long, the file tag 7.
            std::string const name = entry.substr(0, entry.size() - (folder ? 6 : 7));
            if (folder) {
                PRBasic<IDirectory> sub = dir->openDir(name.c_str(), nullptr);
                ASSERT_TRUE(sub) << name;
                pending.emplace_back(prefix.empty() ? name : prefix + "\\" + name, sub);
            } else {
                found[prefix + "\\" + name] = readAll(dir, name.c_str());
            }
        }
    }
    EXPECT_GT(expected.size(), 200u);
    EXPECT_EQ(found, expected);
}

TEST(RFSystemDir, DamagedFolderListsNothingAndWritesNothing)
{
    Container c;
    {
        PRBasic<IDirectory> root = mountRoot(c.volume);
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(putFile(root, ("f" + std::to_string(i)).c_str(), "x"));
    }
    std::vector<uint8_t> const good = c.file->bytes;
    uint32_t const list = c.file->u32(1024 + 1);
    struct Damage {
        char const* what;
        size_t offset;
        uint32_t value;
    };
    // Fifty files give a word count of 100 and 9 entries in the list block; each row breaks one
    // field that a walk over the entries depends on.
    Damage const kDamage[] = {
        {"word count FFFFFFFE", 1024 + 173, 0xFFFFFFFE},
        {"odd word count", 1024 + 173, 99},
        {"huge word count", 1024 + 173, 0x00100000},
        {"list block outside", 1024 + 1, 5000},
        {"list block is a file", 1024 + 1, 3},
        {"list type", list * 512, 'G'},
    };
    for (Damage const& d : kDamage) {
        c.file->bytes = good;
        // An offset at a block boundary is the block's type byte, so a single byte is replaced;
        // the other rows set a 32-bit field.
        if (d.offset % 512 == 0)
            c.file->bytes[d.offset] = uint8_t(d.value);
        else
            c.file->setU32(d.offset, d.value);
        std::vector<uint8_t> const damaged = c.file->bytes;
        c.file->readOnly = true;
        // Looking at a damaged folder must not even try to write; the attempt count catches a try
        // that the read-only file would turn down.
        int32_t const writes = c.file->writeAttempts;
        PRBasic<FixedClockVolume> volume = c.reopen();
        PRBasic<IDirectory> root = mountRoot(volume);
        ASSERT_TRUE(root) << d.what;
        EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), "") << d.what;
        EXPECT_EQ(readAll(root, "f1"), "<missing>") << d.what;
        FInfo info;
        EXPECT_FALSE(root->getFileInfo("f1", &info)) << d.what;
        EXPECT_EQ(c.file->writeAttempts, writes) << d.what;
        // Writable again, so that the refusals below come from the damage and not from the file.
        c.file->readOnly = false;
        // Changes fail too, leaving the bytes as they were.
        EXPECT_FALSE(PRBasic<IFile>(root->createFile("neu"))) << d.what;
        EXPECT_FALSE(root->remove("f1", false)) << d.what;
        EXPECT_EQ(c.file->bytes, damaged) << d.what;
    }
}

TEST(RFSystemDir, CyclicFolderTreeEndsTheWalks)
{
    Container c;
    c.volume->path = "C:\\x.fsy";
    PRBasic<IDirectory> root = mountRoot(c.volume);
    PRBasic<IDirectory> a = root->createDir("a", c.volume);
    uint32_t const block = asDir(a)->getBlock();
    // "a" lists itself and names itself as its parent.
    RFSystem::Block header;
    ASSERT_TRUE(c.volume->readBlock(&header, block));
    header.setU32(165, block);
    // Two words make one entry, whose hash carries the folder's 17 and whose block is the folder
    // itself.
    header.setU32(173, 2);
    header.setU32(181, RFSystemFile::hash("a") + 17);
    header.setU32(185, block);
    ASSERT_TRUE(c.volume->writeBlock(&header, block));
    // Each a resolves to the same block, so the path's own length ends this walk. Recursive
    // removal and the way up to the root have no such bound on a cycle and still must return; the
    // removal reports failure.
    EXPECT_TRUE(a->openDir("a\\a\\a", nullptr));
    EXPECT_FALSE(root->remove("a", true));
    EXPECT_GT(a->getFullPath().strLen(), 0);
    EXPECT_TRUE(a->closeDir(0));
}

} // namespace
