/*
 * Translates between Windows paths and Linux paths through a table that maps drive letters to
 * folders. parseWindowsPath turns text into a drive, its root folder and cleaned components, which
 * linuxPath passes to resolvePath and resolveComponents matches against the disk. The other way,
 * windowsPath makes its input absolute, and toDriveForm finds the drive folder holding it and
 * splits the rest. Relative Windows paths start from currentDirectory, the process's working
 * directory put through toDriveForm. The parsing functions return Windows error codes, which
 * linuxPath and windowsPath store with SetLastError.
 */
#include <platform/WinPath.h>

#include <platform/TextCodec.h>

#include "DriveTable.h"
#include "NameMatch.h"
#include "PathResolver.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform::detail {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

// Empty when the directory cannot be determined, for instance because it was removed; callers test
// for that.
std::string workingDirectory()
{
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

// The drive whose folder is the longest one holding `path` (whole
// components only) and the rest of the path after that folder.
const DriveEntry* holdingDrive(const std::vector<DriveEntry>& drives, const std::vector<std::string>& folders,
                               std::string_view path, std::string_view& rest)
{
    const DriveEntry* best = nullptr;
    size_t bestLength = 0;
    for (size_t i = 0; i < drives.size(); ++i) {
        const std::string& folder = folders[i];
        // The next character must be '/', so "/srv/c" holds "/srv/c/x" but not "/srv/cd". The root
        // folder ends in its own separator and needs a case of its own.
        const bool holds = folder == "/"
            || (path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/'));
        // With drives on "/" and "/srv/c", "/srv/c/x" goes to the second with rest "/x". If two
        // drives share a folder, the one listed first wins.
        if (holds && (!best || folder.size() > bestLength)) {
            best = &drives[i];
            bestLength = folder.size();
            rest = folder == "/" ? path : path.substr(folder.size());
        }
    }
    return best;
}

// Splits the Linux path after a drive folder into Windows-1252 components.
DWORD driveComponents(std::string_view rest, std::vector<std::string>& components)
{
    components.clear();
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string_view::npos)
            end = rest.size();
        const std::string_view part = rest.substr(start, end - start);
        start = end + 1;
        // Skips the empty piece before the leading '/' and those between doubled ones.
        if (part.empty())
            continue;
        std::string name;
        // Windows names hold no '\' and no wildcard, which the forward
        // mapping refuses.
        if (part.find_first_of("\\*?") != std::string_view::npos || !entryNameToCp1252(part, name))
            return ERROR_INVALID_NAME;
        components.push_back(std::move(name));
    }
    return ERROR_SUCCESS;
}

// The drive form of an absolute Linux path; a drive folder or the path may
// also be reached through symbolic links, so canonical forms are tried too.
DWORD toDriveForm(std::string_view absolutePath, char& drive, std::vector<std::string>& components)
{
    const std::vector<DriveEntry> drives = driveList();
    std::vector<std::string> folders;
    for (const DriveEntry& entry : drives)
        folders.push_back(entry.folder);
    const std::string path = normalLinuxPath(absolutePath);
    std::string_view rest;
    const DriveEntry* holder = holdingDrive(drives, folders, path, rest);
    // Declared outside the branch because rest may be a view into it until driveComponents has
    // run.
    std::string canonicalPath;
    // The path as written is tried first, so names reached through a link inside a drive folder
    // keep their spelling.
    if (!holder) {
        std::error_code error;
        // The weak form accepts a path whose last parts do not exist yet.
        canonicalPath = std::filesystem::weakly_canonical(path, error).string();
        if (error)
            return ERROR_PATH_NOT_FOUND;
        for (std::string& folder : folders) {
            const std::string canonical = std::filesystem::weakly_canonical(folder, error).string();
            // A folder that cannot be resolved keeps its written form, so folders stays index for
            // index in step with drives.
            if (!error)
                folder = normalLinuxPath(canonical);
        }
        canonicalPath = normalLinuxPath(canonicalPath);
        holder = holdingDrive(drives, folders, canonicalPath, rest);
        if (!holder)
            return ERROR_PATH_NOT_FOUND;
    }
    drive = holder->letter;
    return driveComponents(rest, components);
}

} // namespace

CurrentDirectory currentDirectory()
{
    CurrentDirectory current;
    const std::string working = workingDirectory();
    char drive = 0;
    std::vector<std::string> components;
    // If the directory lies under no drive, or holds a name without a Windows form, the
    // default-constructed value is returned.
    if (!working.empty() && toDriveForm(working, drive, components) == ERROR_SUCCESS) {
        current.drive = drive;
        current.components = std::move(components);
    }
    return current;
}

DWORD parseWindowsPath(const char* text, Wildcards wildcards, WindowsPath& out)
{
    // Clears what an earlier call left. After an error out may be partly filled and should not be
    // used.
    out = WindowsPath();
    if (text == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::string_view path = text;
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    // Two leading separators mean a network path such as \\server\share, which has no drive.
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        return ERROR_BAD_PATHNAME;

    std::string_view rest = path;
    // "c:\a" starts at the root of C, while "c:a" starts in the current directory if that is on C.
    // With C:\games current, "c:a" gives games, a, but "d:a" gives just a, because only one
    // current directory is known.
    if (path.size() >= 2 && path[1] == ':' && isLetter(path[0])) {
        out.drive = upper(path[0]);
        rest = path.substr(2);
        if (rest.empty() || !isSeparator(rest[0])) {
            CurrentDirectory current = currentDirectory();
            if (current.drive == out.drive)
                out.components = std::move(current.components);
        }
    } else {
        CurrentDirectory current = currentDirectory();
        out.drive = current.drive;
        // "\a" starts at the current drive's root and "a" in the current directory. rest is not
        // empty here, as an empty path was refused above.
        if (!isSeparator(rest[0]))
            out.components = std::move(current.components);
    }
    if (!driveFolder(out.drive, out.root))
        return ERROR_PATH_NOT_FOUND;

    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = start;
        while (end < rest.size() && !isSeparator(rest[end]))
            ++end;
        if (end > start)
            pieces.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        // With allowedInLast, "c:\a\*.txt" passes but "c:\*\a" is refused. The test comes before
        // "." and ".." are folded away, so it also sees pieces that a later ".." would remove.
        if (hasWildcards(piece) && !(wildcards == Wildcards::allowedInLast && i + 1 == pieces.size()))
            return ERROR_INVALID_NAME;
        if (piece == ".")
            continue;
        if (piece == "..") {
            // At the root ".." has no effect: "c:\a\..\..\b" pushes a, pops it, ignores the second
            // ".." and ends as b.
            if (!out.components.empty())
                out.components.pop_back();
            continue;
        }
        out.components.emplace_back(piece);
    }
    // Kept even when the last piece is "." or "..", which never reach components, so that
    // parseNamedPath can refuse them.
    if (!pieces.empty())
        out.lastAsWritten = pieces.back();
    out.trailingSeparator = !rest.empty() && isSeparator(rest.back());
    return ERROR_SUCCESS;
}

DWORD parseNamedPath(const char* text, TrailingSeparator trailing, WindowsPath& out)
{
    if (const DWORD error = parseWindowsPath(text, Wildcards::refused, out))
        return error;
    // "c:\" has an empty lastAsWritten and "c:\a\.." ends in "..", so neither names an entry and
    // both are refused.
    if ((out.trailingSeparator && trailing == TrailingSeparator::refused) || !isSingleComponentName(out.lastAsWritten))
        return ERROR_INVALID_NAME;
    return ERROR_SUCCESS;
}

// Resolves the first count components, so a smaller count gives a parent folder; count must not
// exceed the number of components.
std::string resolveComponents(const WindowsPath& path, size_t count)
{
    std::string result = path.root;
    bool folderExists = true;
    for (size_t i = 0; i < count; ++i) {
        std::string found;
        if (folderExists && findEntryIgnoringCase(result, path.components[i], found)) {
            result = joinPath(result, found);
            continue;
        }
        // Nothing can exist below a missing entry, so the remaining names are converted to UTF-8
        // and appended without further lookups. If only "saves" exists, SAVES, New, a becomes
        // saves/New/a under the root.
        folderExists = false;
        result = joinPath(result, cp1252ToUtf8(path.components[i]));
    }
    return result;
}

} // namespace platform::detail

namespace platform {

bool linuxPath(const char* windowsPath, std::string& out)
{
    detail::WindowsPath path;
    if (const DWORD error = detail::parseWindowsPath(windowsPath, detail::Wildcards::refused, path)) {
        SetLastError(error);
        return false;
    }
    out = detail::resolvePath(path);
    return true;
}

bool windowsPath(const char* linuxPath, std::string& out)
{
    if (linuxPath == nullptr || linuxPath[0] == '\0') {
        // A null pointer and an empty path report different errors.
        SetLastError(linuxPath ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string absolute = linuxPath;
    if (absolute[0] != '/') {
        const std::string working = detail::workingDirectory();
        if (working.empty()) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        absolute = working + "/" + absolute;
    }
    char drive = 0;
    std::vector<std::string> components;
    if (const DWORD error = detail::toDriveForm(absolute, drive, components)) {
        SetLastError(error);
        return false;
    }
    out.assign(1, drive);
    out += ":\\";
    for (size_t i = 0; i < components.size(); ++i) {
        // Separators go only between components, so a drive folder itself becomes "C:\" and a file
        // below it "C:\a\b".
        if (i > 0)
            out += '\\';
        out += components[i];
    }
    return true;
}

bool isSingleComponentName(std::string_view name)
{
    // The explicit length keeps the final zero character in the set; without it the view would end
    // before it.
    constexpr std::string_view kForbidden("\\/*?\0", 5);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kForbidden) == std::string_view::npos;
}

} // namespace platform
