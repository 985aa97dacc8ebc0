// ImplZnArray is the ordered array of RBasic elements behind IZnArray:
// duplicates and null entries are allowed, each stored non-null element holds
// one reference. ZnArray<T, Impl> is its typed front. Neither locks: the
// owner guards an array shared between threads.
#pragma once

#include <corelib/IZnCollection.h>
#include <corelib/ZnIterator.h>
#include <corelib/ZnStorage.h>

class ImplZnArray : public IZnArray {
public:
    ImplZnArray() = default;
    ~ImplZnArray() override { clearAll(); }

    bool addElem(RBasic* elem) override { return m_items.append(elem); }
    bool removeElem(RBasic* elem) override;
    void clearAll() override { m_items.clear(); }
    int32_t getSize() override { return m_items.count(); }
    bool isElem(RBasic* elem) override { return m_items.indexOf(elem) >= 0; }
    bool isEmpty() override { return m_items.count() == 0; }
    IZnIterator* int_getIterator(bool flag) override;

    int32_t getElemCount(RBasic* elem) override { return m_items.countOf(elem); }

    bool addTail(RBasic* elem) override { return m_items.append(elem); }
    bool addHead(RBasic* elem) override { return insertElemAt(elem, 0); }
    bool removeHead() override { return removeElemAt(0); }
    bool removeTail() override { return removeElemAt(m_items.count() - 1); }

    bool setElemAt(RBasic* elem, int32_t index) override;
    bool insertElemAt(RBasic* elem, int32_t index) override;
    bool removeElemAt(int32_t index) override;
    bool swap(int32_t i, int32_t j) override;
    RBasic* int_getElemAt(int32_t index) override { return m_items.atOrNull(index); }
    void int_sort(int (*compare)(void const*, void const*)) override;

    // The capacity rule (steps of 16, shrinking only by 128 or to nothing);
    // false when the storage could not be allocated.
    bool setMemorySize(int32_t n) { return m_items.reserve(n); }
    int32_t getMemorySize() const { return m_items.capacity(); }

    const int_ZnStorage& storage() const { return m_items; }

private:
    int_ZnStorage m_items;
};

// A typed array: forwards to an embedded Impl (a static-counted object, so an
// iterator's reference never deletes it) and casts elements to T*.
template <class T, class Impl = ImplZnArray>
class ZnArray {
public:
    bool addElem(T* elem) { return m_impl.addElem(elem); }
    bool addTail(T* elem) { return m_impl.addTail(elem); }
    bool addHead(T* elem) { return m_impl.addHead(elem); }
    bool removeElem(T* elem) { return m_impl.removeElem(elem); }
    bool removeHead() { return m_impl.removeHead(); }
    bool removeTail() { return m_impl.removeTail(); }
    bool removeElemAt(int32_t index) { return m_impl.removeElemAt(index); }
    bool insertElemAt(T* elem, int32_t index) { return m_impl.insertElemAt(elem, index); }
    bool setElemAt(T* elem, int32_t index) { return m_impl.setElemAt(elem, index); }
    bool swap(int32_t i, int32_t j) { return m_impl.swap(i, j); }
    void clearAll() { m_impl.clearAll(); }
    int32_t getSize() { return m_impl.getSize(); }
    bool isEmpty() { return m_impl.isEmpty(); }
    bool isElem(T* elem) { return m_impl.isElem(elem); }
    int32_t getElemCount(T* elem) { return m_impl.getElemCount(elem); }
    T* getElemAt(int32_t index) { return int_ZnElemCast<T>(m_impl.int_getElemAt(index)); }
    // The comparator receives pointers to the stored RBasic* entries.
    void sort(int (*compare)(void const*, void const*)) { m_impl.int_sort(compare); }
    bool setMemorySize(int32_t n) { return m_impl.setMemorySize(n); }
    ZnIterator<T> getIterator() { return ZnIterator<T>(m_impl); }

    Impl& getImpl() { return m_impl; }

private:
    StRBasic<Impl> m_impl;
};
