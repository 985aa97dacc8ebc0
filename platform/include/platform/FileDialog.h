// MFC's open and save dialog (explorer style) over the platform's file
// chooser. The caller fills m_ofn (title, initial folder, default extension,
// double-NUL filter list, 1-based filter index, OFN_* flags) and runs
// DoModal; afterwards GetPathName and GetFileName give the choice and
// m_ofn.nFilterIndex the filter taken. While the chooser runs,
// OnFolderChange and OnFileNameChange report where the user is; a chooser
// that cannot report them calls OnFileNameChange once, at the end.
//
// The headless chooser answers from scripted answers (pushFileDialogAnswer);
// with none queued it answers cancel. Use it on one thread.
#pragma once

#include <platform/CObject.h>
#include <platform/CString.h>
#include <platform/MessageBox.h>
#include <platform/WinTypes.h>

#include <string>
#include <vector>

class CWnd;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

struct tagOFNA {
    HWND hwndOwner;
    LPCSTR lpstrFilter;     // pairs of display name and pattern, ending in two NULs
    DWORD nFilterIndex;     // 1-based
    LPSTR lpstrFile;        // the chosen path after DoModal
    DWORD nMaxFile;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    LPCSTR lpstrDefExt;     // without a dot
};
using OPENFILENAME = tagOFNA;

class CFileDialog : public CObject {
public:
    // `filter` uses "|" between names and patterns, as in MFC.
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);
    ~CFileDialog() override;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK or IDCANCEL (MessageBox.h).
    virtual intptr_t DoModal();

    // The current choice (also while the chooser runs): the full Windows
    // path, and its last component ("" while only a folder is chosen).
    CString GetPathName() const;
    CString GetFileName() const;

    BOOL isOpenDialog() const { return m_open; }

    OPENFILENAME m_ofn{};

protected:
    virtual void OnFolderChange() {}
    virtual void OnFileNameChange() {}

private:
    BOOL m_open;
    std::string m_filter;       // the constructor's filter list, NUL-separated
    std::vector<char> m_file;   // m_ofn.lpstrFile
    std::string m_folder;       // the current choice while the chooser runs
    std::string m_fileName;
};

namespace platform {

// One scripted run of the chooser: the folders the user visits, one by one
// (each reported with OnFolderChange), then the chosen path (reported with
// OnFileNameChange) and filter, and whether the user confirmed.
struct FileDialogAnswer {
    std::vector<std::string> folders;
    std::string pathName;   // Windows form; empty with cancel
    DWORD filterIndex = 0;  // 0 keeps the dialog's index
    bool confirmed = true;
};
void pushFileDialogAnswer(FileDialogAnswer answer);
void clearFileDialogAnswers();

// What the last DoModal asked the chooser for.
struct FileDialogRequest {
    bool open = false;
    std::string title;
    std::string initialDir;
    std::string defaultExtension;
    std::vector<std::string> filters;  // names and patterns in turn
    DWORD filterIndex = 0;
    DWORD flags = 0;
};
FileDialogRequest lastFileDialogRequest();

} // namespace platform
