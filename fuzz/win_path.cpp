// Feeds arbitrary bytes to the Windows path mapping, as paths read from game
// data reach it. Whatever the bytes, a mapped path stays inside the drive
// folders, and mapping it back and forth again gives the same Linux path.

#include <platform/Drives.h>
#include <platform/WinPath.h>

#include "support/FuzzHome.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A private home holding a few names that differ only in letter case; C: is
// the home and D: a folder inside it, so both drives resolve real entries.
class Sandbox : public FuzzHome {
public:
    Sandbox()
    {
        std::filesystem::create_directories(home() + "/Data/Sub");
        std::filesystem::create_directories(home() + "/DATA");
        std::ofstream(home() + "/Data/ReadMe.TXT") << "x";
        platform::addDrive('D', home() + "/Data", DRIVE_CDROM);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Sandbox sandbox;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string mapped;
    if (!platform::linuxPath(text.c_str(), mapped))
        return 0;
    const std::string& home = sandbox.home();
    if (mapped.compare(0, home.size(), home) != 0 || (mapped.size() > home.size() && mapped[home.size()] != '/'))
        std::abort();
    std::string windows;
    std::string again;
    if (!platform::windowsPath(mapped.c_str(), windows) || !platform::linuxPath(windows.c_str(), again)
        || again != mapped)
        std::abort();
    return 0;
}
