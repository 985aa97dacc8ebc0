/*
 * Opens ranges of a patterned file as FileObjects and checks when their bytes arrive, in which
 * order they are read and what closing does. The scheduler's mode decides who runs a fetch: open
 * itself, the test through runPending or the clock, nobody, or a worker thread. Each test sets the
 * mode through a FetchMode object declared first, so it is destroyed after the fetches and files
 * below it. The probe file logs where its clones read and how many are alive.
 */
#include <mediacore/FileObject.h>

#include "FetchTestSupport.h"

#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

using namespace fetchtest;
using Mode = FetchScheduler::Mode;

namespace {

// `from` is the time the bytes are wanted, by which the scheduler orders pending fetches. The
// expectation inside does not stop the caller, which gets the object even if open refused.
PRBasic<FileObject> openRange(IFile* file, int32_t offset, int32_t length, int32_t from)
{
    PRBasic<FileObject> fetch = new FileObject;
    EXPECT_TRUE(fetch->open(PRBasic<IFile>(file), offset, length, from, -1, 0, 50));
    return fetch;
}

// `offset` is the position in the file, while read counts from the start of the fetched range,
// hence the 0. Byte p of the file is p % 251, so a range read from the wrong place shows up unless
// it is off by a multiple of 251. A short read also counts as a failure.
bool holdsRange(FileObject& fetch, int32_t offset, int32_t length)
{
    std::vector<char> bytes(static_cast<size_t>(length));
    uint32_t got = 0;
    if (fetch.read(bytes.data(), 0, length, &got) != 0 || got != static_cast<uint32_t>(length))
        return false;
    // The cast to unsigned char is needed where char is signed: 248 would otherwise compare as -8.
    for (int32_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[static_cast<size_t>(i)]) != (offset + i) % 251)
            return false;
    return true;
}

} // namespace

TEST(FileObject, InlineFetchHasTheBytesRightAfterOpen)
{
    FetchMode mode(Mode::kInline);
    PRBasic<ProbeFile> file = probeFile(1000);
    PRBasic<FileObject> fetch = openRange(file, 300, 200, 0);
    ASSERT_TRUE(fetch->getFileInRAMFlag());
    EXPECT_TRUE(holdsRange(*fetch, 300, 200));
    PRBasic<FileMemory> holder;
    uint32_t size = 0;
    ASSERT_EQ(fetch->getMemPtr(holder, &size), 0);
    EXPECT_EQ(size, 200u);
    // 300 % 251 = 49, the first byte of the range and not of the file.
    EXPECT_EQ(holder->data()[0], 300 % 251);
    // The lent block outlives the file object's close.
    fetch->close();
    EXPECT_FALSE(fetch->getFileInRAMFlag());
    // The last of the 200 bytes lies at 499 in the file and is 248. The holder keeps its own hold
    // on the block, so closing does not take the bytes away.
    EXPECT_EQ(holder->data()[199], 499 % 251);
    char byte = 0;
    // Preset to 7 to show that a refused read writes 0 rather than leaving the old count.
    uint32_t got = 7;
    EXPECT_NE(fetch->read(&byte, 0, 1, &got), 0);
    EXPECT_EQ(got, 0u);
}

TEST(FileObject, RefusesRangesOutsideTheFileAndASecondOpen)
{
    FetchMode mode(Mode::kInline);
    PRBasic<ProbeFile> file = probeFile(100);
    struct Case {
        int32_t offset;
        int32_t length;
        bool ok;
    };
    // An empty range at the very end is allowed, while 99 + 2 passes the end by one byte.
    // 0x7FFFFFF0 + 0x20 exceeds the 32-bit signed range, and a wrapped negative sum would look
    // smaller than the file.
    constexpr Case kCases[] = {{0, 100, true}, {100, 0, true}, {99, 2, false}, {-1, 1, false}, {0, -1, false},
                               {0x7FFFFFF0, 0x20, false}};
    for (const Case& c : kCases) {
        PRBasic<FileObject> fetch = new FileObject;
        EXPECT_EQ(fetch->open(PRBasic<IFile>(file), c.offset, c.length, 0, -1, 0, 50), c.ok)
            << c.offset << " + " << c.length;
        // In inline mode an accepted range is in memory as soon as open returns, even an empty
        // one.
        EXPECT_EQ(fetch->getFileInRAMFlag(), c.ok);
        if (c.ok) {
            // An object that is open refuses another range, although this one would be valid by
            // itself.
            EXPECT_FALSE(fetch->open(PRBasic<IFile>(file), 0, 1, 0, -1, 0, 50));
        }
        fetch->close();
    }
    PRBasic<FileObject> none = new FileObject;
    // Offset and length of 0 are valid values, so the refusal is due to the missing file.
    EXPECT_FALSE(none->open(PRBasic<IFile>(), 0, 0, 0, -1, 0, 50));
}

// The wanted time, not the order of opening, decides which fetch runs first, and changeTime moves
// a fetch that is already waiting.
TEST(FileObject, ManualFetchesRunEarliestWantedFirstAfterRetiming)
{
    FetchMode mode(Mode::kManual);
    PRBasic<ProbeFile> file = probeFile(1000);
    const DWORD now = GetTickCount();
    PRBasic<FileObject> late = openRange(file, 10, 5, static_cast<int32_t>(now + 300));
    PRBasic<FileObject> early = openRange(file, 20, 5, static_cast<int32_t>(now + 100));
    PRBasic<FileObject> middle = openRange(file, 30, 5, static_cast<int32_t>(now + 200));
    PRBasic<FileObject> dropped = openRange(file, 40, 5, static_cast<int32_t>(now + 50));
    // Moves this fetch from last place (now + 300) to the front (now + 20).
    late->changeTime(static_cast<int32_t>(now + 20), -1);
    dropped->close();
    EXPECT_FALSE(early->getFileInRAMFlag());
    // Runs the three left without waiting for their times, which may still lie ahead. The closed
    // fetch is not counted.
    EXPECT_EQ(globalFetchScheduler->runPending(), 3);
    // The offsets identify the fetches: 10 is the retimed one, then 20 (now + 100) and 30 (now +
    // 200). Offset 40 is absent, so the closed range was never read.
    EXPECT_EQ(file->log->readOffsets, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_TRUE(holdsRange(*late, 10, 5) && holdsRange(*early, 20, 5) && holdsRange(*middle, 30, 5));
    EXPECT_FALSE(dropped->getFileInRAMFlag());
    const std::vector<FetchRecord>& records = globalFetchScheduler->getRecords();
    // Four opens, then the retiming at index 4 and the close at index 5; running the fetches adds
    // no records.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[4].kind, FetchRecord::kChangeTime);
    EXPECT_EQ(records[4].from, static_cast<int32_t>(now + 20));
    EXPECT_EQ(records[5].kind, FetchRecord::kClose);
    EXPECT_EQ(records[5].offset, 40);
    for (FileObject* f : {static_cast<FileObject*>(late), static_cast<FileObject*>(early),
                          static_cast<FileObject*>(middle)})
        f->close();
}

TEST(FileObject, ManualFetchesRunOnceTheClockReachesTheSetTime)
{
    platform::enableManualClock(5000);
    {
        // The inner block ends before the manual clock is switched off, so the fetch, the file and
        // the mode's clean-up still run under it.
        FetchMode mode(Mode::kManual);
        PRBasic<ProbeFile> file = probeFile(64);
        PRBasic<FileObject> fetch = openRange(file, 0, 64, 5000);
        globalFetchScheduler->runAt(5100);
        // The clock stands at 5099 here, one short of the 5100 set. The next step reaches it, and
        // the fetch runs without a call to runPending.
        platform::advanceClock(99);
        EXPECT_FALSE(fetch->getFileInRAMFlag());
        platform::advanceClock(1);
        EXPECT_TRUE(fetch->getFileInRAMFlag());
        EXPECT_TRUE(holdsRange(*fetch, 0, 64));
        fetch->close();
    }
    platform::disableManualClock();
}

TEST(FileObject, NeverModeLeavesTheBytesAway)
{
    FetchMode mode(Mode::kNever);
    PRBasic<ProbeFile> file = probeFile(64);
    PRBasic<FileObject> fetch = openRange(file, 0, 8, 0);
    EXPECT_EQ(globalFetchScheduler->runPending(), 0);
    EXPECT_FALSE(fetch->getFileInRAMFlag());
    PRBasic<FileMemory> holder;
    // Preset so that the 0 written on failure can be seen.
    uint32_t size = 5;
    EXPECT_NE(fetch->getMemPtr(holder, &size), 0);
    EXPECT_EQ(size, 0u);
    fetch->close();
}

// The fetches read through a clone of the file rather than the file itself, and the clone is
// shared by them.
TEST(FileObject, OneCloneServesAllFetchesOfAFileUntilTheLastGoes)
{
    FetchMode mode(Mode::kManual);
    PRBasic<ProbeFile> file = probeFile(100);
    PRBasic<FileObject> a = openRange(file, 0, 10, 0);
    PRBasic<FileObject> b = openRange(file, 10, 10, 0);
    EXPECT_EQ(file->log->clonesMade, 1);
    EXPECT_EQ(file->log->clonesAlive, 1);
    globalFetchScheduler->runPending();
    a->close();
    // Both close and the release of the last reference come before the count, and
    // deliverIdleStepEvents gives any clean-up left to the idle step its turn. The clone must
    // still be there for b.
    a = nullptr;
    deliverIdleStepEvents();
    EXPECT_EQ(file->log->clonesAlive, 1);
    b->close();
    b = nullptr;
    deliverIdleStepEvents();
    EXPECT_EQ(file->log->clonesAlive, 0);
}

// Many fetches on the worker thread, retimed and closed at random while the
// idle thread polls: every fetch left open arrives whole, closed ones never
// claim their bytes, and nothing races (run under ThreadSanitizer).
TEST(FileObjectThreaded, ManyFetchesRetimedAndClosedWhilePolling)
{
    FetchMode mode(Mode::kThreaded);
    constexpr int32_t kFetches = 400;
    constexpr int32_t kLength = 512;
    PRBasic<ProbeFile> file = probeFile(kFetches * 16 + kLength);
    // The fixed seed repeats the same choices in each run; how the threads interleave still
    // varies.
    std::mt19937 random(22);
    std::vector<PRBasic<FileObject>> fetches;
    std::vector<bool> open;
    for (int32_t i = 0; i < kFetches; ++i) {
        // Ranges start 16 bytes apart and are 512 long, so neighbours share 496 bytes. Bytes from
        // a neighbour's range would be shifted by 16 and fail the pattern check.
        fetches.push_back(openRange(file, i * 16, kLength, static_cast<int32_t>(random() % 5000)));
        open.push_back(true);
        // The pick may be a fetch closed earlier: retiming such a one is part of the test, while
        // the close below is skipped for it.
        const int32_t pick = static_cast<int32_t>(random() % fetches.size());
        if (random() % 3 == 0)
            fetches[static_cast<size_t>(pick)]->changeTime(static_cast<int32_t>(random() % 5000), -1);
        if (random() % 5 == 0 && open[static_cast<size_t>(pick)]) {
            fetches[static_cast<size_t>(pick)]->close();
            open[static_cast<size_t>(pick)] = false;
        }
        for (PRBasic<FileObject>& f : fetches)
            f->getFileInRAMFlag();
    }
    // Turns a fetch that never arrives into a failed check below instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        bool all = true;
        for (int32_t i = 0; i < kFetches; ++i)
            if (open[static_cast<size_t>(i)] && !fetches[static_cast<size_t>(i)]->getFileInRAMFlag())
                all = false;
        if (all || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int32_t i = 0; i < kFetches; ++i) {
        FileObject& f = *fetches[static_cast<size_t>(i)];
        if (open[static_cast<size_t>(i)]) {
            EXPECT_TRUE(holdsRange(f, i * 16, kLength)) << i;
        } else {
            // A closed fetch must not report bytes, even if the worker was reading them when it
            // was closed.
            EXPECT_FALSE(f.getFileInRAMFlag()) << i;
        }
        // Also reaches the fetches closed in the loop above, so closing twice has to be harmless.
        f.close();
    }
    // The objects go first, then the idle step events are delivered, all while the threaded mode
    // is still set.
    fetches.clear();
    deliverIdleStepEvents();
}
