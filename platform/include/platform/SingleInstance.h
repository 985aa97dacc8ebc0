// Named mutexes and the search for another instance's main window, the
// calls a program makes to run as a single instance and to hand its command
// line to the instance already running.
//
// This form serves one process: mutex names are known within the process,
// and FindWindow finds the process's own top-level windows. The
// cross-process form (a lock file and a user-private socket that carries
// WM_COPYDATA) keeps the same calls.
#pragma once

#include <platform/WinTypes.h>

// A named mutex: when the name is already taken the call still answers a
// handle, with GetLastError() == ERROR_ALREADY_EXISTS (ERROR_SUCCESS for a
// new name). A null or empty name makes an unnamed mutex. CloseHandle frees
// it; the name is free again once its last handle is closed.
HANDLE CreateMutex(void* security, BOOL initialOwner, LPCSTR name);

// The first top-level window whose class name is `className` (without regard
// to case) and, unless `windowName` is null, whose title is `windowName`;
// nullptr when there is none.
HWND FindWindow(LPCSTR className, LPCSTR windowName);
