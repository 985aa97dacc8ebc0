// The built-in keyboard layouts: which virtual key each physical key gives,
// and the characters of each virtual key (Windows-1252).
#pragma once

#include <platform/Keyboard.h>

namespace platform::detail {

struct KeyCharacters {
    BYTE virtualKey;
    BYTE normal;
    BYTE shifted;
    BYTE altGr;
    bool deadNormal;
    bool deadShifted;
    bool capsLock;  // Caps Lock swaps normal and shifted
};

// nullptr when the layout gives the key no characters.
const KeyCharacters* keyCharacters(KeyboardLayout layout, BYTE virtualKey);

// The virtual key of a set-1 scan code (0x100 marks E0 keys), 0 for none.
BYTE layoutVirtualKey(KeyboardLayout layout, UINT scanCode, bool numLock);

// The scan code of a virtual key (the first physical key that gives it).
UINT layoutScanCode(KeyboardLayout layout, BYTE virtualKey);

// The character a dead key and the following base character make, or 0.
BYTE composeDeadKey(BYTE dead, BYTE base);

} // namespace platform::detail
