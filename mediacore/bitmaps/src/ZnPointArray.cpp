/*
 * Keeps points in one contiguous heap block whose room moves in steps of 32. Each change of length
 * goes through reserve: insert, append and assign call it before they touch the contents, so a
 * refusal leaves the array as it was, while remove and clear lower the count first and then let
 * the room shrink.
 */
#include <mediacore/ZnPointArray.h>

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kStep = 32;
constexpr int32_t kShrinkSlack = 64;
// The largest count whose rounding up to the step stays in 32 bits.
constexpr int32_t kMaxPoints = INT32_MAX / kStep * kStep;

} // namespace

void* znRealloc(void* block, size_t bytes) { return std::realloc(block, bytes); }

ZnPointArray::~ZnPointArray() { std::free(m_points); }

bool ZnPointArray::reserve(int32_t wanted)
{
    // Must come before the rounding: at most 2147483616 points pass, and adding 31 to that still
    // fits in 32 bits.
    if (wanted < 0 || wanted > kMaxPoints)
        return false;
    const int32_t rounded = (wanted + kStep - 1) / kStep * kStep;
    // Zero is handled ahead of the slack test below, which would otherwise keep a block of 32
    // points.
    if (rounded == 0) {
        std::free(m_points);
        m_points = nullptr;
        m_maxPoints = 0;
        return true;
    }
    // Small shrinks are skipped so that removing and inserting in turn doesn't reallocate each
    // time. With room for 128, a need of 96 keeps the block and a need of 64 shrinks it.
    if (rounded == m_maxPoints || (rounded < m_maxPoints && rounded > m_maxPoints - kShrinkSlack))
        return true;
    void* block = m_reallocate(m_points, size_t(rounded) * sizeof(ZnPoint));
    if (!block)
        // A failed shrink keeps the larger block, which still holds every point.
        return rounded < m_maxPoints;
    m_points = static_cast<ZnPoint*>(block);
    m_maxPoints = rounded;
    return true;
}

ZnPoint ZnPointArray::at(int32_t index) const
{
    assert(index >= 0 && index < m_anzPoints);
    if (index < 0 || index >= m_anzPoints)
        return ZnPoint();
    return m_points[index];
}

bool ZnPointArray::insert(int32_t index, const ZnPoint& p)
{
    assert(index >= 0 && index <= m_anzPoints);
    if (index < 0 || index > m_anzPoints || m_anzPoints == kMaxPoints || !reserve(m_anzPoints + 1))
        return false;
    std::memmove(m_points + index + 1, m_points + index, size_t(m_anzPoints - index) * sizeof(ZnPoint));
    m_points[index] = p;
    ++m_anzPoints;
    return true;
}

bool ZnPointArray::append(const ZnPointArray& other)
{
    // Read before the count changes; other.m_points is read after reserve, because appending an
    // array to itself may have moved the block.
    const int32_t added = other.m_anzPoints;
    if (added > kMaxPoints - m_anzPoints || !reserve(m_anzPoints + added))
        return false;
    // Appending an array to itself copies the points it held before.
    if (added > 0)
        std::memcpy(m_points + m_anzPoints, other.m_points, size_t(added) * sizeof(ZnPoint));
    m_anzPoints += added;
    return true;
}

bool ZnPointArray::assign(const ZnPointArray& other)
{
    if (&other == this)
        return true;
    if (!reserve(other.m_anzPoints))
        return false;
    if (other.m_anzPoints > 0)
        std::memcpy(m_points, other.m_points, size_t(other.m_anzPoints) * sizeof(ZnPoint));
    m_anzPoints = other.m_anzPoints;
    return true;
}

bool ZnPointArray::remove(int32_t index)
{
    assert(index >= 0 && index < m_anzPoints);
    if (index < 0 || index >= m_anzPoints)
        return false;
    std::memmove(m_points + index, m_points + index + 1, size_t(m_anzPoints - index - 1) * sizeof(ZnPoint));
    --m_anzPoints;
    reserve(m_anzPoints);
    return true;
}

void ZnPointArray::clear()
{
    m_anzPoints = 0;
    reserve(0);
}
