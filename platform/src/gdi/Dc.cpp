// Device contexts, their state and the drawing calls on them.

#include "../ddraw/WindowDc.h"
#include "GdiObjects.h"

#include <platform/Gdi.h>

#include <utility>

namespace {

using namespace platform::detail;

template <class Handle>
Handle handleOf(void* value)
{
    return static_cast<Handle>(value);
}

// The figure the path is building, started at the current position.
Figure& currentFigure(DeviceContext& dc)
{
    // This happens when LineTo comes before any MoveToEx in the path. With the DC standing at (5,
    // 5), LineTo to (9, 5) then gives the figure (5, 5), (9, 5).
    if (dc.path.empty())
        dc.path.push_back({dc.state.position});
    return dc.path.back();
}

} // namespace

HDC CreateCompatibleDC(HDC)
{
    // The argument DC is not consulted. The new DC has no bitmap, so dcSurface gives an empty
    // surface until a DIB section is selected into it.
    return handleOf<HDC>(GdiTable::instance().add(std::make_unique<DeviceContext>()));
}

BOOL DeleteDC(HDC dc)
{
    // The kind check keeps a pen, brush or bitmap handle passed here from being removed from the
    // table.
    if (findDc(dc) == nullptr)
        return FALSE;
    return GdiTable::instance().remove(dc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return 0;
    // Only DcState is copied. An open path and its figures live outside it, so RestoreDC leaves
    // them as they are. The returned depth, 1 for the first save, is the number RestoreDC accepts
    // to get back here.
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return FALSE;
    const auto depth = static_cast<int64_t>(dc->saved.size());
    // A positive number names a save level, a negative one counts back from the latest. With three
    // saves, 2 gives target 1, -1 gives 3 - 1 = 2, and -4 gives -1, which is refused.
    const int64_t target = saved > 0 ? saved - 1 : depth + saved;  // entries kept below the restored one
    if (saved == 0 || target < 0 || target >= depth)
        return FALSE;
    dc->state = dc->saved[static_cast<size_t>(target)];
    // The restored entry goes too, along with those above it: after restoring level 2 of 3, only
    // level 1 is left.
    dc->saved.resize(static_cast<size_t>(target));
    return TRUE;
}

// Puts the handle into the state slot for its object's kind and returns the one it displaced. The
// DC does not own what is selected; it keeps the handle and looks the object up again when
// drawing. Null is returned on failure, and also for the first bitmap of a memory DC, which had
// none before.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = findDc(hdc);
    GdiObject* selected = GdiTable::instance().findAny(object);
    if (dc == nullptr || selected == nullptr)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (selected->kind()) {
    case ObjectKind::Bitmap:
        if (dc->device)
            return nullptr;  // a printer DC draws on its page
        previous = dc->state.bitmap;
        dc->state.bitmap = handleOf<HBITMAP>(object);
        break;
    case ObjectKind::Pen:
        previous = dc->state.pen;
        dc->state.pen = handleOf<HPEN>(object);
        break;
    case ObjectKind::Brush:
        previous = dc->state.brush;
        dc->state.brush = handleOf<HBRUSH>(object);
        break;
    case ObjectKind::Font:
        previous = dc->state.font;
        dc->state.font = handleOf<HFONT>(object);
        break;
    case ObjectKind::Dc:
    case ObjectKind::Metafile:
        return nullptr;
    }
    return previous;
}

BOOL DeleteObject(HGDIOBJ object)
{
    // Stock handles report success but stay in the table, because each new DC starts out with some
    // of them selected.
    if (GdiTable::isStock(object))
        return TRUE;
    const GdiObject* found = GdiTable::instance().findAny(object);
    // DCs are removed through DeleteDC, which accepts no other kind.
    if (found == nullptr || found->kind() == ObjectKind::Dc || found->kind() == ObjectKind::Metafile)
        return FALSE;
    // No DC is told of the removal. One that still has this handle selected finds nothing at its
    // next lookup, and dcPen or dcBrush then falls back to a null pen or brush.
    return GdiTable::instance().remove(object) ? TRUE : FALSE;
}

BOOL GdiFlush()
{
    flushWindowDcs();
    return TRUE;
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    // A style other than solid yields null rather than a solid pen in its place.
    if (style != PS_SOLID)
        return nullptr;
    // A negative width becomes 0, the width the stock pens have as well.
    return handleOf<HPEN>(GdiTable::instance().add(std::make_unique<PenObject>(Pen{false, width < 0 ? 0 : width, colour})));
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return handleOf<HBRUSH>(GdiTable::instance().add(std::make_unique<BrushObject>(Brush{false, colour})));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return FALSE;
    if (previous)
        *previous = dc->state.position;
    dc->state.position = {x, y};
    // In an open path each move starts a new figure. Two moves in a row therefore leave a figure
    // of one point, which StrokeAndFillPath drops.
    if (dc->pathOpen)
        dc->path.push_back({dc->state.position});
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return FALSE;
    const POINT to{x, y};
    // An open path only collects the point and nothing is drawn until StrokeAndFillPath; otherwise
    // the segment is drawn at once with the selected pen. In both cases the end becomes the
    // current position, so successive calls join up.
    if (dc->pathOpen)
        currentFigure(*dc).push_back(to);
    else
        drawLine(dcSurface(*dc), dc->state.position, to, dcPen(*dc));
    dc->state.position = to;
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = findDc(hdc);
    const BrushObject* b = GdiTable::instance().find<BrushObject>(brush, ObjectKind::Brush);
    if (dc == nullptr || rect == nullptr || b == nullptr)
        return 0;
    // A null brush counts as success with nothing drawn. The brush is the argument's; the one
    // selected in the DC plays no part.
    if (!b->brush.null)
        fillRect(dcSurface(*dc), *rect, b->brush.colour);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = findDc(hdc);
    const BrushObject* b = GdiTable::instance().find<BrushObject>(brush, ObjectKind::Brush);
    if (dc == nullptr || rect == nullptr || b == nullptr)
        return 0;
    if (!b->brush.null)
        frameRect(dcSurface(*dc), *rect, b->brush.colour);
    return 1;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return FALSE;
    drawEllipse(dcSurface(*dc), RECT{left, top, right, bottom}, dcPen(*dc), dcBrush(*dc));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr || points == nullptr || count < 2)
        return FALSE;
    // The points become a single figure that is drawn directly, apart from the DC's path and
    // current position.
    const Figure figure(points, points + count);
    drawFigures(dcSurface(*dc), std::span(&figure, 1), dcPen(*dc), dcBrush(*dc));
    return TRUE;
}

BOOL BeginPath(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return FALSE;
    dc->pathOpen = true;
    // Figures left from an earlier path, finished or not, are discarded.
    dc->path.clear();
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr || !dc->pathOpen)
        return FALSE;
    // The figures stay in the DC for StrokeAndFillPath, which refuses to run while the path is
    // open. The order is BeginPath, moves and lines, EndPath, StrokeAndFillPath.
    dc->pathOpen = false;
    return TRUE;
}

BOOL StrokeAndFillPath(HDC hdc)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr || dc->pathOpen)
        return FALSE;
    // One-point figures come from a move with no line after it and have nothing to stroke or fill.
    std::erase_if(dc->path, [](const Figure& f) { return f.size() < 2; });
    drawFigures(dcSurface(*dc), dc->path, dcPen(*dc), dcBrush(*dc));
    // Drawing uses the path up, so a second call finds no figures and still returns TRUE.
    dc->path.clear();
    return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    // The old colour is returned so that the caller can put it back later.
    return std::exchange(dc->state.textColour, colour);
}

COLORREF SetBkColor(HDC hdc, COLORREF colour)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    return std::exchange(dc->state.bkColour, colour);
}

int SetBkMode(HDC hdc, int mode)
{
    DeviceContext* dc = findDc(hdc);
    // 0 can report failure because neither accepted mode has that value.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->state.bkMode, mode);
}

int SetStretchBltMode(HDC hdc, int mode)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr || mode < 1 || mode > HALFTONE)
        return 0;
    return std::exchange(dc->state.stretchMode, mode);
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr)
        return 0;
    // A device answers each index itself; the values below are for memory DCs and follow the
    // selected bitmap.
    if (dc->device)
        return dc->device->caps(index);
    const Surface surface = dcSurface(*dc);
    switch (index) {
    case HORZRES:
    case PHYSICALWIDTH:
        return surface.width;
    case VERTRES:
    case PHYSICALHEIGHT:
        return surface.height;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case HORZSIZE:
        // Millimetres at 96 pixels per inch: 25.4 / 96 is written as 254 / 960 to stay in
        // integers. 960 pixels give 254, and 100 give 26 after rounding down.
        return surface.width * 254 / 960;
    case VERTSIZE:
        return surface.height * 254 / 960;
    case BITSPIXEL:
        return surface.empty() ? 0 : surface.kind == PixelKind::Indexed8 ? 8 : 16;
    default:
        return 0;
    }
}
