// Shortcut texts against the key table and against the codes the key events
// of the main window carry for the same keys.
#include <mediacore/ButtonKeys.h>

#include <appshell/KeyConvert.h>

#include <platform/Keyboard.h>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

namespace {

TEST(ButtonKeysTest, NamesAndModifiers)
{
    struct Case {
        char const* text;
        uint16_t code;
    };
    // A code is a key value plus modifier bits: CTRL:F5 is 0x4000 + 0x114, four keys after F1 at
    // 0x110. Case and surrounding spaces do not matter for names, so " shift : ctrl : Esc " gives
    // 0x8000 + 0x4000 + 0x108 = 0xC108. Text that is no known name yields its first character, as
    // with F13, and the unknown modifier META is dropped.
    constexpr Case kCases[] = {
        {"", 0},
        {"CTRL:F5", 0x4114},
        {"ALT:x", 0x2000 + 'x'},
        {"RET", 0x107},
        {"ret", 0x107},
        {"ESC", 0x108},
        {"SPACE", 0x20},
        {"TAB", 0x121},
        {"F1", 0x110},
        {"f12", 0x11B},
        {"ALTGR:q", 0x6000 + 'q'},
        {"SHIFT:A", 0x8000 + 'A'},
        {" shift : ctrl : Esc ", 0xC108},
        {"Xylophone", 'X'},
        {"x", 'x'},
        {"\xE4", 0xE4},
        {"F13", 'F'},
        {"META:a", 'a'},
        {"CTRL:", 0x4000},
        {"CTRL", 'C'},
    };
    for (Case const& c : kCases)
        EXPECT_EQ(parseKeyString(c.text), c.code) << '"' << c.text << '"';
}

uint32_t keyData(UINT scanCode)
{
    // Builds the lParam of a key message: repeat count 1 in the low word, scan code in bits 16 to
    // 23. 0x3F gives 0x003F0001.
    return 1u | ((scanCode & 0xFF) << 16);
}

void hold(std::initializer_list<BYTE> keys)
{
    std::array<BYTE, 256> state{};
    for (BYTE key : keys)
        state[key] = 0x80;
    SetKeyboardState(state.data());
}

TEST(ButtonKeysTest, CodesMatchTheKeyEvents)
{
    platform::setKeyboardLayout(platform::KeyboardLayout::German);
    struct Case {
        char const* text;
        std::initializer_list<BYTE> held;
        BYTE virtualKey;
        UINT scanCode;
    };
    const Case kCases[] = {
        {"CTRL:F5", {VK_CONTROL}, VK_F5, 0x3F},
        {"F1", {}, VK_F1, 0x3B},
        {"F12", {}, VK_F12, 0x58},
        {"ESC", {}, VK_ESCAPE, 0x01},
        {"RET", {}, VK_RETURN, 0x1C},
        {"TAB", {}, VK_TAB, 0x0F},
        {"SPACE", {}, VK_SPACE, 0x39},
        {"SHIFT:A", {VK_SHIFT}, 'A', 0x1E},
        {"x", {}, 'X', 0x2D},
    };
    for (Case const& c : kCases) {
        hold(c.held);
        EXPECT_EQ(parseKeyString(c.text), mc_convertToMC(c.virtualKey, keyData(c.scanCode))) << c.text;
    }
    hold({});
}

} // namespace
