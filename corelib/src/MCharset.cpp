/*
 * Defines the numbered character sets and the case tables for single-byte Windows-1252 text, all
 * computed at compile time. Small helpers build sets from ranges, byte lists and other sets, and
 * the named constants are then combined into the array that getSet indexes. The lower-case table
 * is derived from the upper-case one, so the two stay consistent. The key functions at the end
 * apply these tables to 16-bit key values.
 */
#include <corelib/MCharset.h>

#include <array>

namespace {

constexpr MCharset range(unsigned first, unsigned last)
{
    MCharset s;
    // The unsigned counter is wider than a byte, so a range ending at 0xFF would still terminate.
    for (unsigned c = first; c <= last; ++c)
        s.set(static_cast<char>(c));
    return s;
}

constexpr MCharset bytes(std::initializer_list<unsigned> list)
{
    MCharset s;
    for (unsigned c : list)
        s.set(static_cast<char>(c));
    return s;
}

constexpr MCharset unite(std::initializer_list<MCharset> sets)
{
    MCharset s;
    for (MCharset const& part : sets)
        s.set(part);
    return s;
}

// The constants build on one another, so each must stand after those it uses.
constexpr MCharset kLower("abcdefghijklmnopqrstuvwxyz");
constexpr MCharset kUpper("ABCDEFGHIJKLMNOPQRSTUWVXYZ");
constexpr MCharset kAsciiLetters = unite({kLower, kUpper});
constexpr MCharset kDigits("0123456789");
constexpr MCharset kLowerCp1252 = unite({bytes({0x9A, 0x9C, 0xB5, 0xDF, 0xFF}), range(0xE0, 0xF6), range(0xF8, 0xFD)});
constexpr MCharset kUpperCp1252 = unite({bytes({0x8A, 0x8C, 0x9F, 0xB6}), range(0xC0, 0xD6), range(0xD8, 0xDD)});
constexpr MCharset kLettersCp1252 = unite({kLowerCp1252, kUpperCp1252});
constexpr MCharset kLetters = unite({kAsciiLetters, kLettersCp1252});
constexpr MCharset kAlnum = unite({kLetters, kDigits});
constexpr MCharset kPunctuation = unite({MCharset("!\"#$%&'()*+,-./:;<=>?@[\\]^_{|}~"), bytes({0xA7, 0x84, 0x93})});
constexpr MCharset kSymbols = unite({bytes({0x80, 0x60, 0x8B, 0x9B, 0xD7, 0xDE, 0xF7, 0xFE}), range(0x82, 0x89), range(0x91, 0x99),
                                     range(0xA1, 0xA6), range(0xA8, 0xB4), range(0xB7, 0xBF)});
// The hex escape ends at the $ sign; a hex digit placed right after A7 would be read as part of
// it.
constexpr MCharset kNumberChars("0123456789.-#!%\xA7$*=+~");
constexpr MCharset kIdentifier = unite({kAlnum, MCharset('_')});

using Table = std::array<unsigned char, 256>;

// Starts as the identity, so characters without a counterpart map to themselves.
constexpr Table makeUpperTable()
{
    Table t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (unsigned c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    // These two lie 0x10 above their capitals, unlike the letters from 0xE0 on, which lie 0x20
    // above.
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    for (unsigned c = 0xE0; c <= 0xF6; ++c)
        t[c] = static_cast<unsigned char>(c - 0x20);
    // 0xF7, the division sign, is left out; subtracting 0x20 would turn it into 0xD7, the
    // multiplication sign.
    for (unsigned c = 0xF8; c <= 0xFE; ++c)
        t[c] = static_cast<unsigned char>(c - 0x20);
    // The capital of 0xFF cannot follow the 0x20 rule, as 0xDF is a letter of its own.
    t[0xFF] = 0x9F;
    return t;
}

// The inverse of the upper-case table on the characters it changes.
constexpr Table makeLowerTable(Table const& upper)
{
    Table t{};
    for (unsigned c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    // Only changed characters are reversed: 0xE4 has the capital 0xC4, so entry 0xC4 becomes 0xE4.
    // This works because no two characters share a capital.
    for (unsigned c = 0; c < 256; ++c)
        if (upper[c] != c)
            t[upper[c]] = static_cast<unsigned char>(c);
    return t;
}

constexpr Table kUpperTable = makeUpperTable();
constexpr Table kLowerTable = makeLowerTable(kUpperTable);

} // namespace

// A set's position is the number passed to getSet, so new sets belong at the end; inserting one
// would renumber those behind it. The array is initialized before any dynamic initialization, so
// static objects elsewhere can use it while they are constructed.
constinit MCharset MCharset::predefined[MCharset::kPredefinedCount] = {
    MCharset(),                                  // 0 empty
    kLower,                                      // 1
    kUpper,                                      // 2
    kAsciiLetters,                               // 3
    kDigits,                                     // 4
    unite({kAsciiLetters, kDigits}),             // 5
    kLowerCp1252,                                // 6
    kUpperCp1252,                                // 7
    kLettersCp1252,                              // 8
    kLetters,                                    // 9 all letters
    kAlnum,                                      // 10 letters and digits
    unite({kLower, kLowerCp1252}),               // 11 all lower-case letters
    unite({kUpper, kUpperCp1252}),               // 12 all upper-case letters
    kPunctuation,                                // 13
    kSymbols,                                    // 14
    unite({kPunctuation, kSymbols, kAlnum}),     // 15 printable but the space
    MCharset(" \r\n\t"),                         // 16 white space
    kNumberChars,                                // 17
    kIdentifier,                                 // 18
    MCharset(" \t"),                             // 19 blank
    unite({kIdentifier, kNumberChars}),          // 20
};

// Numbers out of range give set 0, the empty one. The reference is to the shared set itself, so a
// change through it affects every user.
MCharset& MCharset::getSet(short n)
{
    if (n < 0 || n >= kPredefinedCount)
        n = 0;
    return predefined[n];
}

// Index these with an unsigned char; a plain char may be negative for bytes above 127.
unsigned char const* const int_touppertable = kUpperTable.data();
unsigned char const* const int_tolowertable = kLowerTable.data();

namespace {

constexpr uint16_t kSpecialKey = 0x100;
constexpr uint16_t kFlagBits = 0xF000;

// A key with bit 0x100 is returned unchanged. Otherwise the low byte is mapped and the top four
// bits are kept: 0x1061 becomes 0x1041 in upper case. Bits 0x0E00 are dropped.
uint16_t mapKey(uint16_t key, Table const& table)
{
    if (key & kSpecialKey)
        return key;
    return static_cast<uint16_t>((key & kFlagBits) | table[key & 0xFF]);
}

} // namespace

uint16_t mc_toUpper(uint16_t key) { return mapKey(key, kUpperTable); }
uint16_t mc_toLower(uint16_t key) { return mapKey(key, kLowerTable); }
