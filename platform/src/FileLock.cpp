#include "FileLock.h"

#include <platform/CrashPoint.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace {

using platform::detail::UniqueFd;

UniqueFd lockFile(const std::string& path, int operation)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd && errno == ENOENT) {
        platform::crashPoint();
        fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
    }
    if (!fd)
        return fd;
    int result = 0;
    do
        result = ::flock(fd.get(), operation);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        fd.reset();
    return fd;
}

} // namespace

namespace platform::detail {

UniqueFd lockShared(const std::string& path) { return lockFile(path, LOCK_SH); }

UniqueFd tryLockExclusive(const std::string& path) { return lockFile(path, LOCK_EX | LOCK_NB); }

} // namespace platform::detail
