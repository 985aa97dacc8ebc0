/*
 * Checks the drive monitor RFAccess from its line parser up to its background thread. MediumDrives
 * supplies the drives and key files. The scan tests build a monitor without a thread and call
 * updateDrives themselves; the later ones let the thread run and steer its waits through the
 * platform's manual clock. The monitor's lists are read under its lock, so tests copy them into
 * plain Line values between lock and unlock.
 */
#include "MediumDrives.h"

#include <vaultfs/RFAccess.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Line {
    std::string root;
    uint32_t type;
    std::string name;
    std::string value;
};

// Copies the strings, so the result stays usable after the monitor is unlocked and its lists are
// replaced.
std::vector<Line> lines(AllDrives* list)
{
    std::vector<Line> result;
    for (int32_t i = 0; i < list->getCount(); ++i) {
        Mydrives* d = list->getDrive(i);
        result.push_back({d->root.getStr(), d->type, d->name.getStr(), d->value.getStr()});
    }
    return result;
}

std::vector<std::string> roots(AllDrives* list)
{
    std::vector<std::string> result;
    for (Line const& line : lines(list))
        result.push_back(line.root);
    return result;
}

// Polls with real time until the monitor thread has done what `done` checks;
// the thread runs on its own, so the test only waits for it, with a bound.
template <class Done>
bool eventually(Done done)
{
    // At most 500 sleeps of 10 ms, about five seconds, with one last check after the final sleep.
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Declared before the monitor in a test, so that it is destroyed after it and the manual clock is
// still on while the monitor goes away.
class ManualClock {
public:
    ManualClock() { platform::enableManualClock(1000); }
    ~ManualClock() { platform::disableManualClock(); }
};

TEST(RFAccess, KeyLinesAreTrimmedAndMalformedLinesSkipped)
{
    struct Case {
        char const* text;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    // Blanks around key and value go, the first colon alone splits (k:v:w gives k and v:w), an
    // empty value is kept, and a line with no colon or an empty key is dropped.
    const Case cases[] = {
        {"CD1:Disc one\r\n", {{"CD1", "Disc one"}}},
        {"  CD1 :\t v \r\nCD2:w", {{"CD1", "v"}, {"CD2", "w"}}},
        {"no colon\n:no key\n\n   \nk:\n", {{"k", ""}}},
        {"k:v:w\n", {{"k", "v:w"}}},
        {"", {}},
        {"\n\n\n", {}},
    };
    for (Case const& c : cases) {
        AllDrives list;
        RFAccess::addKeyLines(c.text, "D:\\", DRIVE_CDROM, list);
        std::vector<std::pair<std::string, std::string>> got;
        for (Line const& line : lines(&list)) {
            EXPECT_EQ(line.root, "D:\\");
            EXPECT_EQ(line.type, DRIVE_CDROM);
            got.emplace_back(line.name, line.value);
        }
        EXPECT_EQ(got, c.keys) << c.text;
    }
}

TEST(RFAccess, ScanListsDrivesSkipsFloppiesAndReadsKeyFiles)
{
    MediumDrives media;
    media.add('D', "disc", DRIVE_CDROM, "CD1:Spiel\r\n");
    media.add('E', "nokey", DRIVE_FIXED, nullptr);
    media.add('F', "floppy", DRIVE_REMOVABLE, "FLOP:never read");
    media.add('G', "big", DRIVE_REMOTE, nullptr);
    // The text would parse as a valid key, and the six bytes of its first line push the file over
    // kMaxKeyFileBytes, so the size limit alone keeps BIG out.
    media.tree.file("big/cd.key", "BIG:x\n" + std::string(RFAccess::kMaxKeyFileBytes, ' '));

    PRBasic<RFAccess> monitor(new RFAccess(0, true, false));
    EXPECT_TRUE(monitor->getDrives()->getCount() == 0) << "no scan without the scan switch";
    EXPECT_TRUE(monitor->updateDrives());

    monitor->lock();
    EXPECT_EQ(roots(monitor->getDrives()), (std::vector<std::string>{"C:\\", "D:\\", "E:\\", "G:\\"}));
    std::vector<Line> keys = lines(monitor->getKeyDrives());
    monitor->unlock();
    ASSERT_EQ(keys.size(), 1u) << "the oversized key file is no key file";
    EXPECT_EQ(keys[0].root, "D:\\");
    EXPECT_EQ(keys[0].type, DRIVE_CDROM);
    EXPECT_EQ(keys[0].name, "CD1");
    EXPECT_EQ(keys[0].value, "Spiel");

    EXPECT_TRUE(monitor->isCdAvailable("cd1")) << "by key name, without regard to case";
    EXPECT_TRUE(monitor->isCdAvailable("SPIEL")) << "by key value";
    EXPECT_FALSE(monitor->isCdAvailable("FLOP"));
    EXPECT_FALSE(monitor->isCdAvailable("BIG"));
    EXPECT_TRUE(monitor->shutdown()) << "no thread to wait for";
}

TEST(RFAccess, MediumFolderKeyFileCountsAsAMedium)
{
    MediumDrives media;
    media.tree.file("game/cd.key", "GAME:Installed\n");
    PRBasic<RFAccess> monitor(new RFAccess(0, true, false));
    // No drive is added here: the folder itself yields the entry, with its path as the root and
    // DRIVE_FIXED as the type.
    monitor->setMediumFolder((media.tree.windows("game") + "\\").c_str());
    monitor->updateDrives();
    monitor->lock();
    std::vector<Line> keys = lines(monitor->getKeyDrives());
    monitor->unlock();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].root, media.tree.windows("game") + "\\");
    EXPECT_EQ(keys[0].type, DRIVE_FIXED);
    EXPECT_EQ(keys[0].name, "GAME");
}

TEST(RFAccess, InsertedMediumIsFoundAfterTheIntervalOrAtOnceOnRescan)
{
    ManualClock clock;
    MediumDrives media;
    PRBasic<RFAccess> monitor(new RFAccess);
    // The first scan must be over before D is added, or it could find the disc itself and the
    // interval would go untested.
    ASSERT_TRUE(platform::waitForBlockedThreads(1)) << "the thread waits after its first scan";

    media.add('D', "disc", DRIVE_CDROM, "CD1:Spiel");
    platform::advanceClock(RFAccess::kRescanIntervalMs - 1);
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    EXPECT_FALSE(monitor->isCdAvailable("CD1")) << "the interval has not passed";
    platform::advanceClock(1);
    EXPECT_TRUE(eventually([&] { return monitor->isCdAvailable("CD1"); }));

    // Waits until the scan that found CD1 is over; otherwise that scan could also pick up E and
    // hide a rescan that does nothing.
    ASSERT_TRUE(platform::waitForBlockedThreads(1));
    media.add('E', "disc2", DRIVE_CDROM, "CD2:Zwei");
    monitor->rescan();
    EXPECT_TRUE(eventually([&] { return monitor->isCdAvailable("CD2"); })) << "no clock advance needed";

    EXPECT_TRUE(monitor->shutdown());
    EXPECT_TRUE(monitor->shutdown()) << "a second shutdown finds the thread ended";
}

TEST(RFAccess, ShutdownGivesUpOnAStuckThreadAndTheMonitorOutlivesIt)
{
    ManualClock clock;
    MediumDrives media;
    // With the monitor's lock held here, a rescan stops the thread at its
    // swap. The thread leaves its wait at once; the pause only makes sure it
    // did before the stop is signalled, and a thread that was still slower
    // (it then ends on the stop) makes the test try again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        RFAccess* stuck = new RFAccess;
        PRBasic<RFAccess> held(stuck);
        ASSERT_TRUE(platform::waitForBlockedThreads(1)) << "the thread waits after its first scan";
        stuck->lock();
        stuck->rescan();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));

        std::atomic<bool> answered{false};
        // shutdown waits on the manual clock, which nothing else moves, so this thread advances it
        // by the full wait time until the answer is in.
        std::thread timeKeeper([&] {
            while (!answered) {
                platform::advanceClock(RFAccess::kShutdownWaitMs);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        bool const ended = stuck->shutdown();
        answered = true;
        timeKeeper.join();
        if (ended) {
            stuck->unlock();
            EXPECT_TRUE(eventually([&] { return stuck->refCount() == 1; }));
            continue;
        }
        // One reference is held here, the other is the thread's own, which keeps the object alive
        // while the thread still uses it.
        EXPECT_EQ(stuck->refCount(), 2) << "the thread still holds the monitor";
        // The thread is blocked on this lock, so it must be freed before the second shutdown; the
        // clock stands still now and no timeout would end that wait.
        stuck->unlock();
        EXPECT_TRUE(stuck->shutdown()) << "once free the thread sees the stop and ends";
        EXPECT_TRUE(eventually([&] { return stuck->refCount() == 1; })) << "and drops its reference";
        return;
    }
    FAIL() << "the thread never reached its swap before the stop";
}

} // namespace
