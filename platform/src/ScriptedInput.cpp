/*
 * Turns scripted mouse, keyboard and window events into the messages a window would get from
 * Win32. Mouse and key functions first update the shared cursor and key state, then build the
 * message from it, so that order matters. Window functions change the record in the WindowTable
 * first and post only if the window was found; resizes go through the sizing relay instead. Double
 * clicks are recognised here, from the last press remembered across calls.
 */
#include <platform/ScriptedInput.h>

#include <platform/Clock.h>
#include <platform/Cursor.h>
#include <platform/Keyboard.h>
#include <platform/Messages.h>
#include <platform/Window.h>

#include "InputState.h"
#include "KeyboardInternal.h"
#include "SizingRelay.h"
#include "ThreadQueue.h"
#include "WindowTable.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

using namespace platform::detail;

namespace {

// The limits for a second press: at most this many milliseconds later and this many pixels away on
// each axis, both inclusive.
constexpr DWORD kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 2;

// The press a following one is compared with. The mutex guards all the other fields; valid is
// false until a first press and again after a completed double click.
struct LastClick {
    std::mutex mutex;
    bool valid = false;
    platform::MouseButton button = platform::MouseButton::Left;
    HWND hWnd = nullptr;
    DWORD time = 0;
    POINT position{};
};

LastClick& lastClick()
{
    // Allocated once and not destroyed, so it stays usable while other static objects are torn
    // down.
    static LastClick* click = new LastClick;
    return *click;
}

// Reads the key state as it is now, so a button's own change must be recorded before this is
// called.
WPARAM mouseKeyFlags()
{
    WPARAM flags = 0;
    if (asyncKeyDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (asyncKeyDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (asyncKeyDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (asyncKeyDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (asyncKeyDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

LPARAM clientPosition(POINT p)
{
    // Packs x into the low and y into the high 16 bits. Negative coordinates, possible under
    // capture, keep their two's complement form: x = -5 is stored as 0xFFFB and reads back as -5
    // through a signed short.
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y)));
}

// The window that gets a mouse message at client point (x, y) of hWnd, with
// the point in its client coordinates; moves the cursor there.
HWND mouseTarget(HWND hWnd, int x, int y, POINT& client)
{
    POINT screen{x, y};
    ClientToScreen(hWnd, &screen);
    setCursorPosition(screen);
    // A window holding the capture gets the message even if the point was given for another one,
    // so the point goes through screen coordinates into the target's own.
    const HWND capture = currentCapture();
    const HWND target = capture != nullptr ? capture : hWnd;
    client = screen;
    ScreenToClient(target, &client);
    return target;
}

// False also for a handle the table doesn't know.
bool classHasDoubleClicks(HWND hWnd)
{
    const auto window = WindowTable::instance().find(hWnd);
    return window && (window->windowClass->style & CS_DBLCLKS) != 0;
}

BYTE buttonKey(platform::MouseButton button)
{
    switch (button) {
    case platform::MouseButton::Left:
        return VK_LBUTTON;
    case platform::MouseButton::Right:
        return VK_RBUTTON;
    case platform::MouseButton::Middle:
        return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

UINT buttonMessage(platform::MouseButton button, bool down, bool doubleClick)
{
    const UINT base = button == platform::MouseButton::Left    ? WM_LBUTTONDOWN
                      : button == platform::MouseButton::Right ? WM_RBUTTONDOWN
                                                                : WM_MBUTTONDOWN;
    // In Win32 each button's down, up and double-click messages are consecutive numbers: for the
    // left button 0x201, 0x202 and 0x203.
    return doubleClick ? base + 2 : down ? base : base + 1;
}

// Whether this press completes a double click; remembers it otherwise.
bool isDoubleClick(HWND hWnd, platform::MouseButton button, POINT position)
{
    LastClick& last = lastClick();
    const std::lock_guard lock(last.mutex);
    // The tick count is unsigned, so the difference below stays right when the counter wraps: a
    // press at 0xFFFFFFF0 and one at 0x10 are 32 ms apart.
    const DWORD now = GetTickCount();
    const bool twice = last.valid && last.button == button && last.hWnd == hWnd &&
                       now - last.time <= kDoubleClickTime &&
                       std::abs(position.x - last.position.x) <= kDoubleClickDistance &&
                       std::abs(position.y - last.position.y) <= kDoubleClickDistance;
    if (twice) {
        last.valid = false;  // a third press starts over
        return true;
    }
    // A press that doesn't match, such as one too late or with another button, becomes the first
    // press of a possible new pair.
    last.valid = true;
    last.button = button;
    last.hWnd = hWnd;
    last.time = now;
    last.position = position;
    return false;
}

// Finds the left or right variant of a modifier. Right Shift has its own scan code, 0x36, while
// right Control and right Alt differ from the left ones by the extended bit 0x100. Other keys give
// 0, for no side.
BYTE sideKeyOfScan(BYTE virtualKey, UINT scanCode)
{
    switch (virtualKey) {
    case VK_SHIFT:
        return scanCode == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return (scanCode & 0x100) != 0 ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return (scanCode & 0x100) != 0 ? VK_RMENU : VK_LMENU;
    default:
        return 0;
    }
}

// Records the key's new state, then packs lParam as Win32 does: repeat count in bits 0-15, scan
// code in 16-23, then the flags. A first press of right Control, scan code 0x11D, gives
// 0x011D0001; its release adds bits 30 and 31, giving 0xC11D0001.
void postKey(HWND hWnd, BYTE virtualKey, UINT scanCode, bool down, WORD repeatCount)
{
    const bool wasDown = setAsyncKey(virtualKey, sideKeyOfScan(virtualKey, scanCode), down);
    // The state is already updated, so on Alt's own release asyncKeyDown may say it is up;
    // comparing the key itself still counts it as an Alt event.
    const bool alt = virtualKey == VK_MENU || asyncKeyDown(VK_MENU);
    // Alt with Control held is ordinary input, as AltGr needs; Alt without Control, and F10 in any
    // case, use the WM_SYSKEY messages.
    const bool system = (alt && !asyncKeyDown(VK_CONTROL)) || virtualKey == VK_F10;
    // A repeat count of 0 is sent as 1.
    uint32_t data = std::max<WORD>(repeatCount, 1);
    data |= (scanCode & 0xFF) << 16;
    if ((scanCode & 0x100) != 0)
        data |= 1u << 24;
    // F10 pressed without Alt is a system key too, but must not carry the Alt flag.
    if (system && alt)
        data |= 1u << 29;
    // Bit 30 tells the previous state: set for an auto-repeated press and for every release.
    if (wasDown || !down)
        data |= 1u << 30;
    if (!down)
        data |= 1u << 31;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Going through int32_t sign-extends bit 31 where LPARAM is wider than 32 bits, so a release
    // has a negative lParam.
    postToWindow(hWnd, message, virtualKey, static_cast<LPARAM>(static_cast<int32_t>(data)), true);
}

} // namespace

namespace platform {

void inputMouseMove(HWND hWnd, int x, int y)
{
    POINT client{};
    const HWND target = mouseTarget(hWnd, x, y, client);
    postToWindow(target, WM_MOUSEMOVE, mouseKeyFlags(), clientPosition(client), true);
}

void inputMouseButton(HWND hWnd, MouseButton button, bool down, int x, int y)
{
    POINT client{};
    const HWND target = mouseTarget(hWnd, x, y, client);
    // Must come before mouseKeyFlags, so that a press carries its own button's flag and a release
    // no longer does.
    setAsyncKey(buttonKey(button), 0, down);
    // isDoubleClick stands before the class check so that each press is remembered, even for a
    // class without CS_DBLCLKS. Releases skip both.
    const bool doubleClick = down && isDoubleClick(target, button, client) && classHasDoubleClicks(target);
    postToWindow(target, buttonMessage(button, down, doubleClick), mouseKeyFlags(), clientPosition(client), true);
}

void inputMouseWheel(HWND hWnd, int delta)
{
    const HWND capture = currentCapture();
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so the cursor
    // position is used unconverted.
    const POINT screen = cursorPosition();
    // Clamping keeps the sign: 40000 becomes 32767, where a bare cast to SHORT would give -25536.
    const auto wheel = static_cast<SHORT>(std::clamp(delta, -32768, 32767));
    postToWindow(capture != nullptr ? capture : hWnd, WM_MOUSEWHEEL,
                 MAKEWPARAM(static_cast<WORD>(mouseKeyFlags()), static_cast<WORD>(wheel)),
                 clientPosition(screen), true);
}

void inputKey(HWND hWnd, UINT scanCode, bool down, WORD repeatCount)
{
    const BYTE virtualKey = virtualKeyOfScanCode(scanCode);
    // A scan code without a virtual key is dropped, with no state change and no message.
    if (virtualKey == 0)
        return;
    // On the German layout right Alt acts as AltGr and brings a left Control with it. Control is
    // pressed first, so that it already counts as held when the Alt press is classified in
    // postKey.
    const bool altGr = scanCode == 0x138 && keyboardLayout() == KeyboardLayout::German;
    if (altGr && down)
        postKey(hWnd, VK_CONTROL, 0x1D, true, repeatCount);
    if (altGr && !down)
        postKey(hWnd, VK_CONTROL, 0x1D, false, 1);
    postKey(hWnd, virtualKey, scanCode, down, repeatCount);
}

void inputWindowResized(HWND hWnd, int width, int height)
{
    const auto window = WindowTable::instance().find(hWnd);
    if (!window)
        return;
    // The top left corner stays where the record has it, so this acts as a drag of the bottom
    // right corner. Negative sizes count as 0.
    const RECT& at = window->rect;
    inputWindowSizing(hWnd, WMSZ_BOTTOMRIGHT,
                      RECT{at.left, at.top, at.left + std::max(width, 0), at.top + std::max(height, 0)});
}

void inputWindowSizing(HWND hWnd, WPARAM edge, const RECT& proposed)
{
    postSizing(hWnd, edge, proposed);
}

void inputWindowMaximized(HWND hWnd, bool maximized)
{
    RECT rect{};
    // The rectangle is copied out inside the update and used only after it. It isn't changed here,
    // so WM_SIZE reports the size already on record.
    const bool known = WindowTable::instance().update(hWnd, [&](WindowRecord& w) {
        w.maximized = maximized;
        w.needsPaint = true;
        rect = w.rect;
    });
    if (known) {
        postToWindow(hWnd, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)),
                     false);
    }
}

void inputWindowMoved(HWND hWnd, int x, int y)
{
    const bool known = WindowTable::instance().update(hWnd, [&](WindowRecord& w) {
        // The far edges must move first, while left and top still hold the old place. With left
        // 10, right 110 and x = 30, right becomes 130 and then left 30, which keeps the width of
        // 100.
        w.rect.right += x - w.rect.left;
        w.rect.bottom += y - w.rect.top;
        w.rect.left = x;
        w.rect.top = y;
    });
    if (known)
        postToWindow(hWnd, WM_MOVE, 0, clientPosition(POINT{x, y}), false);
}

void inputWindowActivated(HWND hWnd, bool active)
{
    if (active)
        SetForegroundWindow(hWnd);
    // The focus message follows only if the activation message could be posted.
    if (postToWindow(hWnd, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0, false))
        postToWindow(hWnd, active ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, false);
}

void inputWindowMinimized(HWND hWnd, bool minimized)
{
    RECT rect{};
    const bool known = WindowTable::instance().update(hWnd, [&](WindowRecord& w) {
        w.iconic = minimized;
        rect = w.rect;
        // Only a restored window is marked for painting.
        if (!minimized)
            w.needsPaint = true;
    });
    if (!known)
        return;
    // A minimized window reports size 0 by 0; its record keeps the real rectangle, which the
    // restore then reports.
    const LPARAM size = minimized ? 0
                                  : MAKELPARAM(static_cast<WORD>(rect.right - rect.left),
                                               static_cast<WORD>(rect.bottom - rect.top));
    postToWindow(hWnd, WM_SIZE, minimized ? SIZE_MINIMIZED : SIZE_RESTORED, size, false);
}

void inputWindowCloseRequested(HWND hWnd)
{
    postToWindow(hWnd, WM_CLOSE, 0, 0, false);
}

void inputWindowExposed(HWND hWnd)
{
    InvalidateRect(hWnd, nullptr, FALSE);
}

} // namespace platform
