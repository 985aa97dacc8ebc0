// The engine's open and save dialog. It takes its title, initial folder,
// default extension and filter list as engine strings, and remembers per
// caller-chosen key the last folder and filter in the application's profile,
// section "FilePaths" (entries "<key>_path" and "<key>_filter"). Without an
// application object there is no profile to read or write. Run it with
// DoModal on the main thread; the chosen names come from the base's
// accessors.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <platform/FileDialog.h>

#include <memory>

class MyFileDialog : public CFileDialog {
public:
    // Lists all files ("*.*") at filter index 1 until setFilters.
    MyFileDialog(bool open, CWnd* parent, bool multiple);

    void setTitle(MCString const& title);
    void setInitDir(MCString const& folder);
    // A leading "." is dropped.
    void setDefExtension(MCString const& extension);
    // Display names and patterns separated by "|", e.g. "Images|*.myp|All|*.*".
    void setFilters(MCString const& filters);
    // Takes the remembered folder and filter index for `key`.
    void setRegKey(MCString const& key);
    // Stores the current folder (unless none is chosen) and filter index.
    void rememberPath();

protected:
    void OnFolderChange() override;
    void OnFileNameChange() override;

private:
    MString title;
    MString regKey;
    MString initDir;
    MString defExtension;
    std::unique_ptr<char[]> filterList;  // NUL-separated, two NULs at the end
};
