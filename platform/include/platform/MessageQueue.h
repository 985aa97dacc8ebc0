// The message queue of each thread, with Win32 semantics.
//
// A thread gets its queue on its first call here (or when it creates a
// window). Posted messages are taken in the order they were posted; then a
// pending WM_QUIT; then WM_PAINT for an invalidated visible window of the
// thread. A message sent to a window of another thread runs on the owner
// thread, inside that thread's GetMessage, PeekMessage, WaitMessage or own
// SendMessage, while the sender waits (and itself answers messages sent to
// it meanwhile). Waits and time-outs run on the platform clock, so under the
// manual clock a SendMessageTimeout times out only when time is advanced.
#pragma once

#include <platform/Messages.h>

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// Accepted; our queues never yield to other programs.
constexpr UINT PM_NOYIELD = 0x0002;

constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
constexpr UINT SMTO_NOTIMEOUTIFNOTHUNG = 0x0008;
constexpr UINT SMTO_ERRORONEXIT = 0x0020;

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
constexpr DWORD ERROR_TIMEOUT = 1460;

// hWnd nullptr takes messages of every window of the thread and thread
// messages; a window takes only its own. min and max 0 take every number.
// GetMessage answers 0 for WM_QUIT, -1 for a window that does not exist.
BOOL GetMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Blocks until the thread's queue holds a message (unlike Win32, also one
// that a PeekMessage has seen already), answering sent messages meanwhile.
BOOL WaitMessage();

// A null window posts to the calling thread as a thread message.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// 0 with ERROR_TIMEOUT when the receiver has not answered within `timeout`
// ms; a message it has not begun by then is withdrawn, so it never reads the
// sender's data after the sender gave up. The SMTO_* flags are accepted and
// change nothing: a waiting sender always answers messages sent to it, and
// a receiver counts as hung only by not answering in time. A window whose
// thread has ended is gone, so sends to it fail at once.
LRESULT SendMessageTimeout(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           uintptr_t* result);

// Key-down messages become WM_CHAR/WM_SYSCHAR (WM_DEADCHAR for a dead key)
// through ToAscii; Alt with keypad digits becomes one WM_CHAR when Alt is
// released: the number modulo 256, a code of the OEM code page unless the
// first digit was 0. The characters are taken next from the queue.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd: its CWnd's WindowProc when the
// window was made by a CWnd, else its class's procedure.
LRESULT DispatchMessage(const MSG* msg);
// WM_CLOSE destroys the window; WM_SETCURSOR over the client area sets the
// class cursor; WM_PAINT validates the window; everything else answers 0.
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registered window messages take the numbers 0xC000 to 0xFFFF. The number is
// a hash of the name (FNV-1a over the upper-case bytes, modulo 0x4000), so
// every process gets the same number for the same name; names compare
// without regard to case. Should two names of one process hash alike, the
// later one takes the next free number (a per-process table), which only
// other processes registering the same names in the same order share.
// 0 for a null or empty name.
UINT RegisterWindowMessage(LPCSTR name);
