// Conversion between the engine's 8-bit Windows-1252 text and UTF-8 at the
// platform's edges (file names, window titles, clipboard, fonts).
//
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to U+0081, U+008D, U+008F, U+0090 and U+009D, so every byte string
// survives a round trip.
#pragma once

#include <platform/WinTypes.h>

#include <string>
#include <string_view>

namespace platform {

std::string cp1252ToUtf8(std::string_view text);
// The code point of each Windows-1252 byte (for glyph look-up).
std::u32string cp1252ToCodePoints(std::string_view text);
// A character Windows-1252 cannot hold becomes '?'; invalid UTF-8 bytes too.
std::string utf8ToCp1252(std::string_view text);
// True when the whole text is well-formed UTF-8 (no overlong forms, surrogates
// or code points above U+10FFFF).
bool isValidUtf8(std::string_view text);

} // namespace platform

// The OEM code page is CP850: an OEM byte becomes its Windows-1252 form, or
// '?' where Windows-1252 has no such character. Source and destination may be
// the same buffer.
BOOL OemToChar(LPCSTR source, LPSTR destination);
BOOL OemToCharBuff(LPCSTR source, LPSTR destination, DWORD length);
BOOL CharToOem(LPCSTR source, LPSTR destination);

// UTF-16 text at the edges that speak it (file names of media streams).
using WCHAR = char16_t;
using LPWSTR = WCHAR*;

// The ANSI code page is Windows-1252.
constexpr UINT CP_ACP = 0;

// Converts `length` bytes (-1: up to and with the terminating NUL) of
// Windows-1252 text to UTF-16; answers the characters written, or with a
// `capacity` of 0 the characters needed. Text that does not fit answers 0 with
// ERROR_INSUFFICIENT_BUFFER and is never cut short; any code page but CP_ACP
// or 1252, or any flag, answers 0 with ERROR_INVALID_PARAMETER.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int capacity);
