/*
 * Checks the list view through its macros, through raw messages and through the pixels it paints.
 * The fixture gives each test a window with two columns; listViewRows and listViewColumns then
 * show the table behind it. Changes reach that table at once, from other threads too, while
 * painting waits until the owning thread dispatches its messages.
 */
#include <platform/ListView.h>

#include <platform/Gdi.h>
#include <platform/MessageQueue.h>
#include <platform/VirtualScreen.h>
#include <platform/Window.h>

#include <gtest/gtest.h>
#include <testsupport/MessagePump.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A list view with the columns "Item" (120) and "Count" (40).
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // The paint test depends on this size of 200 x 100 and on the column widths of 120 and 40.
        list = CreateWindowEx(0, WC_LISTVIEW, "Liste", WS_POPUP | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 100, nullptr,
                              nullptr, AfxGetInstanceHandle(), nullptr);
        // A failure here ends SetUp and skips the test body, so no test runs with a null window.
        ASSERT_NE(list, nullptr);
        addColumn(0, "Item", 120);
        addColumn(1, "Count", 40);
    }

    void TearDown() override
    {
        // A test may have destroyed the window itself.
        if (IsWindow(list))
            DestroyWindow(list);
    }

    int addColumn(int index, const char* text, int width)
    {
        // The cast is needed because the structure, also used for reading text back, has a
        // non-const pointer.
        LVCOLUMN column{LVCF_TEXT | LVCF_WIDTH, LVCFMT_LEFT, width, const_cast<LPSTR>(text), 0, index};
        return ListView_InsertColumn(list, index, &column);
    }

    int addRow(int index, const char* text)
    {
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = const_cast<LPSTR>(text);
        return ListView_InsertItem(list, &item);
    }

    HWND list = nullptr;
};

TEST_F(ListViewTest, ColumnsAndRowsKeepTheirPlaceAndText)
{
    EXPECT_EQ(addRow(0, "B"), 0);
    // Inserting at 0 pushes B down to row 1, which is why the 7 below goes to row 1.
    EXPECT_EQ(addRow(0, "A"), 0);
    EXPECT_EQ(addRow(99, "C"), 2);  // past the end appends
    ListView_SetItemText(list, 1, 1, "7");
    ListView_SetItemText(list, 2, 1, "-1");
    EXPECT_EQ(ListView_GetItemCount(list), 3);
    EXPECT_EQ(platform::listViewRows(list), (Rows{{"A", ""}, {"B", "7"}, {"C", "-1"}}));

    // A column inserted later gives every row an empty cell at its place.
    EXPECT_EQ(addColumn(1, "Mitte", 10), 1);
    const auto columns = platform::listViewColumns(list);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].text, "Item");
    EXPECT_EQ(columns[0].width, 120);
    EXPECT_EQ(columns[1].text, "Mitte");
    EXPECT_EQ(columns[2].text, "Count");
    EXPECT_EQ(columns[2].width, 40);
    // The counts moved with their column: the 7 of row B was cell 1 and is now cell 2.
    EXPECT_EQ(platform::listViewRows(list), (Rows{{"A", "", ""}, {"B", "", "7"}, {"C", "", "-1"}}));
}

TEST_F(ListViewTest, BadIndexesAndRecordsChangeNothing)
{
    addRow(0, "A");
    LVITEM item{};
    item.iItem = -1;
    EXPECT_EQ(ListView_InsertItem(list, &item), -1);
    EXPECT_EQ(ListView_InsertItem(list, nullptr), -1);
    EXPECT_EQ(ListView_InsertColumn(list, -1, nullptr), -1);
    // The table has one row and two columns, so row 1 and column 2 lie just past its end. Setting
    // a text there must not append, unlike an insert with too large an index.
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 2}, {0, -1}})
        ListView_SetItemText(list, row, column, "x");
    ListView_SetItemText(list, 0, 1, nullptr);
    EXPECT_EQ(platform::listViewRows(list), (Rows{{"A", ""}}));
}

TEST_F(ListViewTest, MessagesReachTheSameTable)
{
    LVCOLUMN column{LVCF_TEXT | LVCF_WIDTH, LVCFMT_LEFT, 30, const_cast<LPSTR>("Extra"), 0, 2};
    // The column position travels in wParam, while the item messages below carry their row and
    // column in the structure.
    EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, 2, reinterpret_cast<LPARAM>(&column)), 2);
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPSTR>("Zeile");
    EXPECT_EQ(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), 0);
    // iItem is still 0, so this addresses the third cell of the row just inserted.
    item.iSubItem = 2;
    item.pszText = const_cast<LPSTR>("z");
    EXPECT_EQ(SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_EQ(SendMessage(list, LVM_SETITEMTEXT, 0, 0), FALSE);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(platform::listViewRows(list), (Rows{{"Zeile", "", "z"}}));
}

TEST_F(ListViewTest, DestroyedWindowHasNoTableAndIgnoresCalls)
{
    addRow(0, "A");
    DestroyWindow(list);
    EXPECT_TRUE(platform::listViewRows(list).empty());
    EXPECT_TRUE(platform::listViewColumns(list).empty());
    // The variable still holds the old handle, so these calls show that a dead window is refused
    // rather than given a new table.
    EXPECT_EQ(addRow(0, "B"), -1);
    EXPECT_EQ(ListView_GetItemCount(list), 0);
    ListView_SetItemText(list, 0, 0, "x");
}

TEST_F(ListViewTest, TableOfAWindowThatEndedWithItsThreadIsDropped)
{
    HWND ended = nullptr;
    // A window belongs to the thread that created it and goes away when that thread ends, here
    // without a DestroyWindow call.
    std::thread([&] {
        ended = CreateWindowEx(0, WC_LISTVIEW, "", LVS_REPORT, 0, 0, 10, 10, nullptr, nullptr,
                               AfxGetInstanceHandle(), nullptr);
        LVCOLUMN column{LVCF_TEXT, LVCFMT_LEFT, 0, const_cast<LPSTR>("Item"), 0, 0};
        ListView_InsertColumn(ended, 0, &column);
    }).join();
    ASSERT_NE(ended, nullptr);
    EXPECT_FALSE(IsWindow(ended));
    const HWND next = CreateWindowEx(0, WC_LISTVIEW, "", LVS_REPORT, 0, 0, 10, 10, nullptr, nullptr,
                                     AfxGetInstanceHandle(), nullptr);
    // This is asked after another list view has been created. It holds even if the new window were
    // to get the same handle value, since that window has no columns yet.
    EXPECT_TRUE(platform::listViewColumns(ended).empty());
    // The table of the living window must survive the clean-up.
    EXPECT_EQ(platform::listViewColumns(list).size(), 2u);
    DestroyWindow(next);
}

TEST_F(ListViewTest, OtherThreadsChangeTheTableWithoutTheOwnerPumping)
{
    constexpr int kThreads = 4;
    constexpr int kRowsEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kRowsEach; ++i) {
                const std::string text = std::to_string(t);
                const int row = addRow(0, text.c_str());
                // Another thread may insert at 0 between these two calls and shift the rows, so
                // the x can land in someone else's row. The checks below therefore look at column
                // 0 and not at this cell.
                ListView_SetItemText(list, row, 1, "x");
            }
        });
    }
    // The owner waits here without handling messages. If an insert had to be processed by the
    // owner, the threads and this join would wait for each other for ever.
    for (auto& thread : threads)
        thread.join();
    const Rows rows = platform::listViewRows(list);
    ASSERT_EQ(rows.size(), static_cast<size_t>(kThreads * kRowsEach));
    std::vector<int> perThread(kThreads);
    for (const auto& row : rows)
        ++perThread.at(static_cast<size_t>(std::stoi(row[0])));
    // The total of 200 rows is not enough: each thread's number must appear exactly 50 times.
    EXPECT_EQ(perThread, std::vector<int>(kThreads, kRowsEach));
}

// Dark pixels of a 5-6-5 image inside [x0, x1) x [y0, y1).
int darkPixels(const platform::ScreenImage& image, int x0, int x1, int y0, int y1)
{
    int dark = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            uint16_t p = 0;
            std::memcpy(&p, image.pixels.data() + y * image.pitch + x * 2, 2);
            // The top five bits are the red channel, 0 to 31. Values below 8 count as dark; white
            // has 31. Green and blue are ignored.
            dark += (p >> 11) < 8 ? 1 : 0;
        }
    }
    return dark;
}

TEST_F(ListViewTest, PaintDrawsHeaderAndRowsIntoTheScreenImage)
{
    addRow(0, "Bild");
    ListView_SetItemText(list, 0, 1, "3");
    // Forgets earlier presentations, so the single one expected below stands for all the changes
    // made so far.
    platform::clearRecordedPresentations();
    dispatchQueuedMessages();
    platform::ScreenImage image;
    ASSERT_TRUE(platform::readScreenImage(list, image));
    ASSERT_EQ(image.format, platform::ScreenFormat::Rgb565);
    ASSERT_EQ(image.width, 200);
    EXPECT_EQ(platform::recordedPresentations().size(), 1u);
    uint16_t corner = 0;
    std::memcpy(&corner, image.pixels.data() + 99 * image.pitch + 199 * 2, 2);
    EXPECT_EQ(corner, 0xFFFF) << "white below the rows";
    TEXTMETRICA metrics{};
    HDC measure = CreateCompatibleDC(nullptr);
    GetTextMetrics(measure, &metrics);
    DeleteDC(measure);
    const int line = metrics.tmHeight + 2;
    EXPECT_GT(darkPixels(image, 0, 120, 0, line), 0) << "header \"Item\"";
    EXPECT_GT(darkPixels(image, 120, 160, 0, line), 0) << "header \"Count\"";
    EXPECT_GT(darkPixels(image, 0, 120, line, 2 * line), 0) << "\"Bild\"";
    EXPECT_GT(darkPixels(image, 120, 160, line, 2 * line), 0) << "\"3\"";
    EXPECT_EQ(darkPixels(image, 0, 200, 2 * line, 100), 0) << "no second row";
    // The columns end at 120 + 40 = 160.
    EXPECT_EQ(darkPixels(image, 160, 200, 0, 100), 0) << "nothing past the columns";

    platform::clearRecordedPresentations();
    dispatchQueuedMessages();
    EXPECT_TRUE(platform::recordedPresentations().empty()) << "painted: nothing until the next change";
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    // The row enters the table at once even though redrawing is off; just the painting is held
    // back.
    addRow(1, "Ton");
    dispatchQueuedMessages();
    EXPECT_TRUE(platform::recordedPresentations().empty()) << "redrawing off";
    // Turning redrawing on again must cause a repaint by itself, as nothing else changes before
    // the check for the new row.
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    dispatchQueuedMessages();
    ASSERT_TRUE(platform::readScreenImage(list, image));
    EXPECT_GT(darkPixels(image, 0, 120, 2 * line, 3 * line), 0) << "\"Ton\"";
}

} // namespace
