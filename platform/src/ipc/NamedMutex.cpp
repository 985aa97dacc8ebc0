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

// The lock file's descriptor holds the flock for as long as the handle is
// open; flock locks belong to the open file, so a second CreateMutex of the
// same name in this process sees the mutex as taken, as Win32 does.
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

} // namespace

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name)
{
    const DWORD owner = initialOwner ? GetCurrentThreadId() : 0;
    if (name == nullptr || name[0] == '\0') {
        SetLastError(ERROR_SUCCESS);
        return platform::toHandle(new NamedMutex(UniqueFd(), owner));
    }
    const auto folder = platform::detail::runtimeFolder();
    if (!folder) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::string path = *folder + "/" + platform::detail::runtimeFileName("mutex", name, ".lock");
    UniqueFd lockFile(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lockFile) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int locked = 0;
    do
        locked = ::flock(lockFile.get(), LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno != EWOULDBLOCK) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        // Another handle keeps the mutex; this one does not own it.
        SetLastError(ERROR_ALREADY_EXISTS);
        return platform::toHandle(new NamedMutex(UniqueFd(), 0));
    }
    SetLastError(ERROR_SUCCESS);
    return platform::toHandle(new NamedMutex(std::move(lockFile), owner));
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
