// The atom table: turns names used again and again into small ids and back.
// Ids are 0, 1, 2, ... in the order of first interning and are never reused
// while the table lives. One process-wide table is reached through
// Singleton_Atoms; it belongs to the thread that runs the idle step.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/MemBuffer.h>
#include <corelib/RBasic.h>
#include <corelib/Singleton.h>

#include <cstdint>

class Atoms : public RBasic {
public:
    Atoms();

    // The id of s (case-sensitive); interns s when it is new.
    int32_t stringToId(MCString const& s);
    // A copy of the string of id; empty for an id never handed out.
    MString idToString(int32_t id) const;

private:
    int32_t count() const { return offsets.getSize(); }
    // Length of the string of id, without its NUL.
    int32_t lengthOf(int32_t id) const;

    // Every interned string with its NUL, back to back.
    TypedMemBuffer<char> text;
    // For each id, the offset of its string in text.
    TypedMemBuffer<int32_t> offsets;
};

// The process-wide table, created on first use and released by the shutdown
// registry.
class Singleton_Atoms : public Singleton<Atoms, Singleton_Atoms> {};

extern Singleton_Atoms globalAtoms;
