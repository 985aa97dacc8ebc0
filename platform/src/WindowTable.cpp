/*
 * Keeps the process's window classes and window records, and answers lookups by name, handle,
 * thread or paint state. The public calls take the mutex themselves and reach a record through
 * recordOf, which expects it to be held. The mutex is not recursive, so a function passed to
 * update must not call back into the table. Results leave as copies, handles or shared pointers
 * rather than pointers into the record vector, because adding or removing a window may move the
 * records.
 */
#include "WindowTable.h"

#include <platform/Window.h>

#include <algorithm>
#include <strings.h>

namespace platform::detail {

namespace {

// Letter case is ignored, so "Panel" and "PANEL" name one class. Neither string may be null.
bool sameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

} // namespace

WindowTable& WindowTable::instance()
{
    // Never destroyed: windows of detached threads may outlive static destruction.
    static WindowTable* table = new WindowTable;
    return *table;
}

ATOM WindowTable::addClass(const WNDCLASS& wndClass)
{
    if (wndClass.lpszClassName == nullptr || wndClass.lpszClassName[0] == '\0' || wndClass.lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::lock_guard lock(m_mutex);
    for (const auto& existing : m_classes) {
        if (sameName(existing->name, wndClass.lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto added = std::make_shared<WindowClass>();
    added->name = wndClass.lpszClassName;
    added->style = wndClass.style;
    added->proc = wndClass.lpfnWndProc;
    added->instance = wndClass.hInstance;
    added->icon = wndClass.hIcon;
    added->cursor = wndClass.hCursor;
    added->background = wndClass.hbrBackground;
    // The atom counter is 16 bits wide and starts at 0xC000. Once 0xFFFF is handed out the
    // increment wraps to 0, and this test then keeps refusing, so 0 stays free to mean failure.
    if (m_nextAtom == 0) {  // all 0x4000 class atoms are spent
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    added->atom = m_nextAtom++;
    m_classes.push_back(added);
    return added->atom;
}

bool WindowTable::removeClass(const char* name)
{
    const std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_classes.begin(), m_classes.end(),
                                    [&](const auto& c) { return sameName(c->name, name); });
    if (found == m_classes.end())
        return false;
    // Drops just the table's own reference: windows of this class hold a shared pointer to it and
    // keep working. The atom is not given out again.
    m_classes.erase(found);
    return true;
}

std::shared_ptr<const WindowClass> WindowTable::findClass(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    const std::lock_guard lock(m_mutex);
    for (const auto& c : m_classes) {
        if (sameName(c->name, name))
            return c;
    }
    return nullptr;
}

HWND WindowTable::add(WindowRecord record)
{
    const std::lock_guard lock(m_mutex);
    // Replaces whatever handle the caller left in the record. Counting starts at 0x10000, above
    // the desktop's 0x100, so the two cannot be confused.
    record.handle = reinterpret_cast<HWND>(m_nextHandle++);
    m_windows.push_back(std::move(record));
    return m_windows.back().handle;
}

void WindowTable::remove(HWND hWnd)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_windows, [&](const WindowRecord& w) { return w.handle == hWnd; });
}

// The pointer is good only while the lock is held and no window is added or removed.
const WindowRecord* WindowTable::recordOf(HWND hWnd) const
{
    const auto at = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const WindowRecord& w) { return w.handle == hWnd; });
    return at != m_windows.end() ? &*at : nullptr;
}

bool WindowTable::exists(HWND hWnd) const
{
    const std::lock_guard lock(m_mutex);
    return recordOf(hWnd) != nullptr;
}

bool WindowTable::update(HWND hWnd, const std::function<void(WindowRecord&)>& change)
{
    const std::lock_guard lock(m_mutex);
    WindowRecord* w = recordOf(hWnd);
    if (w)
        change(*w);
    return w != nullptr;
}

std::optional<WindowRecord> WindowTable::find(HWND hWnd) const
{
    const std::lock_guard lock(m_mutex);
    const WindowRecord* w = recordOf(hWnd);
    return w ? std::optional<WindowRecord>(*w) : std::nullopt;
}

bool WindowTable::rect(HWND hWnd, RECT& rect) const
{
    const std::lock_guard lock(m_mutex);
    const WindowRecord* w = recordOf(hWnd);
    if (w)
        rect = w->rect;
    return w != nullptr;
}

// Windows are tried in the order they were added. The needsPaint flag is left set, so the same
// window is answered again until something clears it.
HWND WindowTable::windowToPaint(DWORD thread, HWND filter) const
{
    const std::lock_guard lock(m_mutex);
    for (const WindowRecord& w : m_windows) {
        if (w.thread == thread && w.needsPaint && w.visible && !w.destroying && (filter == nullptr || filter == w.handle))
            return w.handle;
    }
    return nullptr;
}

std::vector<HWND> WindowTable::removeWindowsOfThread(DWORD thread)
{
    const std::lock_guard lock(m_mutex);
    std::vector<HWND> removed;
    // The handles are collected first, since erasing the records loses them.
    for (const WindowRecord& w : m_windows) {
        if (w.thread == thread)
            removed.push_back(w.handle);
    }
    std::erase_if(m_windows, [&](const WindowRecord& w) { return w.thread == thread; });
    return removed;
}

HWND WindowTable::findTopLevel(const char* className, const char* title) const
{
    const std::lock_guard lock(m_mutex);
    for (const WindowRecord& w : m_windows) {
        // A record without a class is passed over even when className is null and would match
        // anything.
        if (w.parent || w.destroying || !w.windowClass ||
            (className != nullptr && strcasecmp(w.windowClass->name.c_str(), className) != 0))
            continue;
        if (title == nullptr || strcasecmp(w.title.c_str(), title) == 0)
            return w.handle;
    }
    return nullptr;
}

HWND desktopHandle()
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x100));
}

} // namespace platform::detail
