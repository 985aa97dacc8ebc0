// A plain vector of RBasic elements without the collection interface, for
// internal lists that want no virtual calls. Each stored non-null element
// holds one reference. The index operator and swap do not check in release
// builds (they assert in debug builds). Copying is not allowed: a copy would
// have to share or drop the references.
#pragma once

#include <corelib/RBasic.h>
#include <corelib/ZnStorage.h>

class int_ZnVector : public RBasic {
public:
    int_ZnVector() = default;
    int_ZnVector(const int_ZnVector&) = delete;
    int_ZnVector& operator=(const int_ZnVector&) = delete;

    bool addElem(RBasic* elem) { return m_items.append(elem); }
    // The first equal entry; later entries move down.
    bool removeElem(RBasic* elem);
    // The index must be valid; an invalid one asserts in debug builds and
    // changes nothing in release builds.
    bool removeElem(int32_t index);
    bool isElem(RBasic* elem) const { return m_items.indexOf(elem) >= 0; }
    void clear() { m_items.clear(); }
    int32_t getSize() const { return m_items.count(); }
    void swap(int32_t i, int32_t j) { m_items.swap(i, j); }
    RBasic* operator[](int32_t index) const { return m_items.at(index); }
    // Only a non-null element at 0 <= index <= count.
    bool insertElem(RBasic* elem, int32_t index);
    bool setArraySize(int32_t n) { return m_items.reserve(n); }
    int32_t getArraySize() const { return m_items.capacity(); }

private:
    int_ZnStorage m_items;
};
