// The unordered sets of RBasic elements. ZnMultiSet counts repeated elements
// and leaves clearAll and the iterator to the class that derives from it;
// ImplZnSingleSet holds each element once. A removal moves the last entry
// into the freed place, so neither keeps an order. Neither locks.
#pragma once

#include <corelib/IZnCollection.h>
#include <corelib/ZnStorage.h>

class ZnMultiSet : public IZnSet {
public:
    // Null elements are refused.
    bool addElem(RBasic* elem) override;
    bool removeElem(RBasic* elem) override;
    int32_t getSize() override { return m_items.count(); }
    bool isElem(RBasic* elem) override { return m_items.indexOf(elem) >= 0; }
    bool isEmpty() override { return m_items.count() == 0; }
    int32_t getElemCount(RBasic* elem) override { return m_items.countOf(elem); }

    void clear() { m_items.clear(); }
    bool setMemorySize(int32_t n) { return m_items.reserve(n); }
    int32_t getMemorySize() const { return m_items.capacity(); }

private:
    int_ZnStorage m_items;
};

class ImplZnSingleSet : public IZnCollection {
public:
    ImplZnSingleSet() = default;
    ~ImplZnSingleSet() override { clearAll(); }

    // False, with no second reference, when the element is already present.
    bool addElem(RBasic* elem) override;
    bool removeElem(RBasic* elem) override;
    void clearAll() override { m_items.clear(); }
    int32_t getSize() override { return m_items.count(); }
    bool isElem(RBasic* elem) override { return m_items.indexOf(elem) >= 0; }
    bool isEmpty() override { return m_items.count() == 0; }
    IZnIterator* int_getIterator(bool flag) override;

    int32_t getMemorySize() const { return m_items.capacity(); }
    const int_ZnStorage& storage() const { return m_items; }

private:
    int_ZnStorage m_items;
};
