// Container changes stopped after every block write in turn: from that write
// on every write fails, as when the process is killed there. The container
// opened again must show the old or the new state whole, the reclaim pass
// must make sense of it and give back what the stopped change left, and a
// second pass must find nothing.
#include "RFSystemTestFile.h"

#include <vaultfs/RFSystemReclaim.h>
#include <vaultfs/RSaveFile.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Every folder and file below `dir`, with the files' contents.
std::string describe(IDirectory* dir, int depth = 0)
{
    // The order of entries is the one getFileList gives. A root that holds only a file x with the
    // text hi becomes "[x=hi;]", an empty one "[]".
    std::string const list = dir->getFileList("*.*", 0).getStr();
    std::string out = "[";
    size_t start = 0;
    // The depth limit ends the descent even if a damaged container links a folder below itself; a
    // folder eight levels down shows as "[]".
    while (depth < 8 && start < list.size()) {
        size_t const end = list.find('>', start);
        std::string const entry = list.substr(start, end + 1 - start);
        start = end + 1;
        bool const folder = entry.size() > 6 && entry.compare(entry.size() - 6, 6, " <Dir>") == 0;
        // A folder's ending is the six characters tested above, a file's has seven.
        std::string const name = entry.substr(0, entry.size() - (folder ? 6 : 7));
        out += name + "=";
        if (folder) {
            PRBasic<IDirectory> sub = dir->openDir(name.c_str(), nullptr);
            // A folder that cannot be opened becomes part of the text, so the state then differs
            // from the expected ones and the comparison fails.
            out += sub ? describe(sub, depth + 1) : "<unopened>";
        } else {
            out += readAll(dir, name.c_str());
        }
        out += ";";
    }
    return out + "]";
}

// The state without the entries of temporary files ("<name>.tmp", which a
// save stopped while writing leaves beside the old file until the next save
// of that file replaces it).
std::string withoutTemporaries(std::string state)
{
    // An entry is cut from just after the '[' or ';' before it through its own ';', so
    // "[a=o;a.tmp=n;]" becomes "[a=o;]". This relies on file contents without those characters,
    // which holds for the texts used here.
    for (size_t at = state.find(".tmp="); at != std::string::npos; at = state.find(".tmp=")) {
        size_t const begin = state.find_last_of("[;", at) + 1;
        state.erase(begin, state.find(';', at) + 1 - begin);
    }
    return state;
}

// The period of 23 does not divide a block: 507 bytes are 22 periods and one byte, so the next
// block starts one character further on. Swapped neighbouring blocks therefore change the text.
std::string pattern(size_t size, char seed)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = char(seed + i % 23);
    return text;
}

// A file's content is its own number, so an entry that leads to the wrong file shows up in the
// described state.
void manyFiles(IDirectory* root, int count)
{
    for (int i = 0; i < count; ++i)
        putFile(root, ("e" + std::to_string(i)).c_str(), std::to_string(i));
}

// A failed step skips the ones after it, so commit is not reached once open or write has failed.
bool saveThroughRSaveFile(IDirectory* root, char const* name, std::string const& text)
{
    PRBasic<RSaveFile> save = new RSaveFile;
    return save->open(root, name) && save->write(text.data(), int32_t(text.size())) && save->commit();
}

// Only whether a file came back counts; the handle is dropped at once and nothing is written
// through it.
bool createEmpty(Container&, IDirectory* root, char const* name) { return PRBasic<IFile>(root->createFile(name)); }

// A change, and for changes made of two (creating a file, then writing it)
// the first one alone, whose state may be left too.
struct Case {
    char const* name;
    // Runs on up to three kinds of container for one case, so it must build the same state
    // whenever it is called.
    void (*setup)(Container&, IDirectory* root);
    bool (*change)(Container&, IDirectory* root);
    // Null where the change has no visible state between old and new.
    bool (*halfway)(Container&, IDirectory* root) = nullptr;
};

// The changes work through the root alone and ignore the container argument, which the retry in
// the test depends on. Sizes follow from 507 bytes of content to a block: 1200 bytes take three
// blocks, 41600 take 83.
Case const kCases[] = {
    {"create a file of three blocks", [](Container&, IDirectory*) {},
     [](Container&, IDirectory* root) { return putFile(root, "neu.dat", pattern(1200, 'a')); },
     [](Container& c, IDirectory* root) { return createEmpty(c, root, "neu.dat"); }},
    {"save over a file through RSaveFile",
     [](Container&, IDirectory* root) { putFile(root, "save.dat", pattern(900, 'o')); },
     [](Container&, IDirectory* root) { return saveThroughRSaveFile(root, "save.dat", pattern(1500, 'n')); }},
    {"first save through RSaveFile", [](Container&, IDirectory* root) { manyFiles(root, 3); },
     [](Container&, IDirectory* root) { return saveThroughRSaveFile(root, "save.dat", pattern(600, 'n')); }},
    {"create over an existing file", [](Container&, IDirectory* root) { putFile(root, "x", pattern(800, 'o')); },
     [](Container&, IDirectory* root) { return putFile(root, "X", pattern(100, 'n')); },
     [](Container& c, IDirectory* root) { return createEmpty(c, root, "X"); }},
    {"rename in a folder with list blocks", [](Container&, IDirectory* root) { manyFiles(root, 110); },
     [](Container&, IDirectory* root) { return root->rename("e3", "umbenannt"); }},
    {"remove from the head of a long list", [](Container&, IDirectory* root) { manyFiles(root, 105); },
     [](Container&, IDirectory* root) { return root->remove("e2", false); }},
    {"remove the only pair of the last list block", [](Container&, IDirectory* root) { manyFiles(root, 42); },
     [](Container&, IDirectory* root) { return root->remove("e40", false); }},
    {"rename a folder",
     [](Container& c, IDirectory* root) {
         PRBasic<IDirectory> folder = root->createDir("ordner", c.volume);
         // The file inside shows whether the folder's content can still be reached under the new
         // name.
         putFile(folder, "in.txt", "i");
     },
     [](Container&, IDirectory* root) { return root->rename("ordner", "Mappe"); }},
    {"remove an empty folder",
     [](Container& c, IDirectory* root) {
         PRBasic<IDirectory> a = root->createDir("a", c.volume);
         // A neighbour that has to survive the removal.
         putFile(root, "bleibt", "b");
     },
     [](Container&, IDirectory* root) { return root->remove("a", false); }},
    {"a file past the header's list",
     [](Container&, IDirectory*) {}, [](Container&, IDirectory* root) { return putFile(root, "big", pattern(41600, 'z')); },
     [](Container& c, IDirectory* root) { return createEmpty(c, root, "big"); }},
    // 130 blocks given back grow the free list by a block.
    {"remove a file of 130 blocks", [](Container&, IDirectory* root) { putFile(root, "big", pattern(130 * 507, 'q')); },
     [](Container&, IDirectory* root) { return root->remove("big", false); }},
};

// The expected states come from containers where nothing fails. Then the change is repeated on a
// new container with 0, 1, 2 and more writes allowed, until it gets through without a refused
// write. A change of five writes thus takes six rounds, the last one undisturbed.
TEST(RFSystemKill, EveryStopLeavesTheOldOrTheNewStateAndNothingLeaked)
{
    for (Case const& c : kCases) {
        std::string oldState;
        std::string newState;
        // Matches no real state, since describe begins its text with '['.
        std::string halfwayState = "<none>";
        if (c.halfway) {
            Container reference;
            PRBasic<IDirectory> root = mountRoot(reference.volume);
            c.setup(reference, root);
            ASSERT_TRUE(c.halfway(reference, root)) << c.name;
            halfwayState = describe(root);
        }
        {
            Container reference;
            PRBasic<IDirectory> root = mountRoot(reference.volume);
            c.setup(reference, root);
            oldState = describe(root);
            ASSERT_TRUE(c.change(reference, root)) << c.name;
            newState = describe(root);
            // If both states read the same, the comparison below could not tell a lost change from
            // a finished one.
            ASSERT_NE(oldState, newState) << c.name;
            // A change that ran to its end may leave nothing to reclaim, so whatever is found
            // after a stop comes from the stop.
            EXPECT_EQ(RFSystemReclaim::run(reference.reopen(), false).blocks, 0u) << c.name;
        }
        bool finished = false;
        for (int32_t writes = 0; !finished; ++writes) {
            Container stopped;
            {
                PRBasic<IDirectory> root = mountRoot(stopped.volume);
                c.setup(stopped, root);
                // Formatting and setup have written already; the counter and the limit must cover
                // the change alone, so both are set after setup.
                stopped.file->writeAttempts = 0;
                stopped.file->writesLeft = writes;
                // The result is ignored, because failure is expected in all rounds but the last.
                c.change(stopped, root);
                // Refused writes count as attempts too. With 4 allowed, a fifth attempt gives 5 >
                // 4 and the loop goes on; with 5 allowed, 5 attempts end it.
                finished = stopped.file->writeAttempts <= writes;
                // Lifts the limit, as the reclaim pass and the retry have to write to the same
                // file.
                stopped.file->writesLeft = -1;
            }
            // A new volume knows only what reached the bytes, not what the stopped one still holds
            // in memory.
            PRBasic<FixedClockVolume> again = stopped.reopen();
            std::string const state = withoutTemporaries(describe(mountRoot(again)));
            EXPECT_TRUE(state == oldState || state == newState || state == halfwayState)
                << c.name << " stopped after " << writes;
            RFSystemReclaim::Result const first = RFSystemReclaim::run(again, true);
            EXPECT_TRUE(first.sound && first.written) << c.name << " stopped after " << writes;
            RFSystemReclaim::Result const second = RFSystemReclaim::run(stopped.reopen(), false);
            EXPECT_TRUE(second.sound) << c.name << " stopped after " << writes;
            EXPECT_EQ(second.blocks + second.pairs, 0u) << c.name << " stopped after " << writes;
            // Reclaiming may give back blocks but must not alter what the folders show.
            EXPECT_EQ(withoutTemporaries(describe(mountRoot(stopped.reopen()))), state)
                << c.name << " stopped after " << writes;
            // Done once more, the change leaves exactly the new state.
            if (state != newState) {
                PRBasic<FixedClockVolume> retry = stopped.reopen();
                PRBasic<IDirectory> root = mountRoot(retry);
                // The root belongs to the retry volume, and it decides where the change is made.
                EXPECT_TRUE(c.change(stopped, root)) << c.name << " stopped after " << writes;
                // Temporary entries are not filtered out here: a completed save must also have
                // removed the one left by the stop.
                EXPECT_EQ(describe(root), newState) << c.name << " stopped after " << writes;
            }
            // Ends the test if a change keeps attempting more writes than it is allowed, which
            // would otherwise loop forever.
            ASSERT_LT(writes, 2000) << c.name;
        }
    }
}

} // namespace
