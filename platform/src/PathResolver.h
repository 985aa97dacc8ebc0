// Parsing Windows paths into a drive and folded components, and resolving
// them against the real folders (see platform/WinPath.h for the rules).
#pragma once

#include <platform/WinTypes.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

struct WindowsPath {
    char drive = 0;                      // 'A'..'Z'
    std::string root;                    // the drive's Linux folder
    std::vector<std::string> components; // Windows-1252, "." and ".." folded away
    std::string lastAsWritten;           // the last non-empty component before folding
    bool trailingSeparator = false;
};

// `folder` + '/' + `name`, with no doubled '/' after the root.
inline std::string joinPath(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (!path.ends_with('/'))
        path += '/';
    path += name;
    return path;
}

enum class Wildcards { refused, allowedInLast };

// ERROR_SUCCESS, or the error that refuses the path.
DWORD parseWindowsPath(const char* text, Wildcards wildcards, WindowsPath& out);

enum class TrailingSeparator { refused, allowed };

// Parses a path whose last component names the entry to open, create, remove
// or rename: that component must be a single name as written.
DWORD parseNamedPath(const char* text, TrailingSeparator trailing, WindowsPath& out);

// The Linux path of the drive root followed by the first `count` components,
// each looked up without regard to case while the folders exist.
std::string resolveComponents(const WindowsPath& path, size_t count);
inline std::string resolvePath(const WindowsPath& path) { return resolveComponents(path, path.components.size()); }

// The current directory: the drive form of the working directory when that
// lies under a drive, else the root of C:.
struct CurrentDirectory {
    char drive = 'C';
    std::vector<std::string> components;
};
CurrentDirectory currentDirectory();

} // namespace platform::detail
