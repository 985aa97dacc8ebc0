/*
 * Wraps one device context handle and passes drawing calls on to the global GDI functions. The
 * wrapper owns that handle: it is deleted on destruction and before a new one is created.
 */
#include <platform/CDC.h>

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    DeleteDC();
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    return m_hDC ? TRUE : FALSE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    const BOOL deleted = ::DeleteDC(m_hDC);
    // Clearing the handle makes a repeated DeleteDC, such as the destructor's, return FALSE before
    // it reaches GDI.
    m_hDC = nullptr;
    return deleted;
}

POINT CDC::MoveTo(int x, int y)
{
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

SIZE CDC::GetTextExtent(LPCSTR text, int length) const
{
    SIZE size{};
    if (!::GetTextExtentPoint32(m_hDC, text, length, &size))
        return SIZE{};
    return size;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    ::FillRect(m_hDC, rect, brush);
    DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, colour);
}
