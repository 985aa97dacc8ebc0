// Attributes, folders, deleting and renaming behind Win32-shaped calls.
#include <platform/FileApi.h>

#include <platform/CrashPoint.h>

#include <platform/TextCodec.h>
#include <platform/WinPath.h>

#include "DriveTable.h"
#include "EntryInfo.h"
#include "FileErrors.h"
#include "NameMatch.h"
#include "PathResolver.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::detail {
namespace {

// The error of a failed look-up of `target`, from errno.
DWORD lookupError(const std::string& target)
{
    return errno == ENOENT ? missingEntryError(target) : errorFromErrno(errno);
}

// Parses a named path (as parseNamedPath), resolves it into `target` and
// reads the entry's own status into `info`.
DWORD statNamedPath(const char* text, TrailingSeparator trailing, std::string& target, struct stat& info)
{
    WindowsPath path;
    if (const DWORD error = parseNamedPath(text, trailing, path))
        return error;
    target = resolvePath(path);
    return lstat(target.c_str(), &info) == 0 ? ERROR_SUCCESS : lookupError(target);
}

bool isDriveFolder(const std::string& linuxPath)
{
    for (const DriveEntry& drive : driveList())
        if (drive.folder == linuxPath)
            return true;
    return false;
}

} // namespace
} // namespace platform::detail

using namespace platform::detail;

DWORD GetFileAttributes(LPCSTR fileName)
{
    WindowsPath path;
    if (const DWORD error = parseWindowsPath(fileName, Wildcards::refused, path)) {
        SetLastError(error);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string target = resolvePath(path);
    EntryInfo info;
    if (!describeEntry(target, path.components.empty() ? std::string_view() : path.components.back(), info)) {
        SetLastError(lookupError(target));
        return INVALID_FILE_ATTRIBUTES;
    }
    return info.attributes;
}

BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES)
{
    WindowsPath path;
    if (const DWORD error = parseNamedPath(pathName, TrailingSeparator::allowed, path))
        return failed(error);
    // An entry that matches in another letter case resolves to its own
    // spelling, so mkdir reports it as existing.
    const std::string target = resolvePath(path);
    platform::crashPoint();
    if (mkdir(target.c_str(), 0777) != 0)
        return failed(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno));
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR pathName)
{
    std::string target;
    struct stat info;
    if (const DWORD error = statNamedPath(pathName, TrailingSeparator::allowed, target, info))
        return failed(error);
    if (!S_ISDIR(info.st_mode))
        return failed(ERROR_DIRECTORY);
    if (isDriveFolder(target))
        return failed(ERROR_ACCESS_DENIED);
    platform::crashPoint();
    if (rmdir(target.c_str()) != 0)
        return failed(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : errorFromErrno(errno));
    return TRUE;
}

BOOL DeleteFile(LPCSTR fileName)
{
    std::string target;
    struct stat info;
    if (const DWORD error = statNamedPath(fileName, TrailingSeparator::refused, target, info))
        return failed(error);
    const bool readOnly = !S_ISLNK(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (S_ISDIR(info.st_mode) || readOnly)
        return failed(ERROR_ACCESS_DENIED);
    platform::crashPoint();
    if (unlink(target.c_str()) != 0)
        return failed(errorFromErrno(errno));
    return TRUE;
}

BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName)
{
    WindowsPath from;
    WindowsPath to;
    if (const DWORD error = parseNamedPath(existingFileName, TrailingSeparator::allowed, from))
        return failed(error);
    if (const DWORD error = parseNamedPath(newFileName, TrailingSeparator::allowed, to))
        return failed(error);
    const std::string source = resolvePath(from);
    struct stat sourceInfo;
    if (lstat(source.c_str(), &sourceInfo) != 0)
        return failed(lookupError(source));

    // The new name is used as written; an entry that already answers to it
    // in any letter case blocks the move unless it is the source itself
    // (a change of letter case only).
    const std::string folder = resolveComponents(to, to.components.size() - 1);
    const std::string target = joinPath(folder, platform::cp1252ToUtf8(to.components.back()));
    std::string existing;
    if (findEntryIgnoringCase(folder, to.components.back(), existing)) {
        const std::string existingPath = joinPath(folder, existing);
        if (existingPath != source)
            return failed(ERROR_ALREADY_EXISTS);
        if (existingPath == target)
            return TRUE;
    }
    platform::crashPoint();
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    if (errno != EINVAL && errno != ENOSYS)
        return failed(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno));
    // File systems without RENAME_NOREPLACE: the check above has been made.
    platform::crashPoint();
    if (rename(source.c_str(), target.c_str()) != 0)
        return failed(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno));
    return TRUE;
}
