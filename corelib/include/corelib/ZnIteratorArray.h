// The iterators over the index-ordered collections (ImplZnArray,
// ImplZnSingleSet). Each holds a reference to its container, so the container
// lives as long as an iterator on it; every test is made against the current
// count, so a container that changes under an iterator is never overrun.
#pragma once

#include <corelib/IZnCollection.h>
#include <corelib/IZnIterator.h>
#include <corelib/ZnStorage.h>

class ImplZnArray;
class ImplZnSingleSet;

// The behaviour both iterators share; they differ only in their container.
class int_ZnStorageIterator : public IZnIterator {
public:
    bool isHead() override { return m_pos < 0; }
    bool isTail() override { return m_pos >= count(); }
    bool isFirst() override { return m_pos == 0; }
    bool isLast() override { return m_pos == count() - 1; }
    bool isValid(int32_t delta) override { return isValidAt64(int64_t(m_pos) + delta); }
    bool isValid() override { return m_items.isIndex(m_pos); }
    bool isValidAt(int32_t index) override { return m_items.isIndex(index); }
    int32_t getPos() override { return m_pos; }
    bool operator++(int) override { return move(1); }
    bool operator++() override { return move(1); }
    bool operator--(int) override { return move(-1); }
    bool operator--() override { return move(-1); }
    bool move(int32_t delta) override;
    bool moveAt(int32_t index) override;
    bool goHead() override;
    bool goTail() override;
    bool goFirst() override;
    bool goLast() override;
    bool goElem(RBasic* elem) override;
    RBasic* getElem(int32_t delta) override;
    RBasic* getElem() override { return m_items.atOrNull(m_pos); }
    RBasic* getElemAt(int32_t index) override { return m_items.atOrNull(index); }
    bool insertElem(RBasic* elem) override { return m_container->addElem(elem); }
    int32_t getAttribute(int32_t which) override;

protected:
    int_ZnStorageIterator(IZnCollection* container, const int_ZnStorage& items);

private:
    int32_t count() const { return m_items.count(); }
    bool isValidAt64(int64_t index) const { return index >= 0 && index < count(); }

    int32_t m_pos = -1;
    PRBasic<IZnCollection> m_container;
    const int_ZnStorage& m_items;
};

class ImplZnIteratorArray : public int_ZnStorageIterator {
public:
    explicit ImplZnIteratorArray(ImplZnArray* array);
};

class ImplZnIteratorSingleSet : public int_ZnStorageIterator {
public:
    explicit ImplZnIteratorSingleSet(ImplZnSingleSet* set);
};
