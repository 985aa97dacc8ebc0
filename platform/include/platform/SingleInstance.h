// Single instance and the hand-over between processes of one user.
//
// A named mutex is a lock file (flock) in the user's runtime folder
// ($XDG_RUNTIME_DIR, else /tmp/kulisse-<uid> with mode 0700, refused unless
// it is the user's own real folder with that mode); names compare exactly,
// as in Win32. While any handle of the name is open, in this process or
// another one of the user, CreateMutex of the name answers a handle with
// ERROR_ALREADY_EXISTS. Waiting on a mutex is not supported: the engine
// uses it only to learn whether an instance runs.
//
// Every top-level window is published under its class name: the first
// process of the user to create a window of a class listens on a Unix socket
// named after the class (user-private, the peer's user id checked on both
// ends) for as long as it runs. FindWindow finds windows of this process
// first, then asks that socket. The socket serves up to 64 peers at once,
// each of which must send its request within 2 s, and the longest-silent
// peer makes way for a new one when all are taken, so peers that stall
// delay no other; the asking side's connect keeps to the call's time-out as
// the rest of the exchange does. A window found in another process answers
// SendMessage and SendMessageTimeout of WM_COPYDATA: the record travels as a
// copy (dwData, cbData up to kMaxCopyDataBytes, the bytes) and is sent on as
// WM_COPYDATA to the window on its own thread, with wParam 0, answered
// within the sender's time-out and at most kHandOverTimeoutMs on the
// receiver's platform clock; the sender gets the window's answer. The
// bytes are data only: the platform neither reads nor interprets them.
// IsIconic, ShowWindow and SetForegroundWindow act on such a window in its
// own process (FALSE when that does not answer within kHandOverTimeoutMs).
// Other messages and other calls on it fail with ERROR_INVALID_WINDOW_HANDLE.
#pragma once

#include <platform/Handle.h>
#include <platform/Messages.h>

constexpr DWORD ERROR_NOT_OWNER = 288;

namespace platform {

constexpr DWORD kMaxCopyDataBytes = 64 * 1024;
constexpr DWORD kHandOverTimeoutMs = 5000;

} // namespace platform

// Security attributes are ignored: the runtime folder is private. A null
// name makes a mutex of this process only. Null with ERROR_ACCESS_DENIED
// when the runtime folder cannot be used or the lock file cannot be made;
// ERROR_SUCCESS when the mutex is new.
HANDLE CreateMutex(void* security, BOOL initialOwner, LPCSTR name);
// TRUE when the calling thread owned the mutex (it made the mutex with
// initial ownership); it still exists until its handles are closed
// (CloseHandle). Else FALSE with ERROR_NOT_OWNER.
BOOL ReleaseMutex(HANDLE mutex);

// The first top-level window (one without a parent) whose class name and
// title match, without regard to case; a null class or title matches any.
// Null when there is none. A class is needed to find a window of another
// process.
HWND FindWindow(LPCSTR className, LPCSTR windowName);
