/*
 * Builds list files in memory and checks how ListFile sorts and reads them. Opening comes first
 * and tells a supported list from a file that is no list and from a list it cannot read; version,
 * settings and entries are asked for afterwards. Entries are numbered from 1 and may be asked for
 * in any order. Damage in the file shortens the list but leaves the entries before it readable.
 */
#include <appshell/ListFile.h>

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The defaults describe a list of the supported version with its settings off; a test changes just
// what it is about.
struct Header {
    uint16_t version = 1;
    uint8_t settings[5] = {};
};

// A list file in memory: "LSTH" then one "FLST" per name, each holding a
// "FILE" chunk with the name (an empty name leaves "FILE" out).
PRBasic<RMemFile> listFile(Header const& header, std::vector<std::string> const& names)
{
    PRBasic<RMemFile> out = new RMemFile;
    PRBasic<RiffFile> riff = new RiffFile;
    riff->createRiff(out, "MLST");
    riff->createChunk("LSTH");
    riff->writeWord68k(header.version);
    riff->write(header.settings, 5);
    riff->writeLong68k(int32_t{0x01020304});
    for (std::string const& name : names) {
        riff->createList("FLST");
        if (!name.empty()) {
            riff->createChunk("FILE");
            riff->write(name.data(), static_cast<int32_t>(name.size()));
        } else {
            riff->createChunk("NOTE");
        }
        riff->goUp();
    }
    riff->close();
    // Writing leaves the position behind the data, so the file is rewound before a reader gets it.
    out->goStart();
    return out;
}

TEST(ListFile, ReadsHeaderAndEntriesInOrder)
{
    Header header;
    header.settings[0] = 1;
    header.settings[1] = 1;
    PRBasic<RMemFile> file = listFile(header, {"C:\\a.txt", "C:\\bb.txt", "", "C:\\ccc.txt"});
    ListFile list;
    ASSERT_EQ(list.open(file), ListFile::Kind::Supported);
    EXPECT_EQ(list.getVersion(), 1);
    EXPECT_TRUE(list.isRandom());
    EXPECT_TRUE(list.isPersistent());
    ASSERT_EQ(list.getCount(), 4);
    // The last entry is asked for before the first, so the reader has to be able to go back and
    // not only forward.
    EXPECT_STREQ(list.getEntryName(4).getStr(), "C:\\ccc.txt");
    EXPECT_STREQ(list.getEntryName(1).getStr(), "C:\\a.txt");
    EXPECT_STREQ(list.getEntryName(2).getStr(), "C:\\bb.txt");
    // The entry without a "FILE" chunk counts as one of the four and gives an empty name, so the
    // entry after it keeps number 4.
    EXPECT_EQ(list.getEntryName(3).strLen(), 0);
    // Numbers outside 1 to 4 give an empty name too, so an empty name alone does not tell a
    // missing entry from an unnamed one.
    EXPECT_EQ(list.getEntryName(0).strLen(), 0);
    EXPECT_EQ(list.getEntryName(5).strLen(), 0);
}

TEST(ListFile, OtherFilesAreNoListsAndOtherVersionsUnsupported)
{
    PRBasic<RMemFile> plain = new RMemFile;
    plain->write("just text", 9);
    ListFile list;
    EXPECT_EQ(list.open(plain), ListFile::Kind::NotAList);
    // Writing left the position at 9; after the refusal it is back at 0, so the caller can read
    // the file as an ordinary one.
    EXPECT_EQ(plain->getPos(), 0);

    PRBasic<RMemFile> other = new RMemFile;
    {
        PRBasic<RiffFile> riff = new RiffFile;
        // The form type decides: a "WAVE" file is no list even with an "LSTH" chunk inside.
        riff->createRiff(other, "WAVE");
        riff->createChunk("LSTH");
        riff->close();
    }
    EXPECT_EQ(ListFile().open(other), ListFile::Kind::NotAList);
    EXPECT_EQ(ListFile().open(nullptr), ListFile::Kind::NotAList);

    Header future;
    future.version = 2;
    ListFile newer;
    EXPECT_EQ(newer.open(listFile(future, {"C:\\a"})), ListFile::Kind::Unsupported);
    // The version can be read even from a list that was refused for it.
    EXPECT_EQ(newer.getVersion(), 2);

    PRBasic<RMemFile> headless = new RMemFile;
    {
        PRBasic<RiffFile> riff = new RiffFile;
        riff->createRiff(headless, "MLST");
        riff->createChunk("LSTH");
        // The header stops after its two version bytes, where listFile writes 2 + 5 + 4 = 11. The
        // form type is right, so the file counts as a list, but as an unsupported one.
        riff->writeWord68k(1);
        riff->close();
    }
    EXPECT_EQ(ListFile().open(headless), ListFile::Kind::Unsupported);
}

TEST(ListFile, DamagedListsEndTheirEntries)
{
    PRBasic<RMemFile> file = listFile(Header{}, {"C:\\one", "C:\\two", "C:\\three"});
    // The third entry's list claims more bytes than the file holds: the walk
    // ends before it.
    std::string bytes(reinterpret_cast<char const*>(file->getMemPtr()), static_cast<size_t>(file->getLength()));
    // Each search starts one byte after the previous match, so the third match is the third entry;
    // the file itself begins with "RIFF" and does not count.
    size_t third = bytes.find("LIST", bytes.find("LIST", bytes.find("LIST") + 1) + 1);
    ASSERT_NE(third, std::string::npos);
    // A RIFF size follows the four-byte tag with its lowest byte first, so offset 7 is the highest
    // byte, and 0x7F there claims more than two billion bytes.
    bytes[third + 7] = 0x7F;
    PRBasic<RMemFile> cut = new RMemFile;
    cut->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    cut->goStart();
    ListFile list;
    ASSERT_EQ(list.open(cut), ListFile::Kind::Supported);
    EXPECT_EQ(list.getCount(), 2);
    EXPECT_STREQ(list.getEntryName(2).getStr(), "C:\\two");
    EXPECT_EQ(list.getEntryName(3).strLen(), 0);
    // Asking for the cut-off third entry does not spoil the earlier ones.
    EXPECT_STREQ(list.getEntryName(1).getStr(), "C:\\one");
}

} // namespace
