/*
 * A file dialog that remembers its last folder and filter in the user profile under a key chosen
 * by the caller. The setters fill m_ofn before the dialog is shown, and setRegKey loads the
 * remembered values there as well. While the dialog is open, each change of folder or file name
 * stores the current state again, so even a cancelled dialog is remembered.
 */
#include <appshell/MyApp.h>
#include <appshell/MyFileDialog.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kAllFiles[] = "all files (*.*)\0*.*\0";  // the literal's NUL is the second
constexpr char kSection[] = "FilePaths";

MString entryName(MString const& key, char const* suffix)
{
    MString entry = key;
    entry += suffix;
    return entry;
}

} // namespace

MyFileDialog::MyFileDialog(bool open, CWnd* parent, bool multiple)
    : CFileDialog(open ? TRUE : FALSE, nullptr, nullptr, 0, nullptr, parent)
{
    m_ofn.lpstrFilter = kAllFiles;
    m_ofn.nFilterIndex = 1;
    DWORD flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (multiple)
        flags |= OFN_ALLOWMULTISELECT;
    flags |= open ? (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST) : OFN_OVERWRITEPROMPT;
    m_ofn.Flags = flags;
}

void MyFileDialog::setTitle(MCString const& text)
{
    title = text;
    // m_ofn holds a bare pointer, so the text is kept in a member that lives as long as the
    // dialog.
    m_ofn.lpstrTitle = title.getStr();
}

void MyFileDialog::setInitDir(MCString const& folder)
{
    initDir = folder;
    m_ofn.lpstrInitialDir = initDir.getStr();
}

void MyFileDialog::setDefExtension(MCString const& extension)
{
    defExtension = extension;
    // Windows expects the extension without its dot, so .txt becomes txt.
    if (defExtension.getChr(0) == '.')
        defExtension.removeHead(1);
    m_ofn.lpstrDefExt = defExtension.getStr();
}

void MyFileDialog::setFilters(MCString const& filters)
{
    size_t length = filters.strLen() > 0 ? static_cast<size_t>(filters.strLen()) : 0;
    auto list = std::make_unique<char[]>(length + 2);  // zeroed: the two NULs at the end are there
    const char* text = filters.getStartAdr();
    // Text|*.txt becomes Text, NUL, *.txt and two NULs, the form Windows requires for a filter
    // list.
    for (size_t i = 0; i < length; ++i)
        list[i] = text[i] == '|' ? '\0' : text[i];
    filterList = std::move(list);
    m_ofn.lpstrFilter = filterList.get();
}

void MyFileDialog::setRegKey(MCString const& key)
{
    regKey = key;
    MyApp* app = MyApp::getApp();
    if (!app)
        return;
    CString path = app->GetProfileString(kSection, entryName(regKey, "_path").getStr(), "");
    // A remembered folder replaces one given earlier through setInitDir; without one the earlier
    // folder stays.
    if (!path.IsEmpty())
        setInitDir(MCString(static_cast<LPCSTR>(path)));
    CString filter = app->GetProfileString(kSection, entryName(regKey, "_filter").getStr(), "-1");
    long index = std::atol(filter);
    // A damaged entry (negative) leaves the index as it is, like -1.
    if (index >= 0)
        m_ofn.nFilterIndex = static_cast<DWORD>(index);
}

void MyFileDialog::rememberPath()
{
    MyApp* app = MyApp::getApp();
    if (!app)
        return;
    MString path(static_cast<LPCSTR>(GetPathName()));
    CString fileName = GetFileName();
    // With a file chosen, C:\a\b.txt is cut after its last backslash to C:\a\. A path without a
    // backslash becomes empty and isn't stored.
    if (!fileName.IsEmpty()) {
        int32_t cut = -1;
        for (int32_t i = 0; i < path.strLen(); ++i)
            if (path.getChr(i) == '\\')
                cut = i;
        path.removeTail(path.strLen() - (cut + 1));  // the "\" stays
    }
    if (path.strLen() > 0)
        app->WriteProfileString(kSection, entryName(regKey, "_path").getStr(), path.getStr());
    char index[16];
    std::snprintf(index, sizeof(index), "%d", static_cast<int>(m_ofn.nFilterIndex));
    app->WriteProfileString(kSection, entryName(regKey, "_filter").getStr(), index);
}

void MyFileDialog::OnFolderChange()
{
    rememberPath();
    CFileDialog::OnFolderChange();
}

void MyFileDialog::OnFileNameChange()
{
    rememberPath();
    CFileDialog::OnFileNameChange();
}
