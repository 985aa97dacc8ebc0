/*
 * Pairs keys with elements by wrapping each pair in an Entry and keeping the entries in one
 * container, which each look-up walks from the start. Adding checks for no duplicates, so a key or
 * an element may occur several times; removal drops every match.
 */
#include <corelib/ZnIndexSet.h>

class ImplZnIndexSetArray::Entry : public RBasic {
public:
    Entry(MCString const& key, RBasic* elem) : key(key), elem(elem) {}

    bool hasKey(MCString const& other) const { return strcmp(MCString(key), other) == 0; }

    MString key;
    PRBasic<RBasic> elem;
};

ImplZnIndexSetArray::Entry* ImplZnIndexSetArray::entryAt(int32_t index)
{
    // The cast is unchecked and relies on m_entries holding nothing but Entry objects, which is
    // what addElem puts in.
    return static_cast<Entry*>(m_entries.int_getElemAt(index));
}

bool ImplZnIndexSetArray::addElem(MCString const& key, RBasic* elem)
{
    PRBasic<Entry> entry(new Entry(key, elem));
    return m_entries.addElem(entry);
}

// From the last entry to the first, so removals do not shift entries still
// to be visited.
template <class Match>
bool ImplZnIndexSetArray::removeMatching(Match match)
{
    bool removed = false;
    for (int32_t i = m_entries.getSize() - 1; i >= 0; --i) {
        if (match(*entryAt(i))) {
            m_entries.removeElemAt(i);
            removed = true;
        }
    }
    return removed;
}

bool ImplZnIndexSetArray::removeElem(RBasic* elem)
{
    // Matches under whatever key the element was filed; the overload with a key leaves its other
    // entries alone.
    return removeMatching([elem](const Entry& e) { return e.elem == elem; });
}

bool ImplZnIndexSetArray::removeElem(MCString const& key, RBasic* elem)
{
    return removeMatching([&key, elem](const Entry& e) { return e.elem == elem && e.hasKey(key); });
}

bool ImplZnIndexSetArray::isElem(RBasic* elem)
{
    for (int32_t i = 0; i < m_entries.getSize(); ++i)
        if (entryAt(i)->elem == elem)
            return true;
    return false;
}

bool ImplZnIndexSetArray::isElem(MCString const& key)
{
    for (int32_t i = 0; i < m_entries.getSize(); ++i)
        if (entryAt(i)->hasKey(key))
            return true;
    return false;
}

// Of several entries with the same key, the one at the lowest index answers. Null can mean no
// entry or an entry whose element is null; isElem with the key tells them apart.
RBasic* ImplZnIndexSetArray::int_getElem(MCString const& key)
{
    for (int32_t i = 0; i < m_entries.getSize(); ++i)
        if (Entry* e = entryAt(i); e->hasKey(key))
            return e->elem;
    return nullptr;
}
