/*
 * Checks that a save leaves the old file readable until its commit. Written text gathers in a
 * second file, which the commit then puts in the old one's place. The first test works in a disk
 * folder, opened by Windows path and through an RDirectoryDisk; the second repeats open, write and
 * commit on a container volume and also watches its block counters. Both drop a save without a
 * commit to see the old content survive.
 */
#include "RFSystemTestFile.h"

#include <testsupport/TempTree.h>

#include <vaultfs/RDirectoryDisk.h>
#include <vaultfs/RSaveFile.h>

#include <gtest/gtest.h>

#include <string>

namespace {

bool write(RSaveFile* save, std::string const& text) { return save->write(text.data(), int32_t(text.size())); }

TEST(RSaveFile, OnDiskTheOldFileStaysUntilTheCommitPutsTheNewOneInPlace)
{
    TempTree tree;
    tree.file("Spiel/stand.sav", "alt");
    {
        PRBasic<RSaveFile> save = new RSaveFile;
        ASSERT_TRUE(save->open(tree.windows("Spiel\\stand.sav").c_str()));
        ASSERT_TRUE(write(save, "neu"));
        EXPECT_EQ(tree.read("Spiel/stand.sav"), "alt");
        // The new text is already on disk before the commit, under the full name with .tmp
        // appended, so both versions exist side by side here.
        EXPECT_EQ(tree.read("Spiel/stand.sav.tmp"), "neu");
        EXPECT_EQ(save->clone(), nullptr);
        ASSERT_TRUE(save->commit());
        // The commit also closes the file, so a later write or a second commit answers false.
        EXPECT_FALSE(save->isOpen());
        EXPECT_FALSE(write(save, "x"));
        EXPECT_FALSE(save->commit());
    }
    EXPECT_EQ(tree.read("Spiel/stand.sav"), "neu");
    EXPECT_FALSE(tree.exists("Spiel/stand.sav.tmp"));

    // Without a commit the temporary file goes and the old file stays.
    {
        PRBasic<RSaveFile> save = new RSaveFile;
        ASSERT_TRUE(save->open(tree.windows("Spiel\\stand.sav").c_str()));
        ASSERT_TRUE(write(save, "verworfen"));
    }
    EXPECT_EQ(tree.read("Spiel/stand.sav"), "neu");
    EXPECT_FALSE(tree.exists("Spiel/stand.sav.tmp"));

    // A temporary file a killed save left is used again; a first save
    // creates the file.
    tree.file("Spiel/erst.sav.tmp", "halb");
    PRBasic<RDirectoryDisk> folder = new RDirectoryDisk;
    folder->setRoot((tree.windows("Spiel") + "\\").c_str());
    PRBasic<RSaveFile> first = new RSaveFile;
    ASSERT_TRUE(first->open(folder, "erst.sav"));
    ASSERT_TRUE(write(first, "ganz") && first->commit());
    EXPECT_EQ(tree.read("Spiel/erst.sav"), "ganz");
    EXPECT_FALSE(tree.exists("Spiel/erst.sav.tmp"));

    PRBasic<RSaveFile> nowhere = new RSaveFile;
    EXPECT_FALSE(nowhere->open(tree.windows("Fehlt\\stand.sav").c_str()));
    EXPECT_FALSE(nowhere->open("ohne-ordner.sav"));
    EXPECT_FALSE(nowhere->commit());
}

TEST(RSaveFile, InAContainerTheOldFileIsReplacedInOneStep)
{
    Container c;
    PRBasic<IDirectory> root = mountRoot(c.volume);
    ASSERT_TRUE(putFile(root, "stand.sav", std::string(1200, 'a')));
    ASSERT_TRUE(putFile(root, "andere", "b"));
    uint32_t const blocks = c.file->u32(RFSystem::kDescBlockCount);
    {
        PRBasic<RSaveFile> save = new RSaveFile;
        ASSERT_TRUE(save->open(root, "stand.sav"));
        ASSERT_TRUE(write(save, std::string(700, 'n')));
        EXPECT_EQ(readAll(root, "stand.sav"), std::string(1200, 'a'));
        ASSERT_TRUE(save->commit());
    }
    EXPECT_EQ(readAll(root, "stand.sav"), std::string(700, 'n'));
    // The replaced file keeps its first place in the listing, although its replacement was created
    // after "andere".
    EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), "stand.sav <File>andere <File>");
    // The new file took new blocks while the old one stood; then the old
    // header and its three data blocks were given back.
    EXPECT_EQ(c.file->u32(RFSystem::kDescBlockCount), blocks + 3);
    // The three added blocks are one header and two data blocks for 700 bytes; the four free ones
    // are one header and three data blocks for 1200.
    EXPECT_EQ(c.file->u32(RFSystem::kDescFreeCount), 4u);
    {
        PRBasic<RSaveFile> save = new RSaveFile;
        ASSERT_TRUE(save->open(root, "stand.sav"));
        ASSERT_TRUE(write(save, "verworfen"));
    }
    EXPECT_EQ(readAll(root, "stand.sav"), std::string(700, 'n'));
    EXPECT_STREQ(root->getFileList("*.*", 0).getStr(), "stand.sav <File>andere <File>");

    // replaceFile itself: the temporary file must exist, and differ.
    EXPECT_FALSE(root->replaceFile("fehlt", "stand.sav"));
    // Names that differ only in case count as the same file, so this would replace a file by
    // itself.
    EXPECT_FALSE(root->replaceFile("andere", "ANDERE"));
    EXPECT_FALSE(root->replaceFile("andere", "a\\b"));
    // The target need not exist; the call then amounts to a rename.
    ASSERT_TRUE(root->replaceFile("andere", "neu"));
    EXPECT_EQ(readAll(root, "neu"), "b");
    EXPECT_EQ(readAll(root, "andere"), "<missing>");
}

} // namespace
