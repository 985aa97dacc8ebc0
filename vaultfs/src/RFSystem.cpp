#include <vaultfs/RFSystem.h>
#include <vaultfs/RDiskFile.h>
#include <vaultfs/RFSystemFile.h>

#include <algorithm>
#include <typeinfo>

namespace {

constexpr char kRootName[] = "!!ROOT!!";

} // namespace

RDiskFile* RFSystem::diskFile() const
{
    // A type comparison costs far less than a dynamic_cast on every transfer.
    IFile* const target = file;
    return typeid(*target) == typeid(RDiskFile) ? static_cast<RDiskFile*>(target) : nullptr;
}

bool RFSystem::blocksFit(uint32_t first, uint32_t count) const
{
    return file && first < kMaxBlocks && count <= kMaxBlocks - first;
}

bool RFSystem::readAt(uint32_t first, void* bytes, uint32_t size)
{
    uint32_t const offset = first * kBlockSize;
    if (RDiskFile* const onDisk = diskFile())
        return onDisk->readAt(offset, bytes, int32_t(size));
    return file->goPos(int32_t(offset), IFile::kFromStart) && file->read(bytes, int32_t(size));
}

bool RFSystem::writeAt(uint32_t first, void const* bytes, uint32_t size)
{
    uint32_t const offset = first * kBlockSize;
    if (RDiskFile* const onDisk = diskFile())
        return onDisk->writeAt(offset, bytes, int32_t(size));
    return file->goPos(int32_t(offset), IFile::kFromStart) && file->write(bytes, int32_t(size));
}

CTime RFSystem::currentTime() const { return CTime::GetCurrentTime(); }

uint32_t RFSystem::blockCount() const
{
    return std::min({descriptor.u32(kDescBlockCount), fileBlocks, kMaxBlocks});
}

bool RFSystem::readBlock(Block* block, uint32_t number)
{
    return blocksFit(number, 1) && readAt(number, block->bytes, kBlockSize);
}

uint8_t const* RFSystem::viewBlocks(uint32_t first, uint32_t count)
{
    if (count == 0 || !blocksFit(first, count))
        return nullptr;
    uint32_t const size = count * kBlockSize;
    if (RDiskFile* const onDisk = diskFile())
        if (uint8_t const* bytes = onDisk->view(first * kBlockSize, size))
            return bytes;
    scratch.resize(size);
    return readAt(first, scratch.data(), size) ? scratch.data() : nullptr;
}

bool RFSystem::writeBlock(Block const* block, uint32_t number)
{
    return blocksFit(number, 1) && writeAt(number, block->bytes, kBlockSize);
}

bool RFSystem::writeBlocks(Block const* blocks, uint32_t first, uint32_t count)
{
    return count > 0 && blocksFit(first, count) && writeAt(first, blocks, count * kBlockSize);
}

bool RFSystem::isBlockNumber(uint32_t number)
{
    if (number >= fileBlocks && number < descriptor.u32(kDescBlockCount))
        measureFile();
    return number != 0 && number < blockCount();
}

bool RFSystem::readTyped(Block* block, uint32_t number, uint8_t type)
{
    return isBlockNumber(number) && readBlock(block, number) && block->type() == type;
}

void RFSystem::measureFile()
{
    int32_t const length = file ? file->getLength() : 0;
    fileBlocks = length > 0 ? uint32_t(length) / kBlockSize : 0;
}

bool RFSystem::writeVolDescr() { return writeBlock(&descriptor, 0); }

bool RFSystem::createNewFSystem(IFile* target, MCString name)
{
    if (!target || uint32_t(name.strLen()) >= kNameField)
        return false;
    file = target;
    descriptor.clear();
    if (name.strLen() > 0)
        std::memcpy(descriptor.bytes + kDescName, name.getStartAdr(), size_t(name.strLen()));
    fileBlocks = 1;
    if (!createVolDescrBlock())
        return false;
    return createEmptyListBlock() && createRootDirectory();
}

bool RFSystem::createVolDescrBlock()
{
    descriptor.bytes[0] = kTypeDescriptor;
    descriptor.setU32(kDescBlockCount, 1);
    descriptor.setU32(kDescOne, 1);
    descriptor.setU32(kDescZero, 0);
    descriptor.setU32(kDescRoot, kRootBlock);
    descriptor.setU32(kDescFreeCount, 0);
    descriptor.setU32(kDescOldListCount, 0);
    descriptor.setU32(kDescFirstFreeList, 1);
    return writeVolDescr();
}

bool RFSystem::createEmptyListBlock()
{
    Block list{};
    list.bytes[0] = kTypeFreeList;
    list.setU32(kListNext, kNone);
    list.setU32(kListPrevious, kNone);
    if (!writeBlock(&list, 1) || !readDescriptor())
        return false;
    descriptor.setU32(kDescBlockCount, 2);
    fileBlocks = std::max(fileBlocks, 2u);
    return writeVolDescr();
}

bool RFSystem::createNewEmptyListBlock(uint32_t newBlock, uint32_t previousBlock)
{
    Block previous;
    if (!readTyped(&previous, previousBlock, kTypeFreeList))
        return false;
    // The new list block is written before the chain links to it.
    Block list{};
    list.bytes[0] = kTypeFreeList;
    list.setU32(kListNext, kNone);
    list.setU32(kListPrevious, previousBlock);
    if (!writeBlock(&list, newBlock))
        return false;
    previous.setU32(kListNext, newBlock);
    return writeBlock(&previous, previousBlock);
}

bool RFSystem::createRootDirectory()
{
    currentDir = kRootBlock;
    uint32_t const block = getEmptyBlock();
    if (block == kNone)
        return false;
    RFSystemFile root;
    if (!root.init(block, this, kRootName))
        return false;
    Block header;
    if (!readBlock(&header, block))
        return false;
    RFSystemFile::makeFolderHeader(&header, currentDir);
    return writeBlock(&header, block);
}

bool RFSystem::openOldFSystem(IFile* source)
{
    if (!source)
        return false;
    file = source;
    measureFile();
    if (!readDescriptor())
        return false;
    currentDir = kRootBlock;
    uint32_t const lists = descriptor.u32(kDescOldListCount);
    if (lists == 0)
        return true;
    // The older layout counted only the entries of the last list block.
    uint64_t const free = uint64_t(descriptor.u32(kDescFreeCount)) + (uint64_t(lists) - 1) * kListCapacity;
    if (lists > blockCount() || free > uint64_t(blockCount()) * kListCapacity)
        return false;
    descriptor.setU32(kDescFreeCount, uint32_t(free));
    descriptor.setU32(kDescOldListCount, 0);
    descriptor.setU32(kDescFirstFreeList, 1);
    // A file that cannot be written (a read-only walk, a disc) is read with
    // the converted copy; readCurrentDescriptor keeps blocks from being taken
    // or given back while the older descriptor stands on disk.
    writeVolDescr();
    return true;
}

bool RFSystem::readCurrentDescriptor()
{
    return readDescriptor() && descriptor.u32(kDescOldListCount) == 0;
}

RFSystem::Block RFSystem::pattern(uint8_t type)
{
    Block block{};
    block.bytes[0] = type;
    std::memset(block.bytes + 1, 0xFF, 8);
    return block;
}

bool RFSystem::writePattern(uint32_t number, uint8_t type)
{
    Block const block = pattern(type);
    return writeBlock(&block, number);
}

bool RFSystem::canAppend(uint32_t first, uint32_t count)
{
    if (first > fileBlocks)
        measureFile();
    // A count the file does not back would hand out blocks that are in use.
    return first >= 2 && first <= fileBlocks && blocksFit(first, count);
}

uint32_t RFSystem::appendBlock(uint8_t type)
{
    uint32_t const number = descriptor.u32(kDescBlockCount);
    Block const block = pattern(type);
    return canAppend(number, 1) && appendBlocks(&block, number, 1) ? number : kNone;
}

uint32_t RFSystem::freeListBlockFor(uint32_t index, Block* list, bool extend)
{
    uint32_t number = descriptor.u32(kDescFirstFreeList);
    if (!readTyped(list, number, kTypeFreeList))
        return kNone;
    for (uint32_t step = index / kListCapacity; step > 0; --step) {
        uint32_t next = list->u32(kListNext);
        if (next == kNone && extend) {
            next = appendBlock(kTypeHandedOut);
            if (next == kNone || !createNewEmptyListBlock(next, number))
                return kNone;
        }
        if (!readTyped(list, next, kTypeFreeList) || list->u32(kListPrevious) != number)
            return kNone;
        number = next;
    }
    return number;
}

uint32_t RFSystem::getEmptyBlock()
{
    if (!readCurrentDescriptor())
        return kNone;
    return descriptor.u32(kDescFreeCount) == 0 ? appendBlock(kTypeHandedOut) : popFree();
}

uint32_t RFSystem::popFree()
{
    uint32_t const free = descriptor.u32(kDescFreeCount);
    if (free > blockCount())
        return kNone;
    Block list;
    if (freeListBlockFor(free - 1, &list, false) == kNone)
        return kNone;
    uint32_t const number = list.u32(kListEntries + (free - 1) % kListCapacity * sizeof(uint32_t));
    Block freed;
    if (!readTyped(&freed, number, kTypeFreed))
        return kNone;
    descriptor.setU32(kDescFreeCount, free - 1);
    if (!writeVolDescr() || !writePattern(number, kTypeHandedOut))
        return kNone;
    return number;
}

uint32_t RFSystem::takeBlocks(uint32_t count, std::vector<uint32_t>& numbers)
{
    numbers.clear();
    while (numbers.size() < count) {
        if (!readCurrentDescriptor())
            return kNone;
        if (descriptor.u32(kDescFreeCount) == 0)
            break;
        uint32_t const number = popFree();
        if (number == kNone)
            return kNone;
        numbers.push_back(number);
    }
    uint32_t const first = descriptor.u32(kDescBlockCount);
    uint32_t const appended = count - uint32_t(numbers.size());
    if (appended == 0)
        return first;
    if (!canAppend(first, appended))
        return kNone;
    for (uint32_t k = 0; k < appended; ++k)
        numbers.push_back(first + k);
    return first;
}

bool RFSystem::appendBlocks(Block const* blocks, uint32_t first, uint32_t count)
{
    if (count == 0)
        return true;
    if (first != descriptor.u32(kDescBlockCount) || !writeBlocks(blocks, first, count))
        return false;
    descriptor.setU32(kDescBlockCount, first + count);
    fileBlocks = std::max(fileBlocks, first + count);
    return writeVolDescr();
}

bool RFSystem::deleteBlock(uint32_t number)
{
    Block block;
    if (!file || !readCurrentDescriptor() || !isBlockNumber(number) || !readBlock(&block, number))
        return false;
    if (block.type() == kTypeFreed || block.type() == kTypeFreeList || block.type() == kTypeDescriptor)
        return false;
    return pushFree(number);
}

bool RFSystem::reclaimBlock(uint32_t number)
{
    return file && readCurrentDescriptor() && isBlockNumber(number) && pushFree(number);
}

bool RFSystem::pushFree(uint32_t number)
{
    uint32_t const free = descriptor.u32(kDescFreeCount);
    if (free >= blockCount())
        return false;

    // A list block the stack grows into is linked before the number is
    // pushed; the freed pattern comes before the entry, the entry before the
    // raised count.
    Block list;
    uint32_t const current = freeListBlockFor(free, &list, true);
    if (current == kNone)
        return false;

    if (!writePattern(number, kTypeFreed))
        return false;
    list.setU32(kListEntries + free % kListCapacity * sizeof(uint32_t), number);
    if (!writeBlock(&list, current))
        return false;
    descriptor.setU32(kDescFreeCount, free + 1);
    return writeVolDescr();
}

bool RFSystem::createFile(uint32_t block, MCString name)
{
    RFSystemFile header;
    return header.init(block, this, name);
}

bool RFSystem::openFile(uint32_t block)
{
    RFSystemFile header;
    return header.init(block, this);
}
