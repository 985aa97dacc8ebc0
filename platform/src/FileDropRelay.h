// Files dropped onto a window reach its drop target (platform/DropTarget.h)
// on the thread that owns the window, whichever thread saw the drop: the
// files wait here under a number carried by a WM_DROPFILES message posted to
// the window, and DispatchMessage hands that message to takeFileDrop instead
// of the window procedure.
#pragma once

#include <platform/Messages.h>

#include <string>
#include <vector>

namespace platform::detail {

// Win32's number for a drop of files.
constexpr UINT kFileDropMessage = 0x0233;

// `files` in Windows form, `point` in client coordinates of the window,
// `keyState` MK_* flags. False for an unknown window.
bool postFileDrop(HWND hWnd, std::vector<std::string> files, POINT point, DWORD keyState);

// Delivers the drop a message of postFileDrop carries; false for any other
// message. A drop whose window went away meanwhile is forgotten.
bool takeFileDrop(const MSG& msg);

} // namespace platform::detail
