/*
 * Keeps a counted array of references in a malloc'ed block that grows and shrinks in steps of 16
 * entries. Adding secures room first, then takes the reference; removing closes the gap and trims
 * the block first, then drops it.
 */
#include <corelib/ZnStorage.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kStep = 16;
constexpr int64_t kShrinkSlack = 128;

int64_t roundedNeed(int64_t n)
{
    // 17 gives 32, 16 stays 16 and 0 stays 0. The 64-bit result lets reserve notice a need past
    // INT32_MAX.
    return (n + kStep - 1) / kStep * kStep;
}

} // namespace

int32_t int_ZnStorage::indexOf(const RBasic* p) const
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_items[i] == p)
            return i;
    return -1;
}

int32_t int_ZnStorage::countOf(const RBasic* p) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_count; ++i)
        n += m_items[i] == p;
    return n;
}

bool int_ZnStorage::reserve(int32_t n)
{
    // A need below the count would cut off stored references.
    const int64_t need = roundedNeed(n < m_count ? m_count : n);
    if (need > INT32_MAX)
        return false;
    if (need == m_capacity)
        return true;
    // Small shrinks are skipped, so removals do not reallocate each time: a capacity of 256 stays
    // for a need of 144 and shrinks for 128.
    if (need < m_capacity && need != 0 && need > m_capacity - kShrinkSlack)
        return true;
    if (need == 0) {
        std::free(m_items);
        m_items = nullptr;
        m_capacity = 0;
        return true;
    }
    void* block = std::realloc(m_items, static_cast<size_t>(need) * sizeof(RBasic*));
    if (!block)
        return false;
    m_items = static_cast<RBasic**>(block);
    m_capacity = static_cast<int32_t>(need);
    return true;
}

// Adding grows only a full block, so room reserved ahead is kept.
bool int_ZnStorage::makeRoomForOne()
{
    return m_count < m_capacity || (m_count < INT32_MAX && reserve(m_count + 1));
}

bool int_ZnStorage::append(RBasic* p)
{
    if (!makeRoomForOne())
        return false;
    // Taken only once there is room, so a failed append leaves the reference count of p alone.
    take(p);
    m_items[m_count++] = p;
    return true;
}

bool int_ZnStorage::insertAt(RBasic* p, int32_t i)
{
    assert(i >= 0 && i <= m_count);
    if (!makeRoomForOne())
        return false;
    std::memmove(m_items + i + 1, m_items + i, static_cast<size_t>(m_count - i) * sizeof(RBasic*));
    take(p);
    m_items[i] = p;
    ++m_count;
    return true;
}

void int_ZnStorage::replaceAt(RBasic* p, int32_t i)
{
    assert(isIndex(i));
    // Taken before the old one drops, so putting an element in its own place cannot destroy it.
    take(p);
    RBasic* old = m_items[i];
    m_items[i] = p;
    drop(old);
}

// The entry leaves the store before its reference drops, so a destructor that
// looks at this container sees it in a consistent state.
void int_ZnStorage::removeAt(int32_t i)
{
    assert(isIndex(i));
    RBasic* old = m_items[i];
    --m_count;
    std::memmove(m_items + i, m_items + i + 1, static_cast<size_t>(m_count - i) * sizeof(RBasic*));
    // May also give back room reserved ahead. The result can be ignored, because a failed shrink
    // leaves the old block in use.
    reserve(m_count);
    drop(old);
}

void int_ZnStorage::removeAtSwapLast(int32_t i)
{
    assert(isIndex(i));
    RBasic* old = m_items[i];
    --m_count;
    // Constant work instead of a shift, at the cost of order; for the last entry it is a copy onto
    // itself.
    m_items[i] = m_items[m_count];
    reserve(m_count);
    drop(old);
}

bool int_ZnStorage::removeFirst(const RBasic* p, Removal how)
{
    const int32_t i = indexOf(p);
    if (i < 0)
        return false;
    if (how == Removal::swapLast)
        removeAtSwapLast(i);
    else
        removeAt(i);
    return true;
}

void int_ZnStorage::clear()
{
    // The block is detached before any reference drops, so a destructor that reaches this store
    // finds it empty and may even add to it without disturbing the loop.
    RBasic** items = m_items;
    const int32_t count = m_count;
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
    for (int32_t i = 0; i < count; ++i)
        drop(items[i]);
    std::free(items);
}
