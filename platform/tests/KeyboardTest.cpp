/*
 * Checks how key presses become virtual keys and characters under the German and US layouts. The
 * tests go through translate(), which builds a key state and calls ToAscii, or call ToAscii and
 * MapVirtualKey directly. The chosen layout and a waiting dead key outlive a single call, so
 * layout-dependent tests set their layout first, and a dead key has to be used up before unrelated
 * keys are translated.
 */
#include <platform/Keyboard.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using platform::KeyboardLayout;

// Separate bits, so that a case can combine them, as in AltGr | Shift.
enum Modifiers : unsigned { None = 0, Shift = 1, Ctrl = 2, AltGr = 4 };

// ToAscii of a virtual key with the given modifiers in the thread's state.
int translate(UINT virtualKey, unsigned modifiers, WORD* buffer, UINT scanFlags = 0)
{
    std::array<BYTE, 256> state{};
    if (modifiers & Shift)
        state[VK_SHIFT] = 0x80;
    // AltGr is represented as Ctrl and Alt held together, so it sets both entries.
    if (modifiers & (Ctrl | AltGr))
        state[VK_CONTROL] = 0x80;
    if (modifiers & AltGr)
        state[VK_MENU] = 0x80;
    SetKeyboardState(state.data());
    // The scan code is looked up from the virtual key, so it follows the current layout. scanFlags
    // adds bits to it, such as 0x8000 for a key being released.
    return ToAscii(virtualKey, MapVirtualKey(virtualKey, MAPVK_VK_TO_VSC) | scanFlags, state.data(), buffer, 0);
}

// Takes the first character from the low byte and the second from the high byte. A count of 0 or
// -1 gives an empty string, so callers pass 1 to read a dead key's accent.
std::string characters(int count, WORD buffer)
{
    std::string text;
    if (count >= 1)
        text += static_cast<char>(LOBYTE(buffer));
    if (count == 2)
        text += static_cast<char>(HIBYTE(buffer));
    return text;
}

struct KeyCase {
    KeyboardLayout layout;
    UINT scanCode;
    unsigned modifiers;
    BYTE virtualKey;
    int count;  // -1: dead key
    const char* text;
};

constexpr KeyboardLayout de = KeyboardLayout::German;
constexpr KeyboardLayout us = KeyboardLayout::US;

// Escapes are Windows-1252 bytes, such as \xFC for ü. A count of 0 marks a key that gives no
// character. Scan codes from 0x100 up are extended keys: 0x35 is the minus key on the German
// layout, but 0x135 is the divide key.
constexpr KeyCase kKeys[] = {
    {de, 0x15, None, 'Z', 1, "z"},          {de, 0x2C, Shift, 'Y', 1, "Y"},
    {de, 0x0C, None, VK_OEM_4, 1, "\xDF"},  {de, 0x0C, Shift, VK_OEM_4, 1, "?"},
    {de, 0x0C, AltGr, VK_OEM_4, 1, "\\"},   {de, 0x1A, None, VK_OEM_1, 1, "\xFC"},
    {de, 0x1A, Shift, VK_OEM_1, 1, "\xDC"}, {de, 0x27, None, VK_OEM_3, 1, "\xF6"},
    {de, 0x28, Shift, VK_OEM_7, 1, "\xC4"}, {de, 0x04, Shift, '3', 1, "\xA7"},
    {de, 0x03, Shift, '2', 1, "\""},        {de, 0x10, AltGr, 'Q', 1, "@"},
    {de, 0x12, AltGr, 'E', 1, "\x80"},      {de, 0x32, AltGr, 'M', 1, "\xB5"},
    {de, 0x03, AltGr, '2', 1, "\xB2"},      {de, 0x04, AltGr, '3', 1, "\xB3"},
    {de, 0x08, AltGr, '7', 1, "{"},         {de, 0x09, AltGr, '8', 1, "["},
    {de, 0x0A, AltGr, '9', 1, "]"},         {de, 0x0B, AltGr, '0', 1, "}"},
    {de, 0x1B, AltGr, VK_OEM_PLUS, 1, "~"}, {de, 0x56, AltGr, VK_OEM_102, 1, "|"},
    {de, 0x56, None, VK_OEM_102, 1, "<"},   {de, 0x2B, Shift, VK_OEM_2, 1, "'"},
    {de, 0x35, Shift, VK_OEM_MINUS, 1, "_"}, {de, 0x29, Shift, VK_OEM_5, 1, "\xB0"},
    {de, 0x29, None, VK_OEM_5, -1, "^"},    {de, 0x0D, None, VK_OEM_6, -1, "\xB4"},
    {de, 0x0D, Shift, VK_OEM_6, -1, "`"},   {de, 0x1E, Ctrl, 'A', 1, "\x01"},
    {de, 0x10, AltGr | Shift, 'Q', 1, "@"}, {de, 0x1E, AltGr, 'A', 0, ""},
    {de, 0x53, None, VK_DECIMAL, 1, ","},   {de, 0x135, None, VK_DIVIDE, 1, "/"},
    {de, 0x148, None, VK_UP, 0, ""},        {de, 0x3B, None, VK_F1, 0, ""},
    {us, 0x15, None, 'Y', 1, "y"},          {us, 0x2C, Shift, 'Z', 1, "Z"},
    {us, 0x0C, None, VK_OEM_MINUS, 1, "-"}, {us, 0x1A, Shift, VK_OEM_4, 1, "{"},
    {us, 0x27, None, VK_OEM_1, 1, ";"},     {us, 0x28, Shift, VK_OEM_7, 1, "\""},
    {us, 0x29, None, VK_OEM_3, 1, "`"},     {us, 0x03, Shift, '2', 1, "@"},
    {us, 0x07, Shift, '6', 1, "^"},         {us, 0x10, AltGr, 'Q', 0, ""},
    {us, 0x53, None, VK_DECIMAL, 1, "."},   {us, 0x2B, Shift, VK_OEM_5, 1, "|"},
};

} // namespace

TEST(Keyboard, EachLayoutGivesEachPhysicalKeyItsVirtualKeyAndCharacters)
{
    for (const KeyCase& c : kKeys) {
        platform::setKeyboardLayout(c.layout);
        const std::string name = (c.layout == de ? "de " : "us ") + std::to_string(c.scanCode) + " mod " +
                                 std::to_string(c.modifiers);
        EXPECT_EQ(platform::virtualKeyOfScanCode(c.scanCode), c.virtualKey) << name;
        // Filled with ones, so a character that ToAscii failed to write cannot pass for the
        // expected text.
        WORD buffer = 0xFFFF;
        const int count = translate(c.virtualKey, c.modifiers, &buffer);
        EXPECT_EQ(count, c.count) << name;
        EXPECT_EQ(characters(c.count < 0 ? 1 : count, buffer), c.text) << name;
        // A dead key leaves a waiting accent: a space turns it into itself.
        if (count < 0) {
            // This also uses up the accent. Left waiting, it would combine with the next row, for
            // example the ^ row with the acute accent row after it.
            EXPECT_EQ(translate(VK_SPACE, None, &buffer), 1) << name;
            EXPECT_EQ(characters(1, buffer), c.text) << name;
        }
    }
}

TEST(Keyboard, DeadKeysComposeOrGiveBothCharacters)
{
    platform::setKeyboardLayout(de);
    struct Case {
        UINT deadKey;
        unsigned deadModifiers;
        UINT key;
        unsigned modifiers;
        int count;
        const char* text;
    };
    // A pair that composes gives one character: ^ then a gives \xE2. One that does not gives both,
    // the accent first, even if the second key is itself a dead key. Either way the accent is used
    // up, so the cases do not affect each other.
    constexpr Case kCases[] = {
        {VK_OEM_5, None, 'A', None, 1, "\xE2"},      {VK_OEM_5, None, 'E', Shift, 1, "\xCA"},
        {VK_OEM_6, None, 'E', None, 1, "\xE9"},      {VK_OEM_6, None, 'Y', None, 1, "\xFD"},
        {VK_OEM_6, Shift, 'A', Shift, 1, "\xC0"},    {VK_OEM_6, Shift, 'U', None, 1, "\xF9"},
        {VK_OEM_5, None, 'X', None, 2, "^x"},        {VK_OEM_5, None, VK_OEM_5, None, 2, "^^"},
        {VK_OEM_6, None, VK_OEM_5, None, 2, "\xB4^"}, {VK_OEM_6, Shift, '1', Shift, 2, "`!"},
    };
    for (const Case& c : kCases) {
        WORD buffer = 0;
        // Fatal on failure, because without a waiting accent the second key would test nothing.
        ASSERT_EQ(translate(c.deadKey, c.deadModifiers, &buffer), -1);
        const int count = translate(c.key, c.modifiers, &buffer);
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(characters(count, buffer), c.text);
    }
}

TEST(Keyboard, ReleasedKeysTranslateWithoutTakingTheWaitingDeadKey)
{
    platform::setKeyboardLayout(de);
    WORD buffer = 0;
    ASSERT_EQ(translate(VK_OEM_5, None, &buffer), -1);
    EXPECT_EQ(translate(VK_OEM_5, None, &buffer, 0x8000 | 0x4000), -1);  // the dead key's own release
    // The released O gives a plain o although ^ is waiting. The press that follows gives \xF4,
    // which proves that neither release took the accent.
    EXPECT_EQ(translate('O', None, &buffer, 0x8000), 1);
    EXPECT_EQ(characters(1, buffer), "o");
    EXPECT_EQ(translate('O', None, &buffer), 1);
    EXPECT_EQ(characters(1, buffer), "\xF4");
}

TEST(Keyboard, CapsLockShiftsLettersAndUmlautsOnly)
{
    platform::setKeyboardLayout(de);
    std::array<BYTE, 256> state{};
    // The low bit of a state byte means toggled on, and 0x80 means held down. translate() cannot
    // set a toggle, so this test passes its own state.
    state[VK_CAPITAL] = 0x01;
    WORD buffer = 0;
    EXPECT_EQ(ToAscii('A', 0x1E, state.data(), &buffer, 0), 1);
    EXPECT_EQ(buffer, 'A');
    EXPECT_EQ(ToAscii(VK_OEM_7, 0x28, state.data(), &buffer, 0), 1);
    EXPECT_EQ(buffer, 0xC4);
    // Caps Lock is not a general Shift: the digit stays a digit.
    EXPECT_EQ(ToAscii('1', 0x02, state.data(), &buffer, 0), 1);
    EXPECT_EQ(buffer, '1');
    state[VK_SHIFT] = 0x80;
    // With Shift held as well, the two cancel out and the letter is small again.
    EXPECT_EQ(ToAscii('A', 0x1E, state.data(), &buffer, 0), 1);
    EXPECT_EQ(buffer, 'a');
}

TEST(Keyboard, MapVirtualKeyFollowsTheLayout)
{
    platform::setKeyboardLayout(de);
    EXPECT_EQ(MapVirtualKey(0x15, MAPVK_VSC_TO_VK), static_cast<UINT>('Z'));
    EXPECT_EQ(MapVirtualKey('Z', MAPVK_VK_TO_VSC), 0x15u);
    EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_CHAR), static_cast<UINT>('A'));
    // The top bit marks a dead key; the low part, 0x5E, is the character ^.
    EXPECT_EQ(MapVirtualKey(VK_OEM_5, MAPVK_VK_TO_CHAR), 0x8000005Eu);
    // The _EX mapping tells the right Shift key from the left one.
    EXPECT_EQ(MapVirtualKey(0x36, MAPVK_VSC_TO_VK_EX), static_cast<UINT>(VK_RSHIFT));
    // A key without a scan code maps to 0.
    EXPECT_EQ(MapVirtualKey(0x7C, MAPVK_VK_TO_VSC), 0u);
    platform::setKeyboardLayout(us);
    EXPECT_EQ(MapVirtualKey(0x15, MAPVK_VSC_TO_VK), static_cast<UINT>('Y'));
}

TEST(Keyboard, KeyStateReadsTheThreadsState)
{
    std::array<BYTE, 256> state{};
    state[VK_SHIFT] = 0x80;
    state[VK_CAPITAL] = 0x01;
    SetKeyboardState(state.data());
    // GetKeyState returns a signed short, which is negative for a held key; the cast allows a
    // comparison with 0x8000.
    EXPECT_EQ(static_cast<uint16_t>(GetKeyState(VK_SHIFT)), 0x8000u);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(-1), 0);
    std::array<BYTE, 256> back{};
    GetKeyboardState(back.data());
    EXPECT_EQ(back, state);
}
