/*
 * Finds the blocks of a container that nothing reaches and the folder pairs that look-ups cannot
 * use, and on request removes both. A walk marks blocks as it goes, first the descriptor's free
 * stack, then the tree from the root folder down, and the first contradiction ends it with false.
 * Leaked blocks are taken only from a completed walk, because a half-marked map would show live
 * blocks as leaked. The entry point then reports the counts and, when writing, removes pairs
 * before it reclaims blocks.
 */
#include <vaultfs/RFSystemReclaim.h>

#include <vaultfs/RFSystemFile.h>

#include "RFSystemEntries.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Block = RFSystem::Block;

// Deeper trees than this are taken for damage, as in RFSystemDir.
constexpr uint32_t kMaxDepth = 256;

// A pair to drop: the folder header and the pair's index.
struct Drop {
    uint32_t folder;
    uint32_t index;
};

class Walk {
public:
    explicit Walk(RFSystem* volume) : volume(volume) {}

    // Marks everything the container reaches; false when it makes no sense.
    bool run()
    {
        // Block 0 holds the descriptor. A nonzero old-list count is refused because nothing in
        // this walk follows such lists.
        if (!volume->readBlock(&volume->descriptor, 0) || volume->descriptor.type() != RFSystem::kTypeDescriptor ||
            volume->descriptor.u32(RFSystem::kDescOldListCount) != 0)
            return false;
        count = volume->blockCount();
        if (count <= RFSystem::kRootBlock)
            return false;
        // One flag per block. Block 0 is set by hand, since it was read directly and not claimed
        // through markOnce.
        reached.assign(count, false);
        reached[0] = true;
        // The free stack goes first, so a folder or file that also claims a free block fails in
        // markOnce.
        return freeStack() && markOnce(RFSystem::kRootBlock) && folder(RFSystem::kRootBlock, 0);
    }

    // Meaningful only after run() returned true. The numbers come out in ascending order.
    std::vector<uint32_t> unreached() const
    {
        std::vector<uint32_t> numbers;
        for (uint32_t b = 1; b < count; ++b)
            if (!reached[b])
                numbers.push_back(b);
        return numbers;
    }

    // Pairs of one folder appear with rising indices, though drops of a subfolder may lie between
    // them.
    std::vector<Drop> drops;

private:
    // A block may have one owner only, so a second claim fails like a number out of range. This
    // also ends cycles, such as a free list whose next link leads back to an earlier list.
    bool markOnce(uint32_t number)
    {
        if (!volume->isBlockNumber(number) || reached[number])
            return false;
        reached[number] = true;
        return true;
    }

    bool freeStack()
    {
        std::vector<Block> chain;
        uint32_t previous = RFSystem::kNone;
        for (uint32_t number = volume->descriptor.u32(RFSystem::kDescFirstFreeList); number != RFSystem::kNone;) {
            Block list;
            if (!markOnce(number) || !volume->readTyped(&list, number, RFSystem::kTypeFreeList) ||
                list.u32(RFSystem::kListPrevious) != previous)
                return false;
            chain.push_back(list);
            previous = number;
            number = list.u32(RFSystem::kListNext);
        }
        // The descriptor's count says how many entries are in use, and the chain must have room
        // for them. Lists beyond that need are still marked above.
        uint32_t const free = volume->descriptor.u32(RFSystem::kDescFreeCount);
        if (free > chain.size() * RFSystem::kListCapacity)
            return false;
        for (uint32_t k = 0; k < free; ++k) {
            // Entry k sits in list k / capacity at slot k % capacity. If a list held 100 entries,
            // k = 250 would be slot 50 of the third list.
            uint32_t const number = chain[k / RFSystem::kListCapacity].u32(
                RFSystem::kListEntries + k % RFSystem::kListCapacity * sizeof(uint32_t));
            Block block;
            if (!markOnce(number) || !volume->readTyped(&block, number, RFSystem::kTypeFreed))
                return false;
        }
        return true;
    }

    // The caller has already marked the header; this marks the folder's list blocks and everything
    // below them.
    bool folder(uint32_t header, uint32_t depth)
    {
        RFSystemEntries entries(volume);
        if (depth >= kMaxDepth || !entries.load(header))
            return false;
        for (uint32_t list : entries.listBlocks())
            if (!markOnce(list))
                return false;
        // Both sets belong to this folder alone, so the same name may occur in another folder. A
        // header shared between two folders is caught by markOnce instead.
        std::set<std::string> names;
        std::set<uint32_t> headers;
        for (uint32_t i = 0; i < entries.count(); ++i) {
            uint32_t const number = entries.blockAt(i);
            Block entry;
            if (!volume->isBlockNumber(number) || !volume->readBlock(&entry, number))
                return false;
            bool const isFolder = entry.type() == RFSystem::kTypeFolder;
            if ((!isFolder && entry.type() != RFSystem::kTypeFile) || RFSystemFile::headerName(entry).strLen() == 0)
                return false;
            // A pair that names nothing, or a second one of the same name or
            // header: the first pair is what look-ups find.
            if (!RFSystemEntries::pairNames(entries.hashAt(i), entry) || headers.count(number) ||
                !names.insert(RFSystemEntries::nameKey(entry)).second) {
                // The block of a dropped pair is not marked here, so unless something else reaches
                // it, unreached() lists it too.
                drops.push_back({header, i});
                continue;
            }
            headers.insert(number);
            // Marked before the descent, so a folder that contains itself or one of its parents
            // fails here and does not recurse.
            if (!markOnce(number) || !(isFolder ? folder(number, depth + 1) : file(number)))
                return false;
        }
        return true;
    }

    // As with folder(), the header is already marked; the continuation and data blocks are claimed
    // here, and each data block must also carry the data type.
    bool file(uint32_t header)
    {
        RFSystemFile opened;
        if (!opened.init(header, volume))
            return false;
        for (uint32_t list : opened.continuationBlocks())
            if (!markOnce(list))
                return false;
        for (uint32_t data : opened.dataBlocks()) {
            Block block;
            if (!markOnce(data) || !volume->readTyped(&block, data, RFSystem::kTypeData))
                return false;
        }
        return true;
    }

    RFSystem* volume;
    uint32_t count = 0;
    std::vector<bool> reached;
};

} // namespace

RFSystemReclaim::Result RFSystemReclaim::run(RFSystem* volume, bool write)
{
    Result result;
    if (!volume || !volume->file)
        return result;
    Walk walk(volume);
    if (!walk.run())
        return result;
    std::vector<uint32_t> const leaked = walk.unreached();
    // Set only after a complete walk; the counts are filled in even when nothing is to be written.
    result.sound = true;
    result.pairs = uint32_t(walk.drops.size());
    result.blocks = uint32_t(leaked.size());
    if (!write)
        return result;
    // Pairs first, each folder's from its last one back, so the indices
    // found stay right; the blocks only then, once nothing links to them.
    for (auto it = walk.drops.rbegin(); it != walk.drops.rend() && result.written; ++it) {
        // The folder is loaded afresh for each pair, so a removal works on what the previous one
        // left. With drops at 2 and 5, taking out 5 first leaves index 2 valid. Walking the whole
        // list backwards keeps this order even where a subfolder's drops lie between.
        RFSystemEntries entries(volume);
        result.written = entries.load(it->folder) && entries.removeAt(it->index);
    }
    for (auto it = leaked.begin(); it != leaked.end() && result.written; ++it)
        result.written = volume->reclaimBlock(*it);
    return result;
}
