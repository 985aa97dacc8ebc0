#include <appshell/KeyConvert.h>

#include <platform/Keyboard.h>

#include <array>
#include <cstring>

namespace {

// The codes of the keys that never consult the layout; 0 for every other key.
constexpr std::array<uint16_t, 256> kFixedCodes = [] {
    std::array<uint16_t, 256> table{};
    table[VK_BACK] = kKeyBack;
    table[VK_DELETE] = kKeyDelete;
    table[VK_LEFT] = kKeyLeft;
    table[VK_RIGHT] = kKeyRight;
    table[VK_UP] = kKeyUp;
    table[VK_DOWN] = kKeyDown;
    table[VK_RETURN] = kKeyReturn;
    table[VK_EXECUTE] = kKeyReturn;
    table[VK_ESCAPE] = kKeyEscape;
    for (unsigned key = VK_F1; key <= VK_F12; ++key)
        table[key] = static_cast<uint16_t>(key + 0xA0);
    table[VK_PRIOR] = kKeyPageUp;
    table[VK_NEXT] = kKeyPageDown;
    table[VK_HOME] = kKeyHome;
    table[VK_END] = kKeyEnd;
    table[VK_INSERT] = kKeyInsert;
    table[VK_TAB] = kKeyTab;
    for (unsigned key = VK_NUMPAD0; key <= VK_NUMPAD9; ++key)
        table[key] = static_cast<uint16_t>('0' + (key - VK_NUMPAD0));
    table[VK_MULTIPLY] = '*';
    table[VK_ADD] = '+';
    table[VK_SUBTRACT] = '-';
    table[VK_DIVIDE] = ':';
    return table;
}();

constexpr uint16_t fixedCode(uint32_t virtualKey) { return virtualKey < kFixedCodes.size() ? kFixedCodes[virtualKey] : 0; }

constexpr bool isCharacterKey(uint32_t virtualKey)
{
    return virtualKey == 0x20 || (virtualKey >= 0x30 && virtualKey <= 0x39) || (virtualKey >= 0x41 && virtualKey <= 0x5A) ||
           (virtualKey >= 0xBA && virtualKey <= 0xF5);
}

constexpr bool isDown(BYTE stateByte) { return (stateByte & 0x80) != 0; }

// The keyboard state of the current message, the flags it gives and the
// layout's translation of the key.
struct KeyReading {
    std::array<BYTE, 256> state{};
    std::array<WORD, 16> buffer{};
    uint16_t flags = 0;
    int characters = 0;

    explicit KeyReading(uint32_t keyData)
    {
        GetKeyboardState(state.data());
        if (keyData & (1u << 30))
            flags |= kKeyRepeat;
        if (isDown(state[VK_MENU]))
            flags |= kKeyAlt;
        if (isDown(state[VK_CONTROL]))
            flags |= kKeyCtrl;
        if (isDown(state[VK_SHIFT]))
            flags |= kKeyShift;
    }

    // The scan code is the key data's high word as it stands: on a key-up
    // message the transition bit tells the layout that the key is up.
    void translate(uint32_t virtualKey, uint32_t keyData)
    {
        characters = ToAscii(virtualKey, keyData >> 16, state.data(), buffer.data(), 0);
        if (characters > static_cast<int>(buffer.size()))
            characters = static_cast<int>(buffer.size());
    }

    // The byte at `index` of the buffer as the layout wrote it.
    uint8_t byteAt(size_t index) const
    {
        std::array<uint8_t, sizeof(buffer)> bytes;
        std::memcpy(bytes.data(), buffer.data(), sizeof(buffer));
        return bytes[index];
    }
};

} // namespace

int32_t mc_convertToMCEx(uint32_t virtualKey, uint32_t keyData, uint16_t* codes, int32_t maxCodes)
{
    KeyReading key(keyData);
    key.translate(virtualKey, keyData);  // every key passes the layout, so its dead-key state moves on

    if (!codes)
        maxCodes = 0;
    int32_t stored = 0;
    auto store = [&](uint16_t code) {
        if (stored < maxCodes)
            codes[stored++] = static_cast<uint16_t>(code | key.flags);
    };

    if (uint16_t code = fixedCode(virtualKey)) {
        store(code);
    } else if (isCharacterKey(virtualKey) && key.characters > 0) {
        // Two or more characters come either one per byte or one per word;
        // a zero third byte tells the packing apart.
        bool packedInBytes = key.characters >= 2 && key.byteAt(2) == 0;
        for (int i = 0; i < key.characters; ++i)
            store(packedInBytes ? key.byteAt(static_cast<size_t>(i)) : static_cast<uint8_t>(key.buffer[static_cast<size_t>(i)] & 0xFF));
    }
    return stored;
}

uint16_t mc_convertToMC(uint32_t virtualKey, uint32_t keyData)
{
    KeyReading key(keyData);
    uint16_t code = 0;
    if (isCharacterKey(virtualKey)) {
        key.translate(virtualKey, keyData);
        if (key.characters == 1) {
            code = key.buffer[0] & 0xFF;
        } else if (key.characters == 2) {
            uint8_t high = static_cast<uint8_t>(key.buffer[0] >> 8);
            code = high ? high : static_cast<uint8_t>(key.buffer[1] & 0xFF);
        }
    } else if (uint16_t fixed = fixedCode(virtualKey)) {
        code = fixed;
    } else {
        return 0;
    }
    code = static_cast<uint16_t>(code | key.flags);
    return (code & 0x0FFF) ? code : 0;
}
