// MFC's open and save dialog (explorer style) over the platform's file
// chooser. The caller fills m_ofn (title, initial folder, default extension,
// double-NUL filter list, 1-based filter index, OFN_* flags) and runs
// DoModal; afterwards GetPathName and GetFileName give the choice (and
// GetStartPosition/GetNextPathName every file of a multiple choice) and
// m_ofn.nFilterIndex the filter taken. While the chooser runs,
// OnFolderChange and OnFileNameChange report where the user is; a chooser
// that cannot report them calls OnFileNameChange once, at the end. A save
// choice whose name has no '.' gets the default extension.
//
// Which chooser answers: with the SDL back-end, or when a test asks for it
// (useExternalFileChooser), an external chooser found on PATH, `zenity`
// else `kdialog`, run with an argument vector (never through a shell): texts
// go to it as UTF-8 and its answer, a Linux path, comes back in Windows form
// through platform::windowsPath. No chooser installed, a non-zero exit or an
// answer under no drive is cancel; the calling thread waits for it without
// answering messages. Otherwise (headless) the chooser answers from scripted
// answers (pushFileDialogAnswer); with none queued it answers cancel. Use it
// on one thread.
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

struct POSITION__;
using POSITION = POSITION__*;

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
    // Every chosen file in turn: the position of the first (null for none),
    // and the path at `position`, which moves on (null after the last).
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;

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
    std::vector<std::string> m_paths;  // every chosen file after DoModal
};

namespace platform {

// One scripted run of the chooser: the folders the user visits, one by one
// (each reported with OnFolderChange), then the chosen path (reported with
// OnFileNameChange) and filter, and whether the user confirmed.
struct FileDialogAnswer {
    std::vector<std::string> folders;
    std::string pathName;   // Windows form; empty with cancel
    std::vector<std::string> morePaths;  // the further files of a multiple choice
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
    std::string fileName;
    std::string defaultExtension;
    std::vector<std::string> filters;  // names and patterns in turn
    DWORD filterIndex = 0;
    DWORD flags = 0;
};
FileDialogRequest lastFileDialogRequest();

// Makes dialogs use the external chooser also without the SDL back-end.
void useExternalFileChooser(bool external);

} // namespace platform
