// The reclaim pass: gives back what a kill in the middle of a container change
// left, when the file manager opens a container writable. A kill between two
// block writes (see RFSystem.h and RFSystemEntries.h for the order) leaves
//   - blocks that nothing reaches: handed out but never linked, freed but not
//     pushed on the free stack, headers with their data that no folder lists;
//   - pairs whose hash does not match their header's name (a rename or a
//     replaceFile cut short), and names listed twice (a removal cut short, or
//     a header listed by two pairs; the first pair stays, as look-ups find
//     it).
// The pass first walks the whole container: the free-list chain and the free
// stack, every folder from the root, every file's block list. When anything
// does not make sense (a block reached twice, a number outside the container,
// a block of the wrong type, an older free-list layout still on disk), the
// container is left exactly as it is. Otherwise the pairs are dropped first
// and the blocks nothing reaches are then given back, each step a container
// change of its own, so a kill during the pass leaves work for the next one.
// Reading only never runs it. The byte format is unchanged.
#pragma once

#include <vaultfs/RFSystem.h>

#include <cstdint>

class RFSystemReclaim {
public:
    struct Result {
        // The container made sense; otherwise nothing was written.
        bool sound = false;
        // Blocks given back and pairs dropped (or found, when not writing).
        uint32_t blocks = 0;
        uint32_t pairs = 0;
        // Whether every change was written.
        bool written = true;
    };

    // Walks the container and, with `write`, gives back what it found.
    static Result run(RFSystem* volume, bool write);
};
