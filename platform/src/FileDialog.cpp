/*
 * Answers file dialogs from a queue instead of showing a window. Tests or other callers push
 * answers beforehand; DoModal records its request, takes the oldest answer and replays its folder
 * and file changes through the virtual-style hooks, or returns IDCANCEL when none is queued. One
 * process-wide ChooserScript, guarded by its mutex, holds the answers and the last request.
 */
#include <platform/CWnd.h>
#include <platform/FileDialog.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

struct ChooserScript {
    std::mutex lock;
    std::deque<platform::FileDialogAnswer> answers;
    platform::FileDialogRequest lastRequest;
};

ChooserScript& chooserScript()
{
    static ChooserScript script;
    return script;
}

// The strings of a double-NUL list, bounded by a sane number of entries.
std::vector<std::string> splitFilterList(LPCSTR list)
{
    std::vector<std::string> items;
    constexpr size_t kMaxItems = 256;
    // An empty string ends the list: "Text", "*.txt" and then an empty string give two items.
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

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : m_open(openFileDialog), m_file(MAX_PATH, '\0')
{
    // One byte less than the buffer, so the zero fill always leaves a terminator.
    if (fileName)
        std::strncpy(m_file.data(), fileName, m_file.size() - 1);
    m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    // m_ofn points into m_file, and into m_filter below, so neither may be resized or reassigned
    // while those pointers are in use.
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
    // Only the pointer is kept; the caller's string must live until DoModal has copied it.
    m_ofn.lpstrDefExt = defaultExtension;
    m_ofn.Flags = flags | OFN_EXPLORER;
    if (filter) {
        m_filter = filter;
        std::replace(m_filter.begin(), m_filter.end(), '|', '\0');
        m_filter.push_back('\0');  // with the string's own NUL the list ends in two
        m_ofn.lpstrFilter = m_filter.c_str();
    }
}

CFileDialog::~CFileDialog() = default;

CString CFileDialog::GetPathName() const
{
    // While DoModal replays folders the file name is empty, so OnFolderChange sees the current
    // folder here.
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

intptr_t CFileDialog::DoModal()
{
    platform::FileDialogRequest request;
    request.open = m_open != FALSE;
    request.title = textOf(m_ofn.lpstrTitle);
    request.initialDir = textOf(m_ofn.lpstrInitialDir);
    request.defaultExtension = textOf(m_ofn.lpstrDefExt);
    request.filters = splitFilterList(m_ofn.lpstrFilter);
    request.filterIndex = m_ofn.nFilterIndex;
    request.flags = m_ofn.Flags;

    platform::FileDialogAnswer answer;
    bool scripted = false;
    {
        ChooserScript& script = chooserScript();
        std::lock_guard guard(script.lock);
        // Recorded even when no answer waits, so lastFileDialogRequest also shows cancelled
        // dialogs.
        script.lastRequest = request;
        if (!script.answers.empty()) {
            answer = std::move(script.answers.front());
            script.answers.pop_front();
            scripted = true;
        }
    }
    // The lock is released by now, so the hooks below may push answers or open another dialog.
    if (!scripted)
        return IDCANCEL;

    m_folder = request.initialDir;
    m_fileName.clear();
    for (const std::string& folder : answer.folders) {
        m_folder = folder;
        OnFolderChange();
    }
    if (!answer.confirmed)
        return IDCANCEL;

    // Index 0 means the answer leaves the filter as it was.
    if (answer.filterIndex != 0)
        m_ofn.nFilterIndex = answer.filterIndex;
    // "C:\data\a.txt" splits into "C:\data" and "a.txt"; for "C:\a.txt" the folder is "C:", and
    // GetPathName puts the backslash back.
    size_t split = answer.pathName.rfind('\\');
    m_folder = split == std::string::npos ? std::string() : answer.pathName.substr(0, split);
    m_fileName = split == std::string::npos ? answer.pathName : answer.pathName.substr(split + 1);
    // GetPathName already gives the new path in this hook, but m_file still holds the old text.
    OnFileNameChange();

    std::fill(m_file.begin(), m_file.end(), '\0');
    // A path too long for m_file is cut there, while GetPathName still returns it whole.
    std::strncpy(m_file.data(), answer.pathName.c_str(), m_file.size() - 1);
    return IDOK;
}

namespace platform {

void pushFileDialogAnswer(FileDialogAnswer answer)
{
    ChooserScript& script = chooserScript();
    std::lock_guard guard(script.lock);
    script.answers.push_back(std::move(answer));
}

void clearFileDialogAnswers()
{
    ChooserScript& script = chooserScript();
    std::lock_guard guard(script.lock);
    script.answers.clear();
}

FileDialogRequest lastFileDialogRequest()
{
    ChooserScript& script = chooserScript();
    std::lock_guard guard(script.lock);
    return script.lastRequest;
}

} // namespace platform
