// A plain array of pointers whose capacity moves in steps set by a policy.
// It holds no references; the owner decides what an entry means.
//
// RoundedSteps<Granule, Slack>: the needed size is rounded up to a multiple
// of Granule; the array grows when the rounded size exceeds the capacity and
// shrinks to it only when it is 0 or when the capacity exceeds it by Slack or
// more. The links of a Linkable and the callbacks of a CBList follow it.
//
// DoublingSteps<First>: the capacity starts at First and doubles when it is
// too small; it never shrinks, so an array that fills and empties over and
// over keeps its block. The pending events of a CBList follow it.
//
// With either policy clear() frees the storage.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

template <int32_t Granule, int32_t Slack>
struct RoundedSteps {
    static constexpr int32_t capacityFor(int32_t needed, int32_t capacity)
    {
        const int32_t rounded = (needed + Granule - 1) / Granule * Granule;
        if (rounded > capacity || (rounded < capacity && (rounded == 0 || capacity - rounded >= Slack)))
            return rounded;
        return capacity;
    }
};

template <int32_t First>
struct DoublingSteps {
    static constexpr int32_t capacityFor(int32_t needed, int32_t capacity)
    {
        if (needed <= capacity)
            return capacity;
        int64_t grown = capacity < First ? First : capacity;
        while (grown < needed)
            grown *= 2;
        constexpr int64_t most = std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(grown < most ? grown : most);
    }
};

template <class T, class Steps>
class PointerArray {
public:
    PointerArray() = default;
    PointerArray(const PointerArray&) = delete;
    PointerArray& operator=(const PointerArray&) = delete;
    PointerArray(PointerArray&& other) noexcept { swap(other); }
    PointerArray& operator=(PointerArray&& other) noexcept
    {
        PointerArray moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~PointerArray() { std::free(m_data); }

    int32_t count() const { return m_count; }
    int32_t capacity() const { return m_capacity; }
    T* operator[](int32_t index) const { return m_data[index]; }
    T*& operator[](int32_t index) { return m_data[index]; }
    T* const* data() const { return m_data; }

    int32_t find(const T* entry) const
    {
        for (int32_t i = 0; i < m_count; ++i)
            if (m_data[i] == entry)
                return i;
        return -1;
    }

    void append(T* entry)
    {
        fit(m_count + 1);
        m_data[m_count++] = entry;
    }

    // Inserts before `index`, shifting the following entries up by one.
    void insertAt(int32_t index, T* entry)
    {
        fit(m_count + 1);
        std::memmove(m_data + index + 1, m_data + index, sizeof(T*) * static_cast<size_t>(m_count - index));
        m_data[index] = entry;
        ++m_count;
    }

    // Removes the entry at `index`, shifting the following ones down.
    void eraseAt(int32_t index)
    {
        std::memmove(m_data + index, m_data + index + 1, sizeof(T*) * static_cast<size_t>(m_count - index - 1));
        --m_count;
        fit(m_count);
    }

    // Removes the entry at `index` by moving the last entry into its place.
    void removeAtUnordered(int32_t index)
    {
        m_data[index] = m_data[m_count - 1];
        --m_count;
        fit(m_count);
    }

    // Count 0 and the storage freed.
    void clear()
    {
        m_count = 0;
        if (m_capacity != 0)
            reallocate(0);
    }

    void swap(PointerArray& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    void fit(int32_t needed)
    {
        const int32_t capacity = Steps::capacityFor(needed, m_capacity);
        if (capacity != m_capacity)
            reallocate(capacity);
    }

    void reallocate(int32_t capacity)
    {
        if (capacity == 0) {
            std::free(m_data);
            m_data = nullptr;
        } else {
            void* grown = std::realloc(m_data, sizeof(T*) * static_cast<size_t>(capacity));
            if (!grown)
                throw std::bad_alloc();
            m_data = static_cast<T**>(grown);
        }
        m_capacity = capacity;
    }

    T** m_data = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};
