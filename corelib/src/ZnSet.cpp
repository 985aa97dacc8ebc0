/*
 * Two collections over the same kind of store: one accepts an element repeatedly, the other once.
 * Both fill a removed element's place with the last one, so order is not kept.
 */
#include <corelib/ZnSet.h>

#include <corelib/ZnIteratorArray.h>

bool ZnMultiSet::addElem(RBasic* elem)
{
    return elem && m_items.append(elem);
}

bool ZnMultiSet::removeElem(RBasic* elem)
{
    return m_items.removeFirst(elem, int_ZnStorage::Removal::swapLast);
}

bool ImplZnSingleSet::addElem(RBasic* elem)
{
    // False means either already present or out of memory.
    return m_items.indexOf(elem) < 0 && m_items.append(elem);
}

bool ImplZnSingleSet::removeElem(RBasic* elem)
{
    return m_items.removeFirst(elem, int_ZnStorage::Removal::swapLast);
}

IZnIterator* ImplZnSingleSet::int_getIterator(bool)
{
    return new ImplZnIteratorSingleSet(this);
}
