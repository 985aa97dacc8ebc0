// The entry list of one container folder, loaded whole: the folder header
// ("i": word count at 173, last list block at 177, 41 pairs from 181) and its
// list blocks ("p": next at 1, 63 pairs from 5, "ppp" at 509). A pair is
// (name hash, header block); a folder's hash is its name hash plus 17.
//
// load() checks the word count and every list block, so a damaged folder
// fails to load and nothing is written. Changes keep the list packed and in
// order: a removed pair closes up the pairs after it, and a list block that
// empties is given back, so the blocks look as if the folder had been built
// without removals.
#pragma once

#include <vaultfs/RFSystem.h>

#include <cstdint>
#include <vector>

class RFSystemEntries {
public:
    using Block = RFSystem::Block;

    static constexpr uint32_t kWordCount = 173;
    static constexpr uint32_t kLastList = 177;
    static constexpr uint32_t kHeaderPairs = 181;
    static constexpr uint32_t kHeaderPairCount = 41;
    static constexpr uint32_t kListNext = 1;
    static constexpr uint32_t kListPairs = 5;
    static constexpr uint32_t kListPairCount = 63;
    static constexpr uint32_t kFolderHashOffset = 17;

    explicit RFSystemEntries(RFSystem* volume) : volume(volume) {}

    bool load(uint32_t folderBlock);

    uint32_t count() const { return pairs; }
    uint32_t hashAt(uint32_t i) const { return slot(i).block->u32(slot(i).offset); }
    uint32_t blockAt(uint32_t i) const { return slot(i).block->u32(slot(i).offset + sizeof(uint32_t)); }
    Block const& header() const { return head; }

    // The index of the entry named `name` (without regard to case) whose
    // header has `type`, or kNone; `entry` receives that header.
    uint32_t find(MCString const& name, bool folder, Block* entry) const;

    // Gives entry `i`, whose header is `entry`, the name `newName`: the
    // header's name and hash and the pair's hash change.
    bool renameAt(uint32_t i, Block* entry, MCString const& newName);

    bool append(uint32_t hash, uint32_t block);
    bool removeAt(uint32_t i);
    bool setHashAt(uint32_t i, uint32_t hash);

private:
    struct Slot {
        Block* block;
        uint32_t offset;
        // Index into lists, or kNone for the header.
        uint32_t list;
    };
    Slot slot(uint32_t i) const;
    // Writes the header and the list blocks from `firstList` on.
    bool store(uint32_t firstList);

    RFSystem* volume;
    uint32_t folder = 0;
    uint32_t pairs = 0;
    // Mutable so that slot() can hand out a writable place from const reads.
    mutable Block head{};
    mutable std::vector<Block> lists;
    std::vector<uint32_t> listNumbers;
};
