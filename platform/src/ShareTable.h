// The share modes of open files: which handles of this process hold which
// file, and the open-file-description lock each handle holds against other
// processes. Thread-safe.
#pragma once

#include "UniqueFd.h"

#include <platform/WinTypes.h>

#include <compare>
#include <cstdint>
#include <map>
#include <mutex>
#include <sys/types.h>

namespace platform::detail {

struct FileKey {
    dev_t device;
    ino_t inode;
    friend auto operator<=>(const FileKey&, const FileKey&) = default;
};

class ShareTable {
public:
    static ShareTable& instance();

    // Admits a handle with `access` and `share` on the file open as `fd`:
    // ERROR_SHARING_VIOLATION when a handle of this process or a lock of
    // another process stands against it, else ERROR_SUCCESS and `ticket`
    // names the entry for leave().
    DWORD admit(FileKey key, DWORD access, DWORD share, int fd, uint64_t& ticket);

    // Closes `fd` (which drops its lock) and forgets the entry, both under the
    // table's lock so that no other open sees one without the other.
    void leave(FileKey key, uint64_t ticket, UniqueFd& fd);

private:
    struct Holder {
        uint64_t ticket;
        DWORD access;
        DWORD share;
    };

    std::mutex m_mutex;
    std::multimap<FileKey, Holder> m_holders;
    uint64_t m_nextTicket = 1;
};

} // namespace platform::detail
