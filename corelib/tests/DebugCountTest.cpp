/*
 * Exercises a counter of named items that can show its totals in a two-column list window. Counts
 * live in the counter and outlast the window, so a test may count first and create the window
 * later, or lose the window and create another. A window belongs to the thread that made it, which
 * is why calls from other threads take effect on it once that thread dispatches its messages. The
 * tests read the list's cells, the window handle and the recorded presentations to see what the
 * counter did.
 */
#include <corelib/DebugCount.h>

#include <platform/ListView.h>
#include <platform/MessageQueue.h>
#include <platform/ScriptedInput.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <gtest/gtest.h>
#include <testsupport/MessagePump.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class DebugCountTest : public ::testing::Test {
protected:
    // Asks the counter for its handle afresh, because the window may have been replaced since the
    // last call.
    Rows rows() { return platform::listViewRows(counts->getWinHandle()); }

    PRBasic<DebugCount> counts = new DebugCount;
};

TEST_F(DebugCountTest, CountsMadeBeforeTheWindowBecomeRowsInOrderOfFirstUse)
{
    // X goes 1, 2, 1, 0 and keeps its row, so the table also shows names whose count has come back
    // to zero.
    counts->countUp("X");
    counts->countDown("Y");  // a name first counted down starts at -1
    counts->countUp("X");
    counts->countDown("X");
    counts->countDown("X");  // back to 0: the entry stays
    counts->countUp("x");    // names compare case-sensitively
    counts->createWin(nullptr);

    const HWND hWnd = counts->getWinHandle();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hWnd));
    char title[32];
    GetWindowText(hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Debug count");
    RECT rect{};
    GetWindowRect(hWnd, &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 600);
    const auto columns = platform::listViewColumns(hWnd);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].text, "Item");
    EXPECT_EQ(columns[0].width, 230);
    EXPECT_EQ(columns[1].text, "Count");
    EXPECT_EQ(columns[1].width, 50);
    EXPECT_EQ(rows(), (Rows{{"X", "0"}, {"Y", "-1"}, {"x", "1"}}));
}

TEST_F(DebugCountTest, CountsAfterTheWindowInsertAndRewriteRows)
{
    counts->createWin(nullptr);
    counts->countUp("Bild");
    counts->countUp("Ton");
    counts->countUp("Bild");
    counts->countDown("Ton");
    EXPECT_EQ(rows(), (Rows{{"Bild", "2"}, {"Ton", "0"}}));

    const HWND first = counts->getWinHandle();
    // Creating again must also not append the entries a second time, which the unchanged rows
    // show.
    counts->createWin(nullptr);  // a second call makes no second window
    EXPECT_EQ(counts->getWinHandle(), first);
    EXPECT_EQ(rows(), (Rows{{"Bild", "2"}, {"Ton", "0"}}));
}

TEST_F(DebugCountTest, WindowOperationsWithoutAWindowDoNothing)
{
    // The handle is null at this point, so these calls have nothing to act on and must simply
    // return.
    counts->destroyWin();
    counts->setUpdate(false);
    counts->updateWin();
    counts->countUp("A");
    EXPECT_EQ(counts->getWinHandle(), nullptr);
    counts->createWin(nullptr);
    counts->destroyWin();
    EXPECT_EQ(counts->getWinHandle(), nullptr);
    // The total of 2 includes the count made before the first window, so destroying a window costs
    // no counts.
    counts->countUp("A");
    counts->createWin(nullptr);
    EXPECT_EQ(rows(), (Rows{{"A", "2"}}));
}

// The window can go three ways the counter does not see coming; counting goes
// on and createWin makes a new window with every count.
TEST_F(DebugCountTest, WindowClosedBehindItsBackLeavesCountingIntact)
{
    const std::vector<void (*)(HWND)> closes = {
        [](HWND hWnd) { platform::inputWindowCloseRequested(hWnd); },
        [](HWND hWnd) { PostMessage(hWnd, WM_CLOSE, 0, 0); },
        [](HWND hWnd) { DestroyWindow(hWnd); },
    };
    for (size_t i = 0; i < closes.size(); ++i) {
        SCOPED_TRACE(i);
        counts->createWin(nullptr);
        const HWND hWnd = counts->getWinHandle();
        counts->countUp("A");
        closes[i](hWnd);
        // The close requests may sit in this thread's queue until dispatched, so the window is
        // checked only afterwards. DestroyWindow needs no dispatching, but shares the path.
        dispatchQueuedMessages();
        EXPECT_FALSE(IsWindow(hWnd));
        EXPECT_EQ(counts->getWinHandle(), nullptr);
        // Counting and the window calls run here with no window left, which is where a remembered
        // stale handle would do harm.
        counts->countUp("A");
        counts->countDown("B");
        counts->setUpdate(true);
        counts->updateWin();
        counts->createWin(nullptr);
        ASSERT_NE(counts->getWinHandle(), nullptr);
        EXPECT_NE(counts->getWinHandle(), hWnd);
        // A goes up twice and B down once in a pass, and the counter is shared by the passes.
        // After the third, with i = 2, the rows are A 6 and B -3.
        const std::string a = std::to_string(2 * (i + 1));
        const std::string b = "-" + std::to_string(i + 1);
        EXPECT_EQ(rows(), (Rows{{"A", a}, {"B", b}}));
        counts->destroyWin();
    }
}

TEST_F(DebugCountTest, WindowOfAThreadThatEndedIsReplaced)
{
    counts->countUp("A");
    HWND gone = nullptr;
    // Windows destroys a thread's windows when the thread ends. The join makes sure that has
    // happened, and that the handle has been written, before the checks read them.
    std::thread([&] {
        counts->createWin(nullptr);
        gone = counts->getWinHandle();
    }).join();
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(counts->getWinHandle(), nullptr);
    counts->countUp("A");
    counts->createWin(nullptr);
    EXPECT_EQ(rows(), (Rows{{"A", "2"}}));
}

TEST_F(DebugCountTest, CountsFromManyThreadsAddUpWhileTheWindowShowsThem)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    const std::vector<std::string> names = {"Bild", "Ton", "Raum", "Text"};
    counts->createWin(nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                for (const auto& name : names)
                    counts->countUp(name.c_str());
                counts->countDown(names[static_cast<size_t>(t) % names.size()].c_str());
                const std::string own = "own" + std::to_string(t);
                counts->countUp(own.c_str());
            }
        });
    }
    // The thread that owns the window waits here without dispatching messages, so a count that
    // needed an answer from its message loop would never return.
    for (auto& thread : threads)
        thread.join();

    Rows expected;
    for (size_t n = 0; n < names.size(); ++n) {
        // Counts the threads whose number leaves n when divided by 4. For n = 1 that is (8-1-1)/4
        // + 1 = 2, namely threads 1 and 5, so there are 4000 downs and the row shows 16000 - 4000
        // = 12000.
        const int downs = kRounds * static_cast<int>((kThreads - 1 - n) / names.size() + 1);
        expected.push_back({names[n], std::to_string(kThreads * kRounds - downs)});
    }
    for (int t = 0; t < kThreads; ++t)
        expected.push_back({"own" + std::to_string(t), std::to_string(kRounds)});
    Rows shown = rows();
    // Which thread first uses a name varies from run to run, and rows follow first use, so both
    // sides are sorted before comparing.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);

    // The rows written one by one match a table built afresh from the entries.
    const Rows incremental = rows();
    // This comparison is left unsorted on purpose: the rebuilt table has to repeat the row order
    // too.
    counts->destroyWin();
    counts->createWin(nullptr);
    EXPECT_EQ(rows(), incremental);
}

TEST_F(DebugCountTest, OtherThreadsPostTheirWindowOperations)
{
    counts->createWin(nullptr);
    const HWND hWnd = counts->getWinHandle();
    std::thread([&] { counts->destroyWin(); }).join();
    // The counter lets go of the handle at once, although the window itself lives on until its
    // thread handles the message.
    EXPECT_EQ(counts->getWinHandle(), nullptr);
    EXPECT_TRUE(IsWindow(hWnd));  // until its own thread takes the WM_CLOSE
    dispatchQueuedMessages();
    EXPECT_FALSE(IsWindow(hWnd));

    // Freed on another thread, the counter hands its live window over.
    counts->createWin(nullptr);
    // Kept in a local because the counter cannot be asked once it is released.
    const HWND second = counts->getWinHandle();
    std::thread([&] { PRBasic<DebugCount>::release(counts); }).join();
    dispatchQueuedMessages();
    EXPECT_FALSE(IsWindow(second));
}

// Presentations of the counter's window since the last clear.
size_t presentationsOf(HWND hWnd)
{
    const auto all = platform::recordedPresentations();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [&](const platform::Presentation& p) { return p.window == hWnd; }));
}

TEST_F(DebugCountTest, PaintDrawsTheTableIntoTheWindowWhileUpdatesAreOn)
{
    counts->countUp("Bild");
    // Clearing before the window exists makes the count of 1 below cover both its creation and the
    // explicit update.
    platform::clearRecordedPresentations();
    counts->createWin(nullptr);
    counts->updateWin();
    const HWND hWnd = counts->getWinHandle();
    EXPECT_EQ(presentationsOf(hWnd), 1u);
    platform::ScreenImage image;
    ASSERT_TRUE(platform::readScreenImage(hWnd, image));
    EXPECT_EQ(image.format, platform::ScreenFormat::Rgb565);

    counts->setUpdate(false);
    counts->countUp("Bild");
    // With updates off, neither the new count nor an explicit update draws anything, so the number
    // of presentations stays at 1.
    counts->updateWin();
    dispatchQueuedMessages();
    EXPECT_EQ(presentationsOf(hWnd), 1u);

    std::thread([&] { counts->setUpdate(true); }).join();
    // Switching updates on from another thread leaves the drawing to this one, so the second
    // presentation appears only after dispatching. The count made meanwhile is in the rows.
    dispatchQueuedMessages();
    EXPECT_EQ(presentationsOf(hWnd), 2u);
    EXPECT_EQ(rows(), (Rows{{"Bild", "2"}}));
    counts->destroyWin();
}

TEST(DebugCountSingleton, GlobalInstanceCountsUntilDeInit)
{
    globalDebugCount->countUp("Global");
    globalDebugCount->createWin(nullptr);
    EXPECT_EQ(platform::listViewRows(globalDebugCount->getWinHandle()), (Rows{{"Global", "1"}}));
    const HWND hWnd = globalDebugCount->getWinHandle();
    // Ends the instance along with its window, with no dispatching needed on the same thread. The
    // next use starts a new instance, so Global shows 1 again and not 2.
    Singleton_DebugCount::deInit();
    EXPECT_FALSE(IsWindow(hWnd));
    globalDebugCount->countUp("Global");
    globalDebugCount->createWin(nullptr);
    EXPECT_EQ(platform::listViewRows(globalDebugCount->getWinHandle()), (Rows{{"Global", "1"}}));
    Singleton_DebugCount::deInit();
}

} // namespace
