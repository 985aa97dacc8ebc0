#include <mediacore/Color32.h>

#include <corelib/MCString.h>

namespace {

// The value of one hexadecimal digit, or -1; characters past the text's end
// read as NUL and so are no digit.
int hexDigit(char c)
{
    if (c >= 'a' && c <= 'f')
        c = static_cast<char>(c - 'a' + 'A');
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte of the digit pair at index i and i + 1, or -1.
int hexPair(const MCString& text, int32_t i)
{
    const int high = hexDigit(text.getChr(i));
    const int low = hexDigit(text.getChr(i + 1));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

bool Color32::parseString(const MCString& text)
{
    if (text.getChr(0) != '#')
        return false;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        rgb[i] = hexPair(text, 1 + 2 * i);
        if (rgb[i] < 0)
            return false;
    }
    set(static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]), static_cast<unsigned char>(rgb[2]));
    if (text.strLen() == 7)
        return true;
    const int alpha = hexPair(text, 7);
    if (alpha < 0)
        return false;
    setAlpha(static_cast<unsigned char>(alpha));
    return text.strLen() == 9;
}
