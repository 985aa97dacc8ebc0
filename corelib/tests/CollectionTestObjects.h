// Elements for the collection tests: each counts its deletion, so a test can
// see exactly when a container dropped its last reference.
#pragma once

#include <corelib/RBasic.h>

#include <memory>
#include <vector>

struct CountedElem : RBasic {
    CountedElem(int value, int* deletions) : value(value), deletions(deletions) {}
    ~CountedElem() override { ++*deletions; }

    int value;
    int* deletions;
};

// A set of elements, each kept alive by one reference of the pool itself.
class ElemPool {
public:
    explicit ElemPool(int n)
    {
        for (int i = 0; i < n; ++i)
            m_elems.emplace_back(new CountedElem(i, &m_deletions));
    }
    CountedElem* operator[](int i) const { return m_elems[static_cast<size_t>(i)]; }
    int size() const { return static_cast<int>(m_elems.size()); }
    // References held by others than the pool.
    int extraRefs(int i) const { return m_elems[static_cast<size_t>(i)]->refCount() - 1; }
    int deletions() const { return m_deletions; }

private:
    int m_deletions = 0;
    std::vector<PRBasic<CountedElem>> m_elems;
};
