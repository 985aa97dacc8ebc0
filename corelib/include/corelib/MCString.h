// Borrowed text: MCString views characters another object owns (a start and a
// length, no NUL needed); MCNString adds a read cursor and the scanning reads
// of the configuration and script readers. The free comparisons below are the
// engine's text comparisons; each answers exactly -1, 0 or 1.
//
// Text is Windows-1252; case folding goes through int_touppertable. An empty
// view has a null start. Views are plain values, owned by their user.
#pragma once

#include <corelib/MTextCursor.h>

#include <cstdint>
#include <cstring>

class MCharset;
class MString;
class MTempString;

class MCString {
public:
    MCString() = default;
    MCString(MCString const& other) = default;
    // Defined inline in MString.h: views of owned texts are made in every
    // name look-up.
    inline MCString(MString const& s);
    MCString(char const* s) { set(s); }
    MCString(char const* s, int32_t n) { setN(s, n); }

    MCString& operator=(MCString const& other) = default;
    MCString& operator=(MString const& s) { return set(s); }
    MCString& operator=(char const* s) { return set(s); }

    // Inline: views are made everywhere and cost two stores.
    MCString& set(MCString const& s)
    {
        length = s.length;
        start = s.start;
        return *this;
    }
    inline MCString& set(MString const& s);
    MCString& set(char const* s) { return setN(s, s ? static_cast<int32_t>(std::strlen(s)) : 0); }
    MCString& setN(char const* s, int32_t n)
    {
        if (!s || n <= 0) {
            clear();
            return *this;
        }
        start = s;
        length = n;
        return *this;
    }
    // The first min(length of s, n) characters of s.
    MCString& setN(MCString const& s, int32_t n) { return setN(s.start, n < s.length ? n : s.length); }
    // The inclusive range from..to of s, both limited to s.
    MCString& setR(MCString const& s, int32_t from, int32_t to);
    // Also what a destroyed view amounts to; views own nothing, so the type
    // stays trivially copyable and travels in registers.
    void clear()
    {
        length = 0;
        start = nullptr;
    }

    int32_t strLen() const { return length; }
    char const* getStartAdr() const { return start; }
    char getChr(int32_t i) const { return (i >= 0 && i < length && start) ? start[i] : '\0'; }

    void removeHead(int32_t n);
    void removeTail(int32_t n);
    void removeHead(MCharset const& set);
    void removeTail(MCharset const& set);

    // An owning copy of the viewed characters.
    MTempString getTemp() const;
    // Position of the first match of needle at or after from, ignoring the case
    // of A-Z only, or -1.
    int32_t findSubStri(MCString const& needle, int32_t from) const;

protected:
    int32_t length = 0;
    char const* start = nullptr;

private:
    // A view must not outlive the temporary string it would look at.
    MCString(MTempString const&) = delete;
    MCString& operator=(MTempString const&) = delete;
};

class MCNString : public MCString, public MTextCursor<MCNString, MCString> {
    using Cursor = MTextCursor<MCNString, MCString>;

public:
    MCNString() = default;
    // A copy reads from the beginning.
    MCNString(MCNString const& other) : MCString(other) {}
    MCNString(MCString const& s) : MCString(s) {}
    MCNString(MString const& s) : MCString(s) {}
    MCNString(char const* s) : MCString(s) {}
    MCNString(char const* s, int32_t n) : MCString(s, n) {}

    MCNString& operator=(MCNString const& other) { return set(other); }
    MCNString& operator=(MCString const& s) { return set(s); }
    MCNString& operator=(MString const& s) { return set(s); }
    MCNString& operator=(char const* s) { return set(s); }

    MCNString& set(MCString const& s) { return restarted(MCString::set(s)); }
    MCNString& set(MString const& s) { return restarted(MCString::set(s)); }
    MCNString& set(char const* s) { return restarted(MCString::set(s)); }
    MCNString& setN(char const* s, int32_t n) { return restarted(MCString::setN(s, n)); }
    MCNString& setN(MCString const& s, int32_t n) { return restarted(MCString::setN(s, n)); }
    MCNString& setR(MCString const& s, int32_t from, int32_t to) { return restarted(MCString::setR(s, from, to)); }
    using Cursor::clear;
    using Cursor::removeHead;
    using Cursor::removeTail;
    using MCString::getChr;
    using Cursor::getChr;

    // Each read returns the view from the old cursor to the character before
    // the new one (empty when the cursor did not move).
    MCString readChars(MCharset const& s);
    // Reads up to a delimiter, which stays under the cursor.
    MCString readUntil(MCharset const& s);
    MCString readUntil(char c);
    // Reads up to a stop character outside every open..close nesting.
    MCString readUntil(MCharset const& stop, MCharset const& open, MCharset const& close);
    MCString readUntil(char stop, char open, char close);
    // The line without its '\n'; the cursor then skips every following '\n'.
    MCString readLine();
    // As readLine, but a '\n' between two quote characters belongs to the line.
    MCString readLine(unsigned char quote);

private:
    MCString readTo(int32_t end);
    template <class IsStop>
    MCString readWhileNot(IsStop isStop);

    MCNString(MTempString const&) = delete;
    MCNString& operator=(MTempString const&) = delete;
};

// Comparisons. MCNString arguments are taken by value, so a view is always
// compared from its first character. A side at its end gives 0 to the
// comparison step; a C text never moves past its NUL.
int strcmpci(char const* a, char const* b);
int strcmpci(MCNString a, MCNString b);
int strcmpci(char const* a, MCNString b);
int strcmpci(MCNString a, char const* b);
int strcmp(MCNString a, MCNString b);
int strcmp(char const* a, MCNString b);
int strcmp(MCNString a, char const* b);
int strncmp(MCNString a, MCNString b, uint32_t n);
int strncmp(MCNString a, char const* b, uint32_t n);
int strncmpci(char const* a, char const* b, int32_t n);
int strncmpci(MCNString a, char const* b, int32_t n);
int strncmpci(char const* a, MCNString b, int32_t n);
int strncmpci(MCNString a, MCNString b, int32_t n);

// First position of needle in haystack (case-sensitive), or -1; an empty
// needle is found at 0.
int32_t StrInStrpos(MString const& haystack, MString const& needle);

// The view of an owned string is made inline, so every user of views gets
// its definition; MString's header finds this one already read.
#include <corelib/MString.h>
