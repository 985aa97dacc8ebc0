// The intrusive doubly linked list of reference-counted elements. Elements
// sit between two sentinels; the list holds one reference per linked element,
// so an element nobody else holds is deleted when it is unlinked. The cursor
// Int_RDListIterator walks and edits a list; it holds the list by reference,
// so a list kept as a member or static is an StRBasic. Lists are not locked:
// they belong to one thread unless their owner guards them (posted events do).
#pragma once

#include <corelib/RBasic.h>

class RDListElem : public RBasic {
public:
    RDListElem() = default;
    RDListElem(const RDListElem&) : RBasic() {}
    RDListElem& operator=(const RDListElem&) { return *this; }
    ~RDListElem() override;

    // Takes the element out of its list and drops the list's reference
    // (unless the count is 0). An element in no list is left alone.
    void unlink();

    // Linked exactly when both neighbours are set; a sentinel has one of them.
    bool isLinked() const { return m_next && m_prev; }
    RDListElem* getNext() const { return m_next; }
    RDListElem* getPrev() const { return m_prev; }

private:
    friend class Int_RDList;
    friend class Int_RDListIterator;

    // Links this unlinked element between `prev` and `next`; takes no reference.
    void linkBetween(RDListElem* prev, RDListElem* next);

    RDListElem* m_next = nullptr;
    RDListElem* m_prev = nullptr;
};

class Int_RDList : public RBasic {
public:
    Int_RDList();
    Int_RDList(const Int_RDList&) = delete;
    Int_RDList& operator=(const Int_RDList&) = delete;
    ~Int_RDList() override;

    // Unlinks every element from the first on.
    void removeAll();

    bool isEmpty() const { return m_head.m_next == &m_tail; }
    // The first and last elements, or null when the list is empty.
    RDListElem* getFirst() const { return isEmpty() ? nullptr : m_head.m_next; }
    RDListElem* getLast() const { return isEmpty() ? nullptr : m_tail.m_prev; }

protected:
    // Links a fresh (unlinked) element before the tail and takes the list's
    // reference on it.
    void appendFresh(RDListElem* element);
    // Unlinks the first element and hands the list's reference to the caller;
    // null when the list is empty.
    RDListElem* detachFirst();
    // Moves every element of `other`, in order, in front of this list's
    // elements; the references move with them.
    void moveAllToHead(Int_RDList& other);

private:
    friend class Int_RDListIterator;

    StRBasic<RDListElem> m_head;
    StRBasic<RDListElem> m_tail;
};

template <class T>
class RDList : public Int_RDList {
public:
    RDList() = default;

    T* getFirst() const { return static_cast<T*>(Int_RDList::getFirst()); }
    T* getLast() const { return static_cast<T*>(Int_RDList::getLast()); }
};

// A cursor on a list. Every operation is safe without a list and then does
// nothing, answering false or null.
class Int_RDListIterator {
public:
    Int_RDListIterator(Int_RDList* list = nullptr) { setList(list); }
    ~Int_RDListIterator() { setList(nullptr); }

    // Holds the list and stands on its head sentinel; null clears both.
    void setList(Int_RDList* list);

    RDListElem* goFirst();
    RDListElem* goLast();
    // Steps to the following (preceding) element; null when that is a sentinel.
    RDListElem* goNext();
    RDListElem* goPrev();
    RDListElem* getCurrent() const { return m_current; }

    // Moves the element (out of any list it is in) to the head or tail of
    // this list; the cursor stays where it is.
    RDListElem* addHead(RDListElem* element);
    RDListElem* addTail(RDListElem* element);

    // On a real element: the cursor steps to the next element (to the
    // previous one from the last), then the old current element is unlinked.
    void removeCurrent();
    void removeHead();
    void removeTail();

    bool isValid() const { return m_list && m_current && m_current->isLinked(); }
    bool isEmpty() const { return !m_list || m_list->isEmpty(); }

private:
    RDListElem* standOn(RDListElem* element, bool real);
    RDListElem* insert(RDListElem* element, bool atHead);
    // Unlinks a listed element, through removeCurrent when the cursor is on it.
    void removeElement(RDListElem* element);

    PRBasic<Int_RDList> m_list;
    PRBasic<RDListElem> m_current;
};

template <class T>
class RDListIterator : public Int_RDListIterator {
public:
    RDListIterator(RDList<T>* list = nullptr) : Int_RDListIterator(list) {}

    void setList(RDList<T>* list) { Int_RDListIterator::setList(list); }
    T* goFirst() { return static_cast<T*>(Int_RDListIterator::goFirst()); }
    T* goLast() { return static_cast<T*>(Int_RDListIterator::goLast()); }
    T* goNext() { return static_cast<T*>(Int_RDListIterator::goNext()); }
    T* goPrev() { return static_cast<T*>(Int_RDListIterator::goPrev()); }
    // Null while the cursor stands on a sentinel.
    T* getCurrent() const { return isValid() ? static_cast<T*>(Int_RDListIterator::getCurrent()) : nullptr; }
    T* addHead(T* element) { return static_cast<T*>(Int_RDListIterator::addHead(element)); }
    T* addTail(T* element) { return static_cast<T*>(Int_RDListIterator::addTail(element)); }
};
