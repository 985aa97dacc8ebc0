// Folder searches behind FindFirstFile / FindNextFile / FindClose.
#include <platform/FileApi.h>

#include <platform/TextCodec.h>

#include "EntryInfo.h"
#include "FileErrors.h"
#include "NameMatch.h"
#include "PathResolver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace platform::detail {
namespace {

struct FoundName {
    std::string onDisk;  // UTF-8
    std::string windows; // Windows-1252
};

// The names are taken when the search starts, so that removing entries
// while walking them (as a recursive removal does) changes nothing.
class FindSearch final : public KernelObject {
public:
    FindSearch(std::string folder, std::vector<FoundName> names) : m_folder(std::move(folder)), m_names(std::move(names))
    {
    }

    // Fills `data` with the next entry that still exists; false at the end.
    bool next(WIN32_FIND_DATA& data)
    {
        while (m_next < m_names.size()) {
            const FoundName& name = m_names[m_next++];
            EntryInfo info;
            if (describeEntry(joinPath(m_folder, name.onDisk), name.windows, info)) {
                fill(data, name.windows, info);
                return true;
            }
        }
        return false;
    }

private:
    static void fill(WIN32_FIND_DATA& data, const std::string& name, const EntryInfo& info)
    {
        data = WIN32_FIND_DATA();
        data.dwFileAttributes = info.attributes;
        data.ftLastWriteTime = fileTimeFromTimespec(info.lastWrite);
        data.ftCreationTime = data.ftLastWriteTime;
        data.ftLastAccessTime = fileTimeFromTimespec(info.lastAccess);
        data.nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(info.size);
        std::memcpy(data.cFileName, name.data(), name.size());
    }

    std::string m_folder;
    std::vector<FoundName> m_names;
    size_t m_next = 0;
};

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool fitsFindData(const std::string& name) { return name.size() < MAX_PATH; }

// The entries of `folder` that match `pattern`, in byte order, "." and ".."
// first unless the folder is a drive's root.
DWORD matchingNames(const std::string& folder, bool driveRoot, const std::string& pattern, std::vector<FoundName>& names)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno);
    std::vector<FoundName> found;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::string windows;
        if (entryNameToCp1252(name, windows) && fitsFindData(windows) && matchesFindPattern(pattern, windows))
            found.push_back({std::string(name), std::move(windows)});
    }
    std::sort(found.begin(), found.end(), [](const FoundName& a, const FoundName& b) { return a.onDisk < b.onDisk; });
    names.clear();
    if (!driveRoot)
        for (const char* dots : {".", ".."})
            if (matchesFindPattern(pattern, dots))
                names.push_back({dots, dots});
    std::move(found.begin(), found.end(), std::back_inserter(names));
    return ERROR_SUCCESS;
}

HANDLE fail(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace
} // namespace platform::detail

using namespace platform::detail;

HANDLE FindFirstFile(LPCSTR fileName, LPWIN32_FIND_DATA findData)
{
    if (findData == nullptr)
        return fail(ERROR_INVALID_PARAMETER);
    WindowsPath path;
    if (const DWORD error = parseWindowsPath(fileName, Wildcards::allowedInLast, path))
        return fail(error);
    if (path.components.empty() || path.trailingSeparator)
        return fail(ERROR_FILE_NOT_FOUND);
    const std::string folder = resolveComponents(path, path.components.size() - 1);
    const std::string& pattern = path.components.back();

    std::vector<FoundName> names;
    if (hasWildcards(pattern)) {
        if (const DWORD error = matchingNames(folder, path.components.size() == 1, pattern, names))
            return fail(error);
    } else {
        std::string onDisk;
        std::string windows;
        if (findEntryIgnoringCase(folder, pattern, onDisk) && entryNameToCp1252(onDisk, windows)
            && fitsFindData(windows))
            names.push_back({onDisk, windows});
    }
    auto search = std::make_unique<FindSearch>(folder, std::move(names));
    if (!search->next(*findData)) {
        struct stat info;
        return fail(stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                               : ERROR_PATH_NOT_FOUND);
    }
    SetLastError(ERROR_SUCCESS);
    return platform::toHandle(search.release());
}

BOOL FindNextFile(HANDLE findFile, LPWIN32_FIND_DATA findData)
{
    auto* search = dynamic_cast<FindSearch*>(platform::fromHandle(findFile));
    if (search == nullptr || findData == nullptr) {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!search->next(*findData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE findFile)
{
    auto* search = dynamic_cast<FindSearch*>(platform::fromHandle(findFile));
    if (search == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete search;
    return TRUE;
}
