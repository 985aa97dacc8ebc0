/*
 * Checks RDiskFile against real files that TempTree puts on disk, with the tree reading them back
 * independently of the class under test. The first group covers open modes, seeking, sharing
 * between handles, cloning, positioned transfers and the view of the file's bytes. The Prefix
 * group sets the process-wide file name prefix, so it runs in a fixture that puts the shared state
 * back after each test. Paths reach RDiskFile through tree.windows, while the tree's own calls
 * take the plain relative name.
 */
#include <testsupport/TempTree.h>

#include <vaultfs/FSPrefix.h>
#include <vaultfs/FileManagerHooks.h>
#include <vaultfs/RDiskFile.h>

#include <corelib/Link.h>
#include <corelib/RCallback.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The file must be open: getLength answers -1 on a closed one, which would become a huge size
// here. The position ends up behind the last byte, so a caller that cares about it has to seek
// again.
std::string readAll(IFile& file)
{
    std::string text(static_cast<size_t>(file.getLength()), '\0');
    file.goStart();
    EXPECT_TRUE(file.read(text.data(), static_cast<int32_t>(text.size())));
    return text;
}

TEST(RDiskFile, ReadModeReadsSeeksAndRefusesWrites)
{
    TempTree tree;
    tree.file("data.bin", "0123456789");
    RDiskFile file;
    ASSERT_TRUE(file.open(tree.windows("data.bin").c_str(), RDiskFile::kModeRead));
    EXPECT_EQ(file.getMode(), 1);
    EXPECT_EQ(file.getLength(), 10);
    EXPECT_EQ(file.getPos(), 0);
    EXPECT_FALSE(file.isEof());

    char buffer[4] = {};
    EXPECT_TRUE(file.read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_TRUE(file.goPos(2, IFile::kFromCurrent));
    EXPECT_EQ(file.getPos(), 5);
    EXPECT_TRUE(file.goPos(-2, IFile::kFromEnd));
    EXPECT_EQ(file.getPos(), 8);
    EXPECT_FALSE(file.goPos(0, 2)) << "origin 2 is not one of IFile's";
    EXPECT_FALSE(file.goPos(-1, IFile::kFromStart));
    EXPECT_EQ(file.getPos(), 8);

    // The short read fails as a whole, yet afterwards the file stands at its end and no longer at
    // 8.
    EXPECT_FALSE(file.read(buffer, 3)) << "only two bytes are left";
    EXPECT_TRUE(file.isEof());
    EXPECT_TRUE(file.goStart());
    EXPECT_FALSE(file.write("xy", 2));
    EXPECT_FALSE(file.read(buffer, -1));
    EXPECT_TRUE(file.goEnd());
    EXPECT_TRUE(file.isEof());
    EXPECT_TRUE(file.close());
    EXPECT_EQ(tree.read("data.bin"), "0123456789");
}

// No open call happens here, so the calls run without a handle: transfers and seeks fail, the
// length is -1 so that it cannot pass for an empty file, and close still succeeds.
TEST(RDiskFile, ClosedFileFailsTransfersAndAnswersNeutralValues)
{
    RDiskFile file;
    char byte = 0;
    EXPECT_FALSE(file.read(&byte, 1));
    EXPECT_FALSE(file.write(&byte, 1));
    EXPECT_FALSE(file.flush());
    EXPECT_TRUE(file.isEof());
    EXPECT_FALSE(file.goPos(0, IFile::kFromStart));
    EXPECT_FALSE(file.goStart());
    EXPECT_FALSE(file.goEnd());
    EXPECT_EQ(file.getPos(), 0);
    EXPECT_EQ(file.getLength(), -1);
    EXPECT_EQ(file.clone(), nullptr);
    EXPECT_TRUE(file.close());
}

TEST(RDiskFile, BadModesAndMissingFilesLeaveTheFileClosed)
{
    TempTree tree;
    tree.file("a.txt", "abc");
    RDiskFile file;
    ASSERT_TRUE(file.open(tree.windows("a.txt").c_str(), RDiskFile::kModeRead));
    // The first pass starts with the file open, which shows that a failed open also gives up the
    // file held before: the mode goes to 0 and the path to empty.
    for (unsigned short mode : {0, 5, 0xFFFF}) {
        EXPECT_FALSE(file.open(tree.windows("a.txt").c_str(), mode)) << mode;
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.getMode(), 0);
        EXPECT_EQ(file.getPath().strLen(), 0);
    }
    EXPECT_FALSE(file.open(tree.windows("missing.txt").c_str(), RDiskFile::kModeRead));
    EXPECT_FALSE(file.open(tree.windows("missing.txt").c_str(), RDiskFile::kModeUpdate));
    EXPECT_FALSE(tree.exists("missing.txt"));
}

TEST(RDiskFile, UpdateAndCreateModesWrite)
{
    TempTree tree;
    tree.file("save.dat", "abcdef");
    {
        // No close is called in this block: the destructor has to release the exclusive handle, or
        // the later open of the same name would fail.
        RDiskFile file;
        ASSERT_TRUE(file.open(tree.windows("save.dat").c_str(), RDiskFile::kModeUpdate));
        EXPECT_TRUE(file.goPos(2, IFile::kFromStart));
        // Two bytes written at offset 2 replace cd in place, so the length stays 6 and the file
        // reads abXYef.
        EXPECT_TRUE(file.write("XY", 2));
        EXPECT_TRUE(file.flush());
        EXPECT_EQ(file.getLength(), 6);
    }
    EXPECT_EQ(tree.read("save.dat"), "abXYef");
    {
        RDiskFile file;
        ASSERT_TRUE(file.open(tree.windows("save.dat").c_str(), RDiskFile::kModeCreate));
        EXPECT_EQ(file.getLength(), 0) << "mode 3 empties an existing file";
        EXPECT_TRUE(file.write("new", 3));
        EXPECT_EQ(readAll(file), "new");
    }
    EXPECT_EQ(tree.read("save.dat"), "new");
    RDiskFile created;
    EXPECT_TRUE(created.open(tree.windows("fresh.dat").c_str(), RDiskFile::kModeCreate));
    EXPECT_TRUE(tree.exists("fresh.dat"));
}

TEST(RDiskFile, CreateNewModeTakesOnlyANameNobodyHas)
{
    TempTree tree;
    tree.file("taken.dat", "old");
    RDiskFile file;
    EXPECT_FALSE(file.open(tree.windows("taken.dat").c_str(), RDiskFile::kModeCreateNew));
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(tree.read("taken.dat"), "old") << "a refused create leaves the file as it was";

    ASSERT_TRUE(file.open(tree.windows("new.dat").c_str(), RDiskFile::kModeCreateNew));
    EXPECT_EQ(file.getMode(), RDiskFile::kModeCreateNew);
    EXPECT_TRUE(file.write("fresh", 5));
    RDiskFile other;
    EXPECT_FALSE(other.open(tree.windows("new.dat").c_str(), RDiskFile::kModeCreateNew)) << "the name is taken";
    EXPECT_FALSE(other.open(tree.windows("new.dat").c_str(), RDiskFile::kModeRead)) << "and held exclusively";
    EXPECT_TRUE(file.close());
    EXPECT_EQ(tree.read("new.dat"), "fresh");
}

TEST(RDiskFile, WritingModesHoldTheFileExclusively)
{
    TempTree tree;
    tree.file("shared.dat", "x");
    const std::string name = tree.windows("shared.dat");
    RDiskFile first;
    RDiskFile second;
    ASSERT_TRUE(first.open(name.c_str(), RDiskFile::kModeRead));
    EXPECT_TRUE(second.open(name.c_str(), RDiskFile::kModeRead)) << "readers share";
    second.close();
    EXPECT_FALSE(second.open(name.c_str(), RDiskFile::kModeUpdate));
    EXPECT_FALSE(second.open(name.c_str(), RDiskFile::kModeCreate));
    EXPECT_EQ(tree.read("shared.dat"), "x") << "a refused create empties nothing";
    first.close();

    ASSERT_TRUE(first.open(name.c_str(), RDiskFile::kModeUpdate));
    EXPECT_FALSE(second.open(name.c_str(), RDiskFile::kModeRead));
    EXPECT_FALSE(second.open(name.c_str(), RDiskFile::kModeUpdate));
    first.close();
    EXPECT_TRUE(second.open(name.c_str(), RDiskFile::kModeUpdate));
}

TEST(RDiskFile, CloneOfAReaderOpensItsOwnHandleAtTheSamePosition)
{
    TempTree tree;
    tree.file("clip.bin", "abcdefgh");
    RDiskFile file;
    ASSERT_TRUE(file.open(tree.windows("clip.bin").c_str(), RDiskFile::kModeRead));
    ASSERT_TRUE(file.goPos(3, IFile::kFromStart));
    // clone returns an object whose count is still zero, so it has to go straight into a PRBasic,
    // which takes the first reference.
    PRBasic<IFile> copy(file.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->refCount(), 1) << "handed out with no reference held";
    EXPECT_EQ(copy->getPos(), 3);
    char byte = 0;
    EXPECT_TRUE(copy->read(&byte, 1));
    EXPECT_EQ(byte, 'd');
    EXPECT_EQ(file.getPos(), 3) << "the clone moves on its own";

    for (unsigned short mode : {RDiskFile::kModeUpdate, RDiskFile::kModeCreate}) {
        RDiskFile writer;
        ASSERT_TRUE(writer.open(tree.windows("w.bin").c_str(), RDiskFile::kModeCreate));
        // The update mode needs an existing file, so the create open makes w.bin first, and that
        // handle must be closed before the exclusive reopen.
        if (mode == RDiskFile::kModeUpdate) {
            writer.close();
            ASSERT_TRUE(writer.open(tree.windows("w.bin").c_str(), mode));
        }
        EXPECT_EQ(writer.clone(), nullptr) << mode;
    }
}

TEST(RDiskFile, CloneOfAVanishedFileIsClosed)
{
    TempTree tree;
    tree.file("gone.bin", "abc");
    RDiskFile file;
    ASSERT_TRUE(file.open(tree.windows("gone.bin").c_str(), RDiskFile::kModeRead));
    // The name disappears while the first handle stays open. A clone needs a handle of its own and
    // cannot get one, so it comes back as a closed object, not as null; a caller must not take a
    // non-null clone for an open file.
    std::filesystem::remove(tree.path("gone.bin"));
    PRBasic<IFile> copy(file.clone());
    ASSERT_TRUE(copy);
    char byte = 0;
    EXPECT_FALSE(copy->read(&byte, 1));
    EXPECT_EQ(copy->getLength(), -1);
}

// The prefix is process-wide; every test leaves it empty.
TEST(RDiskFile, PositionedTransfersAndTheViewFollowTheFile)
{
    TempTree tree;
    tree.file("data.bin", "0123456789");
    RDiskFile file;
    ASSERT_TRUE(file.open(tree.windows("data.bin").c_str(), RDiskFile::kModeUpdate));
    // Positioned transfers take their offset as an argument and must leave the seek position
    // alone, so the test parks it at 4 and checks it again after them.
    ASSERT_TRUE(file.goPos(4, IFile::kFromStart));
    char buffer[4] = {};
    ASSERT_TRUE(file.readAt(1, buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "123");
    EXPECT_FALSE(file.readAt(8, buffer, 3));
    // Writing two bytes at offset 9 replaces the 9 and adds one byte: the file is now 012345678ab,
    // 11 bytes long.
    ASSERT_TRUE(file.writeAt(9, "ab", 2));
    EXPECT_EQ(file.getPos(), 4);

    // Copies the bytes at once, so no pointer from view is kept across a later write or close. A
    // range that leaves the file gives null, which becomes a marker text.
    auto viewed = [&](uint32_t offset, uint32_t count) {
        uint8_t const* bytes = file.view(offset, count);
        return bytes ? std::string(reinterpret_cast<char const*>(bytes), count) : std::string("<none>");
    };
    EXPECT_EQ(viewed(7, 4), "78ab");
    EXPECT_EQ(viewed(9, 3), "<none>");
    // Bytes appended afterwards show, also past the first mapping's room.
    ASSERT_TRUE(file.goEnd());
    ASSERT_TRUE(file.write("cd", 2));
    EXPECT_EQ(viewed(10, 3), "bcd");
    // The file had 13 bytes, so it now has 13 + 3145728 = 3145741. The last two can be viewed; the
    // same count one byte further on cannot.
    std::string const big(3 << 20, 'z');
    ASSERT_TRUE(file.write(big.data(), int32_t(big.size())));
    EXPECT_EQ(viewed(12, 3), "dzz");
    EXPECT_EQ(viewed(uint32_t(13 + big.size() - 2), 2), "zz");
    EXPECT_EQ(viewed(uint32_t(13 + big.size() - 1), 2), "<none>");

    ASSERT_TRUE(file.close());
    EXPECT_EQ(viewed(0, 1), "<none>");
    EXPECT_FALSE(file.readAt(0, buffer, 1));
    EXPECT_FALSE(file.writeAt(0, "x", 1));
}

TEST(RDiskFile, PositionedWritesNeedAWritingMode)
{
    TempTree tree;
    tree.file("data.bin", "0123");
    RDiskFile file;
    ASSERT_TRUE(file.open(tree.windows("data.bin").c_str(), RDiskFile::kModeRead));
    EXPECT_FALSE(file.writeAt(0, "x", 1));
    char buffer[2] = {};
    EXPECT_TRUE(file.readAt(2, buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "23");
    EXPECT_EQ(tree.read("data.bin"), "0123");
}

class Prefix : public testing::Test {
protected:
    // GoogleTest runs this after a failed ASSERT too, so a prefix or hook cannot leak into the
    // next test. Clearing the prefix comes first and can still call the hook; countFlush only
    // counts, and its test zeroes the counter before use.
    void TearDown() override
    {
        globalFSPrefix->setPrefix("");
        FileManagerHooks::setFlush(nullptr);
    }
};

TEST_F(Prefix, PrefixedFileIsTriedFirstForReadingAndUpdating)
{
    TempTree tree;
    tree.file("a/b/c.txt", "plain");
    tree.file("a/b/other.txt", "plain other");
    tree.file("a/b/x_other.txt", "prefixed");
    globalFSPrefix->setPrefix("x_");
    struct Case {
        const char* name;
        unsigned short mode;
        const char* content;
    };
    // The prefix goes in front of the last path component, so other.txt is looked for as
    // x_other.txt in the same folder first. There is no x_c.txt, so c.txt falls back to the plain
    // file.
    constexpr Case kCases[] = {
        {"a\\b\\c.txt", RDiskFile::kModeRead, "plain"},
        {"a\\b\\other.txt", RDiskFile::kModeRead, "prefixed"},
        {"a\\b\\other.txt", RDiskFile::kModeUpdate, "prefixed"},
    };
    for (const Case& c : kCases) {
        RDiskFile file;
        const std::string name = tree.windows(c.name);
        ASSERT_TRUE(file.open(name.c_str(), c.mode)) << c.name;
        EXPECT_EQ(readAll(file), c.content) << c.name << " in mode " << c.mode;
        EXPECT_STREQ(file.getPath().getStr(), name.c_str()) << "path is the name as given";
    }
}

TEST_F(Prefix, NameWithoutFolderGetsThePrefixInFront)
{
    // A name without a drive or folder is relative to the root of C:, the home.
    const std::string home = std::getenv("HOME");
    std::ofstream(home + "/solo.txt") << "plain";
    std::ofstream(home + "/de_solo.txt") << "prefixed";
    globalFSPrefix->setPrefix("de_");
    RDiskFile file;
    ASSERT_TRUE(file.open("solo.txt", RDiskFile::kModeRead));
    EXPECT_EQ(readAll(file), "prefixed");
    EXPECT_STREQ(file.getPath().getStr(), "solo.txt");
}

TEST_F(Prefix, CreateModeIgnoresThePrefix)
{
    // The prefixed x_new.txt exists here and would be picked up by a read or update open; creating
    // must use the exact name and leave the other file as it was.
    TempTree tree;
    tree.file("x_new.txt", "keep");
    globalFSPrefix->setPrefix("x_");
    RDiskFile file;
    ASSERT_TRUE(file.open(tree.windows("new.txt").c_str(), RDiskFile::kModeCreate));
    EXPECT_TRUE(file.write("made", 4));
    file.close();
    EXPECT_EQ(tree.read("new.txt"), "made");
    EXPECT_EQ(tree.read("x_new.txt"), "keep");
}

// Records what the producer sends. A message whose parameter is not an FSPrefixNotify lands in
// messages alone, so comparing all three lists also shows that each message carried its
// notification.
struct PrefixListener : RBasic, Linkable {
    bool onEvent(int32_t&, uint32_t message, RBasic* param, void*)
    {
        messages.push_back(message);
        if (auto* notify = dynamic_cast<FSPrefixNotify*>(param)) {
            prefixes.push_back(notify->prefix.getStr());
            senders.push_back(notify->sender);
        }
        return true;
    }
    std::vector<uint32_t> messages;
    std::vector<std::string> prefixes;
    std::vector<FSPrefix*> senders;
};

// A file-level counter, because setFlush gets a plain function pointer and such a function has no
// object to count in.
int flushCount = 0;
bool countFlush()
{
    ++flushCount;
    return true;
}

TEST_F(Prefix, ChangeFlushesTheFileManagerAndNotifies)
{
    PrefixListener listener;
    globalFSPrefix->producer.addCallback(RMemberCallback<PrefixListener>::create(&listener, &PrefixListener::onEvent));
    FileManagerHooks::setFlush(&countFlush);
    flushCount = 0;

    globalFSPrefix->setPrefix("en_");
    EXPECT_STREQ(globalFSPrefix->prefix.getStr(), "en_");
    globalFSPrefix->setPrefix("EN_");
    EXPECT_STREQ(globalFSPrefix->prefix.getStr(), "en_") << "the same prefix in other letters changes nothing";
    globalFSPrefix->setPrefix("fr_");

    EXPECT_EQ(flushCount, 2);
    EXPECT_EQ(listener.messages, (std::vector<uint32_t>{kMsgPrefixChanged, kMsgPrefixChanged}));
    EXPECT_EQ(listener.prefixes, (std::vector<std::string>{"en_", "fr_"}));
    EXPECT_EQ(listener.senders, (std::vector<FSPrefix*>{globalFSPrefix.get(), globalFSPrefix.get()}));
    // The listener is a local and dies before TearDown clears the prefix, which is one more change
    // to announce, so its links are cut here while it still exists.
    listener.removeAllLinks();
}

} // namespace
