// Key code conversion over the platform's German layout, with the keyboard
// state set as a message would leave it.
#include <appshell/KeyConvert.h>

#include <platform/Keyboard.h>

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace {

// Bit 30 of a key message's data tells that the key was already down before the message, which is
// how auto-repeat shows.
constexpr uint32_t kRepeatBit = 1u << 30;

// Packs a scan code as a key message carries it: repeat count 1 in the low word, the low eight
// bits from bit 16 on, and the 0x100 part of the code as the extended-key bit 24. So 0x135 becomes
// 0x01350001, and 0x47 with repeat becomes 0x40470001.
uint32_t keyData(UINT scanCode, bool repeat = false)
{
    return 1u | ((scanCode & 0xFF) << 16) | ((scanCode & 0x100) ? 1u << 24 : 0u) | (repeat ? kRepeatBit : 0u);
}

class KeyConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setKeyboardLayout(platform::KeyboardLayout::German);
        hold({});
    }
    void TearDown() override { hold({}); }

    // Only the given keys are down.
    static void hold(std::initializer_list<BYTE> keys)
    {
        // The table starts zeroed and replaces the whole keyboard state, so keys from an earlier
        // hold are released and no toggle such as Caps Lock stays on.
        std::array<BYTE, 256> state{};
        for (BYTE key : keys)
            state[key] = 0x80;
        SetKeyboardState(state.data());
    }

    // The count returned becomes the end of the copied range, so maxCodes must not exceed the
    // eight elements of the buffer.
    static std::vector<uint16_t> convertEx(uint32_t virtualKey, uint32_t data, int32_t maxCodes = 8)
    {
        std::array<uint16_t, 8> codes{};
        int32_t count = mc_convertToMCEx(virtualKey, data, codes.data(), maxCodes);
        return std::vector<uint16_t>(codes.begin(), codes.begin() + count);
    }
};

TEST_F(KeyConvertTest, FixedKeysIgnoreTheLayout)
{
    struct Case {
        BYTE virtualKey;
        uint16_t code;
    };
    // The data passed for these keys is 1, thus scan code 0, so the virtual key alone has to
    // decide the code. The function keys run on from 0x110, which puts F12 at 0x110 + 11 = 0x11B.
    // Return and Execute share one code.
    constexpr Case kCases[] = {
        {VK_BACK, 0x101},  {VK_DELETE, 0x102}, {VK_LEFT, 0x103},     {VK_RIGHT, 0x104},    {VK_UP, 0x105},
        {VK_DOWN, 0x106},  {VK_RETURN, 0x107}, {VK_EXECUTE, 0x107},  {VK_ESCAPE, 0x108},   {VK_F1, 0x110},
        {VK_F12, 0x11B},   {VK_PRIOR, 0x11C},  {VK_NEXT, 0x11D},     {VK_HOME, 0x11E},     {VK_END, 0x11F},
        {VK_INSERT, 0x120}, {VK_TAB, 0x121},   {VK_NUMPAD0, '0'},    {VK_NUMPAD9, '9'},    {VK_MULTIPLY, '*'},
        {VK_ADD, '+'},     {VK_SUBTRACT, '-'}, {VK_DIVIDE, ':'},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(mc_convertToMC(c.virtualKey, 1), c.code) << std::hex << int(c.virtualKey);
        EXPECT_EQ(convertEx(c.virtualKey, 1), std::vector<uint16_t>{c.code}) << std::hex << int(c.virtualKey);
    }
}

TEST_F(KeyConvertTest, FlagsFollowTheKeyboardState)
{
    hold({VK_SHIFT});
    // 0x8041 is the Shift flag 0x8000 plus "A" (0x41).
    EXPECT_EQ(mc_convertToMC('A', keyData(0x1E)), 0x8041);
    EXPECT_EQ(convertEx('A', keyData(0x1E)), std::vector<uint16_t>{0x8041});

    hold({VK_CONTROL});
    // F5 is 0x110 + 4 = 0x114, and Ctrl adds 0x4000.
    EXPECT_EQ(mc_convertToMC(VK_F5, keyData(0x3F)), 0x4114);
    EXPECT_EQ(convertEx(VK_F5, keyData(0x3F)), std::vector<uint16_t>{0x4114});

    hold({});
    EXPECT_EQ(mc_convertToMC(VK_F12, keyData(0x58)), 0x011B);
    // The repeat flag 0x1000 comes from the message data and not from the keyboard state: no key
    // is held here, and "7" (0x37) becomes 0x1037.
    EXPECT_EQ(mc_convertToMC(VK_NUMPAD7, keyData(0x47, true)), 0x1037);
    EXPECT_EQ(convertEx(VK_NUMPAD7, keyData(0x47, true)), std::vector<uint16_t>{0x1037});
    EXPECT_EQ(mc_convertToMC(VK_DIVIDE, keyData(0x135)), 0x003A);
    // QWERTZ: the key named Z gives a lower-case z.
    EXPECT_EQ(mc_convertToMC('Z', keyData(0x15)), 'z');

    // AltGr is Ctrl and Alt: the layout gives "@" for Q, with both flags.
    hold({VK_CONTROL, VK_MENU});
    // 0x4000 for Ctrl, 0x2000 for Alt and 0x40 for "@" add up to 0x6040.
    EXPECT_EQ(mc_convertToMC('Q', keyData(0x10)), 0x6040);
}

TEST_F(KeyConvertTest, KeysWithoutCodes)
{
    const BYTE kKeys[] = {VK_DECIMAL, VK_SHIFT, VK_CONTROL, VK_MENU, VK_CAPITAL, VK_PAUSE, VK_NUMLOCK, VK_LWIN, 0x7C};
    for (BYTE key : kKeys) {
        // The key itself is held, so the modifiers among them have their flag's condition met and
        // must still give 0, not a bare flag.
        hold({key});
        EXPECT_EQ(mc_convertToMC(key, 1), 0) << std::hex << int(key);
        EXPECT_TRUE(convertEx(key, 1).empty()) << std::hex << int(key);
    }
}

TEST_F(KeyConvertTest, DeadKeyThenLetterItCannotTake)
{
    // Which virtual key the circumflex has depends on the layout, so it is looked up from the scan
    // code; 0 would mean that no key is there.
    BYTE circumflex = platform::virtualKeyOfScanCode(0x29);
    ASSERT_NE(circumflex, 0);
    // The dead key gives nothing by itself but stays pending, and the next key brings it out. "X"
    // cannot carry it, so both characters arrive, the accent first.
    EXPECT_TRUE(convertEx(circumflex, keyData(0x29)).empty());
    EXPECT_EQ(convertEx('X', keyData(0x2D)), (std::vector<uint16_t>{'^', 'x'}));

    EXPECT_EQ(mc_convertToMC(circumflex, keyData(0x29)), 0);
    // With room for a single code, the letter wins and the pending accent is lost.
    EXPECT_EQ(mc_convertToMC('X', keyData(0x2D)), 'x');

    // A dead key the letter combines with gives the one composed character.
    convertEx(circumflex, keyData(0x29));
    EXPECT_EQ(convertEx('A', keyData(0x1E)), std::vector<uint16_t>{0xE2});
}

TEST_F(KeyConvertTest, CodesBeyondTheLimitAreDropped)
{
    BYTE circumflex = platform::virtualKeyOfScanCode(0x29);
    convertEx(circumflex, keyData(0x29));
    // Codes are kept from the front, so a limit of 1 leaves the accent, where mc_convertToMC would
    // give the letter.
    EXPECT_EQ(convertEx('X', keyData(0x2D), 1), std::vector<uint16_t>{'^'});

    // The accent is pressed again because the previous "X" used up the pending one.
    convertEx(circumflex, keyData(0x29));
    EXPECT_TRUE(convertEx('X', keyData(0x2D), 0).empty());
    EXPECT_EQ(mc_convertToMCEx('A', keyData(0x1E), nullptr, 4), 0);
}

TEST_F(KeyConvertTest, ControlLettersKeepTheirControlCode)
{
    hold({VK_CONTROL});
    // Ctrl with "A" gives the control character 1, to which the Ctrl flag is added: 0x4001, not
    // 0x4041.
    EXPECT_EQ(mc_convertToMC('A', keyData(0x1E)), 0x4001);
    EXPECT_EQ(convertEx('A', keyData(0x1E)), std::vector<uint16_t>{0x4001});
}

} // namespace
