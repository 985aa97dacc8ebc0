// The rasteriser behind the drawing calls: lines, rectangles, ellipses and
// polygons on a Surface by the pixel rules written in platform/Gdi.h. It
// clips everything to the surface first, so the work is bounded by the
// surface's size whatever the coordinates.
#pragma once

#include "Surface.h"

#include <span>
#include <vector>

namespace platform::detail {

struct Pen {
    bool null = false;
    int32_t width = 0;  // 0 and 1 draw one pixel wide
    COLORREF colour = 0;
};

struct Brush {
    bool null = false;
    COLORREF colour = 0;
};

using Figure = std::vector<POINT>;

void drawLine(const Surface& surface, POINT from, POINT to, const Pen& pen);
// An open polyline: each segment by the line rule.
void drawPolyline(const Surface& surface, std::span<const POINT> points, const Pen& pen);
void fillRect(const Surface& surface, const RECT& rect, COLORREF colour);
void frameRect(const Surface& surface, const RECT& rect, COLORREF colour);
void drawEllipse(const Surface& surface, RECT rect, const Pen& pen, const Brush& brush);
// Fills the figures together by the even-odd rule with the brush, then
// outlines each, closed, with the pen.
void drawFigures(const Surface& surface, std::span<const Figure> figures, const Pen& pen, const Brush& brush);

} // namespace platform::detail
