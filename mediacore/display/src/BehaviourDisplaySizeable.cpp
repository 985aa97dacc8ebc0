/*
 * Turns the window's sizing messages into size changes of the display. clientSize holds the latest
 * size from the window, sizeChangedStep copies it to lastDisplaySize and reports it, and
 * displayStep applies lastDisplaySize to the display, so the two steps must run in that order.
 * During a drag the new size is just reported, at idle time, and the display follows once the drag
 * has ended.
 */
#include <mediacore/BehaviourDisplaySizeable.h>

#include <mediacore/BehaviourDisplayIdle.h>
#include <mediacore/DisplayNotify.h>

#include <appshell/MyWinNotify.h>

#include <platform/CWnd.h>
#include <platform/Messages.h>

#include <array>

namespace {

// WMSZ_LEFT 1 .. WMSZ_BOTTOMRIGHT 8 in Win32's order: left, right, top,
// top-left, top-right, bottom, bottom-left, bottom-right.
constexpr std::array<int32_t, 8> kEdgeFlags = {1, 4, 2, 3, 6, 8, 9, 12};

}  // namespace

int32_t BehaviourDisplaySizeable::edgeFlags(WPARAM edge)
{
    // An edge outside 1 to 8 gives 0. Edge 4, the top-left corner, reads index 3 and gives 3,
    // which is left 1 plus top 2.
    return edge >= 1 && edge <= kEdgeFlags.size() ? kEdgeFlags[edge - 1] : 0;
}

MSPoint BehaviourDisplaySizeable::displaySize() const
{
    return display != nullptr ? MSPoint(display->getW(), display->getH()) : MSPoint();
}

void BehaviourDisplaySizeable::post(uint32_t id, const MSPoint& a, const MSPoint& b, const MSPoint& c)
{
    // These notices are posted because no answer is read from them, unlike the query in onSizing.
    postObjectCallback(id, PRBasic<RBasic>(new DisplaySizeNotify(object, 0, a, b, c)));
}

bool BehaviourDisplaySizeable::cbBehaviour3A(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    auto* message = id == kMsgWindow ? dynamic_cast<WinNotify*>(param) : nullptr;
    if (message == nullptr)
        return BehaviourLink2::cbBehaviour3A(result, id, param, user);
    switch (message->message) {
    case WM_SIZING:
        onSizing(message->wParam, reinterpret_cast<RECT*>(message->lParam));
        // The rectangle was changed in place, and a result of 1 tells Windows that WM_SIZING was
        // processed.
        result = 1;
        return true;
    case WM_SIZE:
        // The low word is the width and the high word the height, so 0x01E00280 means 640 by 480.
        clientSize = MSPoint(static_cast<int32_t>(message->lParam & 0xFFFF),
                             static_cast<int32_t>((message->lParam >> 16) & 0xFFFF));
        if (!inSizeMove) {
            sizeChangedStep();
            displayStep();
        }
        break;
    case WM_ENTERSIZEMOVE: {
        inSizeMove = true;
        const MSPoint now = displaySize();
        post(kMsgSizeMoveBegins, now, now, now);
        break;
    }
    case WM_EXITSIZEMOVE: {
        inSizeMove = false;
        // Reports the last size before the end notice goes out, in case no idle step has done so
        // since it changed.
        sizeChangedStep();
        const MSPoint now = displaySize();
        post(kMsgSizeMoveEnds, now, now, now);
        displayStep();
        break;
    }
    default:
        break;
    }
    return BehaviourLink2::cbBehaviour3A(result, id, param, user);
}

bool BehaviourDisplaySizeable::cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // However many sizes came in since the last idle step, listeners hear of the latest one.
    if (id == kMsgIdleBegins && inSizeMove)
        sizeChangedStep();
    return BehaviourLink2::cbBehaviour2A(result, id, param, user);
}

void BehaviourDisplaySizeable::onSizing(WPARAM edge, RECT* dragged)
{
    if (dragged == nullptr)
        return;
    // What the window adds around its client area.
    MSPoint extra;
    if (CWnd* wnd = window != nullptr ? window->getWindow() : nullptr; wnd != nullptr && wnd->GetSafeHwnd()) {
        RECT outer{};
        RECT client{};
        wnd->GetWindowRect(&outer);
        wnd->GetClientRect(&client);
        // An outer size of 816 by 639 around a client area of 800 by 600 gives 16 by 39.
        extra = MSPoint((outer.right - outer.left) - (client.right - client.left),
                        (outer.bottom - outer.top) - (client.bottom - client.top));
    }
    const int32_t flags = edgeFlags(edge);
    const MSPoint proposed(dragged->right - dragged->left - extra.x, dragged->bottom - dragged->top - extra.y);
    PRBasic<DisplaySizeNotify> query(new DisplaySizeNotify(object, flags, displaySize(), proposed, proposed));
    int32_t answer = 0;
    // Sent, not posted, because listeners may change newSize and it is read straight afterwards.
    // If nobody touches it, the proposed size stands.
    sendObjectCallback(answer, kMsgSizeQuery, query);
    const MSPoint size = query->newSize;
    // The side opposite the dragged one stays put. Dragging the left edge with right at 1000, a
    // width of 640 and an extra of 16 puts left at 344.
    if (flags & kSizeLeft)
        dragged->left = dragged->right - size.x - extra.x;
    else
        dragged->right = dragged->left + size.x + extra.x;
    if (flags & kSizeTop)
        dragged->top = dragged->bottom - size.y - extra.y;
    else
        dragged->bottom = dragged->top + size.y + extra.y;
    clientSize = size;
}

void BehaviourDisplaySizeable::sizeChangedStep()
{
    if (clientSize == lastDisplaySize)
        return;
    lastDisplaySize = clientSize;
    post(kMsgSizeChanged, clientSize, clientSize, clientSize);
}

void BehaviourDisplaySizeable::displayStep()
{
    // The old size has to be read before setBaseSize replaces it, as the notice carries both.
    const MSPoint old = displaySize();
    if (display == nullptr || old == lastDisplaySize)
        return;
    display->setBaseSize(lastDisplaySize);
    post(kMsgDisplaySized, old, lastDisplaySize, lastDisplaySize);
}
