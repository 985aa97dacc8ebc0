/*
 * Switches a display between windowed and fullscreen on a request message or a key press, and
 * passes a new size on to the display. A switch takes two steps: setFullscreen sends the window a
 * message carrying kSwitchRequest, and cbBehaviour3A changes the display's mode when that request
 * comes in from the window side.
 */
#include <mediacore/BehaviourDisplayFullscreen.h>

#include <mediacore/BehaviourDisplaySizeable.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/RootMessages.h>

#include <appshell/MyWinNotify.h>

#include <platform/CWnd.h>
#include <platform/MessageQueue.h>

namespace {

constexpr UINT kSwitchTimeout = 10000;

}  // namespace

void BehaviourDisplayFullscreen::behaviourObject2Changed()
{
    display = dynamic_cast<RDisplayDDraw*>(getBehaviourObject2());
    if (display != nullptr)
        display->setAutosize(true);
}

void BehaviourDisplayFullscreen::behaviourObject3Changed()
{
    window = dynamic_cast<int_MyWin*>(getBehaviourObject3());
    // With these two styles removed the user can neither maximise the window nor drag its border
    // to a new size.
    if (CWnd* wnd = window != nullptr ? window->getWindow() : nullptr; wnd != nullptr && wnd->GetSafeHwnd())
        wnd->ModifyStyle(WS_MAXIMIZEBOX | WS_THICKFRAME, 0);
}

bool BehaviourDisplayFullscreen::getFullscreen() const
{
    return display != nullptr && display->isFullscreen();
}

void BehaviourDisplayFullscreen::setFullscreen(bool on)
{
    // Past this test display is not null, which the redraw below relies on.
    if (on == getFullscreen() || display == nullptr)
        return;
    CWnd* wnd = window != nullptr ? window->getWindow() : nullptr;
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr)
        return;
    uintptr_t answer = 0;
    // Windows runs a window procedure on the thread that owns the window, so the mode changes
    // there while the caller waits for up to 10000 ms.
    SendMessageTimeout(wnd->GetSafeHwnd(), window->getZnMessage(), kSwitchRequest, on ? 1 : 0, SMTO_BLOCK,
                       kSwitchTimeout, &answer);
    display->redraw();
}

void BehaviourDisplayFullscreen::setSize(const MSPoint& wanted)
{
    // An unchanged size sends no notice. The new size is stored even without a display. Going from
    // 640 by 480 to 800 by 600 sends 640 by 480 as the old size and 800 by 600 twice.
    if (wanted == size)
        return;
    const MSPoint old = size;
    size = wanted;
    if (display != nullptr)
        display->setBaseSize(size);
    PRBasic<DisplaySizeNotify> sized(new DisplaySizeNotify(object, 0, old, size, size));
    int32_t result = 0;
    sendObjectCallback(result, kMsgDisplaySized, sized);
}

bool BehaviourDisplayFullscreen::cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    auto* request = dynamic_cast<DisplayRequestNotify*>(param);
    if (id == kMsgGetFullscreen || id == kMsgSetFullscreen) {
        // A param of another type changes nothing, yet the message still counts as handled.
        if (request != nullptr) {
            if (id == kMsgGetFullscreen)
                request->flag = getFullscreen() ? 1 : 0;
            else
                setFullscreen(request->flag != 0);
        }
        result = 0;
        return true;
    }
    return BehaviourLink2::cbBehaviourA(result, id, param, user);
}

bool BehaviourDisplayFullscreen::cbBehaviour3A(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    auto* message = id == kMsgCommand ? dynamic_cast<ZnMessageNotify*>(param) : nullptr;
    // lParam carries the wanted mode, 1 for fullscreen and 0 for windowed, as setFullscreen packed
    // it.
    if (message != nullptr && message->wParam == kSwitchRequest) {
        if (display != nullptr)
            display->setFullscreen(message->lParam != 0);
        result = 0;
        return true;
    }
    return BehaviourLink2::cbBehaviour3A(result, id, param, user);
}

bool BehaviourDisplayFullscreen::cbExternalA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // A param that is no KeyNotify, or a different key code, goes on to the base class.
    auto* key = id >= 0x03000000 && id <= kMsgKeyDown ? dynamic_cast<KeyNotify*>(param) : nullptr;
    if (key != nullptr && key->code == kToggleKey) {
        setFullscreen(!getFullscreen());
        result = 0;
        return true;
    }
    return BehaviourLink2::cbExternalA(result, id, param, user);
}
