// The shortcut of a button, written as text ("CTRL:F5", "ALT:x", "RET"),
// turned into the 16-bit key code the main window's key events carry, so that
// a button view compares a pressed key's code with its own.
#pragma once

#include <corelib/MCString.h>

#include <cstdint>

// Parts are separated by ':' and trimmed of white space at both ends; every
// part but the last is a modifier (ALT, CTRL, SHIFT, ALTGR, any case; other
// names add nothing), the last is the key: ESC, SPACE, RET, TAB, F1 to F12
// (any case) or else its first character as written. 0 for an empty text.
uint16_t parseKeyString(MCString const& text);
