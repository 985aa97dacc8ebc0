/*
 * Passes dropped files between threads through a table guarded by one mutex. postFileDrop stores a
 * drop under a fresh number and posts that number; takeFileDrop finds the entry, removes it and
 * calls deliverFileDrop.
 */
#include "FileDropRelay.h"

#include <platform/DropTarget.h>
#include <platform/Window.h>

#include "ThreadQueue.h"

#include <algorithm>
#include <mutex>

namespace platform::detail {

namespace {

struct PendingDrop {
    uintptr_t number;
    HWND hWnd;
    std::vector<std::string> files;
    POINT point;
    DWORD keyState;
};

struct PendingDrops {
    std::mutex mutex;
    std::vector<PendingDrop> drops;
    uintptr_t nextNumber = 1;
};

PendingDrops& pendingDrops()
{
    // Never deleted, so threads still running during exit can use it.
    static PendingDrops* pending = new PendingDrops;
    return *pending;
}

} // namespace

bool postFileDrop(HWND hWnd, std::vector<std::string> files, POINT point, DWORD keyState)
{
    if (!IsWindow(hWnd))
        return false;
    PendingDrops& pending = pendingDrops();
    uintptr_t number = 0;
    {
        const std::lock_guard lock(pending.mutex);
        // Drops of windows destroyed before their message was taken never come due.
        std::erase_if(pending.drops, [](const PendingDrop& drop) { return !IsWindow(drop.hWnd); });
        number = pending.nextNumber++;
        pending.drops.push_back({number, hWnd, std::move(files), point, keyState});
    }
    // Posted after the entry is stored, because the owning thread may take the message at once.
    return postToWindow(hWnd, kFileDropMessage, number, 0, false);
}

bool takeFileDrop(const MSG& msg)
{
    if (msg.message != kFileDropMessage)
        return false;
    PendingDrops& pending = pendingDrops();
    PendingDrop drop{};
    {
        const std::lock_guard lock(pending.mutex);
        const auto found = std::find_if(pending.drops.begin(), pending.drops.end(), [&](const PendingDrop& d) {
            return d.number == msg.wParam && d.hWnd == msg.hwnd;
        });
        // A drop message without an entry still counts as handled and so stays away from the
        // window procedure.
        if (found == pending.drops.end())
            return true;
        drop = std::move(*found);
        pending.drops.erase(found);
    }
    // Called without the lock, so a handler may post another drop. A refusal by the target changes
    // nothing here.
    deliverFileDrop(drop.hWnd, std::move(drop.files), drop.point, drop.keyState);
    return true;
}

} // namespace platform::detail
