#include <corelib/ZnSet.h>

#include <corelib/ZnIteratorArray.h>

namespace {

bool removeFirstUnordered(int_ZnStorage& items, RBasic* elem)
{
    const int32_t i = items.indexOf(elem);
    if (i < 0)
        return false;
    items.removeAtSwapLast(i);
    return true;
}

} // namespace

bool ZnMultiSet::addElem(RBasic* elem)
{
    return elem && m_items.append(elem);
}

bool ZnMultiSet::removeElem(RBasic* elem)
{
    return removeFirstUnordered(m_items, elem);
}

bool ImplZnSingleSet::addElem(RBasic* elem)
{
    return m_items.indexOf(elem) < 0 && m_items.append(elem);
}

bool ImplZnSingleSet::removeElem(RBasic* elem)
{
    return removeFirstUnordered(m_items, elem);
}

IZnIterator* ImplZnSingleSet::int_getIterator(bool)
{
    return new ImplZnIteratorSingleSet(this);
}
