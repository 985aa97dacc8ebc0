// The Windows path model: the engine names files with Windows paths
// ("C:\Screenshot0001.bmp", "Common\Cursor\CursorArrow.ani") in Windows-1252,
// and these calls map them onto the Linux file system and back.
//
// - The drive letter selects a drive of the drive table (platform/Drives.h).
// - '\' and '/' both separate components. "." and ".." are folded before the
//   path is resolved and never climb above the drive's root.
// - A path without a drive is relative to the current directory: the Windows
//   form of the process's working directory when that lies under a drive,
//   else the root of C:. A path that starts with one separator starts at the
//   root of the current directory's drive; "D:name" is relative to the
//   current directory when that lies on D:, else to the root of D:.
// - Each component is looked up in the real folder without regard to case:
//   the exact spelling wins, else the first matching name in byte order.
//   Components that do not exist stay as written, so new files can be made.
// - Names are Windows-1252 inside the engine and UTF-8 on disk.
// - UNC paths ("\\server\share") are refused with ERROR_BAD_PATHNAME.
//
// All calls are thread-safe. Failures set GetLastError().
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The Linux path of `windowsPath`, for libraries that open files themselves.
// False (ERROR_BAD_PATHNAME, ERROR_PATH_NOT_FOUND for an unknown drive or an
// empty path, ERROR_INVALID_NAME for wildcards) when it cannot be mapped.
bool linuxPath(const char* windowsPath, std::string& out);

// The Windows form of a Linux path ("D:\Maps\Room1.dat"), relative paths
// taken from the working directory. The drive whose folder is the longest
// one holding the path wins. False for a path under no drive
// (ERROR_PATH_NOT_FOUND) and for one whose names have no Windows-1252 form
// or hold a '\', '*' or '?' (ERROR_INVALID_NAME).
bool windowsPath(const char* linuxPath, std::string& out);

// Whether `name` can stand as a single path component where a file or folder
// is created, renamed, removed or opened inside a folder: not empty, not "."
// or "..", and holding none of '\', '/', '*', '?' and NUL.
bool isSingleComponentName(std::string_view name);

} // namespace platform
