// Window creation shared by CreateWindowEx and CWnd::CreateEx: a CWnd is
// attached before the first message, so it sees WM_NCCREATE and WM_CREATE.
#pragma once

#include <platform/Messages.h>

class CWnd;

namespace platform::detail {

HWND createWindow(const CREATESTRUCT& cs, CWnd* wnd);

} // namespace platform::detail
