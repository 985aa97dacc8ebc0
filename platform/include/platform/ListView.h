// A minimal report-view list control: the window class "SysListView32" with
// text columns and rows of text cells.
//
// The control keeps its table in memory under a lock of its own. Unlike the
// Win32 macros, which send LVM_* messages, the ListView_* functions change
// that table directly, so any thread may call them without waiting for the
// thread that owns the window (a cross-thread send made under a caller's lock
// could deadlock against the owner). The window procedure answers the same
// LVM_* messages for senders on the owner thread. A change invalidates the
// window while redrawing is on (WM_SETREDRAW; turning it on invalidates too).
// WM_PAINT draws the header line and the rows with the GDI's default font
// into the window's screen image, each cell cut to its column's width;
// tests read the table through platform::listViewRows.
#pragma once

#include <platform/Messages.h>

#include <string>
#include <vector>

constexpr char WC_LISTVIEW[] = "SysListView32";

constexpr DWORD LVS_REPORT = 0x0001;

constexpr UINT WM_SETREDRAW = 0x000B;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_INSERTITEM = LVM_FIRST + 7;
constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 27;
constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 46;

constexpr UINT LVIF_TEXT = 0x0001;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;

struct tagLVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
using LVITEM = tagLVITEMA;

struct tagLVCOLUMNA {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
};
using LVCOLUMN = tagLVCOLUMNA;

// Registers the list-view class; further calls do nothing.
void InitCommonControls();

// Each answers the index the column or row got, or -1 for an unknown window,
// a null record or a negative index; an index past the end appends. A new
// column gives every row an empty cell; a new row has one empty cell per
// column, column 0 (when there is one) set to the item's text when the mask has
// LVIF_TEXT.
// wParam of LVM_INSERTCOLUMN is the column, lParam the LVCOLUMN*; lParam of
// LVM_INSERTITEM is the LVITEM*.
int ListView_InsertColumn(HWND hWnd, int column, const LVCOLUMN* info);
int ListView_InsertItem(HWND hWnd, const LVITEM* item);
// Sets one cell's text (null: empty); a row or column that does not exist is
// left alone. LVM_SETITEMTEXT: wParam the row, lParam an LVITEM* whose
// iSubItem is the column.
void ListView_SetItemText(HWND hWnd, int row, int column, LPCSTR text);
// The number of rows; 0 for an unknown window.
int ListView_GetItemCount(HWND hWnd);

namespace platform {

struct ListViewColumn {
    std::string text;
    int width = 0;
};

// Snapshots of a list view's table; empty for an unknown window.
std::vector<ListViewColumn> listViewColumns(HWND hWnd);
std::vector<std::vector<std::string>> listViewRows(HWND hWnd);

} // namespace platform
