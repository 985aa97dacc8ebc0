#include <platform/Window.h>

#include <platform/CWnd.h>
#include <platform/Cursor.h>
#include <platform/MessageQueue.h>
#include <platform/Thread.h>

#include "ThreadQueue.h"
#include "WindowBackend.h"
#include "WindowCreation.h"
#include "WindowState.h"
#include "WindowTable.h"
#include "ddraw/ScreenImages.h"
#include "ipc/WindowDirectory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform::detail;

namespace {

HWND foregroundWindow = nullptr;
std::mutex foregroundMutex;

bool unknownWindow()
{
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

} // namespace

namespace platform::detail {

HWND createWindow(const CREATESTRUCT& given, CWnd* wnd)
{
    const auto windowClass = WindowTable::instance().findClass(given.lpszClass);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    CREATESTRUCT cs = given;
    const SIZE screen = windowBackend().screenSize();
    if (cs.cx == CW_USEDEFAULT) {  // as in Win32, the height goes with it
        cs.cx = screen.cx * 3 / 4;
        cs.cy = screen.cy * 3 / 4;
    }
    cs.cx = std::max(cs.cx, 0);
    cs.cy = std::max(cs.cy, 0);
    if (cs.x == CW_USEDEFAULT) {
        cs.x = 0;
        cs.y = 0;
    }
    currentQueue();
    WindowRecord record;
    record.thread = GetCurrentThreadId();
    record.windowClass = windowClass;
    record.wnd = wnd;
    record.style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    record.exStyle = cs.dwExStyle;
    record.parent = cs.hwndParent;
    record.rect = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    record.title = cs.lpszName == nullptr ? "" : cs.lpszName;
    const HWND hWnd = WindowTable::instance().add(record);
    if (record.parent == nullptr)
        publishWindow(windowClass->name);
    if (wnd != nullptr)
        wnd->m_hWnd = hWnd;
    windowBackend().windowCreated(hWnd, record.rect, record.title, record.style);
    const LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
    if (SendMessage(hWnd, WM_NCCREATE, 0, csParam) == FALSE || SendMessage(hWnd, WM_CREATE, 0, csParam) == -1) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    SendMessage(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(cs.cx), static_cast<WORD>(cs.cy)));
    SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(cs.x), static_cast<WORD>(cs.y)));
    if ((static_cast<DWORD>(cs.style) & WS_VISIBLE) != 0)
        ShowWindow(hWnd, SW_SHOW);
    return hWnd;
}

} // namespace platform::detail

HINSTANCE AfxGetInstanceHandle()
{
    static char module;
    return reinterpret_cast<HINSTANCE>(&module);
}

ATOM RegisterClass(const WNDCLASS* wndClass)
{
    if (wndClass == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WindowTable::instance().addClass(*wndClass);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE)
{
    if (!WindowTable::instance().removeClass(className)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wndClass)
{
    const auto found = WindowTable::instance().findClass(className);
    if (!found || wndClass == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    *wndClass = WNDCLASS{found->style, found->proc, 0, 0, found->instance, found->icon, found->cursor,
                         found->background, nullptr, found->name.c_str()};
    return TRUE;
}

BOOL AfxRegisterClass(WNDCLASS* wndClass)
{
    if (wndClass != nullptr && WindowTable::instance().findClass(wndClass->lpszClassName))
        return TRUE;
    return RegisterClass(wndClass) != 0 ? TRUE : FALSE;
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    // The names live as long as the process, as MFC's do.
    static std::mutex namesMutex;
    static std::vector<std::unique_ptr<std::string>> names;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "Afx:%x:%zx:%zx:%zx", classStyle, reinterpret_cast<uintptr_t>(cursor),
                  reinterpret_cast<uintptr_t>(background), reinterpret_cast<uintptr_t>(icon));
    const std::lock_guard lock(namesMutex);
    for (const auto& name : names) {
        if (*name == buffer)
            return name->c_str();
    }
    WNDCLASS wndClass{classStyle, DefWindowProc, 0, 0, AfxGetInstanceHandle(), icon, cursor, background, nullptr,
                      buffer};
    if (!AfxRegisterClass(&wndClass))
        return nullptr;
    names.push_back(std::make_unique<std::string>(buffer));
    return names.back()->c_str();
}

uintptr_t GetClassLongPtr(HWND hWnd, int index)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return unknownWindow();
    if (index == GCLP_HCURSOR)
        return reinterpret_cast<uintptr_t>(window->windowClass->cursor);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const CREATESTRUCT cs{param,  instance, menu,       parent,     height,   width,
                          y,      x,        static_cast<LONG>(style), windowName, className, exStyle};
    return createWindow(cs, nullptr);
}

BOOL DestroyWindow(HWND hWnd)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window || window->destroying)
        return unknownWindow();
    if (window->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    WindowTable::instance().update(hWnd, [](WindowRecord& w) { w.destroying = true; });
    if (GetCapture() == hWnd)
        ReleaseCapture();
    {
        const std::lock_guard lock(foregroundMutex);
        if (foregroundWindow == hWnd)
            foregroundWindow = nullptr;
    }
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    SendMessage(hWnd, WM_NCDESTROY, 0, 0);
    discardMessagesOf(hWnd);
    WindowTable::instance().remove(hWnd);
    ScreenImages::instance().forget(hWnd);
    windowBackend().windowDestroyed(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    return WindowTable::instance().exists(hWnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    const auto window = WindowTable::instance().find(hWnd);
    return window && window->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    if (isRemoteWindow(hWnd))
        return remoteIsIconic(hWnd);
    const auto window = WindowTable::instance().find(hWnd);
    return window && window->iconic ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hWnd, int command)
{
    if (isRemoteWindow(hWnd))
        return remoteShowWindow(hWnd, command);
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return unknownWindow();
    const bool wasVisible = window->visible;
    const bool visible = command != SW_HIDE;
    const bool iconic = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED ||
                        (window->iconic && command != SW_RESTORE && command != SW_SHOWNORMAL &&
                         command != SW_SHOWMAXIMIZED && command != SW_HIDE);
    if (visible != wasVisible)
        SendMessage(hWnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    WindowTable::instance().update(hWnd, [&](WindowRecord& w) {
        w.visible = visible;
        w.iconic = iconic;
        if (visible && !wasVisible)
            w.needsPaint = true;
    });
    windowBackend().windowShown(hWnd, visible, iconic);
    const bool restoring = command == SW_RESTORE || command == SW_SHOWNORMAL;
    if (command == SW_SHOWMAXIMIZED || (window->maximized && !window->iconic && restoring))
        maximizeWindow(hWnd, command == SW_SHOWMAXIMIZED);
    else if (iconic != window->iconic) {
        const LONG width = window->rect.right - window->rect.left;
        const LONG height = window->rect.bottom - window->rect.top;
        const WPARAM shown = window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(hWnd, WM_SIZE, iconic ? SIZE_MINIMIZED : shown,
                    iconic ? 0 : MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    }
    wakeQueues();
    return wasVisible ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    if (isRemoteWindow(hWnd))
        return remoteSetForegroundWindow(hWnd);
    if (!IsWindow(hWnd))
        return unknownWindow();
    {
        const std::lock_guard lock(foregroundMutex);
        foregroundWindow = hWnd;
    }
    windowBackend().windowRaised(hWnd);
    return TRUE;
}

HWND GetForegroundWindow()
{
    const std::lock_guard lock(foregroundMutex);
    return foregroundWindow;
}

BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint)
{
    if (!SetWindowPos(hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
        return FALSE;
    if (repaint)
        InvalidateRect(hWnd, nullptr, TRUE);
    return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return unknownWindow();
    if (insertAfter == HWND_TOPMOST && (window->exStyle & WS_EX_TOPMOST) == 0)
        SetWindowLongA(hWnd, GWL_EXSTYLE, static_cast<LONG>(window->exStyle | WS_EX_TOPMOST));
    RECT rect = window->rect;
    if ((flags & SWP_NOMOVE) == 0) {
        rect.right += x - rect.left;
        rect.bottom += y - rect.top;
        rect.left = x;
        rect.top = y;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(cx, 0);
        rect.bottom = rect.top + std::max(cy, 0);
    }
    const bool moved = rect.left != window->rect.left || rect.top != window->rect.top;
    const bool sized = rect.right - rect.left != window->rect.right - window->rect.left ||
                       rect.bottom - rect.top != window->rect.bottom - window->rect.top;
    WindowTable::instance().update(hWnd, [&](WindowRecord& w) { w.rect = rect; });
    if (moved || sized)
        windowBackend().windowPlaced(hWnd, rect);
    if (moved)
        SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(rect.left), static_cast<WORD>(rect.top)));
    if (sized) {
        SendMessage(hWnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)));
    }
    if ((flags & SWP_SHOWWINDOW) != 0)
        ShowWindow(hWnd, SW_SHOW);
    else if ((flags & SWP_HIDEWINDOW) != 0)
        ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    if (hWnd == desktopHandle()) {
        const SIZE screen = windowBackend().screenSize();
        *rect = RECT{0, 0, screen.cx, screen.cy};
        return TRUE;
    }
    if (!WindowTable::instance().rect(hWnd, *rect))
        return unknownWindow();
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* rect)
{
    RECT window{};
    if (!GetWindowRect(hWnd, &window))
        return FALSE;
    *rect = RECT{0, 0, window.right - window.left, window.bottom - window.top};
    return TRUE;
}

BOOL SetWindowText(HWND hWnd, LPCSTR text)
{
    const std::string title = text == nullptr ? "" : text;
    if (!WindowTable::instance().update(hWnd, [&](WindowRecord& w) { w.title = title; }))
        return unknownWindow();
    windowBackend().windowTitled(hWnd, title);
    return TRUE;
}

int GetWindowText(HWND hWnd, LPSTR text, int maxCount)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window) {
        unknownWindow();
        return 0;
    }
    if (text == nullptr || maxCount <= 0)
        return 0;
    const size_t length = std::min(window->title.size(), static_cast<size_t>(maxCount - 1));
    std::memcpy(text, window->title.data(), length);
    text[length] = '\0';
    return static_cast<int>(length);
}

BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL)
{
    if (!WindowTable::instance().update(hWnd, [](WindowRecord& w) { w.needsPaint = true; }))
        return unknownWindow();
    wakeQueues();
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT*)
{
    if (!WindowTable::instance().update(hWnd, [](WindowRecord& w) { w.needsPaint = false; }))
        return unknownWindow();
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return unknownWindow();
    if (window->needsPaint && window->visible) {
        ValidateRect(hWnd, nullptr);
        SendMessage(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* processId)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return unknownWindow();
    if (processId != nullptr)
        *processId = static_cast<DWORD>(getpid());
    return window->thread;
}

HWND GetDesktopWindow()
{
    return desktopHandle();
}

int GetSystemMetrics(int index)
{
    const SIZE screen = windowBackend().screenSize();
    switch (index) {
    case SM_CXSCREEN:
        return screen.cx;
    case SM_CYSCREEN:
        return screen.cy;
    default:
        return 0;
    }
}
