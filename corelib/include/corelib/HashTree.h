// A text dictionary on the AVL tree: each HashTreeElem is keyed by the
// case-folded hash of its text, and look-ups compare the texts of the
// elements that share a hash. A HashTree holds only HashTreeElems.
// Not thread-safe: the owner locks.
//
// Beside the tree, which its users walk, an index from each key to the node
// standing for it in the tree answers look-ups without the descent; every
// add and remove goes through the HashTree's own calls, which keep it in step.
#pragma once

#include <corelib/AvlTree.h>
#include <corelib/MCString.h>
#include <corelib/MString.h>

#include <cstdint>
#include <memory>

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
    HashTree();
    ~HashTree() override;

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
    void removeAll();

private:
    // Elements go in and out through the calls above only.
    using AvlTree::addElem;
    using AvlTree::removeElem;

    // An index slot: a key and the node standing for it, or a null node.
    struct Slot {
        AvlTreeElem* node;
        int32_t key;
    };

    template <class Equal>
    HashTreeElem* find(MCString const& text, Equal equal) const;
    // The node standing for the key in the tree, or null.
    AvlTreeElem* standing(int32_t key) const;
    uint32_t home(int32_t key) const;
    // The slot of the key, or null.
    Slot* slotOf(int32_t key) const;
    void indexSet(int32_t key, AvlTreeElem* node);
    void indexErase(int32_t key);
    bool growIndex();
    // Puts a slot of a key not yet in the index into the first free place
    // from its home; the caller made room.
    void place(const Slot& slot);
    void emptyIndex();

    // Open addressing with linear probing, at most half full. Without memory
    // for it the index is given up and look-ups descend the tree until
    // removeAll empties both.
    std::unique_ptr<Slot[]> slots;
    uint32_t slotCount = 0;
    uint32_t slotShift = 32;
    uint32_t used = 0;
    bool indexed = true;
};
