// Feeds arbitrary bytes to the registry file reader. Whatever it reads must
// format to a text that reads back as the same tree.

#include <platform/RegistryFile.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string once = platform::formatRegistryFile(platform::parseRegistryFile(text));
    platform::RegistryFileReport report;
    const std::string twice = platform::formatRegistryFile(platform::parseRegistryFile(once, &report));
    if (report.skippedLines != 0 || report.comments != 0 || once != twice)
        std::abort();
    return 0;
}
