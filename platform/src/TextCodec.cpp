// Windows-1252, CP850 and UTF-8 conversion through tables that glibc's iconv
// fills once, on first use. After that no iconv descriptor is touched, so the
// conversions are thread-safe and run at table speed.

#include <platform/TextCodec.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Stands for a character the target code page lacks and for each malformed piece of UTF-8.
constexpr char kReplacement = '?';

class IconvDescriptor {
public:
    IconvDescriptor(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    // Not copyable, since two owners would close the same descriptor twice.
    IconvDescriptor(const IconvDescriptor&) = delete;
    IconvDescriptor& operator=(const IconvDescriptor&) = delete;
    ~IconvDescriptor()
    {
        if (valid())
            iconv_close(m_cd);
    }
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The code point of one byte of the source code page, if it has one.
    // Without the converter (no gconv modules) only ASCII is known.
    std::optional<char32_t> decodeByte(unsigned char byte)
    {
        if (!valid())
            return byte < 0x80 ? std::optional<char32_t>(byte) : std::nullopt;
        // Resets the conversion state, so a byte that failed earlier can't affect this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(byte);
        unsigned char out[8] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1;
        size_t outLeft = sizeof(out);
        // Accepts a byte only if it was consumed and gave exactly one UTF-32 unit.
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0
            || sizeof(out) - outLeft != sizeof(char32_t))
            return std::nullopt;
        // Assembled from little-endian bytes, whatever the host's order: CP1252 byte 0x80 yields
        // AC 20 00 00, thus U+20AC. The top byte is widened to unsigned first, so the shift can't
        // reach an int's sign bit.
        return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24));
    }

private:
    iconv_t m_cd;
};

// All four bytes are stored whatever the length, so an entry can be copied with one fixed-size
// memcpy.
struct Utf8Bytes {
    std::array<char, 4> bytes{};
    uint8_t length = 0;
};

// Picks one to four bytes by range: U+20AC becomes E2 82 AC. It doesn't reject surrogates or
// values above U+10FFFF.
Utf8Bytes encodeUtf8(char32_t cp)
{
    Utf8Bytes out;
    auto put = [&out](unsigned value) { out.bytes[out.length++] = static_cast<char>(value); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
    return out;
}

// Built completely in the constructor and only read afterwards. The OEM tables are derived through
// toCp1252, so the Windows-1252 tables must be finished first.
struct CodeTables {
    std::array<char32_t, 256> cp1252CodePoints{};
    std::array<Utf8Bytes, 256> cp1252Utf8;
    // Code point → Windows-1252 byte, sorted by code point, for the bytes 0x80..0xFF.
    std::vector<std::pair<char32_t, unsigned char>> unicodeToCp1252;
    // The same for U+0080..U+00FF, the common case, indexed directly (0: none).
    std::array<unsigned char, 256> latin1ToCp1252{};
    std::array<char, 256> oemToAnsi{};
    std::array<char, 256> ansiToOem{};

    CodeTables()
    {
        IconvDescriptor ansi("UTF-32LE", "CP1252");
        IconvDescriptor oem("UTF-32LE", "CP850");
        for (unsigned b = 0; b < 256; ++b) {
            // The five bytes CP1252 leaves undefined stand for the C1 control
            // with the same number, so every byte survives the round trip.
            cp1252CodePoints[b] = ansi.decodeByte(static_cast<unsigned char>(b)).value_or(static_cast<char32_t>(b));
            cp1252Utf8[b] = encodeUtf8(cp1252CodePoints[b]);
            if (b < 0x80)
                continue;
            // Byte 0x80 (U+20AC) is entered only in this list, byte 0xE9 (U+00E9) also in the
            // direct table below.
            unicodeToCp1252.emplace_back(cp1252CodePoints[b], static_cast<unsigned char>(b));
            if (cp1252CodePoints[b] < latin1ToCp1252.size())
                latin1ToCp1252[cp1252CodePoints[b]] = static_cast<unsigned char>(b);
        }
        // toCp1252 searches this list by bisection, so it must be sorted before the next loop
        // calls it.
        std::sort(unicodeToCp1252.begin(), unicodeToCp1252.end());

        // Bytes that no CP850 character maps to keep the replacement.
        ansiToOem.fill(kReplacement);
        for (unsigned b = 0; b < 256; ++b) {
            const std::optional<char32_t> cp = oem.decodeByte(static_cast<unsigned char>(b));
            const std::optional<unsigned char> ansiByte = cp ? toCp1252(*cp) : std::nullopt;
            oemToAnsi[b] = ansiByte ? static_cast<char>(*ansiByte) : kReplacement;
            if (ansiByte)
                ansiToOem[*ansiByte] = static_cast<char>(b);
        }
    }

    std::optional<unsigned char> toCp1252(char32_t cp) const
    {
        if (cp < 0x80)
            return static_cast<unsigned char>(cp);
        if (cp < latin1ToCp1252.size()) {
            const unsigned char byte = latin1ToCp1252[cp];
            // Zero can mean none because only bytes from 0x80 up are entered in this table.
            return byte != 0 ? std::optional<unsigned char>(byte) : std::nullopt;
        }
        // Paired with byte 0, the key sorts before any entry of the same code point, so
        // lower_bound lands on that entry if there is one.
        const auto it = std::lower_bound(unicodeToCp1252.begin(), unicodeToCp1252.end(),
                                         std::pair<char32_t, unsigned char>(cp, 0));
        if (it == unicodeToCp1252.end() || it->first != cp)
            return std::nullopt;
        return it->second;
    }
};

const CodeTables& tables()
{
    // C++ initialises a local static once even if several threads arrive together.
    static const CodeTables instance;
    return instance;
}

// Tests the top bit of eight bytes at once; the caller must make sure that eight can be read.
// memcpy permits any alignment, and byte order doesn't matter to the mask.
bool isAsciiWord(const char* text)
{
    uint64_t word;
    std::memcpy(&word, text, sizeof(word));
    return (word & 0x8080808080808080ULL) == 0;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one UTF-8 sequence at text[pos]. On success `length` is its length;
// on failure it is the length of the longest prefix that could have started a
// valid sequence (at least 1), so one replacement stands for it.
bool decodeUtf8(std::string_view text, size_t pos, char32_t& cp, size_t& length)
{
    const auto at = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = at(0);
    length = 1;
    size_t need;
    // These bounds apply to the second byte only, where overlong forms, surrogates and too large
    // values show. Lead bytes C0 and C1 could only start overlong forms and match no branch.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        cp = lead;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        // Below 0x90 the result would be under U+10000, which fits in three bytes.
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        // A stray continuation byte or impossible lead fails with length 1, so the caller skips
        // just that byte.
        return false;
    }
    for (size_t i = 1; i <= need; ++i) {
        if (pos + i >= text.size())
            return false;
        const unsigned char byte = at(i);
        if (i == 1 ? (byte < low || byte > high) : !isContinuation(byte))
            return false;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte & 0x3F);
        // Grows only after a byte was accepted. For E2 82 41 it stops at 2, so the caller replaces
        // two bytes by one mark and then reads the 41 as a plain A.
        length = i + 1;
    }
    return true;
}

// Each byte is read before the same index is written, so source and destination may be the same
// buffer.
void convertOemAnsi(const std::array<char, 256>& table, const char* source, char* destination, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        destination[i] = table[static_cast<unsigned char>(source[i])];
}

} // namespace

namespace platform {

std::string cp1252ToUtf8(std::string_view text)
{
    const CodeTables& t = tables();
    // A Windows-1252 byte needs at most three UTF-8 bytes; every table entry
    // is stored as four, so one slack byte lets each be copied whole.
    std::string out(text.size() * 3 + 1, '\0');
    char* dst = out.data();
    const char* src = text.data();
    const char* const end = src + text.size();
    while (src != end) {
        // ASCII is the same in both encodings, so eight such bytes are copied unchanged. The
        // length check keeps the read inside the text.
        if (end - src >= 8 && isAsciiWord(src)) {
            std::memcpy(dst, src, 8);
            src += 8;
            dst += 8;
            continue;
        }
        const Utf8Bytes& u = t.cp1252Utf8[static_cast<unsigned char>(*src++)];
        // Copies four bytes but advances only by the real length; the surplus is overwritten by
        // the next character or cut off by the final resize.
        std::memcpy(dst, u.bytes.data(), sizeof(u.bytes));
        dst += u.length;
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

std::u32string cp1252ToCodePoints(std::string_view text)
{
    const CodeTables& t = tables();
    // Each byte becomes exactly one code point, so positions in both strings match.
    std::u32string out(text.size(), U'\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = t.cp1252CodePoints[static_cast<unsigned char>(text[i])];
    return out;
}

std::string utf8ToCp1252(std::string_view text)
{
    const CodeTables& t = tables();
    // Each step writes no more bytes than it reads, so the input's size is enough.
    std::string out(text.size(), '\0');
    char* dst = out.data();
    size_t pos = 0;
    while (pos < text.size()) {
        if (text.size() - pos >= 8 && isAsciiWord(text.data() + pos)) {
            std::memcpy(dst, text.data() + pos, 8);
            pos += 8;
            dst += 8;
            continue;
        }
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            *dst++ = text[pos++];
            continue;
        }
        char32_t cp = 0;
        size_t length = 0;
        const bool valid = decodeUtf8(text, pos, cp, length);
        // Malformed input and a valid character outside Windows-1252 both end as a replacement. C3
        // A9 E2 82 AC becomes E9 80.
        const std::optional<unsigned char> byte = valid ? t.toCp1252(cp) : std::nullopt;
        *dst++ = byte ? static_cast<char>(*byte) : kReplacement;
        // length is at least 1 even after a failure, so the loop always advances.
        pos += length;
    }
    out.resize(static_cast<size_t>(dst - out.data()));
    return out;
}

// Uses the same decoder as the conversion, so overlong forms, surrogates and truncated sequences
// are refused. Empty text is valid.
bool isValidUtf8(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        size_t length = 0;
        if (!decodeUtf8(text, pos, cp, length))
            return false;
        pos += length;
    }
    return true;
}

} // namespace platform

BOOL OemToChar(LPCSTR source, LPSTR destination)
{
    if (source == nullptr || destination == nullptr)
        return FALSE;
    // The extra byte carries the terminator along, which the table maps to itself. The destination
    // needs room for it too.
    convertOemAnsi(tables().oemToAnsi, source, destination, std::strlen(source) + 1);
    return TRUE;
}

BOOL OemToCharBuff(LPCSTR source, LPSTR destination, DWORD length)
{
    // Null pointers are accepted when there is nothing to convert.
    if (length != 0 && (source == nullptr || destination == nullptr))
        return FALSE;
    // Converts exactly length bytes: a zero byte doesn't end the run and no terminator is added.
    convertOemAnsi(tables().oemToAnsi, source, destination, length);
    return TRUE;
}

BOOL CharToOem(LPCSTR source, LPSTR destination)
{
    if (source == nullptr || destination == nullptr)
        return FALSE;
    // The way back can lose characters: 0xE9 becomes 0x82, but the euro sign 0x80 is not in CP850
    // and becomes a question mark.
    convertOemAnsi(tables().ansiToOem, source, destination, std::strlen(source) + 1);
    return TRUE;
}
