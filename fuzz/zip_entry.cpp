// Opens arbitrary bytes as a zip archive and reads every entry it names.
// The bytes go to a file in a private folder that is made a drive, so the
// archive is reached through the same path mapping as a game's archives.
// Entry names are taken from every central-directory record found in the
// bytes, so damaged and made-up records are tried as well.

#include <vaultfs/ZipArchive.h>

#include <platform/Drives.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class FuzzFolder {
public:
    FuzzFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zip-entry-XXXXXX").string();
        if (!mkdtemp(pattern.data()) || !platform::addDrive('Z', pattern, DRIVE_FIXED))
            std::abort();
        folder = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string linuxArchive() const { return folder + "/input.zip"; }

private:
    std::string folder;
};

constexpr char kArchive[] = "Z:\\input.zip";
// A deflate stream can grow a thousandfold; each entry is read only this far.
constexpr int32_t kReadLimit = 1 << 20;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Names of central-directory records ("PK\1\2", name length at 28, name at 46).
std::set<std::string> recordedNames(const uint8_t* data, size_t size)
{
    std::set<std::string> names;
    constexpr size_t kHeader = 46;
    for (size_t at = 0; at + kHeader <= size; ++at) {
        if (data[at] != 'P' || data[at + 1] != 'K' || data[at + 2] != 1 || data[at + 3] != 2)
            continue;
        size_t length = le16(data + at + 28);
        if (length <= size - at - kHeader)
            names.emplace(reinterpret_cast<const char*>(data + at + kHeader), length);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzFolder folder;
    FILE* out = std::fopen(folder.linuxArchive().c_str(), "wb");
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
        std::abort();

    ZipArchive archive;
    if (!archive.openZip(kArchive))
        return 0;
    static char buffer[4096];
    for (const std::string& name : recordedNames(data, size)) {
        ZipIOFile* entry = archive.openFileInZip(name.c_str());
        if (!entry)
            continue;
        PRBasic<IFile> clone(entry->clone());
        int32_t total = 0;
        while (total < kReadLimit && !entry->isEof()) {
            int32_t wanted = entry->getLength() - entry->getPos();
            wanted = wanted <= 0 ? 1 : (wanted < static_cast<int32_t>(sizeof buffer) ? wanted : sizeof buffer);
            if (!entry->read(buffer, wanted))
                break;
            total += wanted;
        }
        archive.closeFileInZip();
        if (clone->read(buffer, 1))
            std::abort();  // a closed entry's clone must be cut off
    }
    return 0;
}
