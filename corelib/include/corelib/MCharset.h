// A set of the 256 byte values, used by every scanner (trimming, reading words
// and numbers, what a line edit accepts), and the Windows-1252 case tables that
// are the engine's only case mapping.
//
// The 21 predefined sets are constant-initialised, so they are ready before any
// static initialiser runs; getSet hands them out by reference, so a change made
// through it is seen by the whole process. Plain value type, no locking.
#pragma once

#include <cstdint>

class MCharset {
public:
    constexpr MCharset() = default;
    constexpr MCharset(char c) { set(c); }
    constexpr MCharset(char const* s) { set(s); }
    constexpr MCharset(MCharset const&) = default;
    constexpr MCharset& operator=(MCharset const&) = default;

    constexpr MCharset& clear()
    {
        for (uint32_t& w : words)
            w = 0;
        return *this;
    }
    // Every character except NUL.
    constexpr MCharset& setAll()
    {
        for (uint32_t& w : words)
            w = 0xFFFFFFFFu;
        return reset('\0');
    }

    constexpr MCharset& set(char c)
    {
        words[index(c)] |= bit(c);
        return *this;
    }
    constexpr MCharset& set(char const* s)
    {
        if (s)
            for (; *s; ++s)
                set(*s);
        return *this;
    }
    constexpr MCharset& set(MCharset const& other)
    {
        for (int i = 0; i < kWords; ++i)
            words[i] |= other.words[i];
        return *this;
    }

    constexpr MCharset& reset(char c)
    {
        words[index(c)] &= ~bit(c);
        return *this;
    }
    constexpr MCharset& reset(char const* s)
    {
        if (s)
            for (; *s; ++s)
                reset(*s);
        return *this;
    }
    constexpr MCharset& reset(MCharset const& other)
    {
        for (int i = 0; i < kWords; ++i)
            words[i] &= ~other.words[i];
        return *this;
    }

    constexpr bool isInSet(char c) const { return (words[index(c)] & bit(c)) != 0; }

    // Predefined set n (0 to 20); numbers outside that range answer set 0.
    static MCharset& getSet(short n);

    static constexpr int kPredefinedCount = 21;
    static MCharset predefined[kPredefinedCount];

private:
    static constexpr int kWords = 8;

    // Character c lives in word c / 32; the first character of each group of
    // 32 is the word's most significant bit.
    static constexpr int index(char c) { return static_cast<unsigned char>(c) >> 5; }
    static constexpr uint32_t bit(char c) { return 0x80000000u >> (static_cast<unsigned char>(c) & 31); }

    uint32_t words[kWords] = {};
};

// The Windows-1252 case tables: 256 bytes each, indexed by the unsigned byte.
extern unsigned char const* const int_touppertable;
extern unsigned char const* const int_tolowertable;

inline char mc_upperChr(char c) { return static_cast<char>(int_touppertable[static_cast<unsigned char>(c)]); }
inline char mc_lowerChr(char c) { return static_cast<char>(int_tolowertable[static_cast<unsigned char>(c)]); }

// Case of an engine key code: special keys (bit 0x100) stay as they are;
// otherwise the low byte is mapped and the four flag bits 0xF000 are kept.
uint16_t mc_toUpper(uint16_t key);
uint16_t mc_toLower(uint16_t key);
