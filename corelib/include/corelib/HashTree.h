// A text dictionary on the AVL tree: each HashTreeElem is keyed by the
// case-folded hash of its text, and look-ups compare the texts of the
// elements that share a hash. A HashTree holds only HashTreeElems.
// Not thread-safe: the owner locks.
#pragma once

#include <corelib/AvlTree.h>
#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <cstdint>

// The hash of a text; with ci, each character is first upper-cased through
// the Windows-1252 case table. The empty text hashes to 0.
int32_t CreateHashcode(MCString const& text, bool ci);

class HashTreeElem : public AvlTreeElem {
public:
    // Stores the text in the element and its id, with the case-folded hash
    // as the key.
    bool setString(MCString const& text);
    MString const& getString() const { return m_keyText; }

private:
    MString m_keyText;
};

class HashTree : public AvlTree {
public:
    // Inserts an element whose text is already set.
    bool addkey(HashTreeElem* elem);
    bool addkey(HashTreeElem* elem, MCString const& text);
    // The newest element whose text equals, case-sensitively; empty when none.
    PRBasic<HashTreeElem> findkey(MCString const& text) const;
    // The same, ignoring case.
    PRBasic<HashTreeElem> findkeyci(MCString const& text) const;
    // Takes out the newest element whose text equals ignoring case, leaving
    // the other elements with that hash in place; empty when none.
    PRBasic<HashTreeElem> removekeyci(MCString const& text);

private:
    template <class Equal>
    HashTreeElem* find(MCString const& text, Equal equal) const;
};
