// Conversion of a key message (virtual key and key data, the message's
// lParam) into the engine's 16-bit key codes. Both functions read the keyboard
// state themselves, so call them while the message being converted is the
// current one, on the thread that owns the window.
//
// A key code holds a character of the window code page in its low byte, or,
// with kKeySpecial, the number of a special key; above it the flags below.
// Special and keypad keys have fixed codes; every other character comes from
// the keyboard layout through ToAscii.
#pragma once

#include <cstdint>

constexpr uint16_t kKeySpecial = 0x0100;
constexpr uint16_t kKeyRepeat = 0x1000;  // bit 30 of the key data: the key was already down
constexpr uint16_t kKeyAlt = 0x2000;
constexpr uint16_t kKeyCtrl = 0x4000;
constexpr uint16_t kKeyShift = 0x8000;
constexpr uint16_t kKeyFlagMask = kKeyRepeat | kKeyAlt | kKeyCtrl | kKeyShift;

// The special keys' numbers (with kKeySpecial). F1 to F12 are 0x110 to 0x11B.
constexpr uint16_t kKeyBack = 0x101;
constexpr uint16_t kKeyDelete = 0x102;
constexpr uint16_t kKeyLeft = 0x103;
constexpr uint16_t kKeyRight = 0x104;
constexpr uint16_t kKeyUp = 0x105;
constexpr uint16_t kKeyDown = 0x106;
constexpr uint16_t kKeyReturn = 0x107;
constexpr uint16_t kKeyEscape = 0x108;
constexpr uint16_t kKeyF1 = 0x110;
constexpr uint16_t kKeyPageUp = 0x11C;
constexpr uint16_t kKeyPageDown = 0x11D;
constexpr uint16_t kKeyHome = 0x11E;
constexpr uint16_t kKeyEnd = 0x11F;
constexpr uint16_t kKeyInsert = 0x120;
constexpr uint16_t kKeyTab = 0x121;

// One key code, or 0 when the key gives none. Of two characters (a dead key
// the layout could not combine) only the second is taken; a code whose
// character part is 0 counts as none.
uint16_t mc_convertToMC(uint32_t virtualKey, uint32_t keyData);

// Writes up to maxCodes key codes (all characters the layout produced, in
// order) and answers how many; the rest are dropped.
int32_t mc_convertToMCEx(uint32_t virtualKey, uint32_t keyData, uint16_t* codes, int32_t maxCodes);
