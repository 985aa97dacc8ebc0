#include <corelib/RBezier.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>

namespace {

constexpr LONG kPointStep = 16;
constexpr LONG kMaxPiecesPerSegment = 1024;
constexpr double kMinParamStep = 1e-6;

LONG roundUpToStep(LONG n)
{
    const int64_t rounded = (int64_t(n) + kPointStep - 1) / kPointStep * kPointStep;
    return static_cast<LONG>(std::min<int64_t>(rounded, INT32_MAX / kPointStep * kPointStep));
}

} // namespace

RBezier::RBezier(const RBezier& other) : RBasic(other)
{
    *this = other;
}

RBezier& RBezier::operator=(const RBezier& other)
{
    if (this == &other)
        return *this;
    endWalk();
    if (!reserve(other.count))
        return *this;
    if (other.count > 0)
        std::memcpy(points.get(), other.points.get(), sizeof(RBezierPoint) * static_cast<size_t>(other.count));
    count = other.count;
    return *this;
}

RBezier::~RBezier()
{
    clear();
}

void RBezier::clear()
{
    endWalk();
    points.reset();
    count = 0;
    capacity = 0;
    actX = actY = actTanX = actTanY = 0;
}

// Makes room for n points in steps of 16: grows or shrinks the block, frees it
// at 0; on allocation failure keeps everything as it was.
bool RBezier::reserve(LONG n)
{
    const LONG need = n <= 0 ? 0 : roundUpToStep(n);
    if (need == capacity)
        return true;
    if (need == 0) {
        points.reset();
        capacity = 0;
        return true;
    }
    std::unique_ptr<RBezierPoint[]> block(new (std::nothrow) RBezierPoint[static_cast<size_t>(need)]());
    if (!block)
        return false;
    const LONG keep = std::min(count, need);
    if (keep > 0)
        std::memcpy(block.get(), points.get(), sizeof(RBezierPoint) * static_cast<size_t>(keep));
    points = std::move(block);
    capacity = need;
    count = std::min(count, need);
    return true;
}

void RBezier::setAnzPoints(LONG n)
{
    n = std::max<LONG>(n, 0);
    if (!reserve(n))
        return;
    endWalk();
    for (LONG i = count; i < n; ++i)
        points[i] = RBezierPoint{};
    count = n;
}

bool RBezier::getPoint(LONG index, RBezierPoint& out) const
{
    if (index < 0 || index >= count)
        return false;
    out = points[index];
    return true;
}

void RBezier::addPoint(LONG index, float x, float y, float c1x, float c1y, float c2x, float c2y)
{
    if (count == INT32_MAX || (count >= capacity && !reserve(count + 1)))
        return;
    endWalk();
    index = std::clamp<LONG>(index, 0, count);
    std::memmove(&points[index + 1], &points[index], sizeof(RBezierPoint) * static_cast<size_t>(count - index));
    points[index] = RBezierPoint{x, y, c1x, c1y, c2x, c2y};
    ++count;
}

void RBezier::addPointDC(LONG index, float x, float y, float d1x, float d1y, float d2x, float d2y)
{
    addPoint(index, x, y, x + d1x, y + d1y, x + d2x, y + d2y);
}

void RBezier::addPointHead(float x, float y, float c1x, float c1y, float c2x, float c2y)
{
    addPoint(0, x, y, c1x, c1y, c2x, c2y);
}

void RBezier::addPointTail(float x, float y, float c1x, float c1y, float c2x, float c2y)
{
    addPoint(count, x, y, c1x, c1y, c2x, c2y);
}

void RBezier::addSegmentTail(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    const LONG last = count - 1;
    const LONG before = count;
    addPoint(count, x, y, c2x, c2y, 0, 0);
    if (count != before && last >= 0) {
        points[last].c2x = c1x;
        points[last].c2y = c1y;
    }
}

void RBezier::setPoint(LONG index, float x, float y, float c1x, float c1y, float c2x, float c2y)
{
    if (index >= 0 && index < count)
        points[index] = RBezierPoint{x, y, c1x, c1y, c2x, c2y};
}

void RBezier::setLinePoint(LONG index, float x, float y)
{
    if (index >= 0 && index < count) {
        points[index].x = x;
        points[index].y = y;
    }
}

void RBezier::setControl1(LONG index, float x, float y)
{
    if (index >= 0 && index < count) {
        points[index].c1x = x;
        points[index].c1y = y;
    }
}

void RBezier::setControl2(LONG index, float x, float y)
{
    if (index >= 0 && index < count) {
        points[index].c2x = x;
        points[index].c2y = y;
    }
}

float RBezier::getActAngle() const
{
    constexpr double kTwoPi = 2 * std::numbers::pi;
    double angle;
    if (actTanX == 0)
        angle = actTanY < 0 ? std::numbers::pi / 2 : actTanY > 0 ? 3 * std::numbers::pi / 2 : 0;
    else
        angle = std::atan(-double(actTanY) / actTanX) + (actTanX < 0 ? std::numbers::pi : 0);
    while (angle < 0)
        angle += kTwoPi;
    const float result = static_cast<float>(angle);
    return result >= static_cast<float>(kTwoPi) ? 0.0f : result;
}

void RBezier::endWalk()
{
    mode = WalkMode::None;
    atEnd = false;
    chords.clear();
    chords.shrink_to_fit();
}

RBezier::Cubic RBezier::segmentCurve(LONG segment) const
{
    const RBezierPoint& a = points[segment];
    const RBezierPoint& b = points[segment + 1];
    return Cubic{a.x, a.y, a.c2x, a.c2y, b.c1x, b.c1y, b.x, b.y};
}

// Wang's bound: uniform pieces of a cubic stray at most
// 3*2/8 * M / n^2 from their chords, M the largest second difference of the
// control polygon.
LONG RBezier::piecesFor(LONG segment, LONG minPieces, float precision) const
{
    const Cubic c = segmentCurve(segment);
    const double m = std::max(std::hypot(double(c.p0x) - 2.0 * c.p1x + c.p2x, double(c.p0y) - 2.0 * c.p1y + c.p2y),
                              std::hypot(double(c.p1x) - 2.0 * c.p2x + c.p3x, double(c.p1y) - 2.0 * c.p2y + c.p3y));
    double pieces = kMaxPiecesPerSegment;
    if (precision > 0 && std::isfinite(m))
        pieces = std::ceil(std::sqrt(0.75 * m / precision));
    if (!(pieces <= kMaxPiecesPerSegment))
        pieces = kMaxPiecesPerSegment;
    return std::clamp<LONG>(std::max(static_cast<LONG>(pieces), minPieces), 1, kMaxPiecesPerSegment);
}

namespace {

struct Vec {
    double x, y;
};

Vec evalCubic(double p0, double p1, double p2, double p3, double q0, double q1, double q2, double q3, double t)
{
    const double s = 1 - t;
    const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    return {b0 * p0 + b1 * p1 + b2 * p2 + b3 * p3, b0 * q0 + b1 * q1 + b2 * q2 + b3 * q3};
}

} // namespace

// Puts the walk on segment `segment` at parameter t: position on the curve,
// tangent its derivative (or, where that vanishes, the nearest control leg).
void RBezier::placeOnSegment(LONG segment, double t)
{
    const Cubic c = segmentCurve(segment);
    const Vec p = evalCubic(c.p0x, c.p1x, c.p2x, c.p3x, c.p0y, c.p1y, c.p2y, c.p3y, t);
    actX = static_cast<float>(p.x);
    actY = static_cast<float>(p.y);
    if (t <= 0) {
        actX = c.p0x;
        actY = c.p0y;
    } else if (t >= 1) {
        actX = c.p3x;
        actY = c.p3y;
    }
    const double s = 1 - t;
    double dx = 3 * s * s * (double(c.p1x) - c.p0x) + 6 * s * t * (double(c.p2x) - c.p1x) + 3 * t * t * (double(c.p3x) - c.p2x);
    double dy = 3 * s * s * (double(c.p1y) - c.p0y) + 6 * s * t * (double(c.p2y) - c.p1y) + 3 * t * t * (double(c.p3y) - c.p2y);
    if (dx == 0 && dy == 0) {
        dx = t < 0.5 ? double(c.p2x) - c.p0x : double(c.p3x) - c.p1x;
        dy = t < 0.5 ? double(c.p2y) - c.p0y : double(c.p3y) - c.p1y;
    }
    if (dx == 0 && dy == 0) {
        dx = double(c.p3x) - c.p0x;
        dy = double(c.p3y) - c.p0y;
    }
    actTanX = static_cast<float>(dx);
    actTanY = static_cast<float>(dy);
}

void RBezier::beginWalk(WalkMode walkMode)
{
    endWalk();
    mode = walkMode;
    actTanX = actTanY = 0;
    if (count < 2) {
        atEnd = true;
        actX = count == 1 ? points[0].x : 0;
        actY = count == 1 ? points[0].y : 0;
        return;
    }
    walkSegment = 0;
    walkT = 0;
    chordIndex = 0;
    chordFraction = 0;
    if (walkMode != WalkMode::TSpaced && !calcSubdiv()) {
        // Without a polyline the walk cannot move: it ends where it starts.
        atEnd = true;
        actX = points[0].x;
        actY = points[0].y;
        return;
    }
    placeOnSegment(0, 0);
}

void RBezier::startDrawTSpaced(float dt)
{
    paramStep = dt > 0 && std::isfinite(dt) ? std::max<double>(dt, kMinParamStep) : 1.0;
    beginWalk(WalkMode::TSpaced);
}

void RBezier::startDrawLines(LONG lines, float precision)
{
    walkLines = lines;
    walkPrecision = precision;
    beginWalk(WalkMode::Lines);
}

void RBezier::startDrawDistance(float step, LONG lines, float precision)
{
    walkStep = step;
    walkLines = lines;
    walkPrecision = precision;
    beginWalk(WalkMode::Distance);
}

bool RBezier::calcSubdiv()
{
    chords.clear();
    if (count < 2)
        return true;
    try {
        for (LONG s = 0; s + 1 < count; ++s) {
            const LONG pieces = piecesFor(s, walkLines, walkPrecision);
            const Cubic c = segmentCurve(s);
            float px = c.p0x, py = c.p0y;
            for (LONG j = 1; j <= pieces; ++j) {
                const double t = double(j) / pieces;
                float qx = c.p3x, qy = c.p3y;
                if (j < pieces) {
                    const Vec q = evalCubic(c.p0x, c.p1x, c.p2x, c.p3x, c.p0y, c.p1y, c.p2y, c.p3y, t);
                    qx = static_cast<float>(q.x);
                    qy = static_cast<float>(q.y);
                }
                chords.push_back(Chord{s, static_cast<float>(double(j - 1) / pieces), static_cast<float>(t), px, py, qx,
                                       qy, calcDist(px, py, qx, qy)});
                px = qx;
                py = qy;
            }
        }
    } catch (const std::bad_alloc&) {
        chords.clear();
        chords.shrink_to_fit();
        return false;
    }
    return true;
}

float RBezier::calcDist(float x1, float y1, float x2, float y2)
{
    return static_cast<float>(std::hypot(double(x2) - x1, double(y2) - y1));
}

float RBezier::calcLength(LONG segment, float precision) const
{
    if (segment < 0 || segment + 1 >= count)
        return 0;
    const LONG pieces = piecesFor(segment, 1, precision);
    const Cubic c = segmentCurve(segment);
    double length = 0;
    Vec prev{c.p0x, c.p0y};
    for (LONG j = 1; j <= pieces; ++j) {
        const Vec q = evalCubic(c.p0x, c.p1x, c.p2x, c.p3x, c.p0y, c.p1y, c.p2y, c.p3y, double(j) / pieces);
        length += std::hypot(q.x - prev.x, q.y - prev.y);
        prev = q;
    }
    return static_cast<float>(length);
}

// Position on the current chord, tangent from the curve at the matching
// parameter.
void RBezier::placeOnChord()
{
    const Chord& c = chords[chordIndex];
    const double f = chordFraction;
    placeOnSegment(c.segment, c.t0 + (double(c.t1) - c.t0) * f);
    actX = static_cast<float>(c.x0 + (double(c.x1) - c.x0) * f);
    actY = static_cast<float>(c.y0 + (double(c.y1) - c.y0) * f);
    if (f >= 1) {
        actX = c.x1;
        actY = c.y1;
    }
    atEnd = chordIndex + 1 == chords.size() && f >= 1;
}

void RBezier::advanceAlongChords(double distance)
{
    while (distance > 0) {
        const Chord& c = chords[chordIndex];
        const double left = c.length * (1 - chordFraction);
        if (distance < left) {
            chordFraction = std::min(1.0, chordFraction + distance / c.length);
            break;
        }
        distance -= left;
        chordFraction = 1;
        if (chordIndex + 1 == chords.size())
            break;
        ++chordIndex;
        chordFraction = 0;
    }
    placeOnChord();
}

void RBezier::nextPoint()
{
    if (isEnd())
        return;
    switch (mode) {
    case WalkMode::TSpaced: {
        const LONG segments = count - 1;
        walkT += paramStep;
        const double whole = std::floor(walkT);
        if (double(walkSegment) + whole >= segments) {
            walkSegment = segments - 1;
            walkT = 1;
            placeOnSegment(walkSegment, 1);
            atEnd = true;
            return;
        }
        walkSegment += static_cast<LONG>(whole);
        walkT -= whole;
        placeOnSegment(walkSegment, walkT);
        return;
    }
    case WalkMode::Lines:
        if (chordFraction >= 1)
            ++chordIndex;
        chordFraction = 1;
        placeOnChord();
        return;
    case WalkMode::Distance:
        advanceAlongChords(walkStep > 0 && std::isfinite(walkStep) ? walkStep : 0.0);
        return;
    case WalkMode::None:
        return;
    }
}

void RBezier::nextPoint(float distance)
{
    if (mode != WalkMode::Distance) {
        nextPoint();
        return;
    }
    if (isEnd())
        return;
    advanceAlongChords(distance > 0 && std::isfinite(distance) ? distance : 0.0);
}
