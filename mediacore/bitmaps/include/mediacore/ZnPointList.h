// ZnPointList: a growable list of ZnPoints, reference counted and held through
// PRBasic<ZnPointList>; the crossing points of two polygons come as one. Belongs
// to one thread at a time. An insertion the allocator cannot serve changes
// nothing and answers false.
#pragma once

#include <mediacore/ZnGeometry.h>
#include <mediacore/ZnPointArray.h>

#include <corelib/RBasic.h>

#include <cstdint>

class ZnPointList : public RBasic {
public:
    explicit ZnPointList(ZnReallocate reallocate = &znRealloc) : points(reallocate) {}
    ZnPointList(const ZnPointList&) = delete;
    ZnPointList& operator=(const ZnPointList&) = delete;
    ~ZnPointList() override = default;

    bool insertPoint(const ZnPoint& p) { return points.insert(points.getAnzPoints(), p); }
    // Appends all points of other in order, or none when memory runs out.
    ZnPointList& operator+=(const ZnPointList& other)
    {
        points.append(other.points);
        return *this;
    }

    int32_t getAnzPoints() const { return points.getAnzPoints(); }
    // The point at index (0 <= index < count); (0, 0) outside, asserted in debug builds.
    ZnPoint getPoint(int32_t index) const { return points.at(index); }

private:
    ZnPointArray points;
};
