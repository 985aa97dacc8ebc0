// MFC's string, as far as the platform's own calls return one (the profile
// calls, the command line's file name): Windows-1252 bytes, NUL-terminated.
#pragma once

#include <platform/WinTypes.h>

#include <string>

class CString {
public:
    CString() = default;
    CString(LPCSTR text) : m_text(text == nullptr ? "" : text) {}
    CString(LPCSTR text, int length) : m_text(text == nullptr || length <= 0 ? "" : std::string(text, length)) {}

    operator LPCSTR() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty() ? TRUE : FALSE; }
    void Empty() { m_text.clear(); }
    CString& operator=(LPCSTR text)
    {
        m_text = text == nullptr ? "" : text;
        return *this;
    }
    bool operator==(const CString& other) const { return m_text == other.m_text; }
    bool operator==(LPCSTR other) const { return m_text == (other == nullptr ? "" : other); }

private:
    std::string m_text;
};
