#include "RuntimeFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::detail {

bool isPrivateFolder(const std::string& path, bool exactMode)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    const mode_t mode = info.st_mode & 07777;
    return exactMode ? mode == 0700 : (mode & 0077) == 0 && (mode & 0700) == 0700;
}

std::optional<std::string> runtimeFolder()
{
    // The XDG folder must be absolute and private; one that is not is
    // ignored, as the XDG rules say, in favour of our own folder.
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
        if (isPrivateFolder(xdg, false))
            return std::string(xdg);
    }
    const std::string own = "/tmp/kulisse-" + std::to_string(::geteuid());
    if (::mkdir(own.c_str(), 0700) == 0)
        ::chmod(own.c_str(), 0700);  // whatever the umask took away
    else if (errno != EEXIST)
        return std::nullopt;
    // Whoever made it (a stale folder of ours, or someone else ahead of us),
    // it is used only when it is exactly what we would have made.
    if (!isPrivateFolder(own, true))
        return std::nullopt;
    return own;
}

uint64_t fnv1a64(std::string_view bytes)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string runtimeFileName(std::string_view kind, std::string_view name, std::string_view suffix)
{
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a64(name)));
    std::string file = "kulisse-";
    file.append(kind).append("-").append(hex).append(suffix);
    return file;
}

} // namespace platform::detail
