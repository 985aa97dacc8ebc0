#include "KeyboardLayouts.h"

#include <array>

namespace platform::detail {

namespace {

struct ScanKey {
    UINT scan;
    BYTE virtualKey;
};

// Keys every layout places alike. The keypad rows give their digits with Num
// Lock on; kKeypadOff holds what they give with it off.
constexpr ScanKey kCommonKeys[] = {
    {0x01, VK_ESCAPE}, {0x02, '1'}, {0x03, '2'}, {0x04, '3'}, {0x05, '4'}, {0x06, '5'}, {0x07, '6'},
    {0x08, '7'}, {0x09, '8'}, {0x0A, '9'}, {0x0B, '0'}, {0x0E, VK_BACK}, {0x0F, VK_TAB}, {0x10, 'Q'},
    {0x11, 'W'}, {0x12, 'E'}, {0x13, 'R'}, {0x14, 'T'}, {0x16, 'U'}, {0x17, 'I'}, {0x18, 'O'},
    {0x19, 'P'}, {0x1C, VK_RETURN}, {0x1D, VK_CONTROL}, {0x1E, 'A'}, {0x1F, 'S'}, {0x20, 'D'},
    {0x21, 'F'}, {0x22, 'G'}, {0x23, 'H'}, {0x24, 'J'}, {0x25, 'K'}, {0x26, 'L'}, {0x2A, VK_SHIFT},
    {0x2D, 'X'}, {0x2E, 'C'}, {0x2F, 'V'}, {0x30, 'B'}, {0x31, 'N'}, {0x32, 'M'}, {0x33, VK_OEM_COMMA},
    {0x34, VK_OEM_PERIOD}, {0x36, VK_SHIFT}, {0x37, VK_MULTIPLY}, {0x38, VK_MENU}, {0x39, VK_SPACE},
    {0x3A, VK_CAPITAL}, {0x3B, VK_F1}, {0x3C, VK_F2}, {0x3D, VK_F3}, {0x3E, VK_F4}, {0x3F, VK_F5},
    {0x40, VK_F6}, {0x41, VK_F7}, {0x42, VK_F8}, {0x43, VK_F9}, {0x44, VK_F10}, {0x45, VK_NUMLOCK},
    {0x46, VK_SCROLL}, {0x47, VK_NUMPAD7}, {0x48, VK_NUMPAD8}, {0x49, VK_NUMPAD9}, {0x4A, VK_SUBTRACT},
    {0x4B, VK_NUMPAD4}, {0x4C, VK_NUMPAD5}, {0x4D, VK_NUMPAD6}, {0x4E, VK_ADD}, {0x4F, VK_NUMPAD1},
    {0x50, VK_NUMPAD2}, {0x51, VK_NUMPAD3}, {0x52, VK_NUMPAD0}, {0x53, VK_DECIMAL}, {0x56, VK_OEM_102},
    {0x57, VK_F11}, {0x58, VK_F12}, {0x11C, VK_RETURN}, {0x11D, VK_CONTROL}, {0x135, VK_DIVIDE},
    {0x137, VK_SNAPSHOT}, {0x138, VK_MENU}, {0x145, VK_NUMLOCK}, {0x147, VK_HOME}, {0x148, VK_UP},
    {0x149, VK_PRIOR}, {0x14B, VK_LEFT}, {0x14D, VK_RIGHT}, {0x14F, VK_END}, {0x150, VK_DOWN},
    {0x151, VK_NEXT}, {0x152, VK_INSERT}, {0x153, VK_DELETE}, {0x15B, VK_LWIN}, {0x15C, VK_RWIN},
    {0x15D, VK_APPS},
};

constexpr ScanKey kKeypadOff[] = {
    {0x47, VK_HOME}, {0x48, VK_UP},   {0x49, VK_PRIOR},  {0x4B, VK_LEFT},   {0x4C, VK_CLEAR}, {0x4D, VK_RIGHT},
    {0x4F, VK_END},  {0x50, VK_DOWN}, {0x51, VK_NEXT},   {0x52, VK_INSERT}, {0x53, VK_DELETE},
};

constexpr ScanKey kGermanKeys[] = {
    {0x0C, VK_OEM_4}, {0x0D, VK_OEM_6}, {0x15, 'Z'},     {0x1A, VK_OEM_1}, {0x1B, VK_OEM_PLUS},
    {0x27, VK_OEM_3}, {0x28, VK_OEM_7}, {0x29, VK_OEM_5}, {0x2B, VK_OEM_2}, {0x2C, 'Y'},
    {0x35, VK_OEM_MINUS},
};

constexpr ScanKey kUsKeys[] = {
    {0x0C, VK_OEM_MINUS}, {0x0D, VK_OEM_PLUS}, {0x15, 'Y'},     {0x1A, VK_OEM_4}, {0x1B, VK_OEM_6},
    {0x27, VK_OEM_1},     {0x28, VK_OEM_7},    {0x29, VK_OEM_3}, {0x2B, VK_OEM_5}, {0x2C, 'Z'},
    {0x35, VK_OEM_2},
};

constexpr KeyCharacters key(BYTE vk, BYTE normal, BYTE shifted, BYTE altGr = 0)
{
    return KeyCharacters{vk, normal, shifted, altGr, false, false, false};
}

constexpr KeyCharacters letter(BYTE vk, BYTE altGr = 0)
{
    return KeyCharacters{vk, static_cast<BYTE>(vk + 0x20), vk, altGr, false, false, true};
}

constexpr KeyCharacters dead(BYTE vk, BYTE normal, bool deadNormal, BYTE shifted, bool deadShifted)
{
    return KeyCharacters{vk, normal, shifted, 0, deadNormal, deadShifted, false};
}

constexpr KeyCharacters umlaut(BYTE vk, BYTE lower, BYTE upper)
{
    return KeyCharacters{vk, lower, upper, 0, false, false, true};
}

// Keys whose characters are the same in both layouts.
constexpr KeyCharacters kSharedCharacters[] = {
    key(VK_BACK, 0x08, 0x08),     key(VK_TAB, 0x09, 0x09),       key(VK_RETURN, 0x0D, 0x0D),
    key(VK_ESCAPE, 0x1B, 0x1B),   key(VK_SPACE, ' ', ' '),       key(VK_NUMPAD0, '0', '0'),
    key(VK_NUMPAD1, '1', '1'),    key(VK_NUMPAD2, '2', '2'),     key(VK_NUMPAD3, '3', '3'),
    key(VK_NUMPAD4, '4', '4'),    key(VK_NUMPAD5, '5', '5'),     key(VK_NUMPAD6, '6', '6'),
    key(VK_NUMPAD7, '7', '7'),    key(VK_NUMPAD8, '8', '8'),     key(VK_NUMPAD9, '9', '9'),
    key(VK_MULTIPLY, '*', '*'),   key(VK_ADD, '+', '+'),         key(VK_SUBTRACT, '-', '-'),
    key(VK_DIVIDE, '/', '/'),
};

constexpr KeyCharacters kGermanCharacters[] = {
    key('0', '0', '=', '}'),      key('1', '1', '!'),            key('2', '2', '"', 0xB2),
    key('3', '3', 0xA7, 0xB3),    key('4', '4', '$'),            key('5', '5', '%'),
    key('6', '6', '&'),           key('7', '7', '/', '{'),       key('8', '8', '(', '['),
    key('9', '9', ')', ']'),      letter('A'),                   letter('B'),
    letter('C'),                  letter('D'),                   letter('E', 0x80),
    letter('F'),                  letter('G'),                   letter('H'),
    letter('I'),                  letter('J'),                   letter('K'),
    letter('L'),                  letter('M', 0xB5),             letter('N'),
    letter('O'),                  letter('P'),                   letter('Q', '@'),
    letter('R'),                  letter('S'),                   letter('T'),
    letter('U'),                  letter('V'),                   letter('W'),
    letter('X'),                  letter('Y'),                   letter('Z'),
    key(VK_OEM_4, 0xDF, '?', '\\'), dead(VK_OEM_6, 0xB4, true, '`', true), umlaut(VK_OEM_1, 0xFC, 0xDC),
    key(VK_OEM_PLUS, '+', '*', '~'), umlaut(VK_OEM_3, 0xF6, 0xD6), umlaut(VK_OEM_7, 0xE4, 0xC4),
    dead(VK_OEM_5, '^', true, 0xB0, false), key(VK_OEM_2, '#', '\''), key(VK_OEM_COMMA, ',', ';'),
    key(VK_OEM_PERIOD, '.', ':'),   key(VK_OEM_MINUS, '-', '_'),  key(VK_OEM_102, '<', '>', '|'),
    key(VK_DECIMAL, ',', ','),
};

constexpr KeyCharacters kUsCharacters[] = {
    key('0', '0', ')'),           key('1', '1', '!'),            key('2', '2', '@'),
    key('3', '3', '#'),           key('4', '4', '$'),            key('5', '5', '%'),
    key('6', '6', '^'),           key('7', '7', '&'),            key('8', '8', '*'),
    key('9', '9', '('),           letter('A'),                   letter('B'),
    letter('C'),                  letter('D'),                   letter('E'),
    letter('F'),                  letter('G'),                   letter('H'),
    letter('I'),                  letter('J'),                   letter('K'),
    letter('L'),                  letter('M'),                   letter('N'),
    letter('O'),                  letter('P'),                   letter('Q'),
    letter('R'),                  letter('S'),                   letter('T'),
    letter('U'),                  letter('V'),                   letter('W'),
    letter('X'),                  letter('Y'),                   letter('Z'),
    key(VK_OEM_MINUS, '-', '_'),  key(VK_OEM_PLUS, '=', '+'),    key(VK_OEM_4, '[', '{'),
    key(VK_OEM_6, ']', '}'),      key(VK_OEM_1, ';', ':'),       key(VK_OEM_7, '\'', '"'),
    key(VK_OEM_3, '`', '~'),      key(VK_OEM_5, '\\', '|'),      key(VK_OEM_COMMA, ',', '<'),
    key(VK_OEM_PERIOD, '.', '>'), key(VK_OEM_2, '/', '?'),       key(VK_OEM_102, '\\', '|'),
    key(VK_DECIMAL, '.', '.'),
};

struct Composition {
    BYTE dead;
    BYTE base;
    BYTE result;
};

constexpr Composition kCompositions[] = {
    {'^', 'a', 0xE2},  {'^', 'e', 0xEA},  {'^', 'i', 0xEE},  {'^', 'o', 0xF4},  {'^', 'u', 0xFB},
    {'^', 'A', 0xC2},  {'^', 'E', 0xCA},  {'^', 'I', 0xCE},  {'^', 'O', 0xD4},  {'^', 'U', 0xDB},
    {0xB4, 'a', 0xE1}, {0xB4, 'e', 0xE9}, {0xB4, 'i', 0xED}, {0xB4, 'o', 0xF3}, {0xB4, 'u', 0xFA},
    {0xB4, 'y', 0xFD}, {0xB4, 'A', 0xC1}, {0xB4, 'E', 0xC9}, {0xB4, 'I', 0xCD}, {0xB4, 'O', 0xD3},
    {0xB4, 'U', 0xDA}, {0xB4, 'Y', 0xDD}, {'`', 'a', 0xE0},  {'`', 'e', 0xE8},  {'`', 'i', 0xEC},
    {'`', 'o', 0xF2},  {'`', 'u', 0xF9},  {'`', 'A', 0xC0},  {'`', 'E', 0xC8},  {'`', 'I', 0xCC},
    {'`', 'O', 0xD2},  {'`', 'U', 0xD9},  {'^', ' ', '^'},   {0xB4, ' ', 0xB4}, {'`', ' ', '`'},
};

template <size_t N>
const KeyCharacters* findCharacters(const KeyCharacters (&table)[N], BYTE virtualKey)
{
    for (const KeyCharacters& k : table) {
        if (k.virtualKey == virtualKey)
            return &k;
    }
    return nullptr;
}

template <size_t N>
BYTE findVirtualKey(const ScanKey (&table)[N], UINT scan)
{
    for (const ScanKey& k : table) {
        if (k.scan == scan)
            return k.virtualKey;
    }
    return 0;
}

template <size_t N>
UINT findScanCode(const ScanKey (&table)[N], BYTE virtualKey)
{
    for (const ScanKey& k : table) {
        if (k.virtualKey == virtualKey)
            return k.scan;
    }
    return 0;
}

} // namespace

const KeyCharacters* keyCharacters(KeyboardLayout layout, BYTE virtualKey)
{
    const KeyCharacters* own = layout == KeyboardLayout::German ? findCharacters(kGermanCharacters, virtualKey)
                                                                : findCharacters(kUsCharacters, virtualKey);
    return own != nullptr ? own : findCharacters(kSharedCharacters, virtualKey);
}

BYTE layoutVirtualKey(KeyboardLayout layout, UINT scanCode, bool numLock)
{
    if (!numLock) {
        if (const BYTE vk = findVirtualKey(kKeypadOff, scanCode))
            return vk;
    }
    const BYTE own = layout == KeyboardLayout::German ? findVirtualKey(kGermanKeys, scanCode)
                                                      : findVirtualKey(kUsKeys, scanCode);
    return own != 0 ? own : findVirtualKey(kCommonKeys, scanCode);
}

UINT layoutScanCode(KeyboardLayout layout, BYTE virtualKey)
{
    const UINT own = layout == KeyboardLayout::German ? findScanCode(kGermanKeys, virtualKey)
                                                      : findScanCode(kUsKeys, virtualKey);
    if (own != 0)
        return own;
    if (const UINT common = findScanCode(kCommonKeys, virtualKey))
        return common;
    return findScanCode(kKeypadOff, virtualKey);
}

BYTE composeDeadKey(BYTE dead, BYTE base)
{
    for (const Composition& c : kCompositions) {
        if (c.dead == dead && c.base == base)
            return c.result;
    }
    return 0;
}

} // namespace platform::detail
