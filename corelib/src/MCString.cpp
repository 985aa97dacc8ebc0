/*
 * Implements trimming and searching for a string kept as start and length, and a reader that moves
 * a cursor through such a string. Trimming computes a new start and length and passes them to
 * setN. Each read method determines an end position and finishes through readTo, so successive
 * reads continue where the last one stopped.
 */
#include <corelib/MCString.h>

#include <corelib/MCharset.h>
#include <corelib/MString.h>

#include "CharsetRuns.h"
#include "TextRange.h"

#include <cstring>

// Both bounds are inclusive: from 2 to 4 gives three characters. A range that limitRange rejects
// leaves this string empty.
MCString& MCString::setR(MCString const& s, int32_t from, int32_t to)
{
    if (!limitRange(s.length, from, to, "reverse copy\n")) {
        clear();
        return *this;
    }
    return setN(s.start + from, to - from + 1);
}

void MCString::removeHead(int32_t n)
{
    if (n <= 0)
        return;
    // Removing more than there is empties the string.
    if (n > length)
        n = length;
    setN(start + n, length - n);
}

void MCString::removeTail(int32_t n)
{
    if (n <= 0)
        return;
    if (n > length)
        n = length;
    setN(start, length - n);
}

void MCString::removeHead(MCharset const& set) { removeHead(headRun(set, start, length)); }

void MCString::removeTail(MCharset const& set) { removeTail(tailRun(set, start, length)); }

MTempString MCString::getTemp() const { return MTempString(*this); }

namespace {

// The C library's tolower in the C locale: A-Z only.
inline unsigned char asciiLower(char c)
{
    // Bytes above 127 are compared as they are, so accented letters match only in the same case.
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

} // namespace

int32_t MCString::findSubStri(MCString const& needle, int32_t from) const
{
    if (from < 0)
        from = 0;
    int32_t n = needle.length;
    // Comparing n with length - i avoids overflow in i + n. An empty needle is found at from,
    // provided that lies before the end.
    for (int32_t i = from; i < length && n <= length - i; ++i) {
        int32_t j = 0;
        while (j < n && asciiLower(start[i + j]) == asciiLower(needle.start[j]))
            ++j;
        if (j == n)
            return i;
    }
    return -1;
}

MCString MCNString::readTo(int32_t end)
{
    MCString read(start + cursor, end - cursor);
    cursor = end;
    return read;
}

// The predicate sees each character once and in order, which the callers that count depth or track
// quotes rely on. The stopping character is not consumed.
template <class IsStop>
MCString MCNString::readWhileNot(IsStop isStop)
{
    int32_t end = cursor;
    while (end < length && !isStop(start[end]))
        ++end;
    return readTo(end);
}

MCString MCNString::readChars(MCharset const& s)
{
    return readWhileNot([&](char c) { return !s.isInSet(c); });
}

MCString MCNString::readUntil(MCharset const& s)
{
    return readWhileNot([&](char c) { return s.isInSet(c); });
}

MCString MCNString::readUntil(char c)
{
    char const* found = cursor < length ? static_cast<char const*>(std::memchr(start + cursor, c, length - cursor)) : nullptr;
    return readTo(found ? static_cast<int32_t>(found - start) : length);
}

// Stop characters count only outside brackets: with ',' '(' ')' the text "a(b,c),d" yields
// "a(b,c)". A closing character at depth 0 is ordinary text. If one character both opens and
// closes, it only opens.
MCString MCNString::readUntil(MCharset const& stop, MCharset const& open, MCharset const& close)
{
    int32_t depth = 0;
    return readWhileNot([&](char c) {
        if (depth == 0 && stop.isInSet(c))
            return true;
        if (open.isInSet(c))
            ++depth;
        else if (depth > 0 && close.isInSet(c))
            --depth;
        return false;
    });
}

MCString MCNString::readUntil(char stop, char open, char close)
{
    return readUntil(MCharset(stop), MCharset(open), MCharset(close));
}

MCString MCNString::readLine()
{
    MCString line = readUntil('\n');
    // The whole run of newlines is skipped, so "a\n\nb" gives "a" and then "b". A carriage return
    // stays in the line.
    while (cursor < length && start[cursor] == '\n')
        ++cursor;
    return line;
}

MCString MCNString::readLine(unsigned char quote)
{
    bool quoted = false;
    MCString line = readWhileNot([&](char c) {
        // A doubled quote toggles twice and changes nothing; an unclosed one makes the line run to
        // the end of the text.
        if (static_cast<unsigned char>(c) == quote)
            quoted = !quoted;
        return c == '\n' && !quoted;
    });
    while (cursor < length && start[cursor] == '\n')
        ++cursor;
    return line;
}
