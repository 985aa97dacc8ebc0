// The clipboard between the OLE-shaped names and the window back-end: the
// formats handed to and read from a back-end, and the relay that tells the
// thread that put a data source on the clipboard that another owner took it.
#pragma once

#include <platform/Messages.h>
#include <platform/OleData.h>

#include <string>
#include <vector>

namespace platform::detail {

struct ClipboardFormat {
    CLIPFORMAT format = 0;
    bool hasData = false;
    std::string bytes;
};
using ClipboardFormats = std::vector<ClipboardFormat>;

// Win32's number for "the clipboard was taken from you".
constexpr UINT kClipboardLostMessage = 0x0307;

// From any thread (a back-end's): another owner took the clipboard. The
// source on it is deleted on the thread that set it, by takeClipboardLoss.
void clipboardTakenByOther();

// Deletes the source a message of clipboardTakenByOther names, unless a
// newer source replaced it meanwhile; false for any other message.
bool takeClipboardLoss(const MSG& msg);

} // namespace platform::detail
