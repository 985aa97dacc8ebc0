// The process's window classes and windows. HWND values are numbers handed
// out from a counter (never reused within a process), so a stale handle is
// just unknown. One mutex guards both tables; it may be taken while the
// message hub's lock is held, never the other way round.
#pragma once

#include <platform/Window.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CWnd;

namespace platform::detail {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
};

struct WindowRecord {
    HWND handle = nullptr;
    DWORD thread = 0;
    std::shared_ptr<const WindowClass> windowClass;
    CWnd* wnd = nullptr;  // the CWnd that made the window, if one did
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    RECT rect{};  // screen coordinates; the client area is the whole window
    std::string title;
    bool visible = false;
    bool iconic = false;
    bool maximized = false;
    RECT normalRect{};  // the place to restore a maximised window to
    bool needsPaint = false;
    bool destroying = false;
};

class WindowTable {
public:
    static WindowTable& instance();

    // Classes.
    ATOM addClass(const WNDCLASS& wndClass);  // 0 with the error set
    bool removeClass(const char* name);
    std::shared_ptr<const WindowClass> findClass(const char* name) const;

    // Windows. The record passed to add gets its handle here.
    HWND add(WindowRecord record);
    void remove(HWND hWnd);
    bool exists(HWND hWnd) const;
    // Runs `change` on the record under the lock; false for an unknown handle.
    bool update(HWND hWnd, const std::function<void(WindowRecord&)>& change);
    std::optional<WindowRecord> find(HWND hWnd) const;
    // The window's rectangle without a copy of its record; false for an
    // unknown handle.
    bool rect(HWND hWnd, RECT& rect) const;
    // The first visible window of `thread` that needs painting and matches
    // `filter` (nullptr: any), or nullptr.
    HWND windowToPaint(DWORD thread, HWND filter) const;
    // Forgets the windows of a thread that has ended; answers their handles.
    std::vector<HWND> removeWindowsOfThread(DWORD thread);
    // The first window without a parent, not being destroyed, whose class
    // and title match without regard to case (null matches any); nullptr
    // when there is none.
    HWND findTopLevel(const char* className, const char* title) const;

private:
    WindowTable() = default;
    // The window's record, null for an unknown window (lock held).
    const WindowRecord* recordOf(HWND hWnd) const;
    WindowRecord* recordOf(HWND hWnd)
    {
        return const_cast<WindowRecord*>(static_cast<const WindowTable*>(this)->recordOf(hWnd));
    }

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<const WindowClass>> m_classes;
    std::vector<WindowRecord> m_windows;  // few windows: a vector beats a map
    uintptr_t m_nextHandle = 0x10000;
    ATOM m_nextAtom = 0xC000;
};

// The handle of the desktop window (not in the table).
HWND desktopHandle();

} // namespace platform::detail
