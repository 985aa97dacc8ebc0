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
#include "UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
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

struct NewName {
    std::string written;   // the new name's folder resolved, the name as written
    std::string existing;  // the entry that answers to it in any letter case, or empty
};

// Parses both names of a move, resolves the source (which must exist) and
// the new name.
DWORD prepareMove(const char* from, const char* to, std::string& source, NewName& target)
{
    WindowsPath fromPath;
    WindowsPath toPath;
    if (const DWORD error = parseNamedPath(from, TrailingSeparator::allowed, fromPath))
        return error;
    if (const DWORD error = parseNamedPath(to, TrailingSeparator::allowed, toPath))
        return error;
    source = resolvePath(fromPath);
    struct stat sourceInfo;
    if (lstat(source.c_str(), &sourceInfo) != 0)
        return lookupError(source);
    const std::string folder = resolveComponents(toPath, toPath.components.size() - 1);
    target.written = joinPath(folder, platform::cp1252ToUtf8(toPath.components.back()));
    std::string found;
    target.existing = findEntryIgnoringCase(folder, toPath.components.back(), found) ? joinPath(folder, found) : "";
    return ERROR_SUCCESS;
}

DWORD renameError() { return errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno); }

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
    std::string source;
    NewName target;
    if (const DWORD error = prepareMove(existingFileName, newFileName, source, target))
        return failed(error);
    // The new name is used as written; an entry that already answers to it
    // in any letter case blocks the move unless it is the source itself
    // (a change of letter case only).
    if (!target.existing.empty()) {
        if (target.existing != source)
            return failed(ERROR_ALREADY_EXISTS);
        if (target.existing == target.written)
            return TRUE;
    }
    platform::crashPoint();
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.written.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    if (errno != EINVAL && errno != ENOSYS)
        return failed(renameError());
    // File systems without RENAME_NOREPLACE: the check above has been made.
    platform::crashPoint();
    if (rename(source.c_str(), target.written.c_str()) != 0)
        return failed(renameError());
    return TRUE;
}

namespace platform {

bool replaceFile(LPCSTR from, LPCSTR to)
{
    std::string source;
    NewName target;
    if (const DWORD error = prepareMove(from, to, source, target))
        return failed(error);
    const std::string& replaced = target.existing.empty() ? target.written : target.existing;
    struct stat info;
    if (::lstat(replaced.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return failed(ERROR_ACCESS_DENIED);
    platform::crashPoint();
    if (::rename(source.c_str(), replaced.c_str()) != 0)
        return failed(renameError());
    const std::string folder = replaced.substr(0, replaced.find_last_of('/') + 1);
    UniqueFd directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) {
        platform::crashPoint();
        ::fsync(directory.get());
    }
    return true;
}

} // namespace platform
