/*
 * Writes small list files to a test disk and checks which entry the list access functions hand out
 * for them. The tests recognise an entry by the content of the returned file. Between calls a
 * list's position lives in the global variable store, under the name the list was opened by, so
 * the store has to be set up before positions can be remembered. A setting in the list file
 * decides whether that variable also belongs to the persistent storage.
 */
#include "TestDisk.h"

#include <appshell/ListFile.h>
#include <appshell/Variables.h>

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads a whole file as text and turns failures into marker texts, so that a comparison fails with
// a readable message instead of crashing. The counted reference releases the file on return; a
// caller without a reference of its own must not use the pointer afterwards.
std::string contentOf(IFile* file)
{
    if (!file)
        return "<null>";
    PRBasic<IFile> held = file;
    std::string text(static_cast<size_t>(file->getLength()), '\0');
    // Rewinding first makes the length match what is left to read, wherever the position was.
    if (!file->goStart() || !file->read(text.data(), static_cast<int32_t>(text.size())))
        return "<unreadable>";
    return text;
}

// Lists and their entries on C:, with the global store.
class ListAccess : public TestDisk {
protected:
    ListAccess()
    {
        // The store is opened anew for each test, so no position carries over from another one.
        Variables::init();
        for (char c : std::string("abc"))
            file(std::string("data/") + c + ".txt", std::string("entry ") + c);
        file("data/plain.txt", "no list");
    }
    ~ListAccess() override { Variables::deinit(); }

    // Writes a list of the given entries (Windows paths, "" for an entry
    // without "FILE") and answers its Windows path.
    std::string writeList(std::string const& name, std::vector<std::string> const& entries, bool random = false,
                          bool persistent = false, uint16_t version = 1)
    {
        PRBasic<RMemFile> out = new RMemFile;
        PRBasic<RiffFile> riff = new RiffFile;
        riff->createRiff(out, "MLST");
        riff->createChunk("LSTH");
        riff->writeWord68k(version);
        // The first byte switches random order on, the second persistence; the remaining three are
        // zero.
        const uint8_t settings[5] = {static_cast<uint8_t>(random ? 1 : 0), static_cast<uint8_t>(persistent ? 1 : 0)};
        riff->write(settings, 5);
        riff->writeLong68k(int32_t{0});
        for (std::string const& entry : entries) {
            riff->createList("FLST");
            // An entry without a name still gets its "FLST" with some other chunk inside, so it
            // takes up a position in the list.
            riff->createChunk(entry.empty() ? "NOTE" : "FILE");
            riff->write(entry.data(), static_cast<int32_t>(entry.size()));
            // Leaves the entry's list, so that the next one becomes its neighbour and not its
            // child.
            riff->goUp();
        }
        // The writer is closed before the bytes are copied, so the disk file gets the finished
        // RIFF.
        riff->close();
        file("data/" + name, std::string(reinterpret_cast<char const*>(out->getMemPtr()),
                                         static_cast<size_t>(out->getLength())));
        return windows("data\\" + name);
    }

    // The size of the persistent storage as written to a status file.
    static int32_t persistentBytes()
    {
        // Flushing into memory lets a test see whether a variable is persistent: an empty storage
        // gives 1 byte, and a stored position makes it longer.
        PRBasic<RMemFile> out = new RMemFile;
        globalVariables->flush(out);
        return out->getLength();
    }

    std::string entry(char c) const { return windows(std::string("data\\") + c + ".txt"); }
};

TEST_F(ListAccess, EntriesComeInTurnAndWrapWithThePositionRemembered)
{
    const std::string list = writeList("turn.lst", {entry('a'), entry('b'), entry('c')});
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 0);
    // Five calls on three entries give a, b, c, a, b. The position is the number of the entry last
    // returned, counted from 1, so it ends at 2; 0 means that none was returned yet.
    for (char expected : std::string("abcab"))
        EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), std::string("entry ") + expected);
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 2);
    // The position is remembered, but as a variable that flush leaves out.
    EXPECT_EQ(persistentBytes(), 1) << "only the end byte";

    ZnListAccessReset(list.c_str());
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 0);
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), "entry a");
}

TEST_F(ListAccess, PersistentSettingKeepsThePositionInThePersistentStorage)
{
    const std::string list = writeList("kept.lst", {entry('a'), entry('b')}, false, true);
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), "entry a");
    EXPECT_GT(persistentBytes(), 1);
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 1);
}

TEST_F(ListAccess, RandomListsDrawEveryEntryAndRememberTheDraw)
{
    // A fixed seed makes draws taken from std::rand the same in each run.
    std::srand(3);
    const std::string list = writeList("random.lst", {entry('a'), entry('b'), entry('c')}, true);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        std::string content = contentOf(ZnListAccess(list.c_str()));
        seen.insert(content);
        const int32_t pos = ZnListAccessGetPos(list.c_str());
        ASSERT_TRUE(pos >= 1 && pos <= 3) << pos;
        // The position names the entry just drawn: 2 gives 'a' + 2 - 1 = 'b'.
        EXPECT_EQ(content, std::string("entry ") + static_cast<char>('a' + pos - 1));
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ListAccess, OtherFilesComeBackThemselvesAtTheirStart)
{
    EXPECT_EQ(contentOf(ZnListAccess(windows("data\\plain.txt").c_str())), "no list");
    EXPECT_TRUE(ZnListAccessWouldReturnFile(windows("data\\plain.txt").c_str()));

    IFile* opened = globalFileManagement->openFile(windows("data\\plain.txt").c_str());
    ASSERT_NE(opened, nullptr);
    // Moves away from the start, so the file handed in is not in the state of a freshly opened
    // one.
    opened->goEnd();
    IFile* same = ZnListAccess(opened, "plain");
    // A file that is no list is passed through as the same object. The contentOf call after this
    // uses up the reference, so neither pointer may be used later.
    EXPECT_EQ(same, opened);
    EXPECT_EQ(contentOf(same), "no list");
    // No position is stored for a file that is not a list.
    EXPECT_EQ(globalVariables->getVariableReference("plain"), nullptr);
}

TEST_F(ListAccess, FailuresGiveNoFile)
{
    EXPECT_EQ(ZnListAccess(windows("data\\missing.lst").c_str()), nullptr);
    EXPECT_FALSE(ZnListAccessWouldReturnFile(windows("data\\missing.lst").c_str()));
    EXPECT_EQ(ZnListAccess(nullptr, "x"), nullptr);

    // A list of version 2 is refused as a whole, although its entry exists.
    const std::string newer = writeList("v2.lst", {entry('a')}, false, false, 2);
    EXPECT_EQ(ZnListAccess(newer.c_str()), nullptr);
    EXPECT_FALSE(ZnListAccessWouldReturnFile(newer.c_str()));

    const std::string empty = writeList("empty.lst", {});
    EXPECT_EQ(ZnListAccess(empty.c_str()), nullptr);

    // Position 1 can be opened, 2 has no name and 3 names a file that does not exist.
    const std::string broken = writeList("broken.lst", {entry('a'), "", windows("data\\gone.txt")});
    EXPECT_EQ(contentOf(ZnListAccess(broken.c_str())), "entry a");
    // The question concerns the next entry, here the unnamed second one, and not the list as a
    // whole.
    EXPECT_FALSE(ZnListAccessWouldReturnFile(broken.c_str()));
    EXPECT_EQ(ZnListAccess(broken.c_str()), nullptr);
    // A failed entry still moves the position on: the two null results stand for entries 2 and 3.
    // Otherwise the list would stay stuck at the second. After 3 the next is entry 1 again, so the
    // answer turns to true.
    EXPECT_EQ(ZnListAccess(broken.c_str()), nullptr);
    EXPECT_TRUE(ZnListAccessWouldReturnFile(broken.c_str()));
    EXPECT_EQ(ZnListAccessGetPos(broken.c_str()), 3);
}

TEST_F(ListAccess, WouldReturnFileChangesNothing)
{
    const std::string list = writeList("ask.lst", {entry('a'), windows("data\\gone.txt")});
    EXPECT_TRUE(ZnListAccessWouldReturnFile(list.c_str()));
    // Asking must not even create the variable that holds the position.
    EXPECT_EQ(globalVariables->getVariableReference(list.c_str()), nullptr);
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), "entry a");
    EXPECT_FALSE(ZnListAccessWouldReturnFile(list.c_str()));
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 1);

    const std::string random = writeList("askrandom.lst", {entry('a'), windows("data\\gone.txt")}, true);
    // A random list cannot tell which entry comes next, so one entry that cannot be opened is
    // enough for a "no".
    EXPECT_FALSE(ZnListAccessWouldReturnFile(random.c_str()));
    const std::string good = writeList("goodrandom.lst", {entry('a'), entry('b')}, true);
    EXPECT_TRUE(ZnListAccessWouldReturnFile(good.c_str()));
}

TEST_F(ListAccess, GivenPositionIsReturnedAndRememberedOnRequest)
{
    const std::string list = writeList("pick.lst", {entry('a'), entry('b'), entry('c')});
    // With false as the last argument the remembered position stays as it was, here 0.
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str(), 3, false)), "entry c");
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 0);
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str(), 2, true)), "entry b");
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 2);
    // The ordinary walk goes on from the position remembered by request: after 2 comes entry 3.
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), "entry c");
    // Positions count from 1, so 0 and 4 lie outside a list of three. They give no file and leave
    // the remembered 3 alone, even though remembering was asked for.
    EXPECT_EQ(ZnListAccess(list.c_str(), 0, true), nullptr);
    EXPECT_EQ(ZnListAccess(list.c_str(), 4, true), nullptr);
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 3);
    // A plain file has no entries, so the position 7 is ignored.
    EXPECT_EQ(contentOf(ZnListAccess(windows("data\\plain.txt").c_str(), 7, true)), "no list");
}

TEST_F(ListAccess, DamagedRememberedPositionStartsOver)
{
    const std::string list = writeList("damaged.lst", {entry('a'), entry('b')});
    // Plants a position under the list's path that its two entries cannot have. The walk must
    // begin at entry 1 again instead of looking for entry 78.
    globalVariables->createVariableInt(list.c_str(), Variables::kPersistent, 77);
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), "entry a");
    // After the first call the next entry would be b; the negative value sends the walk back to a.
    globalVariables->setVariableValue(list.c_str(), -5);
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), "entry a");
}

TEST_F(ListAccess, WithoutGlobalStoreEveryCallStartsAtTheFirstEntry)
{
    // With the store closed there is nowhere to keep a position, so both calls return the first
    // entry and the position reads 0. Resetting must cope with that too.
    Variables::deinit();
    const std::string list = writeList("nostore.lst", {entry('a'), entry('b')});
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), "entry a");
    EXPECT_EQ(contentOf(ZnListAccess(list.c_str())), "entry a");
    EXPECT_EQ(ZnListAccessGetPos(list.c_str()), 0);
    ZnListAccessReset(list.c_str());
    // Opened again so that the fixture's destructor has a store to close.
    Variables::init();
}

} // namespace
