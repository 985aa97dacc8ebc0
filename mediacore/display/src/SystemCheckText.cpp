/*
 * Picks and fills printf-style message texts without letting a replacement text read arguments
 * that the caller did not pass. checkFormat looks up the replacement, and conversionsMatch has a
 * FormatReader turn both that text and the built-in one into lists of argument types. Equal lists
 * let the replacement through; otherwise the built-in text is used. formatChecked does the
 * printing and checks nothing itself, so its format has to come through checkFormat first.
 */
#include "SystemCheckText.h"

#include <mediacore/SystemCheck.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The argument each conversion takes (a '*' width or precision takes an int).
enum class Argument : uint8_t { Int, Long, LongLong, IntMax, Size, PtrDiff, Double, LongDouble, String, Pointer };

// Widths and precisions above this are refused, so a text cannot ask the
// formatting for a huge output; more conversions than this neither.
constexpr int32_t kMaxField = 255;
constexpr size_t kMaxConversions = 16;

enum class Length : uint8_t { None, Char, Short, Long, LongLong, IntMax, Size, PtrDiff, LongDouble };

// Walks a format once from front to back: `at` moves forward and `end` stays fixed after
// construction, so an instance is used up by one read(). Characters are looked at only after `at`
// has been compared with `end`, because the text need not have a NUL to stop at.
class FormatReader {
public:
    FormatReader(const char* text, int32_t length) : at(text), end(text + length)
    {
        // printf ends the format at the first NUL. An empty text may have no
        // characters at all.
        if (length <= 0) {
            end = at;
        } else if (const void* nul = std::memchr(text, '\0', static_cast<size_t>(length))) {
            end = static_cast<const char*>(nul);
        }
    }

    // The arguments of every conversion; false for a conversion that is
    // malformed, positional, writes (%n), or exceeds the bounds above.
    bool read(std::vector<Argument>& out)
    {
        while (at < end) {
            if (*at++ != '%')
                continue;
            // Only "%%" with nothing in between is a literal percent sign. "%5%" goes on to
            // conversion(), which refuses it.
            if (at < end && *at == '%') {
                ++at;
                continue;
            }
            // The bound counts list entries, stars included: "%*.*f" adds three. Testing it after
            // each conversion keeps the list short however long the text is.
            if (!conversion(out) || out.size() > kMaxConversions)
                return false;
        }
        return true;
    }

private:
    // Follows the printf grammar: flags, width, precision, length, kind. Star arguments are pushed
    // before the value, which is the order printf fetches them in, so "%*.2Lf" yields Int,
    // LongDouble.
    bool conversion(std::vector<Argument>& out)
    {
        while (at < end && (*at == '-' || *at == '+' || *at == ' ' || *at == '#' || *at == '0'))
            ++at;
        if (!field(out))
            return false;
        if (at < end && *at == '.') {
            ++at;
            if (!field(out))
                return false;
        }
        const Length length = lengthModifier();
        // Refuses a text that stops inside a conversion, such as "50%" or "%l", before the next
        // character is read.
        if (at == end)
            return false;
        const char kind = *at++;
        switch (kind) {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            return integer(length, out);
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // 'l' has no effect on these kinds, so "%lf" and "%f" both count as Double.
            if (length != Length::None && length != Length::Long && length != Length::LongDouble)
                return false;
            out.push_back(length == Length::LongDouble ? Argument::LongDouble : Argument::Double);
            return true;
        case 'c':
            // A char reaches a variadic function promoted to int. The entry is pushed even when a
            // length such as in "%lc" then makes the result false; the list is not used after a
            // refusal.
            out.push_back(Argument::Int);
            return length == Length::None;
        case 's':
            out.push_back(Argument::String);
            return length == Length::None;
        case 'p':
            out.push_back(Argument::Pointer);
            return length == Length::None;
        default:
            return false;
        }
    }

    // Reads a width or a precision. Having no digits is valid, so "%d" and "%.f" both pass.
    bool field(std::vector<Argument>& out)
    {
        if (at < end && *at == '*') {
            ++at;
            out.push_back(Argument::Int);
            return true;
        }
        int32_t value = 0;
        for (; at < end && *at >= '0' && *at <= '9'; ++at) {
            value = value * 10 + (*at - '0');
            // Tested after every digit, so `value` cannot go beyond 2559 and never overflows: 255
            // passes, 256 is refused.
            if (value > kMaxField)
                return false;
        }
        return true;
    }

    Length lengthModifier()
    {
        if (at == end)
            return Length::None;
        const char first = *at;
        const bool doubled = at + 1 < end && at[1] == first;
        switch (first) {
        case 'h':
            at += doubled ? 2 : 1;
            return doubled ? Length::Char : Length::Short;
        case 'l':
            at += doubled ? 2 : 1;
            return doubled ? Length::LongLong : Length::Long;
        case 'j':
            ++at;
            return Length::IntMax;
        case 'z':
            ++at;
            return Length::Size;
        case 't':
            ++at;
            return Length::PtrDiff;
        case 'L':
            ++at;
            return Length::LongDouble;
        default:
            return Length::None;
        }
    }

    static bool integer(Length length, std::vector<Argument>& out)
    {
        switch (length) {
        // Shorter types are promoted to int, so "%hd" needs the same argument as "%d". Signedness
        // is not recorded either, which makes "%d", "%u" and "%x" interchangeable.
        case Length::None:
        case Length::Char:
        case Length::Short:
            out.push_back(Argument::Int);
            return true;
        case Length::Long:
            out.push_back(Argument::Long);
            return true;
        case Length::LongLong:
            out.push_back(Argument::LongLong);
            return true;
        case Length::IntMax:
            out.push_back(Argument::IntMax);
            return true;
        case Length::Size:
            out.push_back(Argument::Size);
            return true;
        case Length::PtrDiff:
            out.push_back(Argument::PtrDiff);
            return true;
        case Length::LongDouble:
            return false;
        }
        return false;
    }

    const char* at;
    const char* end;
};

bool argumentsOf(MCString const& format, std::vector<Argument>& out)
{
    return FormatReader(format.getStartAdr(), format.strLen()).read(out);
}

} // namespace

bool conversionsMatch(MCString const& format, MCString const& builtIn)
{
    std::vector<Argument> wanted;
    std::vector<Argument> given;
    // Number, order and type all have to agree. For a built-in "%dx%d" the list is Int, Int: "%u *
    // %u" matches, while "%d" or "%s %d" does not. A text that cannot be read fails the match,
    // whichever of the two it is.
    return argumentsOf(builtIn, wanted) && argumentsOf(format, given) && given == wanted;
}

MString checkFormat(ParseBlocks& blocks, const char* key, const char* builtIn)
{
    if (blocks.goFirstBlock("SystemCheck", key)) {
        const MCString replacement = blocks.getActData();
        if (conversionsMatch(replacement, builtIn))
            return MString(replacement);
    }
    return MString(builtIn);
}

MString formatChecked(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The measuring call below uses up `arguments`, so the printing call needs a copy taken
    // beforehand.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // The length excludes the terminating NUL and is negative on an error, which ends in an empty
    // text.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The size passed is one more than the text's, so that the last character is not cut off; the
    // NUL lands on the string's own terminator.
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return MString(MCString(text.data(), static_cast<int32_t>(text.size())));
}
