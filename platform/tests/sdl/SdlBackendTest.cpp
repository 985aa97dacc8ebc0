// The SDL back-end on a real X server: xdotool finds the window, clicks,
// types, turns the wheel, sizes and moves it; an SDL drop event reaches its
// drop target; an X11 client message closes it. CWinApp::Run pumps the main
// thread's messages meanwhile.
#include <platform/CWnd.h>
#include <platform/Cursor.h>
#include <platform/DropTarget.h>
#include <platform/Keyboard.h>
#include <platform/MessageQueue.h>
#include <platform/WinApp.h>

#include "XvfbSupport.h"

#include "src/sdl/SdlBackend.h"

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drives a real window from a second thread while the main thread runs the application's message
// loop. The driver acts through xdotool, SDL events and the X11 probe, and the window and its drop
// target write what arrives into a shared, locked journal. The driver waits on that journal after
// most steps, so that the next one starts from a known state. Once the loop has ended and the
// driver is joined, the test checks the recorded messages for their values and order.
constexpr char kTitle[] = "Kulisse Probe";
constexpr int kClickX = 40;
constexpr int kClickY = 30;
constexpr UINT kPlaceTwice = WM_APP + 1;

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the main thread saw, for the driving thread to wait on.
class Journal {
public:
    // Called on the window's thread for each message. The driver may be waiting for any of several
    // conditions, so every waiter is woken and tests its own.
    void add(Seen seen)
    {
        const std::lock_guard lock(m_mutex);
        m_seen.push_back(seen);
        m_changed.notify_all();
    }

    // All parts of the drop are stored under one lock together with the flag, so a waiter that
    // sees the flag also sees the files and the point.
    void dropped(std::vector<std::string> files, POINT point, bool entered)
    {
        const std::lock_guard lock(m_mutex);
        m_dropFiles = std::move(files);
        m_dropPoint = point;
        m_entered = entered;
        m_dropped = true;
        m_changed.notify_all();
    }

    // Searches the whole history, so a message that arrived before the call is not missed. For the
    // same reason it returns at once if an earlier step already caused such a message.
    bool waitFor(UINT message)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return find(message) != nullptr; });
    }

    // Tells apart messages that occur several times: a WM_MOVE to 150,90 carries 90 in the high
    // word and 150 in the low one, 0x005A0096, and moves to other places do not end the wait.
    bool waitFor(UINT message, LPARAM lParam)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] {
            for (const Seen& seen : m_seen) {
                if (seen.message == message && seen.lParam == lParam)
                    return true;
            }
            return false;
        });
    }

    bool waitForDrop()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return m_dropped; });
    }

    // The first message of this number, if any.
    std::optional<Seen> first(UINT message)
    {
        const std::lock_guard lock(m_mutex);
        const Seen* seen = find(message);
        // Returns a copy, since a pointer into the vector could dangle once the lock is gone and
        // another message is added.
        return seen != nullptr ? std::optional<Seen>(*seen) : std::nullopt;
    }

    // The messages with a number from `low` to `high`, in order.
    std::vector<Seen> all(UINT low, UINT high)
    {
        const std::lock_guard lock(m_mutex);
        std::vector<Seen> found;
        for (const Seen& seen : m_seen) {
            if (seen.message >= low && seen.message <= high)
                found.push_back(seen);
        }
        return found;
    }

    // The lParams of the WM_MOVE messages after the first message `after`.
    std::vector<LPARAM> movesAfter(UINT after)
    {
        const std::lock_guard lock(m_mutex);
        std::vector<LPARAM> moves;
        bool started = false;
        for (const Seen& seen : m_seen) {
            // Stays true from the first marker on. Moves recorded before it, such as those from
            // the creation of the window, are left out.
            started = started || seen.message == after;
            if (started && seen.message == WM_MOVE)
                moves.push_back(seen.lParam);
        }
        return moves;
    }

    // Every message seen, in order, for a failure message.
    std::string describe()
    {
        const std::lock_guard lock(m_mutex);
        std::ostringstream text;
        text << std::hex;
        // The cast keeps the low 32 bits of lParam, so a value with bit 31 set is not printed with
        // a long row of leading F digits.
        for (const Seen& seen : m_seen)
            text << " 0x" << seen.message << "(0x" << seen.wParam << ",0x" << static_cast<uint32_t>(seen.lParam) << ")";
        return text.str();
    }

    std::vector<std::string> dropFiles()
    {
        const std::lock_guard lock(m_mutex);
        return m_dropFiles;
    }
    POINT dropPoint()
    {
        const std::lock_guard lock(m_mutex);
        return m_dropPoint;
    }
    bool entered()
    {
        const std::lock_guard lock(m_mutex);
        return m_entered;
    }

private:
    // The caller must hold m_mutex, and may use the pointer only while it does.
    const Seen* find(UINT message) const
    {
        for (const Seen& seen : m_seen) {
            if (seen.message == message)
                return &seen;
        }
        return nullptr;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Seen> m_seen;
    std::vector<std::string> m_dropFiles;
    POINT m_dropPoint{};
    bool m_entered = false;
    bool m_dropped = false;
};

class ProbeWindow : public CWnd {
public:
    explicit ProbeWindow(Journal& journal) : m_journal(journal) {}

    // Records the message before acting on it, so the journal also holds those handled here. FALSE
    // leaves the rest to the default handling.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        m_journal.add({message, wParam, lParam});
        if (message == kPlaceTwice) {
            // Placed twice in a row: SDL's late reports of the first place must not undo the second.
            MoveWindow(120, 70, 310, 210);
            // This last placement must win; its size, 300 x 200, is the one the final rectangle is
            // checked for.
            MoveWindow(130, 75, 300, 200);
            return TRUE;
        }
        // Ends the loop with a recognisable exit code and does not destroy the window, whose
        // rectangle the test still reads after Run.
        if (message == WM_CLOSE) {
            PostQuitMessage(7);
            *result = 0;
            return TRUE;
        }
        return FALSE;
    }

private:
    Journal& m_journal;
};

class ProbeDropTarget : public COleDropTarget {
public:
    explicit ProbeDropTarget(Journal& journal) : m_journal(journal) {}

    // Remembers the call, so that the drop can report whether the enter came before it.
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, POINT) override
    {
        m_entered = true;
        return DROPEFFECT_COPY;
    }

    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, POINT point) override
    {
        m_journal.dropped(data != nullptr ? data->files() : std::vector<std::string>{}, point, m_entered);
        return TRUE;
    }

private:
    Journal& m_journal;
    bool m_entered = false;
};

class ProbeApp : public CWinApp {
public:
    explicit ProbeApp(Journal& journal) : CWinApp("Probe"), m_window(journal), m_dropTarget(journal) {}

    BOOL InitInstance() override
    {
        const LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
        if (!m_window.CreateEx(0, className, kTitle, WS_OVERLAPPEDWINDOW, 100, 80, 320, 240, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = &m_window;
        m_dropTarget.Register(&m_window);
        m_window.ShowWindow(SW_SHOW);
        return TRUE;
    }

    HWND window() const { return m_window.GetSafeHwnd(); }

private:
    // Members are destroyed in reverse order, so the drop target goes before the window it is
    // registered on.
    ProbeWindow m_window;
    ProbeDropTarget m_dropTarget;
};

// Queues the three events SDL sends for one dropped file. It is called on the driver's thread,
// which SDL_PushEvent allows; the main thread takes them out of the queue.
void pushFileDrop(Uint32 windowId, const std::string& file)
{
    SDL_Event event{};
    event.drop.windowID = windowId;
    event.type = SDL_DROPBEGIN;
    SDL_PushEvent(&event);
    event.type = SDL_DROPFILE;
    // Whoever receives the event frees the name with SDL_free, hence a copy from SDL's own
    // allocator.
    event.drop.file = SDL_strdup(file.c_str());
    SDL_PushEvent(&event);
    event.type = SDL_DROPCOMPLETE;
    event.drop.file = nullptr;
    SDL_PushEvent(&event);
}

// Whether the X server shows the window at (x, y), waiting until it does (at
// most kPatience); `geometry` is what xdotool reported last.
bool waitForPosition(const std::string& xWindow, int x, int y, std::string& geometry)
{
    constexpr int kAttempts = 400;
    // The closing newline makes the match exact: without it, Y=75 would also be found in Y=750.
    const std::string position = "X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (runProgram({"xdotool", "getwindowgeometry", "--shell", xWindow}, &geometry) == 0 &&
            geometry.find(position) != std::string::npos)
            return true;
        std::this_thread::sleep_for(kPatience / kAttempts);
    }
    return false;
}

using SdlBackend = XvfbTest;

TEST_F(SdlBackend, ClickKeysWheelDropAndClose)
{
    platform::setKeyboardLayout(platform::KeyboardLayout::German);
    const std::string dropped = std::string(std::getenv("HOME")) + "/Spielstand 1.sav";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its name is dropped.
    std::ofstream(dropped) << "x";

    // Declared before the application, whose window and drop target keep references to it.
    Journal journal;
    ProbeApp app(journal);
    ASSERT_TRUE(app.InitInstance());
    const HWND hWnd = app.window();

    // Written by the driver alone and read by the main thread only after the join, so it needs no
    // lock.
    std::string failure;
    // The first failure is kept: later steps run only while the text is empty, so the message
    // names the step that broke the chain.
    std::thread driver([&] {
        const std::string xWindow = findVisibleWindow(kTitle);
        if (xWindow.empty()) {
            failure = "xdotool found no window";
        } else {
            if (runProgram({"xdotool", "mousemove", "--window", xWindow, std::to_string(kClickX),
                            std::to_string(kClickY), "click", "1"}) != 0)
                failure = "xdotool could not click";
            else if (!journal.waitFor(WM_LBUTTONUP))
                failure = "no button messages";
            // The pointer rests on the window, which therefore gets the keys.
            else if (runProgram({"xdotool", "key", "y", "Right"}) != 0 || runProgram({"xdotool", "click", "4"}) != 0)
                failure = "xdotool could not type";
            else if (!journal.waitFor(WM_MOUSEWHEEL))
                failure = "no wheel message";
            if (failure.empty()) {
                // The drop comes before the pointer is moved again. The pushed events carry no
                // position, and the test expects the drop at the point of the click.
                pushFileDrop(platform::detail::sdlWindowId(hWnd), dropped);
                if (!journal.waitForDrop())
                    failure = "no drop";
            }
            // Sized and moved from outside, as a window manager does.
            if (failure.empty() && (runProgram({"xdotool", "windowsize", xWindow, "300", "200"}) != 0 ||
                                    !journal.waitFor(WM_SIZE, MAKELPARAM(300, 200))))
                failure = "no WM_SIZE";
            if (failure.empty() && (runProgram({"xdotool", "windowmove", xWindow, "150", "90"}) != 0 ||
                                    !journal.waitFor(WM_MOVE, MAKELPARAM(150, 90))))
                failure = "no WM_MOVE";
            // Posted rather than called, so that both placements happen on the main thread, one
            // directly after the other.
            PostMessage(hWnd, kPlaceTwice, 0, 0);
            // The move from outside must reach the X server after the window's own two: SDL reports
            // only the last of several moves, so one that came first would be overridden and unseen.
            std::string geometry;
            if (failure.empty() && !waitForPosition(xWindow, 130, 75, geometry))
                failure = "the window did not place itself at 130,75; xdotool saw " + geometry;
            // 160,95 differs from every earlier position, so no older WM_MOVE in the journal can
            // satisfy this wait.
            if (failure.empty() && (runProgram({"xdotool", "windowmove", xWindow, "160", "95"}) != 0 ||
                                    !journal.waitFor(WM_MOVE, MAKELPARAM(160, 95))))
                failure = "no WM_MOVE after the window placed itself";
            if (failure.empty() && (runProgram({"xdotool", "windowfocus", "--sync", xWindow}) != 0 ||
                                    !journal.waitFor(WM_ACTIVATE)))
                failure = "no WM_ACTIVATE";
            // The class has CS_DBLCLKS.
            if (failure.empty() && (runProgram({"xdotool", "mousemove", "--window", xWindow, "10", "10", "click",
                                                "--repeat", "2", "--delay", "40", "1"}) != 0 ||
                                    !journal.waitFor(WM_LBUTTONDBLCLK)))
                failure = "no double click";
            // The window answers with WM_CLOSE, which posts the quit message and so lets Run
            // return.
            if (failure.empty() && runProgram({KULISSE_X11_PROBE, "close", xWindow}) != 0)
                failure = "the close message could not be sent";
        }
        // Run must end in any case.
        if (!failure.empty())
            PostMessage(hWnd, WM_CLOSE, 0, 0);
    });
    // Blocks until the quit message. The driver posts WM_CLOSE itself after a failure, so the join
    // below is reached then too.
    const int exitCode = app.Run();
    driver.join();

    ASSERT_EQ(failure, "") << "messages seen:" << journal.describe();
    EXPECT_EQ(exitCode, 7) << "Run returns the code of the quit message posted on WM_CLOSE";

    // The first button messages belong to the single click; the double click at 10,10 comes later
    // and does not disturb these checks.
    const auto down = journal.first(WM_LBUTTONDOWN);
    const auto up = journal.first(WM_LBUTTONUP);
    ASSERT_TRUE(down && up);
    EXPECT_EQ(GET_X_LPARAM(down->lParam), kClickX);
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), kClickY);
    // wParam tells which buttons are held after the event: the left one on the press, none on the
    // release.
    EXPECT_EQ(down->wParam, MK_LBUTTON);
    EXPECT_EQ(GET_X_LPARAM(up->lParam), kClickX);
    EXPECT_EQ(GET_Y_LPARAM(up->lParam), kClickY);
    EXPECT_EQ(up->wParam, 0u);
    // Of the two quick clicks only the second press becomes a double click; the first is an
    // ordinary WM_LBUTTONDOWN.
    EXPECT_EQ(journal.all(WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK).size(), 1u);
    const auto activated = journal.first(WM_ACTIVATE);
    ASSERT_TRUE(activated);
    EXPECT_EQ(LOWORD(activated->wParam), WA_ACTIVE);

    // The physical Y key is the German layout's Z; the right arrow is an E0 key.
    const std::vector<Seen> keys = journal.all(WM_KEYDOWN, WM_KEYUP);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('Z'));
    // The low word is the repeat count 1, and bits 16 to 23 hold the scan code 0x15.
    EXPECT_EQ(static_cast<uint32_t>(keys[0].lParam), 0x00150001u);
    EXPECT_EQ(keys[1].message, static_cast<UINT>(WM_KEYUP));
    // On release, bits 30 (was down) and 31 (going up) are added: 0x00150001 becomes 0xC0150001.
    EXPECT_EQ(static_cast<uint32_t>(keys[1].lParam), 0xC0150001u);
    EXPECT_EQ(keys[2].wParam, static_cast<WPARAM>(VK_RIGHT));
    // Bit 24 marks the extended key: 0x01000000 with scan code 0x4D and count 1 gives 0x014D0001.
    EXPECT_EQ(static_cast<uint32_t>(keys[2].lParam), 0x014D0001u);
    EXPECT_EQ(static_cast<uint32_t>(keys[3].lParam), 0xC14D0001u);

    const auto wheel = journal.first(WM_MOUSEWHEEL);
    ASSERT_TRUE(wheel);
    // Button 4 is the wheel turned up in X, and one click of it is one positive notch.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wParam), WHEEL_DELTA);

    // After the window placed itself twice, the next move came from outside.
    const std::vector<Seen> placing = journal.all(kPlaceTwice, kPlaceTwice);
    ASSERT_EQ(placing.size(), 1u);
    const std::vector<LPARAM> moves = journal.movesAfter(kPlaceTwice);
    // The list must match exactly. A late report of 120,70 that moved the window back would show
    // up as an additional entry.
    EXPECT_EQ(moves, (std::vector<LPARAM>{MAKELPARAM(120, 70), MAKELPARAM(130, 75), MAKELPARAM(160, 95)}));

    RECT placed{};
    // The position comes from the last outside move, the size from the window's second placement.
    GetWindowRect(hWnd, &placed);
    EXPECT_EQ(placed.left, 160);
    EXPECT_EQ(placed.top, 95);
    EXPECT_EQ(placed.right - placed.left, 300);
    EXPECT_EQ(placed.bottom - placed.top, 200);

    EXPECT_TRUE(journal.entered());
    // The file was created in HOME, which the program sees as the root of drive C.
    EXPECT_EQ(journal.dropFiles(), std::vector<std::string>{"C:\\Spielstand 1.sav"});
    EXPECT_EQ(journal.dropPoint().x, kClickX);
    EXPECT_EQ(journal.dropPoint().y, kClickY);

    EXPECT_TRUE(journal.first(WM_CLOSE));
}

} // namespace
