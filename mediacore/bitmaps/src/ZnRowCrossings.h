// The crossing list of one bitmap row for the polygon fills: the x values
// where the outline crosses the row, sorted and then filled pair by pair.
// The first 100 values live in the list itself, so an ordinary row never
// allocates; beyond that the list grows (doubling its room) instead of
// overrunning, and a growth the allocator cannot serve drops the value and
// leaves the list as it was. Cleared between rows, keeping its room.
#pragma once

#include <mediacore/ZnPointArray.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class T>
class ZnRowCrossings {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr int32_t kInline = 100;

    explicit ZnRowCrossings(ZnReallocate reallocate = &znRealloc) : m_reallocate(reallocate) {}
    ZnRowCrossings(const ZnRowCrossings&) = delete;
    ZnRowCrossings& operator=(const ZnRowCrossings&) = delete;
    ~ZnRowCrossings() { std::free(m_heap); }

    bool append(T value)
    {
        if (m_size == capacity() && !grow())
            return false;
        data()[m_size++] = value;
        return true;
    }
    void clear() { m_size = 0; }
    // Ascending; the values are finite, so any sort gives the order of the
    // fills' repeated neighbour swaps.
    void sort() { std::sort(data(), data() + m_size); }

    int32_t size() const { return m_size; }
    int32_t capacity() const { return m_heap ? m_heapCapacity : kInline; }
    T operator[](int32_t i) const { return data()[i]; }

private:
    T* data() { return m_heap ? m_heap : m_inline; }
    const T* data() const { return m_heap ? m_heap : m_inline; }

    bool grow()
    {
        const int32_t room = capacity();
        if (room > INT32_MAX / 2)
            return false;
        void* block = m_reallocate(m_heap, size_t(room) * 2 * sizeof(T));
        if (!block)
            return false;
        if (!m_heap)
            std::memcpy(block, m_inline, sizeof m_inline);
        m_heap = static_cast<T*>(block);
        m_heapCapacity = room * 2;
        return true;
    }

    ZnReallocate m_reallocate;
    T m_inline[kInline];
    T* m_heap = nullptr;
    int32_t m_heapCapacity = 0;
    int32_t m_size = 0;
};
