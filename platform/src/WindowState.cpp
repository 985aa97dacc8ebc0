// Maximising, placement, styles, the cursor's display counter.
#include "WindowState.h"

#include "WindowBackend.h"
#include "WindowTable.h"

#include <platform/MessageQueue.h>
#include <platform/Window.h>

#include <mutex>

using namespace platform::detail;

namespace {

bool unknownWindow()
{
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

LPARAM sizeParam(const RECT& rect)
{
    return MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top));
}

} // namespace

void platform::detail::maximizeWindow(HWND hWnd, bool maximize)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window || window->maximized == maximize)
        return;
    const SIZE screen = windowBackend().screenSize();
    const RECT rect = maximize ? RECT{0, 0, screen.cx, screen.cy} : window->normalRect;
    WindowTable::instance().update(hWnd, [&](WindowRecord& w) {
        if (maximize)
            w.normalRect = w.rect;
        w.rect = rect;
        w.maximized = maximize;
        w.iconic = false;
        w.needsPaint = true;
    });
    windowBackend().windowPlaced(hWnd, rect);
    SendMessage(hWnd, WM_SIZE, maximize ? SIZE_MAXIMIZED : SIZE_RESTORED, sizeParam(rect));
}

BOOL IsZoomed(HWND hWnd)
{
    const auto window = WindowTable::instance().find(hWnd);
    return window && window->maximized && !window->iconic ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* placement)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return unknownWindow();
    if (placement == nullptr)
        return FALSE;
    *placement = WINDOWPLACEMENT{};
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->rcNormalPosition = window->maximized ? window->normalRect : window->rect;
    if (window->iconic) {
        placement->showCmd = SW_SHOWMINIMIZED;
        placement->flags = window->maximized ? WPF_RESTORETOMAXIMIZED : 0;
    } else {
        placement->showCmd = window->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    }
    if (!window->visible)
        placement->showCmd = SW_HIDE;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* placement)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return unknownWindow();
    if (placement == nullptr)
        return FALSE;
    const RECT& normal = placement->rcNormalPosition;
    if (window->maximized)
        WindowTable::instance().update(hWnd, [&](WindowRecord& w) { w.normalRect = normal; });
    else
        SetWindowPos(hWnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hWnd, static_cast<int>(placement->showCmd));
    return TRUE;
}

LONG GetWindowLongA(HWND hWnd, int index)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window) {
        unknownWindow();
        return 0;
    }
    if (index == GWL_STYLE)
        return static_cast<LONG>(window->style | (window->visible ? WS_VISIBLE : 0));
    if (index == GWL_EXSTYLE)
        return static_cast<LONG>(window->exStyle);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG SetWindowLongA(HWND hWnd, int index, LONG value)
{
    if (index != GWL_STYLE && index != GWL_EXSTYLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LONG old = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    const bool known = WindowTable::instance().update(hWnd, [&](WindowRecord& w) {
        if (index == GWL_STYLE) {
            old = static_cast<LONG>(w.style | (w.visible ? WS_VISIBLE : 0));
            w.style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        } else {
            old = static_cast<LONG>(w.exStyle);
            w.exStyle = static_cast<DWORD>(value);
        }
        style = w.style;
        exStyle = w.exStyle;
    });
    if (!known) {
        unknownWindow();
        return 0;
    }
    windowBackend().windowStyled(hWnd, style, exStyle);
    return old;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD)
{
    return rect != nullptr ? TRUE : FALSE;
}

int ShowCursor(BOOL show)
{
    static std::mutex mutex;
    static int counter = 0;
    const std::lock_guard lock(mutex);
    const bool wasVisible = counter >= 0;
    counter += show ? 1 : -1;
    if ((counter >= 0) != wasVisible)
        windowBackend().cursorVisible(counter >= 0);
    return counter;
}
