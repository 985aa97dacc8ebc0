// Int_ZnIterator holds one reference on an implementation iterator and
// forwards to it; ZnIterator<T> is its typed front, casting elements to T*.
// An empty holder answers false, 0 or null. Holders move but do not copy, so
// two holders never share one position by accident.
#pragma once

#include <corelib/IZnCollection.h>
#include <corelib/IZnIterator.h>

#include <type_traits>
#include <utility>

// RBasic* to T*: a static cast where T derives from RBasic directly, a
// dynamic one where RBasic is a virtual base.
template <class T>
T* int_ZnElemCast(RBasic* elem)
{
    // Whether the static cast compiles is settled per T: it is ill-formed from a virtual base, so
    // such a T takes the dynamic branch. That one gives null when the element is not a T; the
    // static one checks nothing and relies on the collection holding only T.
    if constexpr (requires { static_cast<T*>(elem); })
        return static_cast<T*>(elem);
    else
        return dynamic_cast<T*>(elem);
}

class Int_ZnIterator {
public:
    Int_ZnIterator() = default;
    ~Int_ZnIterator() { reset(); }
    Int_ZnIterator(const Int_ZnIterator&) = delete;
    Int_ZnIterator& operator=(const Int_ZnIterator&) = delete;
    // The reference moves along with the pointer, so no count changes and the emptied source has
    // nothing left to release.
    Int_ZnIterator(Int_ZnIterator&& other) noexcept : m_iterator(std::exchange(other.m_iterator, nullptr)) {}
    Int_ZnIterator& operator=(Int_ZnIterator&& other) noexcept
    {
        // Without this test a self-move would release the iterator in reset and lose its position.
        if (this != &other) {
            reset();
            m_iterator = std::exchange(other.m_iterator, nullptr);
        }
        return *this;
    }

    bool isHead() const { return m_iterator && m_iterator->isHead(); }
    bool isTail() const { return m_iterator && m_iterator->isTail(); }
    bool isFirst() const { return m_iterator && m_iterator->isFirst(); }
    bool isLast() const { return m_iterator && m_iterator->isLast(); }
    bool isValid() const { return m_iterator && m_iterator->isValid(); }
    bool isValid(int32_t delta) const { return m_iterator && m_iterator->isValid(delta); }
    bool isValidAt(int32_t index) const { return m_iterator && m_iterator->isValidAt(index); }
    // An empty holder answers -1 here, not 0. int_ZnStorageIterator treats a negative position as
    // the head, so use isHead to tell the two apart: it is false for an empty holder.
    int32_t getPos() const { return m_iterator ? m_iterator->getPos() : -1; }
    bool move(int32_t delta) { return m_iterator && m_iterator->move(delta); }
    bool moveAt(int32_t index) { return m_iterator && m_iterator->moveAt(index); }
    bool goHead() { return m_iterator && m_iterator->goHead(); }
    bool goTail() { return m_iterator && m_iterator->goTail(); }
    bool goFirst() { return m_iterator && m_iterator->goFirst(); }
    bool goLast() { return m_iterator && m_iterator->goLast(); }
    int32_t getAttribute(int32_t which) { return m_iterator ? m_iterator->getAttribute(which) : 0; }

protected:
    explicit Int_ZnIterator(IZnIterator* iterator) : m_iterator(PRBasic<IZnIterator>::addRef(iterator)) {}

    static int32_t getRefCount(RBasic* object) { return object->refCount(); }
    static void setRefCount(RBasic* object, int32_t count) { object->setRefCount(count); }

    IZnIterator* m_iterator = nullptr;

private:
    void reset()
    {
        // The member is cleared before the release, so code run by the release finds this holder
        // already empty.
        if (IZnIterator* old = std::exchange(m_iterator, nullptr))
            old->release();
    }
};

template <class T>
class ZnIterator : public Int_ZnIterator {
public:
    ZnIterator() = default;
    explicit ZnIterator(IZnCollection& collection) : Int_ZnIterator(collection.int_getIterator(false)) {}

    // Prefix and postfix do the same: both move first and return whether the move succeeded, not a
    // position or an iterator.
    bool operator++() { return move(1); }
    bool operator++(int) { return move(1); }
    bool operator--() { return move(-1); }
    bool operator--(int) { return move(-1); }

    T* getElem() { return m_iterator ? int_ZnElemCast<T>(m_iterator->getElem()) : nullptr; }
    T* getElem(int32_t delta) { return m_iterator ? int_ZnElemCast<T>(m_iterator->getElem(delta)) : nullptr; }
    T* getElemAt(int32_t index) { return m_iterator ? int_ZnElemCast<T>(m_iterator->getElemAt(index)) : nullptr; }
    // The position need not matter: the storage iterators pass this to their container's addElem,
    // so an array appends and a single set refuses an element it already has.
    bool insertElem(T* elem) { return m_iterator && m_iterator->insertElem(elem); }
};
