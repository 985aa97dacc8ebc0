// MFC's window object. A CWnd made through Create or CreateEx receives every
// message of its window in WindowProc, which asks OnWndMsg and hands what it
// leaves to DefWindowProc (the class's procedure). The object owns its
// window: destroying the object destroys the window. Use it on the thread
// that created the window.
#pragma once

#include <platform/CObject.h>
#include <platform/Window.h>

class CCreateContext;

class CWnd : public CObject {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        CCreateContext* context = nullptr);
    virtual BOOL DestroyWindow();

    // Unlike MFC's, call it on an object only: test a CWnd pointer first.
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The desktop: its window rectangle is the screen.
    static CWnd* GetDesktopWindow();

    BOOL ShowWindow(int command);
    BOOL IsIconic() const;
    BOOL IsWindowVisible() const;
    // Removes, then adds style bits; with flags also SetWindowPos with them
    // (no move, size or z-order change). False when nothing changed.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL SetForegroundWindow();
    // Centres the window on the alternate owner, else on the desktop.
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR text, int maxCount) const;
    CWnd* SetCapture();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Answers TRUE with *result set when it handled the message. The default
    // handles nothing.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window's last message (WM_NCDESTROY); m_hWnd is null.
    virtual void PostNcDestroy() {}

    // The CWnd that made the window, or nullptr.
    static CWnd* FromHandlePermanent(HWND hWnd);

    HWND m_hWnd = nullptr;
};
