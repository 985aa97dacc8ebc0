/*
 * Puts index checks in front of the reference-holding store, so a bad index answers false here
 * instead of reaching the store's asserts.
 */
#include <corelib/ZnArray.h>

#include <corelib/ZnIteratorArray.h>

#include <cstdlib>

bool ImplZnArray::removeElem(RBasic* elem) { return m_items.removeFirst(elem); }

IZnIterator* ImplZnArray::int_getIterator(bool)
{
    return new ImplZnIteratorArray(this);
}

bool ImplZnArray::setElemAt(RBasic* elem, int32_t index)
{
    if (!m_items.isIndex(index))
        return false;
    m_items.replaceAt(elem, index);
    return true;
}

bool ImplZnArray::insertElemAt(RBasic* elem, int32_t index)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > m_items.count())
        return false;
    return m_items.insertAt(elem, index);
}

bool ImplZnArray::removeElemAt(int32_t index)
{
    if (!m_items.isIndex(index))
        return false;
    m_items.removeAt(index);
    return true;
}

bool ImplZnArray::swap(int32_t i, int32_t j)
{
    if (!m_items.isIndex(i) || !m_items.isIndex(j))
        return false;
    m_items.swap(i, j);
    return true;
}

void ImplZnArray::int_sort(int (*compare)(void const*, void const*))
{
    // compare receives the addresses of two slots, not the elements themselves. Sorting only
    // permutes the pointers, so no reference is taken or dropped.
    if (m_items.count() > 1)
        std::qsort(m_items.items(), static_cast<size_t>(m_items.count()), sizeof(RBasic*), compare);
}
