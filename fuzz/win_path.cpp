// Feeds arbitrary bytes to the Windows path mapping, as paths read from game
// data reach it. Whatever the bytes, a mapped path stays inside the drive
// folders, and mapping it back and forth again gives the same Linux path.

#include <platform/Drives.h>
#include <platform/WinPath.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// A private home holding a few names that differ only in letter case; C: is
// the home and D: a folder inside it, so both drives resolve real entries.
class Sandbox {
public:
    Sandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kulisse-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_home = pattern;
        std::filesystem::create_directories(m_home + "/Data/Sub");
        std::filesystem::create_directories(m_home + "/DATA");
        std::ofstream(m_home + "/Data/ReadMe.TXT") << "x";
        setenv("HOME", m_home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_home + "/.config").c_str(), 1);
        unsetenv("KULISSE_HKLM");
        platform::reloadDrives();
        platform::addDrive('D', m_home + "/Data", DRIVE_CDROM);
    }
    ~Sandbox()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
    const std::string& home() const { return m_home; }

private:
    std::string m_home;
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
