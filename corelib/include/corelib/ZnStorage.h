// The element store shared by the arrays, sets and vectors: a count, a
// capacity and a block of RBasic pointers from realloc. Each stored non-null
// element holds one reference, which this class takes and drops.
//
// Capacity rule: a need is rounded up to a multiple of 16; the block grows to
// that when it is smaller, and shrinks to it only when the rounded need is 0
// (the block is freed) or at least 128 below the capacity. Adding applies it
// only to a full block; removing applies it to the new count.
//
// Not thread-safe; the owning container decides the locking.
#pragma once

#include <corelib/RBasic.h>

#include <cassert>
#include <cstdint>

class int_ZnStorage {
public:
    int_ZnStorage() = default;
    ~int_ZnStorage() { clear(); }
    int_ZnStorage(const int_ZnStorage&) = delete;
    int_ZnStorage& operator=(const int_ZnStorage&) = delete;

    int32_t count() const { return m_count; }
    int32_t capacity() const { return m_capacity; }
    bool isIndex(int32_t i) const { return i >= 0 && i < m_count; }

    RBasic* at(int32_t i) const
    {
        assert(isIndex(i));
        return m_items[i];
    }
    RBasic* atOrNull(int32_t i) const { return isIndex(i) ? m_items[i] : nullptr; }
    RBasic** items() const { return m_items; }

    int32_t indexOf(const RBasic* p) const;
    int32_t countOf(const RBasic* p) const;

    // Applies the capacity rule to a need of n (never below the count);
    // false when the block could not be allocated.
    bool reserve(int32_t n);

    bool append(RBasic* p);
    bool insertAt(RBasic* p, int32_t i);
    // Replaces entry i; the new reference is taken before the old one drops.
    void replaceAt(RBasic* p, int32_t i);
    // Removes entry i, moving the later ones down.
    void removeAt(int32_t i);
    // Removes entry i and moves the last entry into its place.
    void removeAtSwapLast(int32_t i);
    // Removes the first entry holding p as removeAt or removeAtSwapLast
    // does; false when no entry holds it.
    enum class Removal { keepOrder, swapLast };
    bool removeFirst(const RBasic* p, Removal how = Removal::keepOrder);
    void swap(int32_t i, int32_t j)
    {
        assert(isIndex(i) && isIndex(j));
        RBasic* t = m_items[i];
        m_items[i] = m_items[j];
        m_items[j] = t;
    }
    // Releases every element and frees the block.
    void clear();

private:
    bool makeRoomForOne();
    static void take(RBasic* p)
    {
        if (p)
            p->addRef();
    }
    static void drop(RBasic* p)
    {
        if (p)
            p->release();
    }

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    RBasic** m_items = nullptr;
};
