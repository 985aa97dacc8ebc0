// Message boxes go to a sink: the headless sink records them (for tests) and
// writes them to stderr; the discarding sink drops them (fuzz targets); a
// windowed back-end shows a real box.
#pragma once

#include <platform/WinTypes.h>

#include <string>
#include <vector>

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

namespace platform {

struct MessageBoxRecord {
    std::string text;     // Windows-1252, as the engine passed it
    std::string caption;
    UINT type = 0;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int show(const MessageBoxRecord& box) = 0;
};

// The sink in use; the headless recording sink unless replaced. The caller
// keeps ownership of an installed sink; nullptr restores the default.
void setMessageSink(MessageSink* sink);
MessageSink& messageSink();

// The headless sink's record of every box shown, oldest first.
std::vector<MessageBoxRecord> recordedMessageBoxes();
void clearRecordedMessageBoxes();
// Installs a sink that drops every box and answers IDOK (for fuzz targets).
void discardMessageBoxes();

// Ends the process with a non-zero exit status after showing `text`.
[[noreturn]] void fatalExit(LPCSTR text);

} // namespace platform
