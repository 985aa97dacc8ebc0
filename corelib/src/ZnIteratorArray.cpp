/*
 * Moves a position over a store, from -1, the head before the first element, to count(), the tail
 * after the last. Both ends are valid places to stand but hold no element, so getElem answers null
 * there.
 */
#include <corelib/ZnIteratorArray.h>

#include <corelib/ZnArray.h>
#include <corelib/ZnSet.h>

int_ZnStorageIterator::int_ZnStorageIterator(IZnCollection* container, const int_ZnStorage& items)
    : m_container(container), m_items(items)
{
    goFirst();
}

bool int_ZnStorageIterator::move(int32_t delta)
{
    // Summed in 64 bits so that a large delta cannot overflow. With 3 elements and position 1, a
    // delta of 2 lands on the tail and succeeds, while 5 stops at the tail and answers false.
    const int64_t target = int64_t(m_pos) + delta;
    if (target > count()) {
        m_pos = count();
        return false;
    }
    if (target < -1) {
        m_pos = -1;
        return false;
    }
    m_pos = static_cast<int32_t>(target);
    return true;
}

// A negative index leads to the tail and a too large one to the head, as the
// callers of this interface expect.
bool int_ZnStorageIterator::moveAt(int32_t index)
{
    if (m_items.isIndex(index)) {
        m_pos = index;
        return true;
    }
    m_pos = index < 0 ? count() : -1;
    return false;
}

bool int_ZnStorageIterator::goHead()
{
    m_pos = -1;
    return true;
}

bool int_ZnStorageIterator::goTail()
{
    m_pos = count();
    return true;
}

bool int_ZnStorageIterator::goFirst()
{
    // Succeeds on an empty store too, leaving the position at the head; goLast then leaves it at
    // 0, which is the tail.
    m_pos = count() > 0 ? 0 : -1;
    return true;
}

bool int_ZnStorageIterator::goLast()
{
    m_pos = count() > 0 ? count() - 1 : 0;
    return true;
}

bool int_ZnStorageIterator::goElem(RBasic*)
{
    return false;
}

// Looks delta places away without moving.
RBasic* int_ZnStorageIterator::getElem(int32_t delta)
{
    const int64_t index = int64_t(m_pos) + delta;
    return isValidAt64(index) ? m_items.at(static_cast<int32_t>(index)) : nullptr;
}

int32_t int_ZnStorageIterator::getAttribute(int32_t)
{
    return 0;
}

ImplZnIteratorArray::ImplZnIteratorArray(ImplZnArray* array)
    : int_ZnStorageIterator(array, array->storage())
{
}

ImplZnIteratorSingleSet::ImplZnIteratorSingleSet(ImplZnSingleSet* set)
    : int_ZnStorageIterator(set, set->storage())
{
}
