// Window classes and windows: registration, creation, placement, visibility
// and invalidation.
//
// HWND values are small numbers from a table, never addresses, so a stale
// handle is simply unknown (ERROR_INVALID_WINDOW_HANDLE). A window belongs to
// the thread that created it: its messages go to that thread's queue. The
// back-end (KULISSE_BACKEND=sdl|headless) shows windows; the headless one
// keeps their size and state only. Client coordinates start at the window's
// top-left corner: the platform draws no frame.
#pragma once

#include <platform/Messages.h>

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;

inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

constexpr DWORD WS_EX_TOPMOST = 0x00000008;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

struct tagWINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
using WINDOWPLACEMENT = tagWINDOWPLACEMENT;

constexpr int GCLP_HCURSOR = -12;
constexpr int GCL_HCURSOR = GCLP_HCURSOR;

constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;

struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using WNDCLASS = tagWNDCLASSA;

// The process's module handle (one module: the whole program).
HINSTANCE AfxGetInstanceHandle();

// Class names compare without regard to case. A second class of the same
// name fails with ERROR_CLASS_ALREADY_EXISTS; a class without a name or
// procedure with ERROR_INVALID_PARAMETER.
ATOM RegisterClass(const WNDCLASS* wndClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wndClass);
// MFC's forms: AfxRegisterClass succeeds also when the class exists already;
// AfxRegisterWndClass makes a class of its own for these values (the same
// values give the same class) and answers its name, valid for the process.
BOOL AfxRegisterClass(WNDCLASS* wndClass);
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
uintptr_t GetClassLongPtr(HWND hWnd, int index);

// Sends WM_NCCREATE and WM_CREATE (an answer of FALSE or -1 ends the
// creation), then WM_SIZE and WM_MOVE. CW_USEDEFAULT places and sizes the
// window as the back-end likes.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Sends WM_DESTROY and WM_NCDESTROY; the handle is unknown afterwards.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
// Maximised by SW_SHOWMAXIMIZED: the window covers the screen until
// SW_RESTORE or SW_SHOWNORMAL; minimising keeps it maximised underneath.
BOOL IsZoomed(HWND hWnd);
// The normal rectangle is where a maximised or minimised window goes back
// to; WPF_RESTORETOMAXIMIZED marks a minimised window that was maximised.
// Setting places the window at the normal rectangle, then shows it with the
// show command.
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* placement);
// GWL_STYLE (with WS_VISIBLE from the window's visibility) and GWL_EXSTYLE;
// setting answers the old value and does not change the visibility. The
// back-end mirrors frame, size box and WS_EX_TOPMOST.
LONG GetWindowLongA(HWND hWnd, int index);
LONG SetWindowLongA(HWND hWnd, int index, LONG value);
// Our windows have no frame of their own: the rectangle stays as it is.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
// Win32's display counter of the process: the cursor is hidden below 0.
// Answers the new count.
int ShowCursor(BOOL show);
// Sends WM_SHOWWINDOW when the visibility changes and WM_SIZE when the
// window is minimised or restored. Answers whether it was visible before.
BOOL ShowWindow(HWND hWnd, int command);
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
// Sends WM_MOVE and WM_SIZE for what changed. The platform keeps no
// z-order: the insert-after window is ignored, except that HWND_TOPMOST
// sets WS_EX_TOPMOST.
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND hWnd, RECT* rect);
BOOL GetClientRect(HWND hWnd, RECT* rect);
BOOL SetWindowText(HWND hWnd, LPCSTR text);
int GetWindowText(HWND hWnd, LPSTR text, int maxCount);
// A null rectangle invalidates the whole client area. WM_PAINT comes once the
// queue holds nothing else; the window counts as painted when WM_PAINT has
// been taken from the queue or sent by UpdateWindow.
BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hWnd, const RECT* rect);
BOOL UpdateWindow(HWND hWnd);
DWORD GetWindowThreadProcessId(HWND hWnd, DWORD* processId);
HWND GetDesktopWindow();

// The desktop's width (SM_CXSCREEN) and height (SM_CYSCREEN) in pixels, from
// the window back-end (headless: platform/VirtualScreen.h); 0 for any other
// index.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);
