// A container volume: a small file system of 512-byte blocks inside one
// IFile (a ".fsy" file). RFSystem formats and opens containers, moves whole
// blocks and keeps the stack of free block numbers; folders (RFSystemDir) and
// files (RFSystemFile) sit on top of it. Used by one thread at a time.
//
// Layout (all numbers unaligned 32-bit little-endian; byte 0 of a block is its
// type): block 0 is the descriptor (0x10; name at 1, block count at 129, 1 at
// 133, 0 at 137, root folder 2 at 141, free count at 145, 0 at 149, first
// free-list block 1 at 153; the other bytes are zero). Free-list blocks ("G")
// hold next at 1, previous at 5 and 125 numbers from 9; the free numbers form
// one stack across the chain. A fresh container holds the descriptor, an empty
// free list (block 1) and the root folder "!!ROOT!!" (block 2).
//
// The container is outside data: every block number is checked against the
// block count and every walk along a chain ends after at most that many
// steps, so a damaged container gives failure results, never a hang. Reading
// never writes; only opening a container of the older free-list layout
// converts its descriptor. Every change is written through at once; the
// descriptor is read again before each allocation and release. Blocks of a
// disk file (RDiskFile) move with positioned transfers that leave its
// position alone; other files are positioned with goPos, and where they stand
// afterwards is not defined.
//
// Write order, so that a kill between two block writes only leaks blocks
// (which the reclaim pass of a writable opening gives back): a block is taken
// off the free stack (descriptor written, then the handed-out pattern) before
// its user fills it; blocks appended at the end are written beyond the block
// count (the handed-out pattern, or all of one change's new blocks filled, in
// one transfer) before the descriptor with the raised count takes them, so
// until then nothing counts them. A block is filled before anything links to
// it, and given back (freed pattern, stack entry, then the raised count) only
// once nothing links to it. A new free-list block is written before the chain
// links to it. A container holds at most kMaxBlocks blocks, so every byte
// offset fits IFile's 32-bit positions.
#pragma once

#include <corelib/IFile.h>
#include <corelib/MString.h>

#include <platform/CTime.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class RDiskFile;

class RFSystem : public RBasic {
public:
    static constexpr uint32_t kBlockSize = 512;
    static constexpr uint32_t kNone = 0xFFFFFFFF;
    static constexpr uint32_t kRootBlock = 2;
    static constexpr uint32_t kMaxBlocks = 0x7FFFFFFF / kBlockSize;
    // Names live in zero-ended 128-byte fields: at most 127 bytes.
    static constexpr uint32_t kNameField = 128;

    static constexpr uint8_t kTypeDescriptor = 0x10;
    static constexpr uint8_t kTypeFreeList = 'G';
    static constexpr uint8_t kTypeFile = 'F';
    static constexpr uint8_t kTypeFolder = 'i';
    static constexpr uint8_t kTypeFolderList = 'p';
    static constexpr uint8_t kTypeData = 4;
    static constexpr uint8_t kTypeHandedOut = 0x99;
    static constexpr uint8_t kTypeFreed = 0x00;

    // Descriptor fields.
    static constexpr uint32_t kDescName = 1;
    static constexpr uint32_t kDescBlockCount = 129;
    static constexpr uint32_t kDescOne = 133;
    static constexpr uint32_t kDescZero = 137;
    static constexpr uint32_t kDescRoot = 141;
    static constexpr uint32_t kDescFreeCount = 145;
    static constexpr uint32_t kDescOldListCount = 149;
    static constexpr uint32_t kDescFirstFreeList = 153;

    // Free-list block fields.
    static constexpr uint32_t kListNext = 1;
    static constexpr uint32_t kListPrevious = 5;
    static constexpr uint32_t kListEntries = 9;
    static constexpr uint32_t kListCapacity = 125;

    // One block as it lies in the container.
    struct Block {
        uint8_t bytes[kBlockSize];

        uint8_t type() const { return bytes[0]; }
        uint32_t u32(uint32_t offset) const
        {
            return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
                   uint32_t(bytes[offset + 3]) << 24;
        }
        void setU32(uint32_t offset, uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                bytes[offset + i] = uint8_t(value >> (8 * i));
        }
        void clear() { std::memset(bytes, 0, sizeof bytes); }
    };

    static_assert(sizeof(Block) == kBlockSize);

    RFSystem() = default;
    ~RFSystem() override = default;

    // Formats an empty container named `name` (at most 127 bytes) in `file`;
    // false when the name does not fit or any block cannot be written.
    bool createNewFSystem(IFile* file, MCString name);
    // Attaches `file`, reads the descriptor, sets currentDir to the root and
    // converts the older free-list layout. False when block 0 cannot be read
    // or its counts cannot belong to a container of this length. When the
    // converted descriptor cannot be written, the container is still read
    // with it, but no block is taken or given back.
    bool openOldFSystem(IFile* file);

    // Exactly one block at number * 512.
    bool readBlock(Block* block, uint32_t number);
    bool writeBlock(Block const* block, uint32_t number);
    // `count` blocks from `first` on in one transfer.
    bool writeBlocks(Block const* blocks, uint32_t first, uint32_t count);
    // The bytes of `count` blocks from `first` on: out of a disk file's
    // read-only view, else read into a buffer the volume keeps. Valid until
    // the volume's next transfer; null on failure.
    uint8_t const* viewBlocks(uint32_t first, uint32_t count);
    bool writeVolDescr();

    // Formatting steps of createNewFSystem.
    bool createVolDescrBlock();
    bool createEmptyListBlock();
    bool createNewEmptyListBlock(uint32_t newBlock, uint32_t previousBlock);
    bool createRootDirectory();

    // A block taken off the free stack, else appended at the block count,
    // written with the handed-out pattern; kNone on every failure.
    uint32_t getEmptyBlock();
    // The `count` blocks of one change, in the order getEmptyBlock would hand
    // them out: those on the free stack are taken as getEmptyBlock takes
    // them; the rest are numbered from the block count on, which is answered,
    // and are taken by appendBlocks once filled. kNone on every failure.
    uint32_t takeBlocks(uint32_t count, std::vector<uint32_t>& numbers);
    // Writes `count` filled blocks at `first`, the block count takeBlocks
    // answered, in one transfer, then the descriptor with the raised count.
    bool appendBlocks(Block const* blocks, uint32_t first, uint32_t count);
    // Gives a block back: written with the freed pattern and pushed on the
    // free stack. Refuses the descriptor, free-list blocks, blocks already
    // free and numbers outside the container.
    bool deleteBlock(uint32_t number);
    // Gives back a block that nothing reaches, whatever its type (the
    // reclaim pass, RFSystemReclaim.h).
    bool reclaimBlock(uint32_t number);

    // A file header in `block` named `name`, or the file whose header is
    // `block`, checked through a temporary RFSystemFile.
    bool createFile(uint32_t block, MCString name);
    bool openFile(uint32_t block);

    // The number of blocks a block number must stay below: the descriptor's
    // count, bounded by what the file holds. Read from the descriptor copy.
    uint32_t blockCount() const;
    // Whether `number` names a block below blockCount() other than the
    // descriptor.
    bool isBlockNumber(uint32_t number);
    // Reads `number` and checks that it is a block of `type`.
    bool readTyped(Block* block, uint32_t number, uint8_t type);

    // The local time written into new and changed headers. Virtual so tests
    // can fix it.
    virtual CTime currentTime() const;

    Block descriptor{};
    PRBasic<IFile> file;
    // The folder header new entries record as their parent; folders set it
    // for each operation.
    uint32_t currentDir = kRootBlock;
    MString path;

private:
    // The file when it is exactly an RDiskFile, else null.
    RDiskFile* diskFile() const;
    // Whether `count` blocks from `first` on lie within kMaxBlocks of a file.
    bool blocksFit(uint32_t first, uint32_t count) const;
    // `size` bytes at block `first`'s offset.
    bool readAt(uint32_t first, void* bytes, uint32_t size);
    bool writeAt(uint32_t first, void const* bytes, uint32_t size);
    // Takes the top of the free stack (descriptor just read, count above 0).
    uint32_t popFree();
    bool readDescriptor() { return readBlock(&descriptor, 0); }
    // The descriptor read again before a block is taken or given back; false
    // when it still has the older free-list layout (its conversion could not
    // be written), whose free stack cannot be used.
    bool readCurrentDescriptor();
    // Takes the file's length again: another volume object on the same file
    // may have appended blocks since.
    void measureFile();
    // The 0x99 or 0x00 pattern block, and writing it over `number`.
    static Block pattern(uint8_t type);
    bool writePattern(uint32_t number, uint8_t type);
    // Whether `count` blocks can be appended at the block count `first`.
    bool canAppend(uint32_t first, uint32_t count);
    // Writes the freed pattern over `number` and pushes it on the free stack.
    bool pushFree(uint32_t number);
    // Appends an empty block at the block count and answers its number.
    uint32_t appendBlock(uint8_t type);
    // The free-list block holding stack entry `index`, following the chain
    // from the first list block, and `list` its bytes; kNone when the chain
    // is damaged. With `extend`, list blocks missing at the chain's end are
    // appended at the block count (never popped off the free stack).
    uint32_t freeListBlockFor(uint32_t index, Block* list, bool extend);

    // The file's length in blocks at the last descriptor read.
    uint32_t fileBlocks = 0;
    // What viewBlocks reads from files other than disk files.
    std::vector<uint8_t> scratch;
};
