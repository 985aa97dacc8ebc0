// Windows-1252 to UTF-16: every Windows-1252 character lies in the basic
// plane, so each byte becomes one UTF-16 unit.

#include <platform/TextCodec.h>

#include <cstring>

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int capacity)
{
    if ((codePage != CP_ACP && codePage != 1252) || flags != 0 || text == nullptr || length < -1 || capacity < 0 ||
        (capacity > 0 && wide == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t count = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    if (capacity == 0)
        return static_cast<int>(count);
    if (count > static_cast<size_t>(capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u32string points = platform::cp1252ToCodePoints(std::string_view(text, count));
    for (size_t i = 0; i < count; ++i)
        wide[i] = static_cast<WCHAR>(points[i]);
    return static_cast<int>(count);
}
