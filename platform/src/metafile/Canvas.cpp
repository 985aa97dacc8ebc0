/*
 * Turns drawing calls in a metafile's logical units into raster calls on a device context's
 * surface. Destination points pass through map(), which applies the window and viewport mapping
 * and then fits the picture rectangle onto the target; pen widths and font heights are scaled by
 * scaleY() once, when the object is created. Objects sit in a slot table that resizeObjects() must
 * size before anything is created in it. select() copies an object into the current state, and the
 * drawing calls read only that state. save() and restore() copy the state whole, so mapping,
 * tools, colours and position travel together.
 */
#include "Canvas.h"

#include "../fonts/FontInstance.h"
#include "../gdi/DibSource.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {

// Mapped coordinates are kept well inside 32 bits, so the rasteriser's
// arithmetic never overflows.
constexpr double kCoordinateLimit = 1 << 28;
constexpr size_t kMaxSaved = 256;
// Counts fonts made over the canvas's whole life: remove() does not give one back.
constexpr int32_t kMaxFonts = 32;
constexpr int32_t kMaxPenWidth = 4096;
// Text taller than the target cannot show; longer text records are cut.
constexpr double kMaxFontHeight = 1024;
constexpr size_t kMaxTextLength = 4096;

constexpr int32_t MM_ISOTROPIC = 7;
constexpr int32_t MM_ANISOTROPIC = 8;
// TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so text() masks with the
// larger value of each pair and compares for equality instead of testing single bits.
constexpr uint32_t TA_RIGHT = 2;
constexpr uint32_t TA_CENTER = 6;
constexpr uint32_t TA_BOTTOM = 8;
constexpr uint32_t TA_BASELINE = 24;

LONG toPixel(double v)
{
    // Only NaN differs from itself. std::clamp would pass it through, and lround has no defined
    // result for it.
    if (!(v == v))
        return 0;
    return static_cast<LONG>(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

} // namespace

Canvas::Canvas(DeviceContext& dc, const RECT& target, double pictureLeft, double pictureTop, double pictureWidth,
               double pictureHeight)
    : m_surface(dcSurface(dc)), m_target(target)
{
    setPicture(pictureLeft, pictureTop, pictureWidth, pictureHeight);
    // The records start with the tools and colours the DC has selected, but with the default
    // mapping of State. Later changes stay in m_state and are not written back to the DC.
    m_state.pen = dcPen(dc);
    m_state.brush = dcBrush(dc);
    m_state.font = realisedFont(dcFont(dc));
    m_state.textColour = dc.state.textColour;
    m_state.bkColour = dc.state.bkColour;
    m_state.bkMode = dc.state.bkMode;
}

Canvas::~Canvas() = default;

void Canvas::setPicture(double left, double top, double width, double height)
{
    m_pictureLeft = left;
    m_pictureTop = top;
    // map() and scaleY() divide by these, so zero becomes 1. A negative size is kept and mirrors
    // the picture.
    m_pictureWidth = width == 0 ? 1 : width;
    m_pictureHeight = height == 0 ? 1 : height;
}

POINT Canvas::map(int32_t x, int32_t y) const
{
    // Doubles keep the subtraction from overflowing for coordinates at the ends of the 32-bit
    // range.
    double vx = static_cast<double>(x) - m_state.windowOrg.x;
    double vy = static_cast<double>(y) - m_state.windowOrg.y;
    // Other map modes treat a logical unit as one picture unit. With window extent 1000 and
    // viewport extent 100, x = 500 gives 50; a picture 100 wide on a target 200 wide then puts it
    // at pixel 100.
    if ((m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC) && m_state.windowExt.cx != 0
        && m_state.windowExt.cy != 0) {
        vx = vx * m_state.viewportExt.cx / m_state.windowExt.cx;
        vy = vy * m_state.viewportExt.cy / m_state.windowExt.cy;
    }
    vx += m_state.viewportOrg.x;
    vy += m_state.viewportOrg.y;
    const double targetWidth = static_cast<double>(m_target.right) - m_target.left;
    const double targetHeight = static_cast<double>(m_target.bottom) - m_target.top;
    return POINT{toPixel(m_target.left + (vx - m_pictureLeft) * targetWidth / m_pictureWidth),
                 toPixel(m_target.top + (vy - m_pictureTop) * targetHeight / m_pictureHeight)};
}

double Canvas::scaleY() const
{
    double scale = (static_cast<double>(m_target.bottom) - m_target.top) / m_pictureHeight;
    if ((m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC) && m_state.windowExt.cy != 0)
        scale = scale * m_state.viewportExt.cy / m_state.windowExt.cy;
    // A flipped axis gives a negative scale, but widths need only its size; createFont() takes the
    // sign from the font's own height.
    return std::fabs(scale);
}

void Canvas::save()
{
    if (m_saved.size() < kMaxSaved)
        m_saved.push_back(m_state);
}

void Canvas::restore(int32_t relative)
{
    const int64_t depth = static_cast<int64_t>(m_saved.size());
    // Negative values count back from the newest state, positive ones up from the oldest. With
    // three saved, -1 gives keep = 2, the newest, and 1 gives keep = 0, the first. The 64-bit sum
    // cannot overflow even for INT32_MIN.
    const int64_t keep = relative < 0 ? depth + relative : static_cast<int64_t>(relative) - 1;
    if (relative == 0 || keep < 0 || keep >= depth)
        return;
    m_state = m_saved[static_cast<size_t>(keep)];
    // Drops the restored state along with those saved after it, so each can be restored once.
    m_saved.resize(static_cast<size_t>(keep));
}

void Canvas::resizeObjects(size_t count)
{
    m_objects.resize(count);
}

size_t Canvas::freeSlot()
{
    // Creating an object does not move m_firstFree; the search catches up here, and remove()
    // lowers it again.
    while (m_firstFree < m_objects.size() && m_objects[m_firstFree])
        ++m_firstFree;
    return m_firstFree;
}

void Canvas::createPen(size_t slot, int32_t style, int32_t width, COLORREF colour)
{
    if (slot >= m_objects.size())
        return;
    Object object;
    object.kind = Object::Kind::Pen;
    // Capped before rounding: a huge or undefined scale (NaN fails the test
    // too) draws with the widest pen rather than an unrepresentable one.
    const double scaled = std::fabs(width * scaleY());
    const double capped = scaled <= kMaxPenWidth ? scaled : kMaxPenWidth;
    // The low four bits hold the line style, and 5 is PS_NULL. Dash styles are not carried over.
    object.pen = Pen{(style & 0x0F) == 5, static_cast<int32_t>(std::lround(capped)), colour};
    m_objects[slot] = object;
}

void Canvas::createBrush(size_t slot, uint32_t style, COLORREF colour)
{
    if (slot >= m_objects.size())
        return;
    Object object;
    object.kind = Object::Kind::Brush;
    object.brush = Brush{style == 1, colour};  // BS_NULL; hatches and patterns fill with their colour
    m_objects[slot] = object;
}

void Canvas::createFont(size_t slot, const LOGFONTA& font)
{
    if (slot >= m_objects.size())
        return;
    Object object;
    // Past the limit the slot still gets a placeholder, so it counts as taken and selecting it
    // keeps the current font.
    if (m_fontsMade < kMaxFonts) {
        ++m_fontsMade;
        LOGFONTA scaled = font;
        const double limit = std::clamp(std::fabs(static_cast<double>(m_target.bottom) - m_target.top), 8.0, kMaxFontHeight);
        // The sign survives because a negative lfHeight asks for character height and a positive
        // one for cell height. On a target 300 high, -12 at scale 50 gives -600 and is held at
        // -300.
        const double height = std::clamp(font.lfHeight * scaleY(), -limit, limit);
        scaled.lfHeight = static_cast<LONG>(std::lround(height));
        // Zero would ask for the default size, so a tiny font stays one pixel high: -12 at scale
        // 0.02 rounds to 0 and becomes -1.
        if (scaled.lfHeight == 0 && font.lfHeight != 0)
            scaled.lfHeight = font.lfHeight < 0 ? -1 : 1;
        object.kind = Object::Kind::Font;
        object.font = FontInstance::create(scaled);
    }
    m_objects[slot] = object;
}

void Canvas::createPlaceholder(size_t slot)
{
    if (slot < m_objects.size())
        m_objects[slot] = Object{};
}

void Canvas::select(size_t slot)
{
    if (slot >= m_objects.size() || !m_objects[slot])
        return;
    const Object& object = *m_objects[slot];
    switch (object.kind) {
    case Object::Kind::Pen:
        // A copy, so removing or replacing the slot later leaves the current tool usable; for
        // fonts the shared pointer keeps the instance alive.
        m_state.pen = object.pen;
        break;
    case Object::Kind::Brush:
        m_state.brush = object.brush;
        break;
    case Object::Kind::Font:
        m_state.font = object.font;
        break;
    case Object::Kind::Placeholder:
        break;
    }
}

void Canvas::selectStock(uint32_t which)
{
    // Stock brushes 0 to 4 run from white to black and index this table directly. The stock fonts
    // all map to the default GUI font, and unlisted numbers change nothing.
    constexpr BYTE kBrushGreys[] = {255, 192, 128, 64, 0};
    if (which <= 4)
        m_state.brush = Brush{false, RGB(kBrushGreys[which], kBrushGreys[which], kBrushGreys[which])};
    else if (which == NULL_BRUSH)
        m_state.brush = Brush{true, 0};
    else if (which == WHITE_PEN || which == BLACK_PEN)
        m_state.pen = Pen{false, 0, which == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0)};
    else if (which == NULL_PEN)
        m_state.pen = Pen{true, 0, 0};
    else if (which >= 10 && which <= 17)  // the stock fonts
        m_state.font = realisedFont(
            GdiTable::instance().find<FontObject>(GetStockObject(DEFAULT_GUI_FONT), ObjectKind::Font));
}

void Canvas::remove(size_t slot)
{
    if (slot < m_objects.size()) {
        m_objects[slot].reset();
        m_firstFree = std::min(m_firstFree, slot);
    }
}

void Canvas::moveTo(int32_t x, int32_t y)
{
    // Held in pixels, so a mapping change before the next lineTo() does not move the line's start.
    m_state.position = map(x, y);
}

void Canvas::lineTo(int32_t x, int32_t y)
{
    const POINT to = map(x, y);
    drawLine(m_surface, m_state.position, to, m_state.pen);
    m_state.position = to;
}

void Canvas::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const POINT a = map(left, top);
    const POINT b = map(right, bottom);
    // The mapping can mirror either axis, so the corners are sorted first.
    const RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    const int32_t w = m_state.pen.null ? 0 : std::max(m_state.pen.width, 1);
    // The fill stops short of the outline: a rectangle from 10 to 20 with a pen of 2 is filled
    // from 12 to 18. A null pen leaves w at 0 and the brush covers everything.
    if (!m_state.brush.null)
        fillRect(m_surface, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, m_state.brush.colour);
    if (w == 0)
        return;
    const COLORREF c = m_state.pen.colour;
    // Top and bottom strips span the full width and the side strips fit between them. The min and
    // max keep a pen thicker than the rectangle from painting outside it.
    fillRect(m_surface, RECT{r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, c);
    fillRect(m_surface, RECT{r.left, std::max(r.bottom - w, r.top), r.right, r.bottom}, c);
    fillRect(m_surface, RECT{r.left, r.top + w, std::min(r.left + w, r.right), r.bottom - w}, c);
    fillRect(m_surface, RECT{std::max(r.right - w, r.left), r.top + w, r.right, r.bottom - w}, c);
}

void Canvas::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const POINT a = map(left, top);
    const POINT b = map(right, bottom);
    drawEllipse(m_surface, RECT{a.x, a.y, b.x, b.y}, m_state.pen, m_state.brush);
}

void Canvas::polygons(const std::vector<std::vector<POINT>>& figures)
{
    std::vector<Figure> mapped;
    mapped.reserve(figures.size());
    for (const auto& figure : figures) {
        Figure f;
        f.reserve(figure.size());
        for (const POINT& p : figure)
            f.push_back(map(p.x, p.y));
        mapped.push_back(std::move(f));
    }
    drawFigures(m_surface, mapped, m_state.pen, m_state.brush);
}

void Canvas::polyline(const std::vector<POINT>& points)
{
    Figure mapped;
    mapped.reserve(points.size());
    for (const POINT& p : points)
        mapped.push_back(map(p.x, p.y));
    drawPolyline(m_surface, mapped, m_state.pen);
}

void Canvas::text(int32_t x, int32_t y, std::u32string text)
{
    if (!m_state.font || text.empty())
        return;
    if (text.size() > kMaxTextLength)
        text.resize(kMaxTextLength);
    POINT at = map(x, y);
    const TEXTMETRICA& tm = m_state.font->metrics();
    const uint32_t vertical = m_state.textAlign & TA_BASELINE;
    // The font draws from the top of the cell, so a baseline at y = 100 with ascent 12 starts at
    // 88.
    if (vertical == TA_BASELINE)
        at.y -= tm.tmAscent;
    else if (vertical == TA_BOTTOM)
        at.y -= tm.tmHeight;
    const uint32_t horizontal = m_state.textAlign & TA_CENTER;
    if (horizontal == TA_CENTER)
        at.x -= m_state.font->extent(text).cx / 2;
    else if (horizontal == TA_RIGHT)
        at.x -= m_state.font->extent(text).cx;
    const COLORREF background = m_state.bkColour;
    m_state.font->draw(m_surface, at.x, at.y, text, m_state.textColour,
                       m_state.bkMode == OPAQUE ? &background : nullptr);
}

void Canvas::stretchDib(int32_t xd, int32_t yd, int32_t wd, int32_t hd, const DibSource& dib, int32_t xs, int32_t ys,
                        int32_t ws, int32_t hs)
{
    const POINT a = map(xd, yd);
    // Added in 64 bits and clamped: 2000000000 + 1000000000 becomes INT32_MAX instead of
    // overflowing.
    const POINT b = map(static_cast<int32_t>(std::clamp<int64_t>(int64_t{xd} + wd, INT32_MIN, INT32_MAX)),
                        static_cast<int32_t>(std::clamp<int64_t>(int64_t{yd} + hd, INT32_MIN, INT32_MAX)));
    // Nothing is drawn when topLine() gives no line. The detail:: prefix is needed because this
    // member hides the free function of the same name.
    if (const std::optional<int32_t> top = dib.topLine(ys, hs))
        detail::stretchDib(m_surface, a.x, a.y, b.x - a.x, b.y - a.y, dib, xs, *top, ws, hs);
}

void Canvas::fillWithBrush(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (m_state.brush.null)
        return;
    // Covers the mapped rectangle to its edges, with no outline and no inset for the pen.
    const POINT a = map(left, top);
    const POINT b = map(right, bottom);
    fillRect(m_surface, RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
             m_state.brush.colour);
}

} // namespace platform::detail
