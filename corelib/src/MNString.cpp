#include <corelib/MNString.h>

#include <corelib/MCharset.h>

bool MNString::setMemLen(int32_t n)
{
    bool ok = MTempString::setMemLen(n);
    if (cursor > n)
        cursor = n < 0 ? 0 : n;
    return ok;
}

template <class Read>
MTempString MNString::readWith(Read read)
{
    MCNString view(getStr(), length);
    view.setCursor(cursor);
    MCString result = read(view);
    cursor = view.getCursor();
    return MTempString(result);
}

MTempString MNString::readChars(MCharset const& s)
{
    return readWith([&](MCNString& v) { return v.readChars(s); });
}

MTempString MNString::readUntil(MCharset const& s)
{
    return readWith([&](MCNString& v) { return v.readUntil(s); });
}

MTempString MNString::readUntil(char c)
{
    return readWith([&](MCNString& v) { return v.readUntil(c); });
}

MTempString MNString::readUntil(MCharset const& stop, MCharset const& open, MCharset const& close)
{
    return readWith([&](MCNString& v) { return v.readUntil(stop, open, close); });
}

MTempString MNString::readUntil(char stop, char open, char close)
{
    return readWith([&](MCNString& v) { return v.readUntil(stop, open, close); });
}

MTempString MNString::readLine()
{
    return readWith([&](MCNString& v) { return v.readLine(); });
}

MTempString MNString::readLine(unsigned char quote)
{
    return readWith([&](MCNString& v) { return v.readLine(quote); });
}
