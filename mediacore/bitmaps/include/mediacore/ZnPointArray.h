// ZnPointArray: the growable point storage of ZnPointList and ZnPolygon, one
// block from the C allocator that grows in steps of 32 points and shrinks only
// when 64 or more slots would be freed, so adding and removing single points
// seldom reallocates. Owned by its list or polygon; not shareable between
// threads without a lock.
//
// When the allocator fails, an operation changes nothing and answers false.
// Indices outside the array are refused (asserted in debug builds).
#pragma once

#include <mediacore/ZnGeometry.h>

#include <cstddef>
#include <cstdint>

// The reallocation of the point storage and of the row crossing lists:
// realloc's contract (null block allocates, null result means failure and
// leaves the block as it was). Replaceable so that tests can fail it.
using ZnReallocate = void* (*)(void* block, size_t bytes);
void* znRealloc(void* block, size_t bytes);

class ZnPointArray {
public:
    explicit ZnPointArray(ZnReallocate reallocate = &znRealloc) : m_reallocate(reallocate) {}
    ZnPointArray(const ZnPointArray&) = delete;
    ZnPointArray& operator=(const ZnPointArray&) = delete;
    ~ZnPointArray();

    int32_t getAnzPoints() const { return m_anzPoints; }
    int32_t getMaxPoints() const { return m_maxPoints; }
    const ZnPoint& operator[](int32_t index) const { return m_points[index]; }
    ZnPoint& operator[](int32_t index) { return m_points[index]; }
    // A copy of the point at index, (0, 0) outside the array.
    ZnPoint at(int32_t index) const;

    // Inserts p before the point at index (0 <= index <= count).
    bool insert(int32_t index, const ZnPoint& p);
    bool append(const ZnPointArray& other);
    // Replaces the points by a copy of other's.
    bool assign(const ZnPointArray& other);
    // Removes the point at index (0 <= index < count).
    bool remove(int32_t index);
    void clear();

    // The growth rule for `wanted` points; the count is left to the caller.
    bool reserve(int32_t wanted);

private:
    ZnReallocate m_reallocate;
    ZnPoint* m_points = nullptr;
    int32_t m_anzPoints = 0;
    int32_t m_maxPoints = 0;
};
