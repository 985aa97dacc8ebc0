/*
 * Reads a folder's header and its chained list blocks into memory and treats the pairs in them as
 * one indexed array. slot() turns an index into a block and byte offset, and the look-ups and
 * changes all go through it. Changes edit the blocks in memory and write them back through
 * storeBlock(). lists and listNumbers run in parallel, contents in one and block numbers in the
 * other, so both grow and shrink together. load() has to succeed before anything else is useful,
 * and an index from find() holds only until removeAt() shifts the later pairs.
 */
#include "RFSystemEntries.h"

#include <vaultfs/RFSystemFile.h>

#include <corelib/MCString.h>
#include <corelib/MCharset.h>

#include <cstring>

namespace {

constexpr uint32_t kPairSize = 2 * sizeof(uint32_t);

uint32_t listBlocksFor(uint32_t pairs)
{
    // Rounds up past the header's share: 41 pairs need 0 list blocks, 42 to 104 need 1, and 105
    // need 2.
    uint32_t const beyond = pairs > RFSystemEntries::kHeaderPairCount ? pairs - RFSystemEntries::kHeaderPairCount : 0;
    return (beyond + RFSystemEntries::kListPairCount - 1) / RFSystemEntries::kListPairCount;
}

} // namespace

bool RFSystemEntries::load(uint32_t folderBlock)
{
    folder = folderBlock;
    // Stays 0 until every block has been read, so after a failed load count() is 0 and find()
    // matches nothing.
    pairs = 0;
    lists.clear();
    listNumbers.clear();
    if (!volume->readTyped(&head, folderBlock, RFSystem::kTypeFolder))
        return false;
    uint32_t const words = head.u32(kWordCount);
    if (words % 2 != 0)
        return false;
    uint32_t const wanted = listBlocksFor(words / 2);
    // Each list block is a distinct block of the container.
    if (wanted >= volume->blockCount())
        return false;
    lists.resize(wanted);
    uint32_t number = head.u32(RFSystemFile::kHeadFirstList);
    // The word count, not the end of the chain, decides how many links are followed, so a chain
    // that loops still ends.
    for (uint32_t k = 0; k < wanted; ++k) {
        if (!volume->readTyped(&lists[k], number, RFSystem::kTypeFolderList))
            return false;
        listNumbers.push_back(number);
        number = lists[k].u32(kListNext);
    }
    pairs = words / 2;
    return true;
}

RFSystemEntries::Slot RFSystemEntries::slot(uint32_t i) const
{
    if (i < kHeaderPairCount)
        return {&head, kHeaderPairs + i * kPairSize, RFSystem::kNone};
    // Pair 103 is the last of list 0, at 5 + 62 * 8 = 501, and pair 104 opens list 1 at offset 5.
    // No pair straddles two blocks. The index isn't checked against pairs, because append() asks
    // for the slot one past the end.
    uint32_t const k = (i - kHeaderPairCount) / kListPairCount;
    return {&lists[k], kListPairs + (i - kHeaderPairCount) % kListPairCount * kPairSize, k};
}

uint32_t RFSystemEntries::find(MCString const& name, bool isFolder, Block* entry) const
{
    // Name hashes are multiples of 256, so with 17 added a folder's hash can't equal a file's.
    uint32_t const hash = RFSystemFile::hash(name) + (isFolder ? kFolderHashOffset : 0);
    uint8_t const type = isFolder ? RFSystem::kTypeFolder : RFSystem::kTypeFile;
    for (uint32_t i = 0; i < pairs; ++i) {
        // The hash is compared first to spare a block read; a header that can't be read as the
        // wanted type is passed over. Since entry is the read buffer, it may hold another header
        // when nothing is found.
        if (hashAt(i) != hash || !volume->readTyped(entry, blockAt(i), type))
            continue;
        // There are only 512 different name hashes, so equal hashes still need the names compared.
        MCString const stored = RFSystemFile::headerName(*entry);
        if (stored.strLen() == name.strLen() && strcmpci(MCNString(stored), MCNString(name)) == 0)
            return i;
    }
    return RFSystem::kNone;
}

bool RFSystemEntries::pairNames(uint32_t hash, Block const& entry)
{
    bool const isFolder = entry.type() == RFSystem::kTypeFolder;
    MCString const name = RFSystemFile::headerName(entry);
    // headerName() gives an empty name when the field has no ending zero, so such a header matches
    // no pair.
    return (isFolder || entry.type() == RFSystem::kTypeFile) && name.strLen() > 0 &&
           RFSystemFile::hash(name) + (isFolder ? kFolderHashOffset : 0) == hash;
}

std::string RFSystemEntries::nameKey(Block const& entry)
{
    std::string key(1, char(entry.type()));
    MCString const name = RFSystemFile::headerName(entry);
    for (int32_t i = 0; i < name.strLen(); ++i)
        key += mc_upperChr(name.getChr(i));
    return key;
}

bool RFSystemEntries::storeBlock(uint32_t list)
{
    return list == RFSystem::kNone ? volume->writeBlock(&head, folder)
                                   : volume->writeBlock(&lists[list], listNumbers[list]);
}

bool RFSystemEntries::append(uint32_t hash, uint32_t block)
{
    // Keeps the doubled count, stored as words, below kNone.
    if (pairs >= (RFSystem::kNone - 1) / 2)
        return false;
    if (listBlocksFor(pairs + 1) > lists.size()) {
        // A new list block holding the pair is written before anything links
        // to it; the old last block's next link comes next.
        uint32_t const number = volume->getEmptyBlock();
        if (number == RFSystem::kNone)
            return false;
        Block list{};
        list.bytes[0] = RFSystem::kTypeFolderList;
        list.setU32(kListNext, RFSystem::kNone);
        std::memset(list.bytes + RFSystemFile::kTrailer, RFSystem::kTypeFolderList, 3);
        lists.push_back(list);
        listNumbers.push_back(number);
        // Taken after push_back, which may move the blocks and leave earlier Slot pointers
        // dangling.
        Slot const place = slot(pairs);
        place.block->setU32(place.offset, hash);
        place.block->setU32(place.offset + sizeof(uint32_t), block);
        if (!storeBlock(place.list))
            return false;
        if (lists.size() == 1) {
            // Changed in memory only; the header write at the end stores this link together with
            // the raised count.
            head.setU32(RFSystemFile::kHeadFirstList, number);
        } else {
            uint32_t const previous = uint32_t(lists.size()) - 2;
            lists[previous].setU32(kListNext, number);
            if (!storeBlock(previous))
                return false;
        }
        head.setU32(kLastList, number);
    } else {
        Slot const place = slot(pairs);
        place.block->setU32(place.offset, hash);
        place.block->setU32(place.offset + sizeof(uint32_t), block);
        // A pair in the header needs no write here, as the final header write carries it.
        if (place.list != RFSystem::kNone && !storeBlock(place.list))
            return false;
    }
    // The raised count makes the pair part of the list.
    ++pairs;
    head.setU32(kWordCount, pairs * 2);
    return storeBlock(RFSystem::kNone);
}

bool RFSystemEntries::removeAt(uint32_t i)
{
    if (i >= pairs)
        return false;
    // The pairs after i move up, block by block in list order; the last one
    // stays where it was too until the count is lowered.
    for (uint32_t k = i; k + 1 < pairs; ++k) {
        Slot const to = slot(k);
        Slot const from = slot(k + 1);
        std::memcpy(to.block->bytes + to.offset, from.block->bytes + from.offset, kPairSize);
        // True once the next source pair lies in another block, so each block is written once.
        // Removing pair 40 of 43 writes the header after pair 41 moves in, then list 0 after pair
        // 42 moves.
        bool const blockDone = k + 2 == pairs || slot(k + 1).list != to.list;
        if (blockDone && !storeBlock(to.list))
            return false;
    }
    Slot const last = slot(pairs - 1);
    std::memset(last.block->bytes + last.offset, 0, kPairSize);
    --pairs;
    head.setU32(kWordCount, pairs * 2);

    uint32_t freed = RFSystem::kNone;
    uint32_t tidy = last.list;
    // Going from 42 pairs to 41 drops the only list block.
    if (listBlocksFor(pairs) < lists.size()) {
        freed = listNumbers.back();
        lists.pop_back();
        listNumbers.pop_back();
        if (lists.empty()) {
            head.setU32(RFSystemFile::kHeadFirstList, RFSystem::kNone);
            tidy = RFSystem::kNone;
        } else {
            lists.back().setU32(kListNext, RFSystem::kNone);
            tidy = uint32_t(lists.size()) - 1;
        }
        // With no list block left, the last-list field holds the folder's own block number.
        head.setU32(kLastList, lists.empty() ? folder : listNumbers.back());
    }
    if (!storeBlock(RFSystem::kNone))
        return false;
    // Beyond the count now: the cleared slot, or the next link of a block
    // that became the last one.
    if (tidy != RFSystem::kNone && !storeBlock(tidy))
        return false;
    // Given back last, when neither the header nor the previous list block links to it any more.
    return freed == RFSystem::kNone || volume->deleteBlock(freed);
}

bool RFSystemEntries::writeHeaderName(RFSystem* volume, Block* entry, uint32_t number, MCString const& newName)
{
    // Clears the whole field so no tail of a longer old name remains. The new name must be shorter
    // than kNameField, which RFSystemFile::rename checks beforehand.
    std::memset(entry->bytes + RFSystemFile::kHeadName, 0, RFSystem::kNameField);
    std::memcpy(entry->bytes + RFSystemFile::kHeadName, newName.getStartAdr(), size_t(newName.strLen()));
    entry->setU32(RFSystemFile::kHeadHash, RFSystemFile::hash(newName));
    return volume->writeBlock(entry, number);
}

bool RFSystemEntries::renameAt(uint32_t i, Block* entry, MCString const& newName)
{
    if (i >= pairs)
        return false;
    uint32_t const block = blockAt(i);
    uint32_t const offset = entry->type() == RFSystem::kTypeFolder ? kFolderHashOffset : 0;
    uint32_t const hash = RFSystemFile::hash(newName) + offset;
    // Names differing only in case hash alike, so the pair can stay and one header write is
    // enough. Otherwise the entry moves to the end of the list; append() leaves index i valid for
    // the removal.
    if (hash == hashAt(i))
        return writeHeaderName(volume, entry, block, newName);
    // The pair of the new name first; it names the entry once the header
    // holds the new name, and the old pair names nothing from then on.
    return append(hash, block) && writeHeaderName(volume, entry, block, newName) && removeAt(i);
}

bool RFSystemEntries::setPairAt(uint32_t i, uint32_t hash, uint32_t block)
{
    if (i >= pairs)
        return false;
    Slot const place = slot(i);
    place.block->setU32(place.offset, hash);
    place.block->setU32(place.offset + sizeof(uint32_t), block);
    return storeBlock(place.list);
}
