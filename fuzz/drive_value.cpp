// Feeds arbitrary bytes to the reader of a drive's registry value, as a
// hand-edited or foreign registry file holds it. A value it takes names a
// known drive type and an absolute, lexically normal folder without NUL.

#include "../platform/src/DriveTable.h"

#include <platform/Drives.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace platform::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto drive = parseDriveValue(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!drive)
        return 0;
    const bool knownType = drive->type == DRIVE_REMOVABLE || drive->type == DRIVE_FIXED ||
                           drive->type == DRIVE_REMOTE || drive->type == DRIVE_CDROM;
    const std::string& folder = drive->folder;
    if (!knownType || folder.empty() || folder[0] != '/' || folder.find('\0') != std::string::npos ||
        normalLinuxPath(folder) != folder || folder.find("/./") != std::string::npos ||
        folder.find("/../") != std::string::npos || folder.find("//") != std::string::npos)
        std::abort();
    return 0;
}
