// Feeds arbitrary bytes to the user hive's loader end to end: the bytes are
// the file hkcu, the registry loads it, setting one value saves it, and a
// fresh load must find every value of the first load plus the one set. When
// the first file held lines a save drops (skipped lines, comments), hkcu.bak
// must hold it exactly as it was; no temporary file may be left.

#include <platform/Registry.h>
#include <platform/RegistryFile.h>

#include "support/FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr const char* kValueName = "fuzz roundtrip";
constexpr BYTE kValue[] = {0x66, 0x00, 0xFF};

// The private folder the user hive lives in while the target runs.
class HiveFolder {
public:
    HiveFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "fuzz-registry-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        setenv("KULISSE_HKLM", (m_root / "hklm").c_str(), 1);
        fs::create_directories(m_root / "kulisse");
    }
    ~HiveFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    HiveFolder(const HiveFolder&) = delete;
    HiveFolder& operator=(const HiveFolder&) = delete;

    fs::path file(const char* name) const { return m_root / "kulisse" / name; }
    fs::path folder() const { return m_root / "kulisse"; }

private:
    fs::path m_root;
};

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const HiveFolder hive;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::error_code ignored;
    fs::remove(hive.file("hkcu.bak"), ignored);
    std::ofstream(hive.file("hkcu"), std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    // What the first load finds, and the change the save adds to it.
    platform::RegistryFileReport report;
    platform::RegistryKey expected = platform::parseRegistryFile(text, &report);
    expected.child("Software");
    expected.setValue(kValueName, REG_BINARY, std::vector<BYTE>(std::begin(kValue), std::end(kValue)));

    platform::registryReload();
    check(RegSetValueEx(HKEY_CURRENT_USER, kValueName, 0, REG_BINARY, kValue, sizeof(kValue)) == ERROR_SUCCESS);
    platform::registryReload();

    platform::RegistryFileReport again;
    const std::string saved = contentsOf(hive.file("hkcu"));
    check(platform::formatRegistryFile(platform::parseRegistryFile(saved, &again))
          == platform::formatRegistryFile(expected));
    check(again.skippedLines == 0 && again.comments == 0);
    const bool dropped = report.skippedLines != 0 || report.comments != 0;
    check(fs::exists(hive.file("hkcu.bak")) == dropped);
    if (dropped)
        check(contentsOf(hive.file("hkcu.bak")) == text);
    for (const auto& entry : fs::directory_iterator(hive.folder()))
        check(entry.path().filename().string().rfind("hkcu.tmp-", 0) != 0);
    return 0;
}
