// ZnPolygon: a closed outline of points (the last joins the first) with its
// own transform, for the host's hit and overlap tests. A *processed* point is
// a stored point moved by the offset, scaled by the zoom and turned by the
// angle about (0, 0), in that order; a *position* is added last by the
// placement queries. Radius and bounding boxes are cached: changing the
// points drops all four caches, changing the transform only the processed ones.
//
// Reference counted, held through PRBasic<ZnPolygon>; belongs to one thread at
// a time. Operations the allocator cannot serve change nothing and answer
// false; indices outside the outline are refused (asserted in debug builds).
#pragma once

#include <mediacore/ZnGeometry.h>
#include <mediacore/ZnPointArray.h>
#include <mediacore/ZnPointList.h>

#include <corelib/RBasic.h>

#include <cstdint>

class ZnPolygon : public RBasic {
public:
    ZnPolygon() = default;
    // Copies take the other's points only; the transform starts afresh.
    ZnPolygon(const ZnPolygon& other);
    ZnPolygon& operator=(const ZnPolygon& other);
    ~ZnPolygon() override = default;

    bool insertPointHead(const ZnPoint& p) { return insertPointAt(p, 0); }
    bool insertPointTail(const ZnPoint& p) { return insertPointAt(p, points.getAnzPoints()); }
    // Inserts before the point at index (0 <= index <= count).
    bool insertPointAt(const ZnPoint& p, int32_t index);
    bool removePoint(int32_t index);
    // Removes every point and resets the transform.
    void clear();

    int32_t getAnzPoints() const { return points.getAnzPoints(); }
    ZnPoint getPoint(int32_t index) const { return points.at(index); }
    ZnPoint getPointProcessed(int32_t index) const;

    // The largest distance of a point from (0, 0); 0 without points.
    double getRadius();
    double getRadiusProcessed();
    // Minimum corner in x1, y1, maximum in x2, y2; (0, 0, 0, 0) without points.
    ZnRect getBoundingRect();
    ZnRect getBoundingRectProcessed();

    void setOffset(const ZnPoint& p);
    ZnPoint getOffset() const { return offset; }
    // In radians; with y pointing down a positive angle turns counter-clockwise.
    void setAngle(double a);
    double getAngle() const { return angle; }
    void setZoom(double z);
    double getZoom() const { return zoom; }

    // Changes of the stored points themselves.
    void scale(double f);
    void move(double dx, double dy);
    void rotate(double a);
    // Mirrors at the vertical axis (negates every x).
    void mirrorx();
    // Moves every edge parallel to itself by d along (-dy, dx) / length, where
    // (dx, dy) runs along the edge; `flag` only picks the side on which the
    // corner angles are unwrapped.
    bool expand(double d, bool flag);

    // Whether p lies inside the processed outline placed at pos, by the
    // even-odd rule: an edge counts from its upper end (included) to its lower
    // end (excluded), a crossing at or left of p flips; horizontal edges never count.
    bool isPointInside(const ZnPoint& pos, const ZnPoint& p) const;
    // A new list of the points where the processed outlines, placed at pos and
    // otherPos, cross: in edge order of this polygon, then of the other. It
    // comes with no reference taken, for the caller's PRBasic<ZnPointList>.
    // Empty when the bounding circles do not overlap (touching counts as apart)
    // or other is null.
    ZnPointList* calcOverlapPointsProcessed(const ZnPoint& pos, ZnPolygon* other, const ZnPoint& otherPos);
    // Whether the outlines cross or the other lies wholly inside this one
    // (one-sided: this lying inside the other is no overlap).
    bool isOverlap(const ZnPoint& pos, ZnPolygon* other, const ZnPoint& otherPos);
    // Whether the other lies wholly inside this one without crossing it.
    bool isPolygonInside(const ZnPoint& pos, ZnPolygon* other, const ZnPoint& otherPos);

private:
    struct Transform;
    Transform transform() const;
    // Without a crossing: whether the other's first processed point lies inside.
    bool firstPointInside(const ZnPoint& pos, const ZnPolygon& other, const ZnPoint& otherPos) const;
    void pointsChanged();
    void transformChanged();

    ZnPointArray points;
    ZnPoint offset;
    double zoom = 1.0;
    double angle = 0.0;
    double radius = 0.0;
    bool radiusValid = false;
    double radiusProcessed = 0.0;
    bool radiusProcessedValid = false;
    ZnRect boundingRect;
    bool boundingRectValid = false;
    ZnRect boundingRectProcessed;
    bool boundingRectProcessedValid = false;
};
