#include <platform/FileDialog.h>

#include "FileChooser.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

std::string textOf(LPCSTR text)
{
    return text == nullptr ? std::string() : std::string(text);
}

// The pairs of a NUL-separated filter list, up to its empty string.
std::vector<std::pair<std::string, std::string>> filterPairs(LPCSTR list)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (list == nullptr)
        return pairs;
    while (*list != '\0') {
        std::string name = list;
        list += name.size() + 1;
        if (*list == '\0')
            break;  // a name without patterns ends the list
        std::string patterns = list;
        list += patterns.size() + 1;
        pairs.emplace_back(std::move(name), std::move(patterns));
    }
    return pairs;
}

size_t lastSeparator(const std::string& path)
{
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? 0 : at + 1;
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_open(openFileDialog != FALSE), m_filter(textOf(filter))
{
    std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent == nullptr ? nullptr : parent->GetSafeHwnd();
    m_ofn.lpstrFilter = filter == nullptr ? nullptr : m_filter.c_str();
    m_ofn.nFilterIndex = 1;
    if (fileName != nullptr)
        std::strncpy(m_fileName, fileName, sizeof m_fileName - 1);
    m_ofn.lpstrFile = m_fileName;
    m_ofn.nMaxFile = sizeof m_fileName;
    m_ofn.Flags = flags;
    m_ofn.lpstrDefExt = defaultExtension;
}

int CFileDialog::DoModal()
{
    FileDialogRequest request;
    request.open = m_open;
    request.title = textOf(m_ofn.lpstrTitle);
    request.initialDir = textOf(m_ofn.lpstrInitialDir);
    if (m_ofn.lpstrFile != nullptr && m_ofn.nMaxFile > 0)
        request.fileName.assign(m_ofn.lpstrFile, strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile));
    request.defaultExtension = textOf(m_ofn.lpstrDefExt);
    request.filters = filterPairs(m_ofn.lpstrFilter);
    request.filterIndex = m_ofn.nFilterIndex;
    request.flags = m_ofn.Flags;
    detail::recordFileDialogRequest(request);

    const bool external = detail::externalChooserWanted();
    FileDialogAnswer answer = external ? detail::askExternalChooser(request) : detail::askScriptedChooser();
    m_paths.clear();
    for (const std::string& folder : answer.folders) {
        m_folder = folder;
        OnFolderChange();
    }
    m_folder.clear();
    if (!answer.ok || answer.paths.empty())
        return IDCANCEL;
    if (answer.filterIndex != 0)
        m_ofn.nFilterIndex = answer.filterIndex;
    if (!m_open && !request.defaultExtension.empty()) {
        for (std::string& path : answer.paths)
            if (path.find('.', lastSeparator(path)) == std::string::npos)
                path += "." + request.defaultExtension;
    }
    m_paths = std::move(answer.paths);
    if (m_ofn.lpstrFile != nullptr && m_ofn.nMaxFile > 0) {
        const size_t length = std::min<size_t>(m_paths.front().size(), m_ofn.nMaxFile - 1);
        std::memcpy(m_ofn.lpstrFile, m_paths.front().data(), length);
        m_ofn.lpstrFile[length] = '\0';
    }
    OnFileNameChange();
    return IDOK;
}

CString CFileDialog::GetPathName() const
{
    if (!m_folder.empty())
        return CString(m_folder.c_str());
    return m_paths.empty() ? CString() : CString(m_paths.front().c_str());
}

CString CFileDialog::GetFileName() const
{
    if (!m_folder.empty() || m_paths.empty())
        return CString();
    const std::string& path = m_paths.front();
    return CString(path.c_str() + lastSeparator(path));
}

CString CFileDialog::GetFileExt() const
{
    const std::string name(GetFileName());
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? CString() : CString(name.c_str() + dot + 1);
}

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
    position = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return CString(m_paths[index - 1].c_str());
}
