/*
 * Tests ZipArchive and the ZipIOFile entries it hands out, mostly by writing a small archive into
 * a temporary folder and reading it back. An archive is opened either for writing or for reading
 * and has one current entry, so opening another entry, closing the archive or destroying it cuts
 * off handles still held. Entries are read from front to back without seeking. Further tests cover
 * damaged files, the case of names and the translation hook.
 */
#include <testsupport/TempTree.h>

#include <vaultfs/FileManagerHooks.h>
#include <vaultfs/ZipArchive.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class Zip : public testing::Test {
protected:
    // The translation is shared by the whole process, so it is removed after each test, even a
    // failed one, or it would affect the next archive names.
    void TearDown() override { FileManagerHooks::setTranslate(nullptr); }

    // Writes the entries (name, content) into a new archive and closes it.
    void make(std::initializer_list<std::pair<const char*, std::string>> entries, int32_t level = 6)
    {
        // A failing ASSERT leaves only this helper, not the calling test, which then carries on
        // with an incomplete archive.
        ZipArchive archive;
        ASSERT_TRUE(archive.createZip(name.c_str()));
        for (const auto& [entryName, content] : entries) {
            // The entry is not closed here: the next createFileInZip finishes it, and closeZip
            // finishes the last one.
            ZipIOFile* entry = archive.createFileInZip(entryName, level);
            ASSERT_NE(entry, nullptr) << entryName;
            ASSERT_TRUE(entry->write(content.data(), static_cast<int32_t>(content.size())));
        }
        ASSERT_TRUE(archive.closeZip());
    }
    // Expects an entry that has not been read from yet; after a partial read fewer bytes than
    // getLength would be left and the read would fail.
    static std::string readWhole(IFile* entry)
    {
        std::string text(static_cast<size_t>(entry->getLength()), '\0');
        EXPECT_TRUE(entry->read(text.data(), entry->getLength()));
        return text;
    }

    TempTree tree;
    // Must stay below tree, because members are initialized in the order of their declaration and
    // this one uses tree.
    std::string name = tree.windows("pack.zip");
};

TEST_F(Zip, EntriesWrittenAreReadBack)
{
    // The text comes to 208890 bytes, so the two reads below split a large entry at byte 10.
    const std::string big = [] {
        std::string text;
        for (int i = 0; i < 20000; ++i)
            text += "line " + std::to_string(i) + "\n";
        return text;
    }();
    make({{"a.txt", "alpha"}, {"dir/b.bin", big}, {"empty", ""}});

    ZipArchive archive;
    ASSERT_TRUE(archive.openZip(name.c_str()));
    ZipIOFile* entry = archive.openFileInZip("dir/b.bin");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getLength(), static_cast<int32_t>(big.size()));
    EXPECT_EQ(entry->getPos(), 0);
    EXPECT_FALSE(entry->isEof());
    std::string start(10, '\0');
    ASSERT_TRUE(entry->read(start.data(), 10));
    EXPECT_EQ(start, big.substr(0, 10));
    EXPECT_EQ(entry->getPos(), 10);
    EXPECT_FALSE(entry->goStart()) << "entries are sequential";
    EXPECT_FALSE(entry->goPos(0, IFile::kFromStart));
    EXPECT_FALSE(entry->goEnd());
    EXPECT_EQ(entry->getPos(), 10);
    std::string rest(big.size() - 10, '\0');
    ASSERT_TRUE(entry->read(rest.data(), static_cast<int32_t>(rest.size())));
    EXPECT_EQ(rest, big.substr(10));
    EXPECT_TRUE(entry->isEof());
    char byte;
    EXPECT_FALSE(entry->read(&byte, 1)) << "nothing is left";
    EXPECT_TRUE(archive.closeFileInZip());

    entry = archive.openFileInZip("a.txt");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(readWhole(entry), "alpha");
    // "a.txt" is still open here; opening the next entry closes it.
    entry = archive.openFileInZip("empty");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getLength(), 0);
    EXPECT_TRUE(entry->isEof());
}

TEST_F(Zip, ShortReadAtTheEndFails)
{
    make({{"a.txt", "abc"}});
    ZipArchive archive;
    ASSERT_TRUE(archive.openZip(name.c_str()));
    ZipIOFile* entry = archive.openFileInZip("a.txt");
    ASSERT_NE(entry, nullptr);
    char buffer[8];
    EXPECT_FALSE(entry->read(buffer, 8)) << "three bytes are not eight";
    EXPECT_FALSE(entry->read(buffer, -1));
}

TEST_F(Zip, DirectionIsChecked)
{
    ZipArchive writing;
    ASSERT_TRUE(writing.createZip(name.c_str()));
    EXPECT_EQ(writing.openFileInZip("a.txt"), nullptr);
    ZipIOFile* written = writing.createFileInZip("a.txt", 9);
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(written->write("abc", 3));
    EXPECT_EQ(written->getLength(), 3);
    char byte;
    EXPECT_FALSE(written->read(&byte, 1));
    EXPECT_FALSE(written->write("x", -1));
    ASSERT_TRUE(writing.closeZip());

    ZipArchive reading;
    ASSERT_TRUE(reading.openZip(name.c_str()));
    EXPECT_EQ(reading.createFileInZip("b.txt", 6), nullptr);
    ZipIOFile* entry = reading.openFileInZip("a.txt");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->write("x", 1));
    EXPECT_EQ(readWhole(entry), "abc");
}

TEST_F(Zip, EntryNamesRegardCaseArchiveNamesDoNot)
{
    make({{"Data/Room.txt", "r"}});
    std::string otherCase = name;
    // The parameter is unsigned char because toupper must not be given a negative value.
    std::transform(otherCase.begin(), otherCase.end(), otherCase.begin(), [](unsigned char c) { return std::toupper(c); });
    ZipArchive archive;
    ASSERT_TRUE(archive.openZip(otherCase.c_str())) << "the platform maps the Windows path";
    EXPECT_EQ(archive.openFileInZip("data/room.txt"), nullptr);
    EXPECT_EQ(archive.openFileInZip("missing"), nullptr);
    EXPECT_EQ(archive.openFileInZip(nullptr), nullptr);
    EXPECT_NE(archive.openFileInZip("Data/Room.txt"), nullptr);
}

TEST_F(Zip, SecondEntryClosesTheFirstCompletely)
{
    ZipArchive archive;
    ASSERT_TRUE(archive.createZip(name.c_str()));
    // The counted pointer keeps the entry object alive after the archive has moved on to "two", so
    // the calls below still reach a valid object.
    PRBasic<ZipIOFile> first(archive.createFileInZip("one", 6));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->write("first", 5));
    ASSERT_NE(archive.createFileInZip("two", 6), nullptr);
    EXPECT_FALSE(first->write("more", 4)) << "the first entry is closed";
    EXPECT_EQ(first->getLength(), 5);
    // The refused level does no damage: the archive closes properly, and both entries can be
    // opened afterwards.
    EXPECT_EQ(archive.createFileInZip("bad level", 42), nullptr);
    ASSERT_TRUE(archive.closeZip());

    ASSERT_TRUE(archive.openZip(name.c_str()));
    ZipIOFile* entry = archive.openFileInZip("one");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(readWhole(entry), "first");
    EXPECT_NE(archive.openFileInZip("two"), nullptr);
}

TEST_F(Zip, ReplacedClosedAndOrphanedEntriesAnswerFalse)
{
    // Both contents have the same length but different digits, so a read that slipped through to
    // the wrong entry would be noticed.
    make({{"one", "11111"}, {"two", "22222"}});
    // Declared outside the block so that both handles outlive the archive.
    PRBasic<ZipIOFile> kept;
    PRBasic<IFile> clone;
    {
        ZipArchive archive;
        ASSERT_TRUE(archive.openZip(name.c_str()));
        kept = archive.openFileInZip("one");
        ASSERT_TRUE(kept);
        clone = kept->clone();
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->getLength(), 5);
        char pair[2];
        ASSERT_TRUE(clone->read(pair, 2)) << "a clone reads the shared entry";
        // The clone shares the position with its original: two bytes read through one move the
        // other to 2 as well.
        EXPECT_EQ(kept->getPos(), 2);

        ZipIOFile* second = archive.openFileInZip("two");
        ASSERT_NE(second, nullptr);
        char byte = 0;
        EXPECT_FALSE(kept->read(&byte, 1)) << "a replaced entry never reads the new entry's bytes";
        EXPECT_FALSE(clone->read(&byte, 1));
        // A handle that was cut off reports the end and position 0, not the place it had reached.
        EXPECT_TRUE(kept->isEof());
        EXPECT_EQ(kept->getPos(), 0);
        EXPECT_EQ(readWhole(second), "22222");

        kept = archive.openFileInZip("one");
        clone = kept->clone();
        EXPECT_TRUE(archive.closeFileInZip());
        EXPECT_FALSE(kept->read(&byte, 1));
        EXPECT_FALSE(clone->read(&byte, 1));

        kept = archive.openFileInZip("one");
        EXPECT_TRUE(archive.closeZip());
        EXPECT_FALSE(kept->read(&byte, 1));
        EXPECT_EQ(archive.openFileInZip("one"), nullptr);

        ASSERT_TRUE(archive.openZip(name.c_str()));
        kept = archive.openFileInZip("two");
        // The archive is destroyed at the end of this block with an entry open and two handles on
        // it, without closeZip being called.
        clone = kept->clone();
    }
    char byte = 0;
    EXPECT_FALSE(kept->read(&byte, 1)) << "the archive is gone";
    EXPECT_FALSE(clone->read(&byte, 1));
    EXPECT_TRUE(clone->isEof());
}

TEST_F(Zip, DamagedArchivesAndDataFail)
{
    ZipArchive archive;
    EXPECT_FALSE(archive.openZip(tree.windows("missing.zip").c_str()));
    EXPECT_FALSE(archive.openZip(nullptr));
    // The text begins with the signature of a zip end record, but no valid record follows, so a
    // check of these bytes alone would not be enough.
    tree.file("junk.zip", "PK\x05\x06 this is not an archive");
    EXPECT_FALSE(archive.openZip(tree.windows("junk.zip").c_str()));
    EXPECT_FALSE(archive.createZip(tree.windows("no\\such\\folder\\x.zip").c_str()));
    EXPECT_TRUE(archive.closeFileInZip()) << "nothing open";
    EXPECT_TRUE(archive.closeZip());

    // Level 0 stores the text verbatim inside the deflate stream, so one
    // changed byte still inflates and only the checksum tells.
    make({{"a.txt", "checksummed text"}}, 0);
    std::string bytes = tree.read("pack.zip");
    size_t at = bytes.find("checksummed");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'C';
    std::ofstream(tree.path("pack.zip"), std::ios::binary) << bytes;
    ASSERT_TRUE(archive.openZip(name.c_str()));
    ZipIOFile* entry = archive.openFileInZip("a.txt");
    ASSERT_NE(entry, nullptr);
    // The read itself succeeds and delivers the changed letter; the mismatch is reported by the
    // close, so a caller has to check that result too.
    EXPECT_EQ(readWhole(entry), "Checksummed text");
    EXPECT_FALSE(archive.closeFileInZip()) << "the checksum does not match";
}

TEST_F(Zip, NamesGoThroughTheFileManagersTranslation)
{
    make({{"a.txt", "x"}});
    // The lambda captures nothing and can use the folder only because the variable is static.
    static std::string folder;
    folder = tree.windows();
    FileManagerHooks::setTranslate([](char const* logical) {
        std::string text = logical;
        // Tests for the prefix and then cuts off its four characters: "Arc:pack.zip" becomes the
        // folder, a backslash and "pack.zip". Other names translate to an empty string.
        if (text.rfind("Arc:", 0) == 0)
            return MTempString((folder + "\\" + text.substr(4)).c_str());
        return MTempString("");
    });
    ZipArchive archive;
    EXPECT_TRUE(archive.openZip("Arc:pack.zip"));
    // The full Windows path worked in the other tests, but it lacks the prefix, and the archive
    // does not fall back to the untranslated name.
    EXPECT_FALSE(archive.openZip(name.c_str())) << "an empty translation cannot be reached";
    EXPECT_TRUE(archive.createZip("Arc:new.zip"));
    EXPECT_TRUE(archive.closeZip());
    EXPECT_TRUE(tree.exists("new.zip"));
}

} // namespace
