// Walkers over typed, named blocks of definition files, tool lists and message
// texts. ParseBlocks reads the brace format `{ type = name : data }`, nested
// braces counted; ParseTagBlocks reads the same kind of block written as tags,
// `<type name=...> data </type>`.
//
// Both keep only views into the text they are given, so the text must outlive
// them. The text is outside data: every read stays inside it, and a block
// whose end is missing is not delivered. One object serves one thread. Type
// and name are compared ignoring case.
#pragma once

#include <corelib/MCString.h>
#include <corelib/ParseTags.h>

#include <cstdint>

// The walking operations both block readers share; Derived supplies
// readBlock() (the next block into type, name and data) and rewind().
template <class Derived>
class BlockWalker {
public:
    MCString getActType() const { return type; }
    MCString getActName() const { return name; }
    MCString getActData() const { return data; }

    // Reads the next block; false (type, name and data empty) at the end.
    bool goNextBlock()
    {
        clearBlock();
        return static_cast<Derived*>(this)->readBlock();
    }
    // The n-th next block; true at once for n <= 0.
    bool goNextBlock(int32_t n)
    {
        for (; n > 0; --n)
            if (!goNextBlock())
                return false;
        return true;
    }
    bool goNextBlock(MCString const& wantedType)
    {
        while (goNextBlock())
            if (strcmpci(type, wantedType) == 0)
                return true;
        return false;
    }
    bool goNextBlock(MCString const& wantedType, MCString const& wantedName)
    {
        while (goNextBlock())
            if (strcmpci(type, wantedType) == 0 && strcmpci(name, wantedName) == 0)
                return true;
        return false;
    }
    // The same from the start of the text.
    bool goFirstBlock() { return rewound().goNextBlock(); }
    bool goFirstBlock(int32_t n) { return rewound().goNextBlock(n); }
    bool goFirstBlock(MCString const& wantedType) { return rewound().goNextBlock(wantedType); }
    bool goFirstBlock(MCString const& wantedType, MCString const& wantedName)
    {
        return rewound().goNextBlock(wantedType, wantedName);
    }

protected:
    void clearBlock()
    {
        type.clear();
        name.clear();
        data.clear();
    }

    MCString type;
    MCString name;
    MCString data;

private:
    BlockWalker& rewound()
    {
        static_cast<Derived*>(this)->rewind();
        return *this;
    }
};

class ParseBlocks : public BlockWalker<ParseBlocks> {
public:
    ParseBlocks() = default;
    explicit ParseBlocks(MCString const& text) { init(text); }

    // Takes the text and goes to its first block.
    void init(MCString const& text);
    void clear();

private:
    friend BlockWalker<ParseBlocks>;
    // A block starts at the next non-blank character, which must be '{'.
    bool readBlock();
    void rewind() { text.setCursor(0); }
    void split(MCString const& content);

    MCNString text;
};

class ParseTagBlocks : public BlockWalker<ParseTagBlocks> {
public:
    ParseTagBlocks() = default;
    explicit ParseTagBlocks(MCString const& text) { init(text); }

    // Type is the opening tag's name, name the value of its last NAME
    // parameter, data the text up to the matching closing tag.
    void init(MCString const& text);
    void clear();

private:
    friend BlockWalker<ParseTagBlocks>;
    bool readBlock();
    void rewind() { tags.goFirstElem(); }

    MCNString text;
    ParseTags tags;
};
