/*
 * Carries a proposed window rectangle from the thread that sees a resize to the one that
 * dispatches the window's messages. postSizing stores the proposal under a fresh number and posts
 * that number; takeSizing removes the entry again and plays the whole size-move sequence with it.
 * The list of pending entries is shared under one mutex, which is never held while messages are
 * sent.
 */
#include "SizingRelay.h"

#include "ThreadQueue.h"

#include <platform/MessageQueue.h>
#include <platform/Window.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::detail {

namespace {

// Posted messages carry this in lParam, beside their number in wParam, so
// a WM_ENTERSIZEMOVE posted by anyone else is left alone.
constexpr LPARAM kSizingMark = 0x53495A45;

struct PendingSizing {
    WPARAM number;
    HWND hWnd;
    WPARAM edge;
    RECT proposed;
    POINT from;  // the window's place when the resize was seen
};

struct PendingSizings {
    std::mutex mutex;
    std::vector<PendingSizing> sizings;
    WPARAM next = 1;
};

PendingSizings& pendingSizings()
{
    static PendingSizings pending;
    return pending;
}

} // namespace

bool postSizing(HWND hWnd, WPARAM edge, const RECT& proposed)
{
    RECT at{};
    if (!GetWindowRect(hWnd, &at))
        return false;
    PendingSizings& pending = pendingSizings();
    WPARAM number = 0;
    {
        const std::lock_guard lock(pending.mutex);
        number = pending.next++;
        // Stored before posting, because the receiving thread may dispatch the message at once and
        // must find the entry.
        pending.sizings.push_back(PendingSizing{number, hWnd, edge, proposed, POINT{at.left, at.top}});
    }
    if (postToWindow(hWnd, WM_ENTERSIZEMOVE, number, kSizingMark, false))
        return true;
    const std::lock_guard lock(pending.mutex);
    // Removed by number, not position, since other threads may have added or taken entries after
    // the lock was released.
    std::erase_if(pending.sizings, [&](const PendingSizing& s) { return s.number == number; });
    return false;
}

bool takeSizing(const MSG& msg)
{
    if (msg.message != WM_ENTERSIZEMOVE || msg.lParam != kSizingMark)
        return false;
    PendingSizings& pending = pendingSizings();
    PendingSizing sizing{};
    {
        // The lock ends with this block: the window procedure called below may itself lead to
        // postSizing, which locks the same mutex.
        const std::lock_guard lock(pending.mutex);
        const auto found = std::find_if(pending.sizings.begin(), pending.sizings.end(), [&](const PendingSizing& s) {
            return s.number == msg.wParam && s.hWnd == msg.hwnd;
        });
        // The message bears the relay's mark, so it is consumed even when its entry is gone.
        if (found == pending.sizings.end())
            return true;
        sizing = *found;
        pending.sizings.erase(found);
    }
    RECT at{};
    if (!GetWindowRect(sizing.hWnd, &at))
        return true;
    // A move seen after the resize moves the proposal with it.
    const LONG dx = at.left - sizing.from.x;
    // Proposed while the window was at x = 10 and run when it is at 30, a left edge of 10 and
    // right edge of 210 become 30 and 230; the size stays.
    const LONG dy = at.top - sizing.from.y;
    RECT rect{sizing.proposed.left + dx, sizing.proposed.top + dy, sizing.proposed.right + dx,
              sizing.proposed.bottom + dy};
    SendMessage(sizing.hWnd, WM_ENTERSIZEMOVE, 0, 0);
    // The window procedure may alter rect through this pointer, so the final place is read from it
    // only afterwards.
    SendMessage(sizing.hWnd, WM_SIZING, sizing.edge, reinterpret_cast<LPARAM>(&rect));
    SetWindowPos(sizing.hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(sizing.hWnd, nullptr, TRUE);
    SendMessage(sizing.hWnd, WM_EXITSIZEMOVE, 0, 0);
    return true;
}

} // namespace platform::detail
