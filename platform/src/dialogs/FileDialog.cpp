/*
 * Implements CFileDialog on top of an external or a scripted chooser. The constructor fills m_ofn
 * with pointers into the dialog's own buffers; DoModal turns m_ofn into a request, asks one
 * chooser and spreads the answer over m_paths, m_folder, m_fileName and m_file. The getters read
 * those members, so they describe the latest DoModal run.
 */
#include <platform/CWnd.h>
#include <platform/FileDialog.h>

#include "FileChooser.h"

#include <algorithm>
#include <cstring>

namespace {

// The strings of a double-NUL list, bounded by a sane number of entries.
std::vector<std::string> splitFilterList(LPCSTR list)
{
    std::vector<std::string> items;
    constexpr size_t kMaxItems = 256;
    // An empty string ends the list and a null list gives no items: "Text\0*.txt\0\0" becomes
    // "Text" and "*.txt".
    while (list && *list && items.size() < kMaxItems) {
        items.emplace_back(list);
        list += items.back().size() + 1;
    }
    return items;
}

std::string textOf(LPCSTR text)
{
    return text ? text : "";
}

// Index just past the last backslash, or 0 without one: 5 for "C:\a\b.txt".
size_t nameStart(const std::string& path)
{
    const size_t split = path.rfind('\\');
    return split == std::string::npos ? 0 : split + 1;
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_open(openFileDialog), m_file(MAX_PATH, '\0')
{
    // Copies at most one byte less than the buffer, so the final NUL stays in place.
    if (fileName)
        std::strncpy(m_file.data(), fileName, m_file.size() - 1);
    m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
    m_ofn.lpstrDefExt = defaultExtension;
    m_ofn.Flags = flags | OFN_EXPLORER;
    if (filter) {
        m_filter = filter;
        std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
        m_filter.push_back('\0');  // with the string's own NUL the list ends in two
        // Taken only after push_back, which may move the string's storage.
        m_ofn.lpstrFilter = m_filter.c_str();
    }
}

CFileDialog::~CFileDialog() = default;

CString CFileDialog::GetPathName() const
{
    if (m_fileName.empty())
        return CString(m_folder.c_str());
    if (m_folder.empty())
        return CString(m_fileName.c_str());
    if (m_folder.back() == '\\')
        return CString((m_folder + m_fileName).c_str());
    return CString((m_folder + "\\" + m_fileName).c_str());
}

CString CFileDialog::GetFileName() const
{
    return CString(m_fileName.c_str());
}

// A POSITION here is a 1-based index dressed as a pointer, which leaves null free to mean the end.
POSITION CFileDialog::GetStartPosition() const
{
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t{1});
}

CString CFileDialog::GetNextPathName(POSITION& position) const
{
    const auto index = reinterpret_cast<uintptr_t>(position);
    if (index == 0 || index > m_paths.size()) {
        position = nullptr;
        return CString();
    }
    // With two paths, position 1 answers the first and becomes 2; position 2 answers the second
    // and becomes null.
    position = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return CString(m_paths[index - 1].c_str());
}

intptr_t CFileDialog::DoModal()
{
    platform::FileDialogRequest request;
    request.open = m_open != FALSE;
    request.title = textOf(m_ofn.lpstrTitle);
    request.initialDir = textOf(m_ofn.lpstrInitialDir);
    // The length is bounded by nMaxFile, so a buffer without a NUL is not read past its end.
    if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0)
        request.fileName.assign(m_ofn.lpstrFile, strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile));
    request.defaultExtension = textOf(m_ofn.lpstrDefExt);
    request.filters = splitFilterList(m_ofn.lpstrFilter);
    request.filterIndex = m_ofn.nFilterIndex;
    request.flags = m_ofn.Flags;
    platform::detail::recordFileDialogRequest(request);

    // Cleared before asking, so a cancelled run leaves no paths from an earlier one.
    m_paths.clear();
    const auto answer = platform::detail::externalChooserWanted() ? platform::detail::askExternalChooser(request)
                                                                  : platform::detail::askScriptedChooser();
    if (!answer)
        return IDCANCEL;

    m_folder = request.initialDir;
    m_fileName.clear();
    for (const std::string& folder : answer->folders) {
        // Set before the call, so an OnFolderChange handler that asks GetPathName gets this folder
        // alone, the file name being empty.
        m_folder = folder;
        OnFolderChange();
    }
    // The folder visits above are replayed even when the run ends in cancel.
    if (!answer->confirmed || answer->pathName.empty())
        return IDCANCEL;

    if (answer->filterIndex != 0)
        m_ofn.nFilterIndex = answer->filterIndex;
    m_paths.push_back(answer->pathName);
    m_paths.insert(m_paths.end(), answer->morePaths.begin(), answer->morePaths.end());
    if (!m_open && !request.defaultExtension.empty()) {
        // The dot is looked for in the name only: with "txt", "C:\v1.2\save" becomes
        // "C:\v1.2\save.txt" although its folder holds a dot.
        for (std::string& path : m_paths)
            if (path.find('.', nameStart(path)) == std::string::npos)
                path += "." + request.defaultExtension;
    }
    const std::string& chosen = m_paths.front();
    const size_t split = nameStart(chosen);
    // Drops the separating backslash, so "C:\x.txt" gives "C:" and GetPathName puts it back. The
    // test for 0 keeps split - 1 from wrapping round.
    m_folder = chosen.substr(0, split == 0 ? 0 : split - 1);
    m_fileName = chosen.substr(split);
    // Called once paths, folder and name are all set, so a handler can read the new choice through
    // the getters.
    OnFileNameChange();

    std::fill(m_file.begin(), m_file.end(), '\0');
    std::strncpy(m_file.data(), chosen.c_str(), m_file.size() - 1);
    return IDOK;
}
