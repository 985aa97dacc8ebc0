/*
 * Turns a key description such as "CTRL:F5" into one 16-bit code. Text before each colon is looked
 * up as a modifier, and the last part as a key name or else taken as a plain character.
 */
#include <mediacore/ButtonKeys.h>

#include "ToolText.h"

#include <appshell/KeyConvert.h>

namespace {

struct KeyName {
    char const* name;
    uint16_t code;
};

constexpr KeyName kModifiers[] = {
    {"ALT", kKeyAlt},
    {"CTRL", kKeyCtrl},
    {"SHIFT", kKeyShift},
    {"ALTGR", kKeyAlt | kKeyCtrl},
};

constexpr KeyName kKeys[] = {
    {"ESC", kKeyEscape}, {"SPACE", 0x20},         {"RET", kKeyReturn},     {"TAB", kKeyTab},
    {"F1", kKeyF1},      {"F2", kKeyF1 + 1},      {"F3", kKeyF1 + 2},      {"F4", kKeyF1 + 3},
    {"F5", kKeyF1 + 4},  {"F6", kKeyF1 + 5},      {"F7", kKeyF1 + 6},      {"F8", kKeyF1 + 7},
    {"F9", kKeyF1 + 8},  {"F10", kKeyF1 + 9},     {"F11", kKeyF1 + 10},    {"F12", kKeyF1 + 11},
};

// The code of the table entry named `part` (any case), or `otherwise`.
template <size_t N>
uint16_t lookUp(KeyName const (&table)[N], MCString const& part, uint16_t otherwise)
{
    for (KeyName const& entry : table)
        if (tooltext::named(part, entry.name))
            return entry.code;
    return otherwise;
}

} // namespace

uint16_t parseKeyString(MCString const& text)
{
    MCNString rest(text);
    uint16_t code = 0;
    for (;;) {
        MCString part = tooltext::trimmed(rest.readUntil(':'));
        if (rest.getChr() != ':') {
            // The first character is the code for parts outside the key table, with its case kept.
            // Going through unsigned char stops sign extension: byte 0xE4 gives 0x00E4, not
            // 0xFFE4. "SHIFT:A" becomes kKeyShift + 0x41.
            auto first = static_cast<uint16_t>(static_cast<unsigned char>(part.getChr(0)));
            return static_cast<uint16_t>(code + lookUp(kKeys, part, first));
        }
        rest.cursorForward();
        code = static_cast<uint16_t>(code + lookUp(kModifiers, part, 0));
    }
}
