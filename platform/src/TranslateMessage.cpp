// Key messages to character messages, with Alt and keypad digits.
#include <platform/MessageQueue.h>

#include <platform/Keyboard.h>
#include <platform/TextCodec.h>

#include "ThreadQueue.h"

#include <array>

using namespace platform::detail;

namespace {

// Alt + keypad digits typed so far on this thread. The number counts only
// modulo 256, so that is all that is kept of it.
struct AltDigits {
    bool active = false;
    // Fixed by the first digit. Alt+0228 posts byte 228 unchanged, while Alt+132 is first
    // converted from the OEM code page.
    bool leadingZero = false;
    unsigned value = 0;
};

thread_local AltDigits altDigits;

bool down(const std::array<BYTE, 256>& state, BYTE key)
{
    return (state[key] & 0x80) != 0;
}

} // namespace

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    const UINT message = msg->message;
    const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool keyUp = message == WM_KEYUP || message == WM_SYSKEYUP;
    if (!keyDown && !keyUp)
        return FALSE;
    const auto virtualKey = static_cast<BYTE>(msg->wParam);
    const auto& state = currentQueue().keyState;
    const bool repeat = (static_cast<uint32_t>(msg->lParam) & 0x40000000) != 0;

    if (virtualKey == VK_MENU) {
        // Holding Alt repeats its key-down, and a repeat must not throw away the digits typed so
        // far.
        if (keyDown && !repeat)
            altDigits = AltDigits{};
        // Alt released without any digits falls through to FALSE and posts no character.
        if (keyUp && altDigits.active) {
            char character[2] = {static_cast<char>(altDigits.value), '\0'};
            if (!altDigits.leadingZero)
                OemToChar(character, character);
            altDigits = AltDigits{};
            postToWindow(msg->hwnd, WM_CHAR, static_cast<BYTE>(character[0]), msg->lParam, false, true);
            return TRUE;
        }
        return FALSE;
    }
    if (keyUp)
        return FALSE;

    // With Control also held, the key is left to ToAscii below instead of being collected as a
    // digit.
    if (down(state, VK_MENU) && !down(state, VK_CONTROL) && virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
        if (!repeat) {
            const unsigned digit = virtualKey - VK_NUMPAD0;
            if (!altDigits.active)
                altDigits.leadingZero = digit == 0;
            altDigits.active = true;
            // Reducing at each step gives the same result as reducing the whole number: 2, 7, 3
            // runs 2, 27, 273 % 256 = 17.
            altDigits.value = (altDigits.value * 10 + digit) % 256;
        }
        // The digit counts as translated although its character is posted only when Alt is
        // released.
        return TRUE;
    }

    WORD buffer[16] = {};
    const int count = ToAscii(virtualKey, HIWORD(static_cast<uintptr_t>(msg->lParam)), state.data(), buffer, 0);
    const bool system = message == WM_SYSKEYDOWN;
    // A negative count reports a dead key, whose accent is posted as a dead character message.
    if (count < 0) {
        postToWindow(msg->hwnd, system ? WM_SYSDEADCHAR : WM_DEADCHAR, LOBYTE(buffer[0]), msg->lParam, false, true);
        return TRUE;
    }
    // Posted to the front, so the second character goes first.
    for (int i = count; i-- > 0;) {
        // Both characters sit in the first WORD, the first one in the low byte.
        const BYTE character = i == 0 ? LOBYTE(buffer[0]) : HIBYTE(buffer[0]);
        postToWindow(msg->hwnd, system ? WM_SYSCHAR : WM_CHAR, character, msg->lParam, false, true);
    }
    return count > 0 ? TRUE : FALSE;
}
