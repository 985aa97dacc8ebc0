// Mouse cursors, capture and the cursor position.
//
// The system cursors are handles of their own (LoadCursor with a null
// instance and an IDC_* id); the back-end shows them as its closest cursor.
// One cursor and one capture exist per process (the platform has one input
// queue for all threads).
#pragma once

#include <platform/WinTypes.h>

inline LPCSTR MAKEINTRESOURCE(uintptr_t id) { return reinterpret_cast<LPCSTR>(id); }

inline LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCSTR const IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCSTR const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline LPCSTR const IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline LPCSTR const IDC_NO = MAKEINTRESOURCE(32648);
inline LPCSTR const IDC_HAND = MAKEINTRESOURCE(32649);
inline LPCSTR const IDC_APPSTARTING = MAKEINTRESOURCE(32650);

// nullptr (ERROR_INVALID_PARAMETER) for an instance or an id the platform
// has no cursor for.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName);
// Answers the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// Answers the window that had the capture.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

BOOL GetCursorPos(POINT* point);
BOOL ScreenToClient(HWND hWnd, POINT* point);
BOOL ClientToScreen(HWND hWnd, POINT* point);

namespace platform {

// The IDC_* number of a system cursor handle, or 0 for another handle.
uintptr_t systemCursorId(HCURSOR cursor);

} // namespace platform
