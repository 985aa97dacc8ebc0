// Level lists that walk a game's levels. Liste visits n entries in plain or
// shuffled order, flags the ones that are done and starts over, looped, once
// all are done. Liste2 does the same in plain order and can be saved and
// restored as a text of numbers (its count n is not part of the text).
// Both belong to one thread at a time.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/Permutation.h>
#include <corelib/RBasic.h>

#include <cstdint>
#include <memory>

class Liste : public RBasic {
public:
    Liste() { setData(0, false); }

    // n cleared entries in identity order, shuffled when asked; negative n,
    // and an n whose entries cannot be allocated, count as 0. Back at the first slot, nothing done, not looped.
    void setData(int32_t n, bool shuffled);
    // The entry at the current slot; 0 for an empty list.
    int32_t getPos() const;
    // With done, flags the current slot. Then moves on to the next slot that
    // is not flagged, or, when all are done, clears every flag, returns to the
    // first slot and sets looped. An empty list has nothing to step.
    void step(bool done);
    // Whether the entry (not the slot) is flagged; false out of range.
    bool isDone(int32_t entry) const;
    bool isLooped() const { return looped; }
    bool isShuffled() const { return shuffled; }
    int32_t getCount() const { return count; }

private:
    int32_t count = 0;
    std::unique_ptr<uint8_t[]> done;
    int32_t doneCount = 0;
    bool shuffled = false;
    Permutation order;
    int32_t slot = 0;
    bool looped = false;
};

class Liste2 : public RBasic {
public:
    Liste2() { setData(0); }

    // n unsolved levels, none chosen yet, not looped; negative n, and an n
    // whose flags cannot be allocated, count as 0.
    void setData(int32_t n);
    // The current level, chosen by nextLevel first when none is; 0 for an
    // empty list.
    int32_t getPos();
    // Moves on to the next unsolved level (level 0 first); when all are
    // solved, clears every flag, chooses level 0 and sets looped.
    void nextLevel();
    // Flags the current level. Nothing without a current level or when it is
    // already flagged, so the solved count always matches the flags.
    void setActLevelSolved();
    bool isDone(int32_t level) const;
    bool isLooped() const { return looped; }
    bool isDataSet() const { return dataSet; }

    // "solved,looped,current" and ",flag" for each level, all decimal.
    MString getString() const;
    // Reads the fields of getString in order; a missing field reads 0, an
    // empty text changes nothing. Values that cannot belong to this list (a
    // solved count outside 0..n, a current level outside -1..n-1, or
    // -1..0 for an empty list) are
    // brought into range, so a damaged save cannot point outside the flags.
    void setString(MCString const& text);

private:
    int32_t count = 0;
    std::unique_ptr<uint8_t[]> solved;
    int32_t solvedCount = 0;
    int32_t current = -1;
    bool looped = false;
    bool dataSet = false;
};
