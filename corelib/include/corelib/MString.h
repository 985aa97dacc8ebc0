// The owning string: a heap block with the text inside, always NUL-terminated,
// whose capacity grows in powers of two, with head-room before the text so
// that cutting characters off the front copies nothing. MTempString is the
// type of temporaries (getTemp, the reads); MString adds the editing
// operations. A string belongs to one thread at a time.
#pragma once

#include <corelib/ISerializable.h>
#include <corelib/MCString.h>
#include <corelib/MCharset.h>

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

class IFile;
class MString;

class MTempString : public virtual ISerializable {
public:
    MTempString() = default;
    MTempString(MTempString const& s);
    MTempString(MTempString&& s) noexcept;
    MTempString(char const* s);
    MTempString(MCString const& s);
    ~MTempString() override;

    MTempString& operator=(MTempString const& s) { return set(s); }
    MTempString& operator=(MTempString&& s) noexcept;
    MTempString& operator=(MCString const& s) { return set(s); }
    MTempString& operator=(char const* s) { return set(s); }

    // An empty or null source empties the string and frees the block.
    MTempString& set(MTempString const& s);
    MTempString& set(MCString const& s);
    MTempString& set(char const* s);

    // Never null: "" when there is no block.
    char const* getStr() const { return text ? text : ""; }
    operator char const*() const { return getStr(); }
    int32_t strLen() const { return length; }

    // MString adds no state, so a temporary may be used as one. Explicit, so
    // that `MString s = temp;` picks the converting constructor unambiguously.
    explicit operator MString const&() const;
    explicit operator MString&();

    // Resizes the block by the capacity rule for n characters, keeping the
    // text and the head-room; ignored when n is below the length. False when
    // memory ran out (the string is then unchanged).
    bool setMemLen(int32_t n);
    void clear();
    // Moves the text so that the head-room becomes h rounded up to 32.
    void setOffset(int32_t h);
    // The text to the block's start and the block fitted to the length.
    void normalize();

    // Writes the text with its NUL (an empty string as one 0 byte); reads
    // characters up to a NUL or a failed read.
    bool serialize(RSerializer* serializer) override;

protected:
    // The capacity rule: the smallest power of two greater than
    // characters + head-room, at least 32; 0 for no characters.
    static constexpr int64_t capacityFor(int64_t characters, int64_t headRoom)
    {
        if (characters <= 0)
            return 0;
        int64_t wanted = std::bit_ceil(static_cast<uint64_t>(characters + headRoom + 1));
        return wanted < kMinCapacity ? kMinCapacity : wanted;
    }
    // Both pointers are null without a block.
    int32_t headRoom() const { return static_cast<int32_t>(text - block); }
    // Makes the block hold exactly `bytes` (0 frees it); the head-room offset
    // is kept. False when memory ran out. Inline, as most calls find the
    // block already right.
    bool reallocate(int64_t bytes) { return bytes == capacity || resizeBlock(bytes); }
    bool resizeBlock(int64_t bytes);

    static constexpr int32_t kMinCapacity = 32;
    // Replaces the content with n characters copied from s (which may lie in
    // this string's own block).
    void assign(char const* s, int32_t n);
    // Empties the text and gives the block the capacity rule's size for n
    // characters without head-room; false (nothing changed) without memory.
    bool prepareReplace(int32_t n);
    // Appends n characters from s (which may lie in this string's own block).
    void append(char const* s, int32_t n);
    // Gives the block the capacity rule's size for n more characters, as
    // append does (on an empty string the head-room goes, as for a set);
    // false when memory ran out or the length would pass 32 bits.
    bool prepareAppend(int32_t n);
    void swap(MTempString& other) noexcept;

    int32_t length = 0;
    char* text = nullptr;
    int32_t capacity = 0;
    char* block = nullptr;
};

class MString : public MTempString {
public:
    MString() = default;
    MString(char const* s) : MTempString(s) {}
    MString(MString const& s) : MTempString(s) {}
    MString(MString&& s) noexcept : MTempString(static_cast<MTempString&&>(s)) {}
    MString(MCString const& s) : MTempString(s) {}
    MString(MTempString const& s) : MTempString(s) {}
    MString(MTempString&& s) noexcept : MTempString(static_cast<MTempString&&>(s)) {}

    MString& operator=(MString const& s) { return static_cast<MString&>(set(s)); }
    MString& operator=(MString&& s) noexcept { return static_cast<MString&>(MTempString::operator=(static_cast<MTempString&&>(s))); }
    MString& operator=(char const* s) { return static_cast<MString&>(set(s)); }
    MString& operator=(MCString const& s) { return static_cast<MString&>(set(s)); }
    MString& operator=(MTempString const& s) { return static_cast<MString&>(set(s)); }

    char getChr(int32_t i) const { return (i >= 0 && i < length) ? text[i] : '\0'; }
    void setChr(int32_t i, char c)
    {
        if (i >= 0 && i < length)
            text[i] = c;
    }

    // The first n characters of s; on this string itself, its tail is cut.
    MString& setN(MString const& s, int32_t n);
    // The inclusive range from..to of s, both limited to s; in place on this
    // string itself.
    MString& setR(MString const& s, int32_t from, int32_t to);

    // Moves the text forward: no copy.
    void removeHead(int32_t n);
    void removeTail(int32_t n);
    void removeHead(MCharset const& set);
    void removeTail(MCharset const& set);
    // Drops trailing characters until the last one is in the set.
    void removeTailUntil(MCharset const& set);
    void trim(MCharset const& set);

    MString& operator+=(MTempString const& s)
    {
        appendChars(s.getStr(), s.strLen());
        return *this;
    }
    MString& operator+=(MCString const& s)
    {
        appendChars(s.getStartAdr(), s.strLen());
        return *this;
    }
    MString& operator+=(char const* s);
    // A NUL character is ignored.
    MString& operator+=(char c)
    {
        // The length read once before the tests, one condition, then one
        // store: in this form the compiler schedules an append of a warm
        // string as a short chain (see bench/strings.cpp).
        const int32_t n = length;
        if (c != '\0' && (keepsBlock(int64_t{n} + 1) || prepareAppend(1))) {
            storeCharAndNul(text + length, c);
            length = length + 1;
        }
        return *this;
    }

    // Format with no length limit; printf replaces the content, printapp
    // appends. The arguments may point into this string.
    MString& printf(char const* format, ...) __attribute__((format(printf, 2, 3)));
    MString& printapp(char const* format, ...) __attribute__((format(printf, 2, 3)));

    int32_t findFirstChr(char c) const { return findNextChr(-1, c); }
    // The first position greater than `after` holding c, or -1.
    int32_t findNextChr(int32_t after, char c) const;

    // Through int_touppertable / int_tolowertable.
    void toupper();
    void tolower();
    void setString(int32_t n, char c);
    // The writable text, or null without block.
    char* getStrPtr() { return text; }

    // Replaces the content with the whole file (NUL bytes included).
    bool readFromFile(IFile* file);
    // readFromFile of the file that the installed opener (MStringFileOpener
    // below) finds under `path`; false while no opener is installed, for a
    // missing file and for a failed read.
    bool readFile(MCString const& path);
    // Reads up to a NUL; the characters read before a failure stay.
    bool readString(IFile* file);
    // The text and its NUL in one write; an empty string writes one 0 byte.
    bool writeString(IFile* file) const;
    // The characters without NUL; false for an empty string.
    bool writeContent(IFile* file) const;

private:
    // The character and the NUL in one 16-bit store. A char store may alias
    // every member, so the compiler would read length and text back from
    // memory after each appended character; a store of this type cannot.
    // The struct is packed, so the store may go to any address.
    struct __attribute__((packed)) CharAndNul {
        uint16_t bytes;
    };
    static void storeCharAndNul(char* at, char c)
    {
        const auto byte = static_cast<uint16_t>(static_cast<unsigned char>(c));
        reinterpret_cast<CharAndNul*>(at)->bytes = std::endian::native == std::endian::little ? byte : uint16_t(byte << 8);
    }
    // Whether the capacity rule gives the current block for n characters at
    // the current head-room: the block is kept while n + head-room + 1 stays
    // in its upper half (or below 32 bytes).
    bool keepsBlock(int64_t n) const
    {
        int64_t needed = (text - block) + n + 1;
        return needed <= capacity && (2 * needed > capacity || capacity == kMinCapacity);
    }
    // Copies n > 0 characters between blocks that do not overlap. Appended
    // words are short: up to 32 characters go inline as two overlapping loads
    // and stores of the length's size class, without the library call.
    template <class T>
    static void copyEnds(char* to, char const* from, int32_t n)
    {
        T head, tail;
        std::memcpy(&head, from, sizeof(T));
        std::memcpy(&tail, from + n - sizeof(T), sizeof(T));
        std::memcpy(to, &head, sizeof(T));
        std::memcpy(to + n - sizeof(T), &tail, sizeof(T));
    }
    struct Bytes16 {
        uint64_t low, high;
    };
    static void copyChars(char* to, char const* from, int32_t n)
    {
        if (n > 32) {
            std::memcpy(to, from, static_cast<size_t>(n));
        } else if (n >= 16) {
            copyEnds<Bytes16>(to, from, n);
        } else if (n >= 8) {
            copyEnds<uint64_t>(to, from, n);
        } else if (n >= 4) {
            copyEnds<uint32_t>(to, from, n);
        } else {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    // Appending to a non-empty string from a source outside this string
    // copies at once after the block is made right; everything else (an
    // append to an empty string is a set) takes the general path.
    void appendChars(char const* s, int32_t n)
    {
        if (n <= 0 || length == 0 || (s + n > block && s < block + capacity)) {
            append(s, n);
            return;
        }
        if (!keepsBlock(int64_t{length} + n) && !prepareAppend(n))
            return;
        copyChars(text + length, s, n);
        length += n;
        text[length] = '\0';
    }
};

inline MCString::MCString(MString const& s) { set(s); }
inline MCString& MCString::set(MString const& s) { return setN(s.getStr(), s.strLen()); }

// The opener that MString::readFile finds files with. corelib links against
// no file system, so the file manager installs its openFile here while it
// exists and clears it when it goes; the opener hands its file out with no
// reference held. Set on the main thread; read from any thread.
namespace MStringFileOpener {
using Function = IFile* (*)(MCString const& path);
void set(Function function);
} // namespace MStringFileOpener

// MTempString converts both to a view and to char const*; these forms send
// owning strings to the view comparisons instead of leaving the call ambiguous.
namespace corelib_detail {
inline char const* compared(char const* s) { return s; }
inline MCNString compared(MCString const& s) { return MCNString(s); }
inline MCNString compared(MTempString const& s) { return MCNString(s.getStr(), s.strLen()); }

template <class A, class B>
concept HasOwningString = std::derived_from<A, MTempString> || std::derived_from<B, MTempString>;
} // namespace corelib_detail

template <class A, class B>
    requires corelib_detail::HasOwningString<A, B>
int strcmpci(A const& a, B const& b)
{
    return strcmpci(corelib_detail::compared(a), corelib_detail::compared(b));
}
namespace corelib_detail {
// Whether n bytes are the same, a word at a time; the last word overlaps.
inline bool sameBytes(unsigned char const* a, unsigned char const* b, int32_t n)
{
    const auto word64 = [](unsigned char const* p) {
        uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    const auto word32 = [](unsigned char const* p) {
        uint32_t w = 0;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n >= 8) {
        for (int32_t i = 0; i + 8 < n; i += 8)
            if (word64(a + i) != word64(b + i))
                return false;
        return word64(a + n - 8) == word64(b + n - 8);
    }
    if (n >= 4)
        return word32(a) == word32(b) && word32(a + n - 4) == word32(b + n - 4);
    for (int32_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
} // namespace corelib_detail

// strcmpci(a, b) == 0, answered inline for look-ups that test many names. A
// shorter a never equals; a longer a equals only where its rest folds as the
// zeros the shorter side gives, which is tested first as it mostly fails at
// once. The common part is compared as bytes first and folded only when they
// differ.
inline bool equalsci(MCString const& a, MCString const& b)
{
    const int32_t na = a.strLen();
    const int32_t nb = b.strLen();
    if (na < nb)
        return false;
    const auto* pa = reinterpret_cast<unsigned char const*>(a.getStartAdr());
    const auto* pb = reinterpret_cast<unsigned char const*>(b.getStartAdr());
    unsigned char const* fold = int_touppertable;
    for (int32_t i = nb; i < na; ++i)
        if (fold[pa[i]] != fold[0])
            return false;
    if (corelib_detail::sameBytes(pa, pb, nb))
        return true;
    for (int32_t i = 0; i < nb; ++i)
        if (pa[i] != pb[i] && fold[pa[i]] != fold[pb[i]])
            return false;
    return true;
}
template <class A, class B>
    requires corelib_detail::HasOwningString<A, B>
bool equalsci(A const& a, B const& b)
{
    return equalsci(MCString(corelib_detail::compared(a)), MCString(corelib_detail::compared(b)));
}
template <class A, class B>
    requires corelib_detail::HasOwningString<A, B>
int strcmp(A const& a, B const& b)
{
    return strcmp(corelib_detail::compared(a), corelib_detail::compared(b));
}
template <class A, class B>
    requires corelib_detail::HasOwningString<A, B>
int strncmp(A const& a, B const& b, uint32_t n)
{
    return strncmp(corelib_detail::compared(a), corelib_detail::compared(b), n);
}
template <class A, class B>
    requires corelib_detail::HasOwningString<A, B>
int strncmpci(A const& a, B const& b, int32_t n)
{
    return strncmpci(corelib_detail::compared(a), corelib_detail::compared(b), n);
}
