// Top-level windows as other processes of the user see them. The window
// calls report each new top-level window's class here; the first process of the user to
// create a window of a class owns the class's socket (a lock file decides,
// so a socket left behind by a process that died is taken over) and answers
// FindWindow and WM_COPYDATA requests for it on a listener thread.
#pragma once

#include <platform/WinTypes.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

// Called for each new top-level window.
void publishWindow(const std::string& className);

// Whether this process answers for the class's socket.
bool ownsClassSocket(std::string_view className);

// Where the socket of windows of the class lies; nothing without a runtime
// folder.
std::optional<std::string> windowSocketPath(std::string_view className);

// Windows of other processes (RemoteWindow.cpp).
bool isRemoteWindow(HWND hWnd);
LRESULT sendToRemoteWindow(HWND hWnd, UINT message, LPARAM lParam, UINT timeout, uintptr_t* result);
// Carried out by the window's process; FALSE when it does not answer within
// kHandOverTimeoutMs.
BOOL remoteIsIconic(HWND hWnd);
BOOL remoteShowWindow(HWND hWnd, int command);
BOOL remoteSetForegroundWindow(HWND hWnd);

} // namespace platform::detail
