#include <vaultfs/RFSystemFile.h>

#include "RFSystemEntries.h"

#include <corelib/MCharset.h>

#include <algorithm>
#include <cstring>

namespace {

using Block = RFSystem::Block;

constexpr uint32_t kTimeFields = 6;
// Longest run read in one transfer: 64 KiB of blocks.
constexpr uint32_t kRunBlocks = 128;

uint32_t dataBlocksFor(uint32_t length) { return (length + RFSystemFile::kDataSize - 1) / RFSystemFile::kDataSize; }

uint16_t u16(Block const& block, uint32_t offset) { return uint16_t(block.bytes[offset] | block.bytes[offset + 1] << 8); }

void setU16(Block* block, uint32_t offset, int value)
{
    block->bytes[offset] = uint8_t(value);
    block->bytes[offset + 1] = uint8_t(value >> 8);
}

// A name the zero-ended name field holds whole: not empty, no NUL inside.
bool fitsNameField(MCString const& name)
{
    return name.strLen() > 0 && uint32_t(name.strLen()) < RFSystem::kNameField &&
           !std::memchr(name.getStartAdr(), 0, size_t(name.strLen()));
}

} // namespace

uint32_t RFSystemFile::hash(char const* text)
{
    uint32_t h = 1;
    for (size_t i = 0; i < RFSystem::kNameField && text[i] != '\0'; ++i)
        h = h * 3 + uint32_t(int32_t(int8_t(mc_upperChr(text[i]))));
    return h % 512 * 256;
}

uint32_t RFSystemFile::hash(MCString const& text)
{
    char field[RFSystem::kNameField] = {};
    std::memcpy(field, text.getStartAdr() ? text.getStartAdr() : "",
                std::min<size_t>(size_t(text.strLen()), RFSystem::kNameField - 1));
    return hash(field);
}

MCString RFSystemFile::headerName(Block const& header)
{
    auto const* field = reinterpret_cast<char const*>(header.bytes + kHeadName);
    void const* end = std::memchr(field, 0, RFSystem::kNameField);
    return end ? MCString(field, int32_t(static_cast<char const*>(end) - field)) : MCString();
}

void RFSystemFile::writeTime(Block* header, uint32_t offset, CTime time)
{
    int const fields[kTimeFields] = {time.GetDay(),    time.GetMonth(),  time.GetYear(),
                                     time.GetSecond(), time.GetMinute(), time.GetHour()};
    for (uint32_t i = 0; i < kTimeFields; ++i)
        setU16(header, offset + 2 * i, fields[i]);
}

CTime RFSystemFile::readTime(Block const& header, uint32_t offset)
{
    // Local time; the C library decides whether daylight saving applied.
    return CTime(u16(header, offset + 4), u16(header, offset + 2), u16(header, offset), u16(header, offset + 10),
                 u16(header, offset + 8), u16(header, offset + 6));
}

void RFSystemFile::makeFolderHeader(Block* header, uint32_t parent)
{
    header->bytes[0] = RFSystem::kTypeFolder;
    header->setU32(kHeadParent, parent);
    header->setU32(RFSystemEntries::kWordCount, 0);
    std::memset(header->bytes + kTrailer, RFSystem::kTypeFolder, 3);
}

bool RFSystemFile::init(uint32_t block, RFSystem* target, MCString newName)
{
    if (!target || !fitsNameField(newName))
        return false;
    CTime const now = target->currentTime();
    Block fresh{};
    fresh.bytes[0] = RFSystem::kTypeFile;
    fresh.setU32(kHeadFirstList, RFSystem::kNone);
    std::memcpy(fresh.bytes + kHeadName, newName.getStartAdr(), size_t(newName.strLen()));
    fresh.setU32(kHeadHash, hash(newName));
    writeTime(&fresh, kHeadCreated, now);
    writeTime(&fresh, kHeadWritten, now);
    fresh.setU32(kHeadParent, target->currentDir);
    fresh.setU32(kHeadUnused, RFSystem::kNone);
    fresh.setU32(kHeadLength, 0);
    fresh.setU32(kHeadOwnBlock, block);
    std::memset(fresh.bytes + kTrailer, RFSystem::kTypeFile, 3);
    if (!target->writeBlock(&fresh, block))
        return false;
    standOn(target, fresh, block, {}, {});
    return true;
}

bool RFSystemFile::init(uint32_t block, RFSystem* target)
{
    Block read;
    if (!target || !target->readTyped(&read, block, RFSystem::kTypeFile) || headerName(read).strLen() == 0)
        return false;
    uint32_t const size = read.u32(kHeadLength);
    uint32_t const count = dataBlocksFor(size);
    // Every data block is a block of its own: a longer length is damage.
    if (size > RFSystem::kMaxBlocks * kDataSize || count >= target->blockCount())
        return false;

    std::vector<uint32_t> numbers(count);
    std::vector<uint32_t> chain;
    for (uint32_t i = 0; i < count && i < kHeadSlotCount; ++i)
        numbers[i] = read.u32(kHeadSlots + i * sizeof(uint32_t));
    uint32_t next = read.u32(kHeadFirstList);
    Block list;
    for (uint32_t i = kHeadSlotCount; i < count; ++i) {
        uint32_t const slot = (i - kHeadSlotCount) % kListSlotCount;
        if (slot == 0) {
            if (!target->readTyped(&list, next, RFSystem::kTypeFile))
                return false;
            chain.push_back(next);
            next = list.u32(kListNext);
        }
        numbers[i] = list.u32(kListSlots + slot * sizeof(uint32_t));
    }
    for (uint32_t number : numbers)
        if (!target->isBlockNumber(number))
            return false;
    standOn(target, read, block, std::move(numbers), std::move(chain));
    return true;
}

void RFSystemFile::standOn(RFSystem* target, Block const& stored, uint32_t block, std::vector<uint32_t> dataBlocks,
                           std::vector<uint32_t> continuations)
{
    volume = target;
    header = stored;
    headerBlock = currentBlock = block;
    nameHash = stored.u32(kHeadHash);
    length = stored.u32(kHeadLength);
    position = 0;
    blocks = std::move(dataBlocks);
    listBlocks = std::move(continuations);
    cachedBlock = RFSystem::kNone;
    listBufferIndex = RFSystem::kNone;
    listDirty = false;
}

IFile* RFSystemFile::clone()
{
    if (mode == 2 || !volume)
        return nullptr;
    return new RFSystemFile(*this);
}

bool RFSystemFile::goPos(int32_t offset, uint16_t origin)
{
    int64_t target;
    switch (origin) {
    case kFromStart: target = offset; break;
    case kFromCurrent: target = int64_t(position) + offset; break;
    case kFromEnd: position = length; return true;
    default: return false;
    }
    if (target < 0 || target > int64_t(length))
        return false;
    position = uint32_t(target);
    return true;
}

RFSystemFile::Block const* RFSystemFile::dataBlock(uint32_t index)
{
    uint32_t const number = blocks[index];
    if (cachedBlock != number) {
        cachedBlock = RFSystem::kNone;
        if (!volume->readTyped(&cache, number, RFSystem::kTypeData))
            return nullptr;
        cachedBlock = number;
    }
    currentBlock = number;
    return &cache;
}

uint32_t RFSystemFile::readSpan(uint32_t index, uint32_t offset, uint32_t count, uint8_t* out)
{
    uint32_t const needed = std::min((offset + count + kDataSize - 1) / kDataSize, kRunBlocks);
    uint32_t const first = blocks[index];
    uint32_t run = 1;
    while (run < needed && blocks[index + run] == first + run)
        ++run;
    if (run == 1 || !volume->isBlockNumber(first + run - 1))
        return 0;
    // The payloads are copied straight out of the volume's view of the run;
    // the last block goes whole into the cache, where later calls go on.
    uint8_t const* bytes = volume->viewBlocks(first, run);
    if (!bytes)
        return 0;
    for (uint32_t k = 0; k < run; ++k)
        if (bytes[k * RFSystem::kBlockSize] != RFSystem::kTypeData)
            return 0;
    uint32_t copied = 0;
    for (uint32_t k = 0; k < run; ++k) {
        uint32_t const from = k == 0 ? offset : 0;
        uint32_t const n = std::min(kDataSize - from, count - copied);
        std::memcpy(out + copied, bytes + k * RFSystem::kBlockSize + kDataStart + from, n);
        copied += n;
    }
    std::memcpy(cache.bytes, bytes + (run - 1) * RFSystem::kBlockSize, RFSystem::kBlockSize);
    cachedBlock = currentBlock = first + run - 1;
    return copied;
}

bool RFSystemFile::read(void* buffer, int32_t count)
{
    if (count < 0 || !volume)
        return false;
    uint32_t const wanted = uint32_t(count);
    uint32_t const available = std::min(wanted, length - position);
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < available) {
        uint32_t const index = position / kDataSize;
        uint32_t const offset = position % kDataSize;
        uint32_t const left = available - done;
        // Blocks that follow one another on disk come in one transfer; the
        // block left in the cache by the last call is used from there.
        uint32_t copied = cachedBlock == blocks[index] ? 0 : readSpan(index, offset, left, out + done);
        if (copied == 0) {
            Block const* data = dataBlock(index);
            if (!data)
                return false;
            copied = std::min(kDataSize - offset, left);
            std::memcpy(out + done, data->bytes + kDataStart + offset, copied);
        }
        done += copied;
        position += copied;
    }
    return done == wanted;
}

bool RFSystemFile::flushList()
{
    if (!listDirty)
        return true;
    listDirty = false;
    return volume->writeBlock(&listBuffer, listBlocks[listBufferIndex]);
}

bool RFSystemFile::loadList(uint32_t list)
{
    if (list == listBufferIndex)
        return true;
    if (!flushList())
        return false;
    listBufferIndex = RFSystem::kNone;
    if (!volume->readTyped(&listBuffer, listBlocks[list], RFSystem::kTypeFile))
        return false;
    listBufferIndex = list;
    return true;
}

bool RFSystemFile::writeHeader()
{
    // Read again: a rename through another object may have changed the name.
    Block stored;
    if (!volume->readTyped(&stored, headerBlock, RFSystem::kTypeFile))
        return false;
    std::memcpy(stored.bytes + kHeadFirstList, header.bytes + kHeadFirstList, sizeof(uint32_t));
    std::memcpy(stored.bytes + kHeadSlots, header.bytes + kHeadSlots, kHeadSlotCount * sizeof(uint32_t));
    writeTime(&stored, kHeadWritten, volume->currentTime());
    stored.setU32(kHeadLength, length);
    if (!volume->writeBlock(&stored, headerBlock))
        return false;
    header = stored;
    return true;
}

bool RFSystemFile::write(void const* buffer, int32_t count)
{
    if (count < 0 || !volume)
        return false;
    if (count == 0)
        return true;
    if (uint64_t(position) + uint32_t(count) > uint64_t(RFSystem::kMaxBlocks) * kDataSize)
        return false;
    auto const* in = static_cast<uint8_t const*>(buffer);
    uint32_t left = uint32_t(count);
    bool ok = true;

    // Bytes inside blocks the file already has are changed in place. The
    // last block, when the write goes on past it, stays in the cache for
    // appendBlocks, which writes it with its new next link.
    while (ok && left > 0 && position / kDataSize < blocks.size()) {
        uint32_t const index = position / kDataSize;
        uint32_t const offset = position % kDataSize;
        Block const* data = dataBlock(index);
        uint32_t const n = std::min(kDataSize - offset, left);
        if (!data) {
            ok = false;
            break;
        }
        std::memcpy(cache.bytes + kDataStart + offset, in, n);
        in += n;
        left -= n;
        position += n;
        if (left > 0 && index + 1 == blocks.size())
            break;
        ok = volume->writeBlock(&cache, cachedBlock);
        if (!ok)
            cachedBlock = RFSystem::kNone;
    }
    if (ok && left > 0)
        ok = appendBlocks(in, left);
    ok = flushList() && ok;

    length = std::max(length, position);
    return writeHeader() && ok;
}

uint32_t RFSystemFile::listsFor(uint32_t dataBlocks)
{
    return dataBlocks <= kHeadSlotCount ? 0 : (dataBlocks - kHeadSlotCount + kListSlotCount - 1) / kListSlotCount;
}

bool RFSystemFile::appendBlocks(uint8_t const* in, uint32_t left)
{
    // Write order for a kill at any point: all new data and continuation
    // blocks are taken and filled first (those off the free stack taken one
    // by one, those appended at the end filled beyond the block count in one
    // transfer and then taken by the descriptor); the links to them from the
    // old last data block and the old last continuation block come next, and
    // the header with the new block list and length last (write()), so until
    // then the file is what it was. Readers and the reclaim pass follow only
    // as many links as the length needs. Bytes changed in place are not
    // atomic; saves go through replaceFile for that.
    uint32_t const first = uint32_t(blocks.size());
    uint32_t const bytes = left;
    uint32_t const count = dataBlocksFor(left);
    uint32_t const oldLists = uint32_t(listBlocks.size());
    uint32_t const lists = std::max(listsFor(first + count), oldLists);
    uint32_t const oldLast = first > 0 ? blocks.back() : RFSystem::kNone;
    // The old last block in the cache, with any bytes the caller changed.
    bool ok = first == 0 || dataBlock(first - 1) != nullptr;
    uint32_t const appendAt = ok ? volume->takeBlocks(count + lists - oldLists, taken) : RFSystem::kNone;
    ok = appendAt != RFSystem::kNone;

    // Numbers in the order blocks were always taken: each data block, and
    // after the one that opens a new continuation block, that block.
    staged.resize(taken.size());
    uint32_t next = 0;
    uint32_t previousData = RFSystem::kNone;
    uint32_t previousList = RFSystem::kNone;
    for (uint32_t k = 0; ok && k < count; ++k) {
        uint32_t const index = first + k;
        uint32_t const dataAt = next++;
        Block& data = staged[dataAt];
        uint32_t const n = std::min(kDataSize, left);
        data.clear();
        data.bytes[0] = RFSystem::kTypeData;
        data.setU32(kDataNext, RFSystem::kNone);
        std::memcpy(data.bytes + kDataStart, in, n);
        if (previousData != RFSystem::kNone)
            staged[previousData].setU32(kDataNext, taken[dataAt]);
        previousData = dataAt;
        blocks.push_back(taken[dataAt]);
        in += n;
        left -= n;

        if (index < kHeadSlotCount) {
            header.setU32(kHeadSlots + index * sizeof(uint32_t), taken[dataAt]);
            continue;
        }
        uint32_t const list = (index - kHeadSlotCount) / kListSlotCount;
        uint32_t const slot = kListSlots + (index - kHeadSlotCount) % kListSlotCount * sizeof(uint32_t);
        if (list < oldLists) {
            ok = loadList(list);
            listBuffer.setU32(slot, taken[dataAt]);
            listDirty = true;
            continue;
        }
        if (list > listBlocks.size()) {
            ok = false;
            break;
        }
        if (list == listBlocks.size()) {
            uint32_t const listAt = next++;
            uint32_t const number = taken[listAt];
            staged[listAt].clear();
            staged[listAt].bytes[0] = RFSystem::kTypeFile;
            staged[listAt].setU32(kListNext, RFSystem::kNone);
            if (list == 0) {
                header.setU32(kHeadFirstList, number);
            } else if (previousList != RFSystem::kNone) {
                staged[previousList].setU32(kListNext, number);
            } else {
                ok = loadList(list - 1);
                listBuffer.setU32(kListNext, number);
                listDirty = true;
            }
            listBlocks.push_back(number);
            previousList = listAt;
        }
        staged[previousList].setU32(slot, taken[dataAt]);
    }

    uint32_t popped = 0;
    while (ok && popped < taken.size() && taken[popped] < appendAt)
        ++popped;
    for (uint32_t k = 0; ok && k < popped;) {
        uint32_t run = 1;
        while (k + run < popped && taken[k + run] == taken[k] + run)
            ++run;
        ok = volume->writeBlocks(staged.data() + k, taken[k], run);
        k += run;
    }
    ok = ok && volume->appendBlocks(staged.data() + popped, appendAt, uint32_t(taken.size()) - popped);

    if (oldLast != RFSystem::kNone && cachedBlock == oldLast) {
        if (ok)
            cache.setU32(kDataNext, taken[0]);
        if (!volume->writeBlock(&cache, oldLast)) {
            cachedBlock = RFSystem::kNone;
            ok = false;
        }
    }
    if (!ok) {
        // Nothing links to the blocks taken: the continuation block changed
        // for them is read again when next needed.
        blocks.resize(first);
        listBlocks.resize(oldLists);
        listBufferIndex = RFSystem::kNone;
        listDirty = false;
        return false;
    }
    position += bytes;
    cache = staged[previousData];
    cachedBlock = currentBlock = blocks.back();
    if (previousList == RFSystem::kNone)
        return true;
    // The new last continuation block becomes the one write() fills next.
    if (!flushList())
        return false;
    listBuffer = staged[previousList];
    listBufferIndex = uint32_t(listBlocks.size()) - 1;
    return true;
}

bool RFSystemFile::deleteFile(uint32_t folderBlock)
{
    if (!volume)
        return false;
    RFSystemEntries entries(volume);
    if (!entries.load(folderBlock))
        return false;
    uint32_t index = RFSystem::kNone;
    for (uint32_t i = 0; i < entries.count() && index == RFSystem::kNone; ++i)
        if (entries.blockAt(i) == headerBlock && entries.hashAt(i) == nameHash)
            index = i;
    // The entry goes first: its blocks are given back only once nothing
    // links to them.
    return index != RFSystem::kNone && entries.removeAt(index) && releaseBlocks();
}

bool RFSystemFile::releaseBlocks()
{
    if (!volume)
        return false;
    bool ok = true;
    for (uint32_t number : blocks)
        ok = volume->deleteBlock(number) && ok;
    for (uint32_t number : listBlocks)
        ok = volume->deleteBlock(number) && ok;
    ok = volume->deleteBlock(headerBlock) && ok;
    blocks.clear();
    listBlocks.clear();
    cachedBlock = RFSystem::kNone;
    length = position = 0;
    return ok;
}

bool RFSystemFile::rename(MCString const& oldName, MCString const& newName)
{
    if (!volume || !fitsNameField(newName))
        return false;
    RFSystemEntries entries(volume);
    Block entry;
    if (!entries.load(volume->currentDir))
        return false;
    uint32_t const index = entries.find(oldName, false, &entry);
    if (index == RFSystem::kNone)
        return false;
    uint32_t const block = entries.blockAt(index);
    if (!entries.renameAt(index, &entry, newName))
        return false;
    if (block == headerBlock) {
        header = entry;
        nameHash = entry.u32(kHeadHash);
    }
    return true;
}
