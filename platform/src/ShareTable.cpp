#include "ShareTable.h"

#include <platform/FileApi.h>

#include <cerrno>
#include <fcntl.h>

namespace platform::detail {
namespace {

// The Windows rule: each side's access must be shared by the other side.
bool conflicts(DWORD heldAccess, DWORD heldShare, DWORD access, DWORD share)
{
    return ((access & GENERIC_READ) && !(heldShare & FILE_SHARE_READ))
        || ((access & GENERIC_WRITE) && !(heldShare & FILE_SHARE_WRITE))
        || ((heldAccess & GENERIC_READ) && !(share & FILE_SHARE_READ))
        || ((heldAccess & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE));
}

// Two lock kinds stand for the share modes across processes: a handle that
// lets others read holds a shared lock, one that does not an exclusive lock.
// A shared lock needs a descriptor open for reading and an exclusive one a
// descriptor open for writing, so a read-only handle always holds a shared
// lock and a write-only handle an exclusive one; a handle without any access
// holds none. File systems without locks leave only the in-process check.
DWORD lockAgainstOthers(int fd, DWORD access, DWORD share)
{
    const bool readable = access & GENERIC_READ;
    const bool writable = access & GENERIC_WRITE;
    if (!readable && !writable)
        return ERROR_SUCCESS;
    const bool exclusive = writable && (!readable || !(share & FILE_SHARE_READ));
    struct flock lock = {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return ERROR_SUCCESS;
    return errno == EAGAIN || errno == EACCES ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
}

} // namespace

ShareTable& ShareTable::instance()
{
    // Never destroyed: handles held by other libraries' static objects may
    // be closed after this library's statics are gone.
    static ShareTable* const table = new ShareTable;
    return *table;
}

DWORD ShareTable::admit(FileKey key, DWORD access, DWORD share, int fd, uint64_t& ticket)
{
    std::lock_guard lock(m_mutex);
    const auto [first, last] = m_holders.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (conflicts(it->second.access, it->second.share, access, share))
            return ERROR_SHARING_VIOLATION;
    if (const DWORD error = lockAgainstOthers(fd, access, share))
        return error;
    ticket = m_nextTicket++;
    m_holders.emplace(key, Holder{ticket, access, share});
    return ERROR_SUCCESS;
}

void ShareTable::leave(FileKey key, uint64_t ticket, UniqueFd& fd)
{
    std::lock_guard lock(m_mutex);
    fd.reset();
    const auto [first, last] = m_holders.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second.ticket == ticket) {
            m_holders.erase(it);
            return;
        }
    }
}

} // namespace platform::detail
