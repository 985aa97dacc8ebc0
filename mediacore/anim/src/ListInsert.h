// Helpers on intrusive lists, whose cursor offers only head and tail:
// insertion at a place (the elements from the place on are taken out and
// appended again behind the new one, keeping their references), the place of
// an element, and a walk that takes no references.
#pragma once

#include <corelib/RDList.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace anim_detail {

// Puts `element` at `index` of the list (0 = head; past the end = tail).
inline void insertAt(Int_RDList& list, RDListElem* element, size_t index)
{
    PRBasic<RDListElem> keep(element);
    element->unlink();
    Int_RDListIterator cursor(&list);
    std::vector<PRBasic<RDListElem>> rest;
    size_t at = 0;
    for (RDListElem* e = cursor.goFirst(); e; e = cursor.goNext(), ++at)
        if (at >= index)
            rest.emplace_back(e);
    for (PRBasic<RDListElem>& e : rest)
        e->unlink();
    cursor.addTail(element);
    for (PRBasic<RDListElem>& e : rest)
        cursor.addTail(e);
}

// The position of `element` in the list, or -1.
inline int64_t indexOf(Int_RDList& list, const RDListElem* element)
{
    Int_RDListIterator cursor(&list);
    int64_t at = 0;
    for (RDListElem* e = cursor.goFirst(); e; e = cursor.goNext(), ++at)
        if (e == element)
            return at;
    return -1;
}

} // namespace anim_detail

namespace anim_detail {

// The element after `element` in its list, or null at the end: a walk that
// takes no references, for the build cycle, which never changes its lists.
template <class T>
T* nextOf(T* element)
{
    RDListElem* next = element->getNext();
    return next && next->isLinked() ? static_cast<T*>(next) : nullptr;
}

} // namespace anim_detail
