// The drive table behind platform/Drives.h, as the path mapping reads it.
#pragma once

#include <platform/WinTypes.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

struct DriveEntry {
    char letter;        // 'A'..'Z'
    std::string folder; // absolute, lexically normal, no trailing '/' except for "/"
    UINT type;
};

struct Drive {
    std::string folder; // absolute, lexically normal, UTF-8
    UINT type;
};

// A drive's registry value "type|folder", up to its first NUL; the folder is
// Windows-1252 text like every REG_SZ value. Nothing for a value of another
// form.
std::optional<Drive> parseDriveValue(std::string_view value);

// The folder of drive `letter` (either case); false when there is no such drive.
bool driveFolder(char letter, std::string& folder);

// All drives, in letter order.
std::vector<DriveEntry> driveList();

// `path` with "." and ".." folded and repeated or trailing '/' dropped;
// `path` must be absolute.
std::string normalLinuxPath(std::string_view path);

} // namespace platform::detail
