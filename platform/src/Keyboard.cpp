#include <platform/Keyboard.h>

#include "InputState.h"
#include "KeyboardInternal.h"
#include "KeyboardLayouts.h"
#include "ThreadQueue.h"

#include <platform/Messages.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace platform::detail;

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

std::mutex layoutMutex;
bool layoutChosen = false;
platform::KeyboardLayout layoutInUse = platform::KeyboardLayout::German;

struct AsyncKeys {
    std::mutex mutex;
    std::array<BYTE, 256> state{};
    AsyncKeys() { state[VK_NUMLOCK] = kToggled; }  // the keypad types digits
};

AsyncKeys& asyncKeys()
{
    static AsyncKeys* keys = new AsyncKeys;
    return *keys;
}

thread_local BYTE waitingDeadKey = 0;

// The left/right key behind a generic Shift, Ctrl or Alt message.
BYTE sideKeyOf(BYTE virtualKey, LPARAM lParam)
{
    const auto data = static_cast<uint32_t>(lParam);
    const bool extended = (data & 0x01000000) != 0;
    switch (virtualKey) {
    case VK_SHIFT:
        return ((data >> 16) & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return 0;
    }
}

void press(std::array<BYTE, 256>& state, BYTE key, bool down)
{
    if (down) {
        if ((state[key] & kDown) == 0)
            state[key] ^= kToggled;
        state[key] |= kDown;
    } else {
        state[key] &= static_cast<BYTE>(~kDown);
    }
}

// Shift, Ctrl and Alt stay down while either side is.
void pressWithSide(std::array<BYTE, 256>& state, BYTE key, BYTE side, bool down)
{
    if (side == 0) {
        press(state, key, down);
        return;
    }
    press(state, side, down);
    const BYTE other = side == VK_LSHIFT ? VK_RSHIFT : side == VK_RSHIFT ? VK_LSHIFT
                       : side == VK_LCONTROL ? VK_RCONTROL : side == VK_RCONTROL ? VK_LCONTROL
                       : side == VK_LMENU ? VK_RMENU : VK_LMENU;
    press(state, key, down || (state[other] & kDown) != 0);
}

} // namespace

namespace platform {

KeyboardLayout keyboardLayout()
{
    const std::lock_guard lock(layoutMutex);
    if (!layoutChosen) {
        const char* setting = std::getenv("KULISSE_KEYBOARD");
        layoutInUse = setting != nullptr && std::strcmp(setting, "us") == 0 ? KeyboardLayout::US : KeyboardLayout::German;
        layoutChosen = true;
    }
    return layoutInUse;
}

void setKeyboardLayout(KeyboardLayout layout)
{
    const std::lock_guard lock(layoutMutex);
    layoutInUse = layout;
    layoutChosen = true;
    waitingDeadKey = 0;
}

BYTE virtualKeyOfScanCode(UINT scanCode)
{
    return layoutVirtualKey(keyboardLayout(), scanCode, numLockOn());
}

} // namespace platform

namespace platform::detail {

void applyInputToKeyState(std::array<BYTE, 256>& state, const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const auto key = static_cast<BYTE>(msg.wParam);
        pressWithSide(state, key, sideKeyOf(key, msg.lParam), msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        press(state, VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        press(state, VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        press(state, VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        press(state, VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        press(state, VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        press(state, VK_MBUTTON, false);
        break;
    default:
        break;
    }
}

bool setAsyncKey(BYTE virtualKey, BYTE sideKey, bool down)
{
    AsyncKeys& keys = asyncKeys();
    const std::lock_guard lock(keys.mutex);
    const bool wasDown = (keys.state[sideKey != 0 ? sideKey : virtualKey] & kDown) != 0;
    pressWithSide(keys.state, virtualKey, sideKey, down);
    return wasDown;
}

bool asyncKeyDown(BYTE virtualKey)
{
    AsyncKeys& keys = asyncKeys();
    const std::lock_guard lock(keys.mutex);
    return (keys.state[virtualKey] & kDown) != 0;
}

bool numLockOn()
{
    AsyncKeys& keys = asyncKeys();
    const std::lock_guard lock(keys.mutex);
    return (keys.state[VK_NUMLOCK] & kToggled) != 0;
}

} // namespace platform::detail

BOOL GetKeyboardState(BYTE* keyState)
{
    if (keyState == nullptr)
        return FALSE;
    const auto& state = currentQueue().keyState;
    std::memcpy(keyState, state.data(), state.size());
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* keyState)
{
    if (keyState == nullptr)
        return FALSE;
    auto& state = currentQueue().keyState;
    std::memcpy(state.data(), keyState, state.size());
    return TRUE;
}

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const BYTE value = currentQueue().keyState[static_cast<size_t>(virtualKey)];
    return static_cast<SHORT>(((value & kDown) != 0 ? 0x8000 : 0) | (value & kToggled));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return asyncKeyDown(static_cast<BYTE>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}

UINT MapVirtualKey(UINT code, UINT mapType)
{
    const platform::KeyboardLayout layout = platform::keyboardLayout();
    switch (mapType) {
    case MAPVK_VK_TO_VSC:
        return code > 0xFF ? 0 : layoutScanCode(layout, static_cast<BYTE>(code)) & 0xFF;
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
        const BYTE vk = layoutVirtualKey(layout, code & 0xFF, true);
        if (mapType == MAPVK_VSC_TO_VK_EX) {
            if (vk == VK_SHIFT)
                return (code & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
            if (vk == VK_CONTROL)
                return VK_LCONTROL;
            if (vk == VK_MENU)
                return VK_LMENU;
        }
        return vk;
    }
    case MAPVK_VK_TO_CHAR: {
        const KeyCharacters* chars = code > 0xFF ? nullptr : keyCharacters(layout, static_cast<BYTE>(code));
        if (chars == nullptr)
            return 0;
        // Letters map to their capital, as in Win32.
        const UINT character = chars->capsLock && chars->normal >= 'a' && chars->normal <= 'z' ? chars->shifted
                                                                                                : chars->normal;
        return character | (chars->deadNormal ? 0x80000000u : 0);
    }
    default:
        return 0;
    }
}

int ToAscii(UINT virtualKey, UINT scanCode, const BYTE* keyState, WORD* buffer, UINT)
{
    if (buffer == nullptr || keyState == nullptr || virtualKey > 0xFF)
        return 0;
    *buffer = 0;
    const KeyCharacters* chars = keyCharacters(platform::keyboardLayout(), static_cast<BYTE>(virtualKey));
    if (chars == nullptr)
        return 0;
    const bool released = (scanCode & 0x8000) != 0;
    const bool shift = (keyState[VK_SHIFT] & kDown) != 0;
    const bool control = (keyState[VK_CONTROL] & kDown) != 0;
    const bool alt = (keyState[VK_MENU] & kDown) != 0;
    const bool capsLock = (keyState[VK_CAPITAL] & kToggled) != 0;

    BYTE character = 0;
    bool deadKey = false;
    if (control && alt) {
        character = chars->altGr;
    } else if (control) {
        if (chars->capsLock && chars->shifted >= 'A' && chars->shifted <= 'Z')
            character = static_cast<BYTE>(chars->shifted - 0x40);
        else if (virtualKey == VK_BACK)
            character = 0x7F;
        else if (virtualKey == VK_RETURN)
            character = 0x0A;
        else if (virtualKey == VK_ESCAPE || virtualKey == VK_SPACE)
            character = chars->normal;
    } else {
        const bool upper = shift != (chars->capsLock && capsLock);
        character = upper ? chars->shifted : chars->normal;
        deadKey = upper ? chars->deadShifted : chars->deadNormal;
    }
    if (character == 0)
        return 0;
    if (released)
        return deadKey ? -1 : (*buffer = character, 1);

    if (waitingDeadKey != 0) {
        const BYTE dead = waitingDeadKey;
        waitingDeadKey = 0;
        if (!deadKey) {
            if (const BYTE composed = composeDeadKey(dead, character)) {
                *buffer = composed;
                return 1;
            }
        }
        *buffer = static_cast<WORD>(dead | (character << 8));
        return 2;
    }
    *buffer = character;
    if (deadKey) {
        waitingDeadKey = character;
        return -1;
    }
    return 1;
}
