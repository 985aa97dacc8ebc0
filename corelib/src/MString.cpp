#include <corelib/MString.h>

#include <corelib/IFile.h>
#include <corelib/MCharset.h>
#include <corelib/RBasic.h>

#include "CharsetRuns.h"
#include "TextRange.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

MString& MString::setN(MString const& s, int32_t n)
{
    if (n < 0)
        n = 0;
    if (n > s.length)
        n = s.length;
    if (&s == this) {
        removeTail(length - n);
        normalize();
        return *this;
    }
    assign(s.text, n);
    return *this;
}

MString& MString::setR(MString const& s, int32_t from, int32_t to)
{
    if (!limitRange(s.length, from, to, "reverse stringcopy")) {
        clear();
        return *this;
    }
    if (&s == this) {
        removeTail(length - 1 - to);
        removeHead(from);
        normalize();
        return *this;
    }
    assign(s.text + from, to - from + 1);
    return *this;
}

void MString::removeHead(int32_t n)
{
    if (n <= 0 || !text)
        return;
    if (n > length)
        n = length;
    text += n;
    length -= n;
}

void MString::removeTail(int32_t n)
{
    if (n <= 0 || !text)
        return;
    if (n > length)
        n = length;
    length -= n;
    text[length] = '\0';
    setMemLen(length);
}

void MString::removeHead(MCharset const& set) { removeHead(headRun(set, text, length)); }

void MString::removeTail(MCharset const& set) { removeTail(tailRun(set, text, length)); }

void MString::removeTailUntil(MCharset const& set) { removeTail(tailRun(set, text, length, false)); }

void MString::trim(MCharset const& set)
{
    removeHead(set);
    removeTail(set);
}

MString& MString::operator+=(char const* s)
{
    if (s)
        appendChars(s, static_cast<int32_t>(std::strlen(s)));
    return *this;
}

namespace {

// Formats into a stack buffer when the text is short, else into a heap
// buffer of the measured size, and hands the text to `use`.
template <class Use>
void formatted(char const* format, va_list args, Use use)
{
    char small[512];
    va_list measure;
    va_copy(measure, args);
    int n = std::vsnprintf(small, sizeof small, format, measure);
    va_end(measure);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        use(small, n);
        return;
    }
    std::unique_ptr<char[]> large(new (std::nothrow) char[static_cast<size_t>(n) + 1]);
    if (!large) {
        EMSG("oom %x bytes\n", static_cast<unsigned>(n) + 1);
        return;
    }
    std::vsnprintf(large.get(), static_cast<size_t>(n) + 1, format, args);
    use(large.get(), n);
}

} // namespace

MString& MString::printf(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    formatted(format, args, [this](char const* s, int n) { assign(s, n); });
    va_end(args);
    return *this;
}

MString& MString::printapp(char const* format, ...)
{
    va_list args;
    va_start(args, format);
    formatted(format, args, [this](char const* s, int n) { append(s, n); });
    va_end(args);
    return *this;
}

int32_t MString::findNextChr(int32_t after, char c) const
{
    int32_t from = after < 0 ? 0 : after + 1;
    if (from >= length)
        return -1;
    void const* found = std::memchr(text + from, c, static_cast<size_t>(length - from));
    return found ? static_cast<int32_t>(static_cast<char const*>(found) - text) : -1;
}

void MString::toupper()
{
    for (int32_t i = 0; i < length; ++i)
        text[i] = mc_upperChr(text[i]);
}

void MString::tolower()
{
    for (int32_t i = 0; i < length; ++i)
        text[i] = mc_lowerChr(text[i]);
}

void MString::setString(int32_t n, char c)
{
    clear();
    if (n <= 0 || !reallocate(capacityFor(n, 0)))
        return;
    std::memset(text, c, static_cast<size_t>(n));
    text[n] = '\0';
    length = n;
}

bool MString::readFromFile(IFile* file)
{
    if (!file)
        return false;
    int32_t fileLength = file->getLength();
    if (fileLength < 0)
        return false;
    normalize();
    if (!reallocate(capacityFor(int64_t{fileLength} + 1, 0)))
        return false;
    length = 0;
    text[0] = '\0';
    if (!file->goPos(0, IFile::kFromStart) || !file->read(text, fileLength)) {
        text[0] = '\0';
        return false;
    }
    length = fileLength;
    text[length] = '\0';
    return true;
}

bool MString::readString(IFile* file)
{
    clear();
    if (!file)
        return false;
    for (;;) {
        char c;
        if (!file->read(&c, 1))
            return false;
        if (c == '\0')
            return true;
        append(&c, 1);
    }
}

bool MString::writeString(IFile* file) const
{
    if (!file)
        return false;
    if (length == 0)
        return file->write("", 1);
    return file->write(text, length + 1);
}

bool MString::writeContent(IFile* file) const
{
    if (!file || length == 0)
        return false;
    return file->write(text, length);
}
