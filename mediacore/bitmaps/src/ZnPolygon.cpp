/*
 * Holds a closed outline of points together with an offset, zoom and angle that are applied on
 * reading and leave the stored points alone. Radius and bounding box are cached twice, raw and
 * transformed: editing points drops all four results, changing the transform drops the transformed
 * two. The tests between polygons work on transformed points and add a position to them
 * afterwards. They look for edge crossings first and then let a single point decide.
 */
#include <mediacore/ZnPolygon.h>

#include <cmath>

// The polygon's transform with its sine and cosine worked out once.
struct ZnPolygon::Transform {
    ZnPoint offset;
    double zoom;
    double c;
    double s;

    // The offset is added first, so it is itself zoomed and turned. With offset (1, 0), zoom 2 and
    // a quarter turn, the point (0, 0) becomes (2, 0) and ends at (0, -2).
    ZnPoint apply(const ZnPoint& p) const
    {
        const double x = (p.x + offset.x) * zoom;
        const double y = (p.y + offset.y) * zoom;
        return ZnPoint(x * c + y * s, y * c - x * s);
    }
};

namespace {

ZnPoint placed(ZnPoint p, const ZnPoint& pos)
{
    p += pos;
    return p;
}

// The largest distance from the origin, not from the middle of the shape; 0 without points.
// pointAt lets one loop serve stored and transformed points.
template <class PointAt>
double radiusOf(int32_t count, PointAt pointAt)
{
    double result = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const ZnPoint p = pointAt(i);
        const double r = std::sqrt(p.x * p.x + p.y * p.y);
        if (r > result)
            result = r;
    }
    return result;
}

// Starts from the first point, since starting from an empty rectangle at the origin would pull the
// origin into the bounds.
template <class PointAt>
ZnRect boundsOf(int32_t count, PointAt pointAt)
{
    if (count == 0)
        return ZnRect(0.0, 0.0, 0.0, 0.0);
    const ZnPoint first = pointAt(0);
    ZnRect r(first, first);
    for (int32_t i = 1; i < count; ++i) {
        const ZnPoint p = pointAt(i);
        if (p.x < r.x1)
            r.x1 = p.x;
        if (p.y < r.y1)
            r.y1 = p.y;
        if (p.x > r.x2)
            r.x2 = p.x;
        if (p.y > r.y2)
            r.y2 = p.y;
    }
    return r;
}

// The cached value, worked out first when the cache is not valid.
template <class T, class Compute>
T cached(T& value, bool& valid, Compute compute)
{
    if (!valid) {
        value = compute();
        valid = true;
    }
    return value;
}

// Whether the edge a-b spans height y, its upper end included and its lower
// end excluded, so a horizontal edge never does.
bool spans(const ZnPoint& a, const ZnPoint& b, double y)
{
    return (a.y <= y && y < b.y) || (b.y <= y && y < a.y);
}

} // namespace

ZnPolygon::ZnPolygon(const ZnPolygon& other) : RBasic(other) { points.assign(other.points); }

// Takes over the points alone: clear puts offset, angle and zoom back to neutral and drops the
// cached results.
ZnPolygon& ZnPolygon::operator=(const ZnPolygon& other)
{
    if (&other != this) {
        clear();
        points.assign(other.points);
    }
    return *this;
}

bool ZnPolygon::insertPointAt(const ZnPoint& p, int32_t index)
{
    if (!points.insert(index, p))
        return false;
    pointsChanged();
    return true;
}

bool ZnPolygon::removePoint(int32_t index)
{
    if (!points.remove(index))
        return false;
    pointsChanged();
    return true;
}

void ZnPolygon::clear()
{
    points.clear();
    offset = ZnPoint();
    angle = 0.0;
    zoom = 1.0;
    pointsChanged();
}

ZnPolygon::Transform ZnPolygon::transform() const { return Transform{offset, zoom, std::cos(angle), std::sin(angle)}; }

ZnPoint ZnPolygon::getPointProcessed(int32_t index) const { return transform().apply(points.at(index)); }

double ZnPolygon::getRadius()
{
    return cached(radius, radiusValid, [this] {
        return radiusOf(points.getAnzPoints(), [this](int32_t i) { return points[i]; });
    });
}

double ZnPolygon::getRadiusProcessed()
{
    return cached(radiusProcessed, radiusProcessedValid, [this] {
        const Transform t = transform();
        return radiusOf(points.getAnzPoints(), [&](int32_t i) { return t.apply(points[i]); });
    });
}

ZnRect ZnPolygon::getBoundingRect()
{
    return cached(boundingRect, boundingRectValid, [this] {
        return boundsOf(points.getAnzPoints(), [this](int32_t i) { return points[i]; });
    });
}

ZnRect ZnPolygon::getBoundingRectProcessed()
{
    return cached(boundingRectProcessed, boundingRectProcessedValid, [this] {
        const Transform t = transform();
        return boundsOf(points.getAnzPoints(), [&](int32_t i) { return t.apply(points[i]); });
    });
}

void ZnPolygon::setOffset(const ZnPoint& p)
{
    offset = p;
    transformChanged();
}

void ZnPolygon::setAngle(double a)
{
    angle = a;
    transformChanged();
}

void ZnPolygon::setZoom(double z)
{
    zoom = z;
    transformChanged();
}

// Changes the stored points, measured from the origin, whereas setZoom leaves them as they are.
void ZnPolygon::scale(double f)
{
    for (int32_t i = 0; i < points.getAnzPoints(); ++i) {
        points[i].x *= f;
        points[i].y *= f;
    }
    pointsChanged();
}

void ZnPolygon::move(double dx, double dy)
{
    for (int32_t i = 0; i < points.getAnzPoints(); ++i)
        points[i] += ZnPoint(dx, dy);
    pointsChanged();
}

void ZnPolygon::rotate(double a)
{
    // Neutral offset and zoom leave a pure turn in the same sense as setAngle: a quarter turn
    // takes (1, 0) to (0, -1).
    const Transform turn{ZnPoint(), 1.0, std::cos(a), std::sin(a)};
    for (int32_t i = 0; i < points.getAnzPoints(); ++i)
        points[i] = turn.apply(points[i]);
    pointsChanged();
}

void ZnPolygon::mirrorx()
{
    for (int32_t i = 0; i < points.getAnzPoints(); ++i)
        points[i].x = -points[i].x;
    pointsChanged();
}

// Moves each corner so that both edges meeting there shift sideways by d. Fails before any point
// is changed when the working copy can't be allocated.
bool ZnPolygon::expand(double d, bool flag)
{
    // Every corner is worked out from the unchanged points.
    ZnPointArray before;
    if (!before.assign(points))
        return false;
    const int32_t count = before.getAnzPoints();
    constexpr double kTwoPi = 6.283185307179586;
    for (int32_t i = 0; i < count; ++i) {
        // Adding count keeps the left operand of the remainder from going negative at the first
        // corner.
        const ZnPoint& prev = before[(i + count - 1) % count];
        const ZnPoint& p = before[i];
        const ZnPoint& next = before[(i + 1) % count];
        // Edge headings are measured from the y axis, hence x before y. For the square (0,0),
        // (0,10), (10,10), (10,0) with flag set, the corner (0,10) has headings of 0 and 90
        // degrees.
        const double a1 = std::atan2(p.x - prev.x, p.y - prev.y);
        double a2 = std::atan2(next.x - p.x, next.y - p.y);
        if (flag && a2 < a1)
            a2 += kTwoPi;
        else if (!flag && a2 > a1)
            a2 -= kTwoPi;
        // Dividing by the cosine of half the turn lengthens the step along the bisector so that
        // each edge moves by d. At the corner (0,10) above, h is about 1.414 d and the new corner
        // is (-d, 10 + d).
        const double h = d / std::cos((a2 - a1) / 2);
        const double m = (a1 + a2) / 2;
        points[i] = ZnPoint(p.x - std::cos(m) * h, p.y + std::sin(m) * h);
    }
    pointsChanged();
    return true;
}

// Counts the edges that cross the height of p at or to the left of it; an odd count means inside.
// For a square from 0 to 10, a point on the left edge is inside and one on the right edge is
// outside.
bool ZnPolygon::isPointInside(const ZnPoint& pos, const ZnPoint& p) const
{
    const Transform t = transform();
    const int32_t count = points.getAnzPoints();
    bool inside = false;
    for (int32_t i = 0; i < count; ++i) {
        const ZnPoint a = placed(t.apply(points[i]), pos);
        const ZnPoint b = placed(t.apply(points[(i + 1) % count]), pos);
        // spans must be tested first: it rules out horizontal edges, for which the division would
        // be by zero. Its half-open range also counts a corner shared by a rising and a following
        // rising edge once.
        if (spans(a, b, p.y) && a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y) <= p.x)
            inside = !inside;
    }
    return inside;
}

// Hands out a list in every case, empty when other is null or nothing crosses, so isOverlap and
// isPolygonInside use it without a null test.
ZnPointList* ZnPolygon::calcOverlapPointsProcessed(const ZnPoint& pos, ZnPolygon* other, const ZnPoint& otherPos)
{
    PRBasic<ZnPointList> list = new ZnPointList();
    if (!other)
        return list.handOut();
    const double dx = otherPos.x - pos.x;
    const double dy = otherPos.y - pos.y;
    // Circles around the two positions that don't overlap rule out a crossing and save the loop
    // over all edge pairs. Written as a negated comparison, it also returns early when a distance
    // or radius is not a number.
    if (!(getRadiusProcessed() + other->getRadiusProcessed() > std::sqrt(dx * dx + dy * dy)))
        return list.handOut();

    const Transform t = transform();
    const Transform u = other->transform();
    const int32_t count = points.getAnzPoints();
    const int32_t otherCount = other->points.getAnzPoints();
    for (int32_t i = 0; i < count; ++i) {
        const ZnPoint p1 = placed(t.apply(points[i]), pos);
        const ZnPoint p2 = placed(t.apply(points[(i + 1) % count]), pos);
        for (int32_t j = 0; j < otherCount; ++j) {
            const ZnPoint p3 = placed(u.apply(other->points[j]), otherPos);
            const ZnPoint p4 = placed(u.apply(other->points[(j + 1) % otherCount]), otherPos);
            // Zero for parallel edges and for edges without length, which are passed over.
            const double den = (p4.y - p3.y) * (p2.x - p1.x) - (p4.x - p3.x) * (p2.y - p1.y);
            if (den == 0.0)
                continue;
            // ua and ub are the positions of the crossing along the two edges, from 0 to 1. Edges
            // (0,0)-(10,0) and (5,-5)-(5,5) give den 100, ua 0.5 and ub 0.5, so the point (5, 0).
            const double ua = ((p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x)) / den;
            const double ub = ((p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x)) / den;
            // Both ends count, so a crossing exactly at a corner can be entered once for each edge
            // that meets there.
            if (ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0)
                list->insertPoint(ZnPoint(p1.x + ua * (p2.x - p1.x), p1.y + ua * (p2.y - p1.y)));
        }
    }
    return list.handOut();
}

bool ZnPolygon::firstPointInside(const ZnPoint& pos, const ZnPolygon& other, const ZnPoint& otherPos) const
{
    return other.getAnzPoints() > 0 && isPointInside(pos, placed(other.getPointProcessed(0), otherPos));
}

bool ZnPolygon::isOverlap(const ZnPoint& pos, ZnPolygon* other, const ZnPoint& otherPos)
{
    PRBasic<ZnPointList> crossings = calcOverlapPointsProcessed(pos, other, otherPos);
    return crossings->getAnzPoints() > 0 || (other && firstPointInside(pos, *other, otherPos));
}

bool ZnPolygon::isPolygonInside(const ZnPoint& pos, ZnPolygon* other, const ZnPoint& otherPos)
{
    PRBasic<ZnPointList> crossings = calcOverlapPointsProcessed(pos, other, otherPos);
    // Without crossings the other outline lies wholly on one side of this one, so its first point
    // speaks for all of them.
    return crossings->getAnzPoints() == 0 && other && firstPointInside(pos, *other, otherPos);
}

void ZnPolygon::pointsChanged()
{
    radiusValid = false;
    boundingRectValid = false;
    // The transformed results are derived from the points too, so they fall with the raw ones.
    transformChanged();
}

void ZnPolygon::transformChanged()
{
    radiusProcessedValid = false;
    boundingRectProcessedValid = false;
}
