/*
 * Adds and removes element pointers in m_items, checking positions and null pointers itself and
 * reporting a refusal as false.
 */
#include <corelib/ZnVector.h>

bool int_ZnVector::removeElem(RBasic* elem) { return m_items.removeFirst(elem); }

bool int_ZnVector::removeElem(int32_t index)
{
    assert(m_items.isIndex(index));
    if (!m_items.isIndex(index))
        return false;
    m_items.removeAt(index);
    return true;
}

bool int_ZnVector::insertElem(RBasic* elem, int32_t index)
{
    // An index equal to the count passes and appends: with 3 items, 0 to 3 are accepted and 4 is
    // refused.
    if (!elem || index < 0 || index > m_items.count())
        return false;
    return m_items.insertAt(elem, index);
}
