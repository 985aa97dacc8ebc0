#include <corelib/RDList.h>

RDListElem::~RDListElem()
{
    unlink();
}

void RDListElem::unlink()
{
    if (!isLinked())
        return;
    m_prev->m_next = m_next;
    m_next->m_prev = m_prev;
    m_next = nullptr;
    m_prev = nullptr;
    if (refCount() != 0)
        release();
}

void RDListElem::linkBetween(RDListElem* prev, RDListElem* next)
{
    m_prev = prev;
    m_next = next;
    prev->m_next = this;
    next->m_prev = this;
}

Int_RDList::Int_RDList()
{
    m_head.m_next = &m_tail;
    m_tail.m_prev = &m_head;
}

Int_RDList::~Int_RDList()
{
    removeAll();
}

void Int_RDList::removeAll()
{
    while (m_head.m_next != &m_tail)
        m_head.m_next->unlink();
}

void Int_RDList::appendFresh(RDListElem* element)
{
    // Nobody else knows a fresh element yet: no interlocked increment needed.
    element->setRefCount(element->refCount() + 1);
    element->linkBetween(m_tail.m_prev, &m_tail);
}

RDListElem* Int_RDList::detachFirst()
{
    if (isEmpty())
        return nullptr;
    RDListElem* first = m_head.m_next;
    m_head.m_next = first->m_next;
    first->m_next->m_prev = &m_head;
    first->m_next = nullptr;
    first->m_prev = nullptr;
    return first;
}

void Int_RDList::moveAllToHead(Int_RDList& other)
{
    if (&other == this || other.isEmpty())
        return;
    RDListElem* first = other.m_head.m_next;
    RDListElem* last = other.m_tail.m_prev;
    other.m_head.m_next = &other.m_tail;
    other.m_tail.m_prev = &other.m_head;

    RDListElem* oldFirst = m_head.m_next;
    m_head.m_next = first;
    first->m_prev = &m_head;
    last->m_next = oldFirst;
    oldFirst->m_prev = last;
}

void Int_RDListIterator::setList(Int_RDList* list)
{
    if (!list) {
        m_current = nullptr;
        m_list = nullptr;
        return;
    }
    m_list = list;
    m_current = &list->m_head;
}

RDListElem* Int_RDListIterator::standOn(RDListElem* element, bool real)
{
    m_current = element;
    return real ? element : nullptr;
}

RDListElem* Int_RDListIterator::goFirst()
{
    if (!m_list)
        return nullptr;
    if (m_list->isEmpty())
        return standOn(&m_list->m_head, false);
    return standOn(m_list->m_head.m_next, true);
}

RDListElem* Int_RDListIterator::goLast()
{
    if (!m_list)
        return nullptr;
    if (m_list->isEmpty())
        return standOn(&m_list->m_tail, false);
    return standOn(m_list->m_tail.m_prev, true);
}

RDListElem* Int_RDListIterator::goNext()
{
    if (!m_list || !m_current || !m_current->m_next)
        return nullptr;
    RDListElem* next = m_current->m_next;
    return standOn(next, next->isLinked());
}

RDListElem* Int_RDListIterator::goPrev()
{
    if (!m_list || !m_current || !m_current->m_prev)
        return nullptr;
    RDListElem* prev = m_current->m_prev;
    return standOn(prev, prev->isLinked());
}

RDListElem* Int_RDListIterator::insert(RDListElem* element, bool atHead)
{
    if (!m_list || !element)
        return nullptr;
    element->addRef();
    element->unlink();
    if (atHead)
        element->linkBetween(&m_list->m_head, m_list->m_head.m_next);
    else
        element->linkBetween(m_list->m_tail.m_prev, &m_list->m_tail);
    return element;
}

RDListElem* Int_RDListIterator::addHead(RDListElem* element)
{
    return insert(element, true);
}

RDListElem* Int_RDListIterator::addTail(RDListElem* element)
{
    return insert(element, false);
}

void Int_RDListIterator::removeCurrent()
{
    if (!isValid())
        return;
    PRBasic<RDListElem> old = m_current;
    RDListElem* next = old->m_next;
    m_current = next->isLinked() ? next : old->m_prev;
    old->unlink();
}

void Int_RDListIterator::removeHead()
{
    if (!isEmpty())
        removeElement(m_list->m_head.m_next);
}

void Int_RDListIterator::removeTail()
{
    if (!isEmpty())
        removeElement(m_list->m_tail.m_prev);
}

void Int_RDListIterator::removeElement(RDListElem* element)
{
    if (m_current == element)
        removeCurrent();
    else
        element->unlink();
}
