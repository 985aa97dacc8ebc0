// A set of RBasic objects filed under text keys. ImplZnIndexSetArray keeps
// its entries in the order they were added; keys may repeat, and one object
// may stand under several keys. Keys compare case-sensitively. Not
// thread-safe: the owner locks.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/ZnArray.h>

#include <cstdint>

class IZnIndexSet : public RBasic {
public:
    virtual bool addElem(MCString const& key, RBasic* elem) = 0;
    virtual bool removeElem(RBasic* elem) = 0;
    virtual bool removeElem(MCString const& key, RBasic* elem) = 0;
    virtual void clearAll() = 0;
    virtual int32_t getSize() = 0;
    virtual bool isElem(RBasic* elem) = 0;
    virtual bool isElem(MCString const& key) = 0;
    virtual bool isEmply() = 0;
    virtual RBasic* int_getElem(MCString const& key) = 0;
};

class ImplZnIndexSetArray : public IZnIndexSet {
public:
    ~ImplZnIndexSetArray() override { clearAll(); }

    // Files the object under a copy of the key and takes a reference on it.
    bool addElem(MCString const& key, RBasic* elem) override;
    // Removes every entry of the object, under any key; false when none.
    bool removeElem(RBasic* elem) override;
    // Removes every entry with both that key and that object; false when none.
    bool removeElem(MCString const& key, RBasic* elem) override;
    void clearAll() override { m_entries.clearAll(); }
    int32_t getSize() override { return m_entries.getSize(); }
    bool isElem(RBasic* elem) override;
    bool isElem(MCString const& key) override;
    bool isEmply() override { return m_entries.isEmpty(); }
    // The object of the first entry with the key, or null.
    RBasic* int_getElem(MCString const& key) override;

private:
    class Entry;
    Entry* entryAt(int32_t index);
    template <class Match>
    bool removeMatching(Match match);

    StRBasic<ImplZnArray> m_entries;
};
