/*
 * Replaces a file as a whole: the new bytes go to a temporary file, are flushed to disk and only
 * then renamed over the target, so other processes find either the old contents or the complete
 * new ones. Temporaries share a name prefix, by which leftovers of an interrupted save can be
 * listed and removed later.
 */
#include "AtomicFile.h"

#include <platform/CrashPoint.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kTemporarySuffix = ".tmp-";

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Forgets the descriptor before closing it, so the destructor cannot close a number that has
    // since been reused. The result matters because close can report a delayed write error.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        platform::crashPoint();
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure too; retrying it could loop forever.
        if (written <= 0)
            return false;
        // A write may be partial: if 4 of 10 bytes went out, the next round sends the other 6.
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool writeAndSync(FileDescriptor& file, std::string_view contents)
{
    if (!writeAll(file.get(), contents))
        return false;
    platform::crashPoint();
    return ::fsync(file.get()) == 0 && file.close();
}

} // namespace

namespace platform {

bool createParentFolder(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error))
        return true;
    platform::crashPoint();
    std::filesystem::create_directories(folder, error);
    return !error;
}

bool replaceFileAtomically(const std::string& path, std::string_view contents, const std::string& temporaryBase)
{
    if (!createParentFolder(path))
        return false;

    // mkostemp overwrites the six X's in place, so afterwards this string holds the real name for
    // rename and unlink. The base must lie on the target's file system, since rename cannot cross
    // to another.
    std::string temporary = temporaryBase + kTemporarySuffix + "XXXXXX";
    platform::crashPoint();
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0)
        return false;
    bool placed = writeAndSync(file, contents);
    if (placed) {
        platform::crashPoint();
        placed = ::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!placed) {
        platform::crashPoint();
        ::unlink(temporary.c_str());
        return false;
    }
    // The new file is in place now; a failing folder flush only weakens
    // durability, so it does not turn the save into a failure.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    FileDescriptor directory(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        platform::crashPoint();
        ::fsync(directory.get());
    }
    return true;
}

std::vector<std::string> temporaryFiles(const std::string& temporaryBase)
{
    const std::filesystem::path base(temporaryBase);
    const std::string prefix = base.filename().string() + kTemporarySuffix;
    const std::filesystem::path folder = base.has_parent_path() ? base.parent_path() : std::filesystem::path(".");
    std::vector<std::string> files;
    std::error_code error;
    std::error_code ignored;
    // A folder that cannot be opened gives an empty list; an error midway keeps the names found so
    // far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(prefix, 0) == 0 && it->is_regular_file(ignored))
            files.push_back(it->path().string());
    return files;
}

void removeTemporaryFiles(const std::string& temporaryBase)
{
    // Matches by prefix alone, so a save still running with this base would lose its temporary.
    for (const std::string& file : temporaryFiles(temporaryBase)) {
        platform::crashPoint();
        ::unlink(file.c_str());
    }
}

} // namespace platform
