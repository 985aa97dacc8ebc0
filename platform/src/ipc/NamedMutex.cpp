#include <platform/SingleInstance.h>
#include <platform/Thread.h>

#include "../UniqueFd.h"
#include "RuntimeFolder.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace {

using platform::detail::UniqueFd;

// Every handle of a name holds a shared flock on the name's lock file, so
// the mutex exists while any handle is open, in any process; flock locks
// belong to the open file, so handles within one process count alike.
class NamedMutex : public platform::KernelObject {
public:
    NamedMutex(UniqueFd lockFile, DWORD owner) : m_lockFile(std::move(lockFile)), m_owner(owner) {}

    bool release()
    {
        DWORD expected = GetCurrentThreadId();
        return m_owner.compare_exchange_strong(expected, 0);
    }

private:
    UniqueFd m_lockFile;
    std::atomic<DWORD> m_owner;
};

int lockRetrying(int fd, int operation)
{
    int result = 0;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

UniqueFd openLockFile(const std::string& path)
{
    return UniqueFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
}

HANDLE refuse()
{
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

} // namespace

HANDLE CreateMutex(void*, BOOL initialOwner, LPCSTR name)
{
    const DWORD owner = initialOwner ? GetCurrentThreadId() : 0;
    if (name == nullptr || name[0] == '\0') {
        SetLastError(ERROR_SUCCESS);
        return platform::toHandle(new NamedMutex(UniqueFd(), owner));
    }
    const auto folder = platform::detail::runtimeFolder();
    if (!folder)
        return refuse();
    // Creators take turns on the guard, so "nobody holds the name" and
    // "now I hold it" are one step for every process.
    const UniqueFd guard = openLockFile(*folder + "/kulisse-mutex.guard");
    UniqueFd lockFile = openLockFile(*folder + "/" + platform::detail::runtimeFileName("mutex", name, ".lock"));
    if (!guard || !lockFile || lockRetrying(guard.get(), LOCK_EX) != 0)
        return refuse();
    bool existed = false;
    if (lockRetrying(lockFile.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return refuse();
        existed = true;
    }
    if (lockRetrying(lockFile.get(), LOCK_SH) != 0)
        return refuse();
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return platform::toHandle(new NamedMutex(std::move(lockFile), existed ? 0 : owner));
}

BOOL ReleaseMutex(HANDLE mutex)
{
    auto* object = dynamic_cast<NamedMutex*>(platform::fromHandle(mutex));
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
