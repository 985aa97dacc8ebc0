/*
 * Keeps named counters and can show them live in a list view window. One mutex guards the counters
 * and the window; liveWindow, ownsWindow, writeRow and dropWindow take no lock themselves and are
 * called with it held. Counting works without a window, and createWin fills a new one from the
 * counters. The window may belong to another thread or be closed in the meantime, so its handle is
 * tested before use.
 */
#include <corelib/DebugCount.h>

#include <platform/CWnd.h>
#include <platform/ListView.h>
#include <platform/MessageQueue.h>
#include <platform/Thread.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

Singleton_DebugCount globalDebugCount;

namespace {

constexpr DWORD kClipSiblings = 0x04000000;
constexpr DWORD kClipChildren = 0x02000000;
constexpr DWORD kWindowStyle = WS_POPUP | WS_VISIBLE | kClipSiblings | kClipChildren | WS_CAPTION | WS_SYSMENU |
                               WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | LVS_REPORT;
// Stops the build if a platform header defines one of these styles with other bits.
static_assert(kWindowStyle == 0x96CF0001);

constexpr RECT kWindowRect{10, 10, 300, 600};

} // namespace

// The list view's object. Its owner may hand it over to the window
// (orphan), when the window lives on another thread and cannot be destroyed
// from here: the object then deletes itself once the window is gone.
class DebugCountWindow final : public CWnd {
public:
    // False when the window is gone already: the caller deletes the object.
    bool orphan() { return m_state.exchange(State::Orphaned) != State::Gone; }

protected:
    // Runs when the window is gone. Both sides use exchange on one atomic, so whichever comes
    // second sees the other's mark and exactly one of them deletes the object.
    void PostNcDestroy() override
    {
        if (m_state.exchange(State::Gone) == State::Orphaned)
            delete this;
    }

private:
    enum class State { Owned, Orphaned, Gone };
    std::atomic<State> m_state{State::Owned};
};

DebugCount::~DebugCount()
{
    const std::lock_guard guard(lock);
    dropWindow();
}

void DebugCount::countUp(const char* name)
{
    count(name, 1);
}

void DebugCount::countDown(const char* name)
{
    count(name, -1);
}

void DebugCount::count(const char* name, int32_t step)
{
    if (name == nullptr)
        return;
    const std::lock_guard guard(lock);
    const HWND hWnd = liveWindow();
    const int32_t size = counters.getSize();
    int32_t index = 0;
    DebugCountEntry* entry = nullptr;
    for (; index < size; ++index) {
        entry = counters.getElemAt(index);
        if (std::strcmp(entry->name.c_str(), name) == 0)
            break;
    }
    // Entries are only appended, so an entry's index is also its row in the list view.
    const bool added = index == size;
    if (added) {
        entry = new DebugCountEntry(name);
        if (!counters.addTail(entry)) {
            delete entry;
            return;
        }
    }
    // Added as unsigned so that an overflow wraps instead of being undefined.
    entry->count = static_cast<int32_t>(static_cast<uint32_t>(entry->count) + static_cast<uint32_t>(step));
    if (hWnd != nullptr)
        writeRow(hWnd, index, entry, added);
}

void DebugCount::createWin(CWnd* parent)
{
    const std::lock_guard guard(lock);
    if (liveWindow() != nullptr)
        return;
    // A window that was closed leaves its object behind; it is released here before a new one
    // takes its place.
    dropWindow();
    InitCommonControls();
    auto* created = new DebugCountWindow;
    if (!created->CreateEx(0, WC_LISTVIEW, "Debug count", kWindowStyle, kWindowRect, parent, 0)) {
        delete created;
        return;
    }
    window = created;
    windowHandle = created->GetSafeHwnd();
    LVCOLUMN column{LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT, 230, const_cast<LPSTR>("Item"),
                    0, 0};
    ListView_InsertColumn(windowHandle, 0, &column);
    column.cx = 50;
    column.pszText = const_cast<LPSTR>("Count");
    column.iSubItem = 1;
    ListView_InsertColumn(windowHandle, 1, &column);
    // Counters that were made before the window get their rows now; later ones are added by count.
    const int32_t size = counters.getSize();
    for (int32_t index = 0; index < size; ++index)
        writeRow(windowHandle, index, counters.getElemAt(index), true);
}

void DebugCount::destroyWin()
{
    const std::lock_guard guard(lock);
    dropWindow();
}

void DebugCount::setUpdate(bool update)
{
    const std::lock_guard guard(lock);
    const HWND hWnd = liveWindow();
    if (hWnd == nullptr)
        return;
    // Sending to another thread's window would wait for that thread while the lock is held, so the
    // message is posted there.
    if (ownsWindow())
        SendMessage(hWnd, WM_SETREDRAW, update ? TRUE : FALSE, 0);
    else
        PostMessage(hWnd, WM_SETREDRAW, update ? TRUE : FALSE, 0);
}

void DebugCount::updateWin()
{
    const std::lock_guard guard(lock);
    const HWND hWnd = liveWindow();
    if (hWnd == nullptr)
        return;
    InvalidateRect(hWnd, nullptr, TRUE);
    // Paints at once on the window's own thread; otherwise the invalid area is painted when that
    // thread handles its messages.
    if (ownsWindow())
        UpdateWindow(hWnd);
}

HWND DebugCount::getWinHandle()
{
    const std::lock_guard guard(lock);
    return liveWindow();
}

HWND DebugCount::liveWindow() const
{
    return window != nullptr && IsWindow(windowHandle) ? windowHandle : nullptr;
}

bool DebugCount::ownsWindow() const
{
    return GetWindowThreadProcessId(windowHandle, nullptr) == GetCurrentThreadId();
}

void DebugCount::writeRow(HWND hWnd, int32_t index, DebugCountEntry* entry, bool insert)
{
    if (insert) {
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = const_cast<LPSTR>(entry->name.c_str());
        ListView_InsertItem(hWnd, &item);
    }
    char text[16];
    // The longest value, -2147483648, takes 12 bytes with its terminator.
    std::snprintf(text, sizeof text, "%d", entry->count);
    ListView_SetItemText(hWnd, index, 1, text);
}

void DebugCount::dropWindow()
{
    if (window == nullptr)
        return;
    // DestroyWindow works only on the thread that created the window. For a window that no longer
    // exists the thread id is 0, so the branches below deal with it.
    if (ownsWindow()) {
        window->DestroyWindow();
        delete window;
    } else if (IsWindow(windowHandle) && window->orphan()) {
        // Once orphan() has succeeded the object may delete itself at any moment, so only the
        // stored handle is used.
        PostMessage(windowHandle, WM_CLOSE, 0, 0);
    } else {
        // Gone: closed (the table forgets a window after its last message)
        // or ended with its thread, which sends no messages.
        delete window;
    }
    window = nullptr;
    windowHandle = nullptr;
}
