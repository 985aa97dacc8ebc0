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
//
// Every change is a sequence of single block writes ordered so that a kill
// between any two leaves every entry listed with its old or its new pair:
// - append fills the pair's list block (a new one first, then the old last
//   block's next link) and writes the header with the raised count last;
// - removeAt writes the blocks from the removed pair's on with the pairs
//   moved up, in list order, and the header with the lowered count last, so
//   meanwhile a moved pair stands twice (look-ups find the first) and none
//   is missing; a list block that empties is given back after that;
// - renameAt appends the pair with the new hash, writes the header with the
//   new name, then removes the old pair; meanwhile one of the two pairs has
//   a hash that does not match the header's name and names nothing;
// - setPairAt is one block write.
// The reclaim pass (RFSystemReclaim.h) drops what a kill left: pairs whose
// hash does not match their header's name and second pairs of one name.
#pragma once

#include <vaultfs/RFSystem.h>

#include <cstdint>
#include <string>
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
    std::vector<uint32_t> const& listBlocks() const { return listNumbers; }

    // The index of the entry named `name` (without regard to case) whose
    // header has `type`, or kNone; `entry` receives that header.
    uint32_t find(MCString const& name, bool folder, Block* entry) const;

    // Gives entry `i`, whose header is `entry`, the name `newName`: the
    // header's name and hash and the pair's hash change.
    bool renameAt(uint32_t i, Block* entry, MCString const& newName);

    // Whether a pair of `hash` names the entry whose header is `entry`: a
    // file or folder header whose name hashes to it. Pairs that name nothing
    // are what a cut-off rename or replace left.
    static bool pairNames(uint32_t hash, Block const& entry);
    // A key equal for the names one folder cannot hold twice (kind and name
    // without regard to case).
    static std::string nameKey(Block const& entry);

    // Gives `entry`, the header of block `number`, the name `newName` and
    // its hash, and writes it.
    static bool writeHeaderName(RFSystem* volume, Block* entry, uint32_t number, MCString const& newName);

    bool append(uint32_t hash, uint32_t block);
    bool removeAt(uint32_t i);
    // Sets pair `i` in one block write.
    bool setPairAt(uint32_t i, uint32_t hash, uint32_t block);

private:
    struct Slot {
        Block* block;
        uint32_t offset;
        // Index into lists, or kNone for the header.
        uint32_t list;
    };
    Slot slot(uint32_t i) const;
    // Writes one list block (kNone: the header).
    bool storeBlock(uint32_t list);

    RFSystem* volume;
    uint32_t folder = 0;
    uint32_t pairs = 0;
    // Mutable so that slot() can hand out a writable place from const reads.
    mutable Block head{};
    mutable std::vector<Block> lists;
    std::vector<uint32_t> listNumbers;
};
