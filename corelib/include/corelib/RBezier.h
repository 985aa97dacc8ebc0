// A piecewise cubic Bezier path in float coordinates, built point by point,
// that can be walked step by step while it reports the current position and
// tangent. Owned by one thread at a time (the curve movement walks one).
//
// Segment i runs from line point i (P0) over the second control of point i
// (P1) and the first control of point i + 1 (P2) to line point i + 1 (P3).
//
// The walks:
// - By parameter (startDrawTSpaced(dt)): the path parameter u runs from 0 to
//   the number of segments, u = segment + t. Each nextPoint() adds dt to u,
//   carrying over into the following segments, so steps are even in the
//   parameter across segment borders. The last step stops exactly at the last
//   line point. dt that is not a positive number counts as 1 (one step per
//   segment); dt below 1e-6 counts as 1e-6, so every step makes progress.
// - By lines (startDrawLines(lines, precision)): every segment is cut into at
//   least `lines` and at most 1024 pieces of equal parameter length; as many
//   more as Wang's bound asks for so that no chord strays more than
//   `precision` from the curve. Each nextPoint() moves to the next vertex of
//   that polyline; the vertices lie on the curve.
// - By distance (startDrawDistance(step, lines, precision)): the same polyline;
//   each nextPoint() moves `step` along it, nextPoint(d) moves d (distances
//   that are not positive numbers do not move). The reported point lies on the
//   polyline, so it is never farther than the distance asked from the previous
//   one, and never more than `precision` from the curve.
// In every walk progress along the path is monotonic, the walk starts at the
// first line point and ends exactly at the last one, where isEnd() turns true.
// The tangent is the derivative of the current segment at the current
// parameter; where that vanishes (a control point on its line point) the
// direction of the neighbouring control polygon leg is used instead.
// Operations that change the number of points end a walk in progress.
#pragma once

#include <corelib/RBasic.h>
#include <platform/WinTypes.h>

#include <memory>
#include <vector>

struct RBezierPoint {
    float x, y;     // the line point: where the curve passes
    float c1x, c1y; // first control: used by the segment that ends here
    float c2x, c2y; // second control: used by the segment that starts here
};

class RBezier : public RBasic {
public:
    RBezier() = default;
    // Copies take the path only; the copy is not walking.
    RBezier(const RBezier& other);
    RBezier& operator=(const RBezier& other);
    ~RBezier() override;

    void clear();
    // Sets the number of points; room is kept in steps of 16 points (none at
    // 0). New points are zero. On allocation failure nothing changes.
    void setAnzPoints(LONG n);
    LONG getAnzPoints() const { return count; }
    // Copies point `index` into `out`; false when there is no such point.
    bool getPoint(LONG index, RBezierPoint& out) const;

    // Inserts before `index`, clamped to 0 .. count.
    void addPoint(LONG index, float x, float y, float c1x, float c1y, float c2x, float c2y);
    // As addPoint, the controls given relative to the line point.
    void addPointDC(LONG index, float x, float y, float d1x, float d1y, float d2x, float d2y);
    void addPointHead(float x, float y, float c1x, float c1y, float c2x, float c2y);
    void addPointTail(float x, float y, float c1x, float c1y, float c2x, float c2y);
    // Appends one cubic segment from the present last point to (x, y).
    void addSegmentTail(float c1x, float c1y, float c2x, float c2y, float x, float y);

    // Indices outside 0 .. count - 1 are ignored.
    void setPoint(LONG index, float x, float y, float c1x, float c1y, float c2x, float c2y);
    void setLinePoint(LONG index, float x, float y);
    void setControl1(LONG index, float x, float y);
    void setControl2(LONG index, float x, float y);

    float getActX() const { return actX; }
    float getActY() const { return actY; }
    float getActTanX() const { return actTanX; }
    float getActTanY() const { return actTanY; }
    // Direction of the tangent in [0, 2pi) with y pointing down. A vertical
    // tangent gives pi/2 upwards and 3pi/2 downwards; no tangent gives 0.
    float getActAngle() const;
    // True when not walking or when the walk has reached the last point.
    bool isEnd() const { return mode == WalkMode::None || atEnd; }

    void startDrawTSpaced(float dt);
    void startDrawLines(LONG lines, float precision);
    void startDrawDistance(float step, LONG lines, float precision);
    void nextPoint();
    void nextPoint(float distance);

    // Builds the polyline of the line and distance walks from their lines and
    // precision settings; false when it cannot be allocated.
    bool calcSubdiv();
    // Straight distance between two points.
    static float calcDist(float x1, float y1, float x2, float y2);
    // Length of one segment, measured on a polyline within `precision` of the
    // curve; 0 for a segment that does not exist.
    float calcLength(LONG segment, float precision) const;

private:
    enum class WalkMode { None, TSpaced, Lines, Distance };

    // One piece of the walking polyline, inside segment `segment` between
    // parameters t0 and t1.
    struct Chord {
        LONG segment;
        float t0, t1;
        float x0, y0, x1, y1;
        float length;
    };

    struct Cubic {
        float p0x, p0y, p1x, p1y, p2x, p2y, p3x, p3y;
    };

    bool reserve(LONG n);
    void endWalk();
    void beginWalk(WalkMode walkMode);
    Cubic segmentCurve(LONG segment) const;
    LONG piecesFor(LONG segment, LONG minPieces, float precision) const;
    void placeOnSegment(LONG segment, double t);
    void placeOnChord();
    void advanceAlongChords(double distance);

    std::unique_ptr<RBezierPoint[]> points;
    LONG count = 0;
    LONG capacity = 0;

    WalkMode mode = WalkMode::None;
    bool atEnd = false;
    float actX = 0, actY = 0, actTanX = 0, actTanY = 0;

    double paramStep = 1; // by parameter
    LONG walkSegment = 0;
    double walkT = 0;

    LONG walkLines = 1; // by lines and by distance
    float walkPrecision = 1;
    float walkStep = 1;
    std::vector<Chord> chords;
    size_t chordIndex = 0;
    double chordFraction = 0;
};
