// The drive table behind platform/Drives.h, as the path mapping reads it.
#pragma once

#include <platform/WinTypes.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

struct DriveEntry {
    char letter;        // 'A'..'Z'
    std::string folder; // absolute, lexically normal, no trailing '/' except for "/"
    UINT type;
};

// The folder of drive `letter` (either case); false when there is no such drive.
bool driveFolder(char letter, std::string& folder);

// All drives, in letter order.
std::vector<DriveEntry> driveList();

// `path` with "." and ".." folded and repeated or trailing '/' dropped;
// `path` must be absolute.
std::string normalLinuxPath(std::string_view path);

} // namespace platform::detail
