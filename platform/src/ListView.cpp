#include <platform/ListView.h>

#include <platform/CDC.h>
#include <platform/Gdi.h>
#include <platform/MessageQueue.h>
#include <platform/Window.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Table {
    std::vector<platform::ListViewColumn> columns;
    std::vector<std::vector<std::string>> rows;  // one cell per column
    bool redraw = true;
};

// Every list view's table by window. Under the lock only IsWindow is called
// (the window table never calls back here).
class Tables {
public:
    static Tables& instance()
    {
        static Tables tables;
        return tables;
    }

    // Also drops the tables of windows that ended with their thread, which
    // sends them no WM_NCDESTROY.
    void create(HWND hWnd)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_tables, [](const auto& entry) { return !IsWindow(entry.first); });
        m_tables[hWnd] = Table{};
    }

    void erase(HWND hWnd)
    {
        const std::lock_guard lock(m_mutex);
        m_tables.erase(hWnd);
    }

    // Runs `change` on the window's table under the lock and answers its
    // result, or `unknown` without a table. Invalidates the window afterwards
    // when `change` reports a change and redrawing is on.
    template <class Result, class Change>
    Result change(HWND hWnd, Result unknown, Change change)
    {
        bool repaint = false;
        Result result = unknown;
        {
            const std::lock_guard lock(m_mutex);
            const auto found = m_tables.find(hWnd);
            if (found == m_tables.end())
                return unknown;
            result = change(found->second);
            repaint = found->second.redraw && result != unknown;
        }
        if (repaint)
            InvalidateRect(hWnd, nullptr, TRUE);
        return result;
    }

    // Runs `read` on the window's table under the lock, or answers `unknown`.
    template <class Result, class Read>
    Result read(HWND hWnd, Result unknown, Read read) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_tables.find(hWnd);
        return found == m_tables.end() ? unknown : read(found->second);
    }

    // Switches redrawing; false for an unknown window.
    bool setRedraw(HWND hWnd, bool redraw)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_tables.find(hWnd);
        if (found == m_tables.end())
            return false;
        found->second.redraw = redraw;
        return true;
    }

private:
    Tables() = default;

    mutable std::mutex m_mutex;
    std::unordered_map<HWND, Table> m_tables;
};

std::string textOf(LPCSTR text)
{
    return text == nullptr ? std::string() : std::string(text);
}

// The longest start of `text` whose extent fits `width`.
int fittingLength(HDC dc, const std::string& text, int width)
{
    auto length = static_cast<int>(text.size());
    SIZE extent{};
    while (length > 0 && GetTextExtentPoint32(dc, text.data(), length, &extent) && extent.cx > width)
        --length;
    return length;
}

// One line of cells, each at its column's left edge and cut to its width.
void drawLine(HDC dc, const std::vector<platform::ListViewColumn>& columns, const std::vector<std::string>& cells,
              int y)
{
    constexpr int kPadding = 3;
    int x = 0;
    for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
        const int room = columns[i].width - 2 * kPadding;
        if (room > 0)
            TextOut(dc, x + kPadding, y, cells[i].data(), fittingLength(dc, cells[i], room));
        x += std::max(columns[i].width, 0);
    }
}

// The header line on grey, then the rows on white, in the default font.
void drawTable(CDC& dc, const RECT& area, const Table& table)
{
    constexpr COLORREF kHeader = RGB(0xE0, 0xE0, 0xE0);
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(&metrics);
    const int lineHeight = metrics.tmHeight + 2;
    dc.FillSolidRect(&area, RGB(0xFF, 0xFF, 0xFF));
    dc.FillSolidRect(area.left, area.top, area.right - area.left, lineHeight, kHeader);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    std::vector<std::string> header;
    for (const auto& column : table.columns)
        header.push_back(column.text);
    int y = area.top + 1;
    drawLine(dc, table.columns, header, y);
    for (const auto& row : table.rows) {
        y += lineHeight;
        if (y >= area.bottom)
            break;
        drawLine(dc, table.columns, row, y);
    }
}

void paint(HWND hWnd)
{
    ValidateRect(hWnd, nullptr);
    const auto table =
        Tables::instance().read(hWnd, std::optional<Table>(), [](const Table& t) -> std::optional<Table> {
            if (!t.redraw)
                return std::nullopt;
            return t;
        });
    if (!table)
        return;
    PAINTSTRUCT paintStruct{};
    CDC dc;
    dc.m_hDC = BeginPaint(hWnd, &paintStruct);
    if (dc.m_hDC == nullptr)
        return;
    drawTable(dc, paintStruct.rcPaint, *table);
    EndPaint(hWnd, &paintStruct);
    dc.m_hDC = nullptr;  // released by EndPaint, not a DC to delete
}

LRESULT listViewProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        Tables::instance().create(hWnd);
        return TRUE;
    case WM_NCDESTROY:
        Tables::instance().erase(hWnd);
        return 0;
    case WM_SETREDRAW:
        if (Tables::instance().setRedraw(hWnd, wParam != FALSE) && wParam != FALSE)
            InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        paint(hWnd);
        return 0;
    case LVM_GETITEMCOUNT:
        return ListView_GetItemCount(hWnd);
    case LVM_INSERTCOLUMN:
        return ListView_InsertColumn(hWnd, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_INSERTITEM:
        return ListView_InsertItem(hWnd, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEMTEXT: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (item == nullptr)
            return FALSE;
        ListView_SetItemText(hWnd, static_cast<int>(wParam), item->iSubItem, item->pszText);
        return TRUE;
    }
    default:
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

} // namespace

void InitCommonControls()
{
    WNDCLASS wndClass{0, listViewProc, 0, 0, AfxGetInstanceHandle(), nullptr, nullptr, nullptr, nullptr, WC_LISTVIEW};
    AfxRegisterClass(&wndClass);
}

int ListView_InsertColumn(HWND hWnd, int column, const LVCOLUMN* info)
{
    if (info == nullptr || column < 0)
        return -1;
    platform::ListViewColumn added;
    if ((info->mask & LVCF_TEXT) != 0)
        added.text = textOf(info->pszText);
    if ((info->mask & LVCF_WIDTH) != 0)
        added.width = info->cx;
    return Tables::instance().change(hWnd, -1, [&](Table& table) {
        const size_t at = std::min(static_cast<size_t>(column), table.columns.size());
        table.columns.insert(table.columns.begin() + static_cast<std::ptrdiff_t>(at), added);
        for (auto& row : table.rows)
            row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), std::string());
        return static_cast<int>(at);
    });
}

int ListView_InsertItem(HWND hWnd, const LVITEM* item)
{
    if (item == nullptr || item->iItem < 0)
        return -1;
    const std::string text = (item->mask & LVIF_TEXT) != 0 ? textOf(item->pszText) : std::string();
    return Tables::instance().change(hWnd, -1, [&](Table& table) {
        const size_t at = std::min(static_cast<size_t>(item->iItem), table.rows.size());
        std::vector<std::string> row(table.columns.size());
        if (!row.empty())
            row[0] = text;
        table.rows.insert(table.rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        return static_cast<int>(at);
    });
}

void ListView_SetItemText(HWND hWnd, int row, int column, LPCSTR text)
{
    if (row < 0 || column < 0)
        return;
    std::string value = textOf(text);
    Tables::instance().change(hWnd, false, [&](Table& table) {
        if (static_cast<size_t>(row) >= table.rows.size() || static_cast<size_t>(column) >= table.columns.size())
            return false;
        table.rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(value);
        return true;
    });
}

int ListView_GetItemCount(HWND hWnd)
{
    return Tables::instance().read(hWnd, 0, [](const Table& table) { return static_cast<int>(table.rows.size()); });
}

namespace platform {

std::vector<ListViewColumn> listViewColumns(HWND hWnd)
{
    return Tables::instance().read(hWnd, std::vector<ListViewColumn>(),
                                   [](const Table& table) { return table.columns; });
}

std::vector<std::vector<std::string>> listViewRows(HWND hWnd)
{
    return Tables::instance().read(hWnd, std::vector<std::vector<std::string>>(),
                                   [](const Table& table) { return table.rows; });
}

} // namespace platform
