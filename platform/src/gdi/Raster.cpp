/*
 * Turns lines, rectangles, ellipses and polygons into horizontal spans and single pixels, which
 * Surface::fillSpan and Surface::put clip and store. Ellipses, wide lines and polygon fills are
 * measured at pixel centres, so pixel x counts as x + 0.5, and firstCentreFrom and clampIndex turn
 * the computed edges into indices. drawLine chooses between the integer walk of ThinLine and the
 * row-by-row wideLine; polylines and polygon outlines go through it. Nothing is kept between
 * calls.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::detail {

namespace {

// A double turned into a pixel index, kept a little outside the surface so
// that huge coordinates neither overflow nor cost work.
int32_t clampIndex(double v, int32_t limit)
{
    // The negated comparison also catches NaN, which fails every ordered comparison and would
    // otherwise reach the cast.
    if (!(v > -1.0))
        return -1;
    if (v > static_cast<double>(limit) + 1.0)
        return limit + 1;
    return static_cast<int32_t>(v);
}

// The first pixel index whose centre is at or right of `edge`.
int32_t firstCentreFrom(double edge, int32_t limit)
{
    // A centre exactly on the edge counts: 2.5 gives ceil(2.0) = 2, while 2.6 gives ceil(2.1) = 3.
    return clampIndex(std::ceil(edge - 0.5), limit);
}

// One-pixel lines. Step i (0 <= i < major) plots the major coordinate
// start + i and the minor start + k(i), k(i) = round(i * minor / major).
class ThinLine {
public:
    ThinLine(POINT from, POINT to)
    {
        const int64_t dx = static_cast<int64_t>(to.x) - from.x;
        const int64_t dy = static_cast<int64_t>(to.y) - from.y;
        m_xMajor = std::llabs(dx) >= std::llabs(dy);
        m_major = static_cast<uint64_t>(m_xMajor ? std::llabs(dx) : std::llabs(dy));
        m_minor = static_cast<uint64_t>(m_xMajor ? std::llabs(dy) : std::llabs(dx));
        m_majorStart = m_xMajor ? from.x : from.y;
        m_minorStart = m_xMajor ? from.y : from.x;
        m_majorStep = (m_xMajor ? dx : dy) < 0 ? -1 : 1;
        m_minorStep = (m_xMajor ? dy : dx) < 0 ? -1 : 1;
    }

    void draw(const Surface& s, uint32_t pixel) const
    {
        // A zero-length line plots nothing, and k would divide by zero.
        if (m_major == 0)
            return;
        const int64_t majorExtent = m_xMajor ? s.width : s.height;
        const int64_t minorExtent = m_xMajor ? s.height : s.width;
        // Steps whose major coordinate lies on the surface.
        int64_t lo = 0;
        // The end point is excluded. From (0,0) to (4,2) steps 0 to 3 have k = 0, 1, 1, 2, which
        // plots (0,0), (1,1), (2,1) and (3,2).
        int64_t hi = static_cast<int64_t>(m_major);
        if (m_majorStep > 0) {
            lo = std::max<int64_t>(lo, -m_majorStart);
            hi = std::min<int64_t>(hi, majorExtent - m_majorStart);
        } else {
            // Going down, step i lands on m_majorStart - i. A start of 12 with an extent of 10
            // leaves steps 3 to 12, coordinates 9 to 0.
            lo = std::max<int64_t>(lo, m_majorStart - (majorExtent - 1));
            hi = std::min<int64_t>(hi, m_majorStart + 1);
        }
        if (lo >= hi)
            return;
        // k is monotonic: narrow the steps to those whose minor coordinate fits.
        const int64_t kLo = m_minorStep > 0 ? -m_minorStart : m_minorStart - (minorExtent - 1);
        const int64_t kHi = m_minorStep > 0 ? minorExtent - 1 - m_minorStart : m_minorStart;
        // The first search finds where the line enters the surface in the minor direction, the
        // second where it has left it again. The loop then runs at most majorExtent times, however
        // long the line is.
        lo = firstStepReaching(lo, hi, kLo);
        hi = firstStepReaching(lo, hi, kHi + 1);
        for (int64_t i = lo; i < hi; ++i) {
            const int64_t major = m_majorStart + m_majorStep * i;
            const int64_t minor = m_minorStart + m_minorStep * k(static_cast<uint64_t>(i));
            if (m_xMajor)
                s.put(static_cast<int32_t>(major), static_cast<int32_t>(minor), pixel);
            else
                s.put(static_cast<int32_t>(minor), static_cast<int32_t>(major), pixel);
        }
    }

private:
    int64_t k(uint64_t i) const
    {
        const uint64_t product = i * m_minor;  // both below 2^32
        const uint64_t q = product / m_major;
        const uint64_t r = product % m_major;
        // Exactly half rounds up, away from the start: with minor 2 and major 4, step 1 has r = 2
        // and yields 1.
        return static_cast<int64_t>(q + (2 * r >= m_major ? 1 : 0));
    }

    // The first step in [lo, hi) with k >= target, or hi.
    int64_t firstStepReaching(int64_t lo, int64_t hi, int64_t target) const
    {
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (k(static_cast<uint64_t>(mid)) >= target)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

    bool m_xMajor = true;
    uint64_t m_major = 0;
    uint64_t m_minor = 0;
    int64_t m_majorStart = 0;
    int64_t m_minorStart = 0;
    int64_t m_majorStep = 1;
    int64_t m_minorStep = 1;
};

// A closed interval of x, empty when lo > hi.
struct Interval {
    double lo = 1;
    double hi = 0;
    bool empty() const { return !(lo <= hi); }
};

// The x with low <= k * x <= high.
Interval solveLinear(double k, double low, double high)
{
    // With k zero the condition does not depend on x, so it holds for every x or for none.
    if (k == 0)
        return low <= 0 && 0 <= high ? Interval{-HUGE_VAL, HUGE_VAL} : Interval{};
    return k > 0 ? Interval{low / k, high / k} : Interval{high / k, low / k};
}

Interval intersect(Interval a, Interval b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// The x of the points at height y inside the disk.
Interval disk(double cx, double cy, double radius, double y)
{
    const double q = radius * radius - (y - cy) * (y - cy);
    if (q < 0)
        return {};
    const double h = std::sqrt(q);
    return {cx - h, cx + h};
}

// The pixels whose centres lie within `halfWidth` of the segment: the
// capsule is convex, so each line of it is one span, found as the union of
// the two end disks and the band along the segment.
void wideLine(const Surface& s, POINT from, POINT to, double halfWidth, uint32_t pixel)
{
    const double ax = from.x;
    const double ay = from.y;
    const double dx = static_cast<double>(to.x) - ax;
    const double dy = static_cast<double>(to.y) - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    const int32_t y0 = std::max(firstCentreFrom(std::min<double>(from.y, to.y) - halfWidth, s.height), 0);
    // The extra row keeps a centre that lies exactly on the lower edge: for y = 0 and a half width
    // of 1.5, firstCentreFrom gives row 1, so the end must be 2. Rows past the shape come out
    // empty below.
    const int32_t y1 = std::min(firstCentreFrom(std::max<double>(from.y, to.y) + halfWidth, s.height) + 1, s.height);
    for (int32_t y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        const double ry = yc - ay;
        // The first condition limits the distance from the line, |dy * x - dx * ry| <= halfWidth *
        // length; the second keeps the projection between the ends, 0 <= dx * x + dy * ry <=
        // length squared. Neither needs a division by length.
        Interval band = intersect(solveLinear(dy, dx * ry - halfWidth * length, dx * ry + halfWidth * length),
                                  solveLinear(dx, -dy * ry, length * length - dy * ry));
        // Without a direction both conditions hold for every x and the band would fill the row;
        // the disks alone leave a round dot.
        if (length == 0)
            band = {};
        Interval row;
        // Everything relative to the start point.
        for (const Interval part : {band, disk(0, 0, halfWidth, ry), disk(dx, dy, halfWidth, ry)}) {
            if (part.empty())
                continue;
            row = row.empty() ? part : Interval{std::min(row.lo, part.lo), std::max(row.hi, part.hi)};
        }
        if (row.empty())
            continue;
        // Centres x + 0.5 in [lo, hi], with ax added back.
        s.fillSpan(y, firstCentreFrom(ax + row.lo, s.width),
                   clampIndex(std::floor(ax + row.hi - 0.5), s.width) + 1, pixel);
    }
}

// The pixels [first, last) of a line whose centres lie in [left, right].
struct Span {
    int32_t first = 0;
    int32_t last = 0;
};

// The row of an ellipse with centre (cx, cy) and radii (rx, ry) at line y.
Span ellipseRow(double cx, double cy, double rx, double ry, int32_t y, int32_t width)
{
    // drawEllipse passes radii reduced by the pen width, which can reach zero or less; such an
    // ellipse has no rows.
    if (rx <= 0 || ry <= 0)
        return {};
    const double dy = (y + 0.5 - cy) / ry;
    const double q = 1.0 - dy * dy;
    if (q < 0)
        return {};
    const double half = rx * std::sqrt(q);
    return {firstCentreFrom(cx - half, width), clampIndex(std::floor(cx + half - 0.5), width) + 1};
}

// One non-horizontal polygon side, stored top to bottom whatever its drawing direction, with its
// rows clipped to the surface by drawFigures.
struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    int32_t firstRow, endRow;
};

} // namespace

void drawLine(const Surface& surface, POINT from, POINT to, const Pen& pen)
{
    if (pen.null || surface.empty())
        return;
    const uint32_t pixel = surface.pixelOf(pen.colour);
    if (pen.width <= 1)
        ThinLine(from, to).draw(surface, pixel);
    else
        wideLine(surface, from, to, pen.width / 2.0, pixel);
}

void drawPolyline(const Surface& surface, std::span<const POINT> points, const Pen& pen)
{
    // Fewer than two points draw nothing. With a thin pen a segment omits its end pixel, which the
    // next one plots as its start, so the polyline's last point is left out.
    for (size_t i = 1; i < points.size(); ++i)
        drawLine(surface, points[i - 1], points[i], pen);
}

void fillRect(const Surface& surface, const RECT& rect, COLORREF colour)
{
    if (surface.empty() || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const uint32_t pixel = surface.pixelOf(colour);
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min(rect.bottom, surface.height);
    for (int32_t y = top; y < bottom; ++y)
        surface.fillSpan(y, rect.left, rect.right, pixel);
}

void frameRect(const Surface& surface, const RECT& rect, COLORREF colour)
{
    if (surface.empty() || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const uint32_t pixel = surface.pixelOf(colour);
    surface.fillSpan(rect.top, rect.left, rect.right, pixel);
    surface.fillSpan(rect.bottom - 1, rect.left, rect.right, pixel);
    // The sides skip the first and last rows, painted above. A rectangle one row high has no side
    // rows at all.
    const int32_t top = std::max(rect.top + 1, 0);
    const int32_t bottom = std::min(rect.bottom - 1, surface.height);
    for (int32_t y = top; y < bottom; ++y) {
        surface.put(rect.left, y, pixel);
        surface.put(rect.right - 1, y, pixel);
    }
}

void drawEllipse(const Surface& surface, RECT rect, const Pen& pen, const Brush& brush)
{
    if (surface.empty())
        return;
    if (rect.right < rect.left)
        std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top)
        std::swap(rect.top, rect.bottom);
    const double cx = (static_cast<double>(rect.left) + rect.right) / 2;
    const double cy = (static_cast<double>(rect.top) + rect.bottom) / 2;
    const double rx = (static_cast<double>(rect.right) - rect.left) / 2;
    const double ry = (static_cast<double>(rect.bottom) - rect.top) / 2;
    const double penWidth = std::max(pen.width, 1);
    const uint32_t penPixel = surface.pixelOf(pen.colour);
    const uint32_t brushPixel = surface.pixelOf(brush.colour);
    const int32_t top = std::max(rect.top, 0);
    const int32_t bottom = std::min(rect.bottom, surface.height);
    const auto clip = [&](Span s) {
        return Span{std::max(s.first, rect.left), std::min(s.last, rect.right)};
    };
    for (int32_t y = top; y < bottom; ++y) {
        const Span outer = clip(ellipseRow(cx, cy, rx, ry, y, surface.width));
        if (outer.first >= outer.last)
            continue;
        Span inner = pen.null ? outer : clip(ellipseRow(cx, cy, rx - penWidth, ry - penWidth, y, surface.width));
        // With no interior in this row, an empty span at outer.last makes the first pen span cover
        // everything. For a 4 by 4 rectangle and a one-pixel pen, row 0 is all pen, while row 1
        // has pen on pixels 0 and 3 and brush on 1 and 2.
        if (inner.first >= inner.last)
            inner = {outer.last, outer.last};
        if (!brush.null)
            surface.fillSpan(y, inner.first, inner.last, brushPixel);
        if (!pen.null) {
            surface.fillSpan(y, outer.first, inner.first, penPixel);
            surface.fillSpan(y, inner.last, outer.last, penPixel);
        }
    }
}

void drawFigures(const Surface& surface, std::span<const Figure> figures, const Pen& pen, const Brush& brush)
{
    if (surface.empty())
        return;
    if (!brush.null) {
        std::vector<Edge> edges;
        for (const Figure& figure : figures) {
            for (size_t i = 0; i < figure.size(); ++i) {
                const POINT a = figure[i];
                // The modulo closes the figure by joining its last point to its first. A single
                // point pairs with itself and is skipped.
                const POINT b = figure[(i + 1) % figure.size()];
                if (a.y == b.y)
                    continue;
                Edge e = a.y < b.y ? Edge{double(a.x), double(a.y), double(b.x), double(b.y), 0, 0}
                                   : Edge{double(b.x), double(b.y), double(a.x), double(a.y), 0, 0};
                // Rows whose centre lies in [y0, y1).
                e.firstRow = std::max(firstCentreFrom(e.y0, surface.height), 0);
                // Half-open rows count a shared vertex once: sides from y 0 to 4 and 4 to 8 cover
                // rows 0 to 3 and 4 to 7. Each row therefore has an even number of crossings.
                e.endRow = std::min(firstCentreFrom(e.y1, surface.height), surface.height);
                // Only rows decide here. A side left or right of the surface must stay, because
                // its crossing still counts in the pairing.
                if (e.firstRow < e.endRow)
                    edges.push_back(e);
            }
        }
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
        const uint32_t pixel = surface.pixelOf(brush.colour);
        // Holds pointers into edges, which must not grow or be reordered from here on.
        std::vector<const Edge*> active;
        std::vector<double> crossings;
        size_t next = 0;
        for (int32_t y = edges.empty() ? 0 : edges.front().firstRow; y < surface.height; ++y) {
            std::erase_if(active, [y](const Edge* e) { return e->endRow <= y; });
            while (next < edges.size() && edges[next].firstRow <= y)
                active.push_back(&edges[next++]);
            if (active.empty()) {
                if (next == edges.size())
                    break;
                continue;
            }
            const double centre = y + 0.5;
            crossings.clear();
            for (const Edge* e : active)
                crossings.push_back(e->x0 + (centre - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0));
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings at 1, 3, 5 and 9 fill 1 to 3 and 5 to 9 and leave a hole between.
            // Rounding both ends with firstCentreFrom lets shapes that share a side meet without
            // overlap or gap.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                surface.fillSpan(y, firstCentreFrom(crossings[i], surface.width),
                                 firstCentreFrom(crossings[i + 1], surface.width), pixel);
        }
    }
    if (pen.null)
        return;
    for (const Figure& figure : figures) {
        if (figure.size() < 2)
            continue;
        // drawPolyline leaves the figure open; the extra line closes it and, with a thin pen, also
        // plots the last point.
        drawPolyline(surface, figure, pen);
        drawLine(surface, figure.back(), figure.front(), pen);
    }
}

} // namespace platform::detail
