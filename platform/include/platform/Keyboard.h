// The keyboard: virtual-key codes, the key state and the layout's
// translation of keys into Windows-1252 characters.
//
// The layout is a setting: KULISSE_KEYBOARD=de (the default) or us, read on
// first use. It decides which virtual key each physical key gives and what
// ToAscii makes of it. The German layout has the dead keys ^ ´ ` and AltGr
// (Ctrl+Alt, or the right Alt key, which presses Ctrl and Alt) with
// @ € { [ ] } \ ~ | µ ² ³. Physical keys are named by their PC set-1 scan code, with 0x100
// added for the extended (E0) keys.
//
// GetKeyboardState and GetKeyState give the calling thread's state as of the
// last input message it took from its queue; GetAsyncKeyState gives the
// state of the keys right now.
#pragma once

#include <platform/WinTypes.h>

constexpr BYTE VK_LBUTTON = 0x01;
constexpr BYTE VK_RBUTTON = 0x02;
constexpr BYTE VK_MBUTTON = 0x04;
constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_CLEAR = 0x0C;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
constexpr BYTE VK_MENU = 0x12;
constexpr BYTE VK_PAUSE = 0x13;
constexpr BYTE VK_CAPITAL = 0x14;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_PRIOR = 0x21;
constexpr BYTE VK_NEXT = 0x22;
constexpr BYTE VK_END = 0x23;
constexpr BYTE VK_HOME = 0x24;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_EXECUTE = 0x2B;
constexpr BYTE VK_SNAPSHOT = 0x2C;
constexpr BYTE VK_INSERT = 0x2D;
constexpr BYTE VK_DELETE = 0x2E;
constexpr BYTE VK_LWIN = 0x5B;
constexpr BYTE VK_RWIN = 0x5C;
constexpr BYTE VK_APPS = 0x5D;
constexpr BYTE VK_NUMPAD0 = 0x60;
constexpr BYTE VK_NUMPAD1 = 0x61;
constexpr BYTE VK_NUMPAD2 = 0x62;
constexpr BYTE VK_NUMPAD3 = 0x63;
constexpr BYTE VK_NUMPAD4 = 0x64;
constexpr BYTE VK_NUMPAD5 = 0x65;
constexpr BYTE VK_NUMPAD6 = 0x66;
constexpr BYTE VK_NUMPAD7 = 0x67;
constexpr BYTE VK_NUMPAD8 = 0x68;
constexpr BYTE VK_NUMPAD9 = 0x69;
constexpr BYTE VK_MULTIPLY = 0x6A;
constexpr BYTE VK_ADD = 0x6B;
constexpr BYTE VK_SEPARATOR = 0x6C;
constexpr BYTE VK_SUBTRACT = 0x6D;
constexpr BYTE VK_DECIMAL = 0x6E;
constexpr BYTE VK_DIVIDE = 0x6F;
constexpr BYTE VK_F1 = 0x70;
constexpr BYTE VK_F2 = 0x71;
constexpr BYTE VK_F3 = 0x72;
constexpr BYTE VK_F4 = 0x73;
constexpr BYTE VK_F5 = 0x74;
constexpr BYTE VK_F6 = 0x75;
constexpr BYTE VK_F7 = 0x76;
constexpr BYTE VK_F8 = 0x77;
constexpr BYTE VK_F9 = 0x78;
constexpr BYTE VK_F10 = 0x79;
constexpr BYTE VK_F11 = 0x7A;
constexpr BYTE VK_F12 = 0x7B;
constexpr BYTE VK_NUMLOCK = 0x90;
constexpr BYTE VK_SCROLL = 0x91;
constexpr BYTE VK_LSHIFT = 0xA0;
constexpr BYTE VK_RSHIFT = 0xA1;
constexpr BYTE VK_LCONTROL = 0xA2;
constexpr BYTE VK_RCONTROL = 0xA3;
constexpr BYTE VK_LMENU = 0xA4;
constexpr BYTE VK_RMENU = 0xA5;
constexpr BYTE VK_OEM_1 = 0xBA;
constexpr BYTE VK_OEM_PLUS = 0xBB;
constexpr BYTE VK_OEM_COMMA = 0xBC;
constexpr BYTE VK_OEM_MINUS = 0xBD;
constexpr BYTE VK_OEM_PERIOD = 0xBE;
constexpr BYTE VK_OEM_2 = 0xBF;
constexpr BYTE VK_OEM_3 = 0xC0;
constexpr BYTE VK_OEM_4 = 0xDB;
constexpr BYTE VK_OEM_5 = 0xDC;
constexpr BYTE VK_OEM_6 = 0xDD;
constexpr BYTE VK_OEM_7 = 0xDE;
constexpr BYTE VK_OEM_102 = 0xE2;

constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;
constexpr UINT MAPVK_VSC_TO_VK_EX = 3;

BOOL GetKeyboardState(BYTE* keyState);
BOOL SetKeyboardState(const BYTE* keyState);
// High bit: down; low bit: toggled (Caps Lock, Num Lock).
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
// MAPVK_VK_TO_CHAR answers the unshifted character, with the top bit set for
// a dead key. 0 when there is no mapping.
UINT MapVirtualKey(UINT code, UINT mapType);
// The characters of `virtualKey` under `keyState`, one per byte of `buffer`:
// 1 or 2 (a dead key its partner cannot combine with: both), 0 for none, -1
// for a dead key, which waits for the next key. Bit 15 of `scanCode` marks a
// released key: it is translated without touching the waiting dead key.
// Ctrl with a letter gives its control code; AltGr characters need both Ctrl
// and Alt. The dead-key state belongs to the calling thread.
int ToAscii(UINT virtualKey, UINT scanCode, const BYTE* keyState, WORD* buffer, UINT flags);

namespace platform {

enum class KeyboardLayout { German, US };

KeyboardLayout keyboardLayout();
// For tests; also forgets a waiting dead key of the calling thread.
void setKeyboardLayout(KeyboardLayout layout);

// The virtual key a physical key gives under the layout, or 0. The keypad
// gives digits while Num Lock is on (it starts on) and moves the cursor
// otherwise.
BYTE virtualKeyOfScanCode(UINT scanCode);

} // namespace platform
