// The open and save dialog, in MFC's CFileDialog shape (explorer style).
//
// DoModal asks one of two choosers. With the SDL back-end, or when a test
// asks for it (platform::useExternalFileChooser), it runs an external
// chooser found on PATH, `zenity` else `kdialog`, with an argument vector
// (never through a shell): texts go to it as UTF-8, its answer (a Linux
// path) comes back in Windows form through platform::windowsPath. No chooser
// installed, a non-zero exit or an answer under no drive is IDCANCEL. The
// external chooser cannot report a change of folder while it is open, and
// the calling thread waits for it without answering messages.
// Otherwise (headless) each DoModal takes the next answer the test scripted
// with platform::scriptFileDialog; none left is IDCANCEL.
//
// An answer of OK is reported through OnFileNameChange before DoModal
// returns, so a dialog that remembers its folder sees the chosen one. A save
// answer whose last name has no '.' gets the default extension.
#pragma once

#include <platform/CString.h>
#include <platform/CWnd.h>
#include <platform/MessageBox.h>

#include <string>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// The fields the dialog reads. lpstrFilter is a list of display name and
// pattern pairs, each NUL-terminated, ended by an empty string; a pattern
// may hold several, separated by ';'. nFilterIndex counts from 1.
struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    LPCSTR lpstrFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;  // the initial file name; the first chosen path afterwards
    DWORD nMaxFile;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    LPCSTR lpstrDefExt;  // without the dot
};
using OPENFILENAME = tagOFNA;

struct POSITION__;
using POSITION = POSITION__*;

class CFileDialog : public CWnd {
public:
    // lpszFilter is MFC's form: pairs separated by '|', ended by "||".
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);

    // IDOK or IDCANCEL.
    virtual int DoModal();

    // The chosen path in Windows form (the first one of several); while a
    // folder change is reported, that folder.
    CString GetPathName() const;
    // Its last component; empty while a folder change is reported.
    CString GetFileName() const;
    CString GetFileExt() const;
    // The chosen paths one after the other (OFN_ALLOWMULTISELECT).
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;

    OPENFILENAME m_ofn{};

protected:
    virtual void OnFileNameChange() {}
    virtual void OnFolderChange() {}

private:
    bool m_open;
    char m_fileName[MAX_PATH]{};
    std::string m_filter;  // MFC's form with NULs for '|'
    std::vector<std::string> m_paths;
    std::string m_folder;  // set while a folder change is reported
};

namespace platform {

// What a dialog asked for; texts in Windows-1252 as the engine gave them.
struct FileDialogRequest {
    bool open = true;
    std::string title;
    std::string initialDir;
    std::string fileName;
    std::string defaultExtension;
    std::vector<std::pair<std::string, std::string>> filters;  // display name, patterns
    DWORD filterIndex = 0;
    DWORD flags = 0;
};

struct FileDialogAnswer {
    bool ok = false;
    std::vector<std::string> paths;    // Windows form
    DWORD filterIndex = 0;             // the filter in use at the end; 0 keeps the dialog's
    std::vector<std::string> folders;  // visited first, each reported through OnFolderChange
};

// Appends answers for the coming headless dialogs.
void scriptFileDialog(std::vector<FileDialogAnswer> answers);
// The requests of the dialogs shown since the last call, oldest first.
std::vector<FileDialogRequest> takeFileDialogRequests();
// Makes dialogs run the external chooser also without the SDL back-end.
void useExternalFileChooser(bool external);

} // namespace platform
