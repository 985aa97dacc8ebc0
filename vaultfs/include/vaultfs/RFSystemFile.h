// A file inside a container volume: one header block ("F") naming up to 82
// data blocks, continuation blocks ("F") naming 126 more each, and data blocks
// (type 4) of 507 bytes chained through their next links. The folder layer
// creates, opens, renames and removes files through this class. One thread at
// a time; a clone is an independent cursor over the same blocks.
//
// Header layout: first continuation at 1, name hash at 5, name at 9 (128
// bytes, zero-ended), created at 137 and last written at 149 (six 16-bit
// values: day, month, year, second, minute, hour, local time), parent folder
// at 165, 0xFFFFFFFF at 169, length at 173, own block at 177, 82 data block
// numbers from 181, "FFF" at 509. A folder header has the same layout with
// type "i" (see RFSystemDir).
//
// Reads are clamped to the length and answer false when fewer bytes than
// asked were transferred or a block is damaged. goPos takes origins 0 and 1
// with a target inside 0 ... length (otherwise false, nothing changed);
// origin 3 goes to the length whatever the offset says. The file's block
// list is taken from the header and continuation blocks when it is opened and
// is authoritative; data blocks' next links are written for other readers.
#pragma once

#include <vaultfs/RFSystem.h>

#include <corelib/IFile.h>
#include <corelib/MCString.h>

#include <cstdint>
#include <vector>

class RFSystemFile : public IFile {
public:
    using Block = RFSystem::Block;

    static constexpr uint32_t kHeadFirstList = 1;
    static constexpr uint32_t kHeadHash = 5;
    static constexpr uint32_t kHeadName = 9;
    static constexpr uint32_t kHeadCreated = 137;
    static constexpr uint32_t kHeadWritten = 149;
    static constexpr uint32_t kHeadParent = 165;
    static constexpr uint32_t kHeadUnused = 169;
    static constexpr uint32_t kHeadLength = 173;
    static constexpr uint32_t kHeadOwnBlock = 177;
    static constexpr uint32_t kHeadSlots = 181;
    static constexpr uint32_t kHeadSlotCount = 82;
    static constexpr uint32_t kTrailer = 509;

    static constexpr uint32_t kListNext = 1;
    static constexpr uint32_t kListSlots = 5;
    static constexpr uint32_t kListSlotCount = 126;

    static constexpr uint32_t kDataNext = 1;
    static constexpr uint32_t kDataStart = 5;
    static constexpr uint32_t kDataSize = 507;

    RFSystemFile() = default;
    RFSystemFile(RFSystemFile const&) = default;
    RFSystemFile& operator=(RFSystemFile const&) = delete;
    ~RFSystemFile() override = default;

    // Writes a new empty file header named `name` into `block`, with the
    // volume's currentDir as parent, and stands on it. False when the name is
    // empty or does not fit its field, or the header cannot be written.
    bool init(uint32_t block, RFSystem* volume, MCString name);
    // Opens the file whose header is `block`; false when the header, its
    // length or its block list is damaged.
    bool init(uint32_t block, RFSystem* volume);

    // The name hash: over the bytes up to the name's end, upper-cased, h
    // starts at 1 and becomes h * 3 + c (c signed); (h mod 512) * 256.
    static uint32_t hash(char const* name);
    static uint32_t hash(MCString const& name);
    // Turns a freshly initialised header into an empty folder header.
    static void makeFolderHeader(Block* header, uint32_t parent);
    // The zero-ended name field of a header, or an empty view when the field
    // holds no zero.
    static MCString headerName(Block const& header);
    static void writeTime(Block* header, uint32_t offset, CTime time);
    static CTime readTime(Block const& header, uint32_t offset);

    uint32_t getCurBlock() const { return currentBlock; }
    uint32_t getHeaderBlock() const { return headerBlock; }
    void setMode(uint32_t value) { mode = value; }

    IFile* clone() override;
    bool goPos(int32_t offset, uint16_t origin) override;
    bool goEnd() override { return goPos(int32_t(length), kFromEnd); }
    bool goStart() override { return goPos(0, kFromStart); }
    int32_t getPos() override { return int32_t(position); }
    int32_t getLength() override { return int32_t(length); }
    bool isEof() override { return position == length; }
    bool read(void* buffer, int32_t count) override;
    bool write(void const* buffer, int32_t count) override;

    // Takes the file's entry out of the folder `folderBlock`, then gives its
    // data blocks, continuation blocks and header back to the volume.
    bool deleteFile(uint32_t folderBlock);
    // Gives the data blocks, continuation blocks and header back to the
    // volume; for a file no folder lists any more.
    bool releaseBlocks();
    // The file's data blocks and continuation blocks, as opened.
    std::vector<uint32_t> const& dataBlocks() const { return blocks; }
    std::vector<uint32_t> const& continuationBlocks() const { return listBlocks; }
    // Renames the entry `oldName` of the volume's currentDir folder.
    bool rename(MCString const& oldName, MCString const& newName);

private:
    // Sets the object up over the header `stored` of `block`, at position 0.
    void standOn(RFSystem* target, Block const& stored, uint32_t block, std::vector<uint32_t> dataBlocks,
                 std::vector<uint32_t> continuations);
    // Data block `index` of the file, through the one-block cache.
    Block const* dataBlock(uint32_t index);
    // Copies up to `count` bytes from `offset` in data block `index` on,
    // out of the data blocks from there whose numbers follow one another,
    // taken together from the volume (viewBlocks); answers the bytes copied,
    // 0 when fewer than two blocks follow one another or a block is damaged.
    uint32_t readSpan(uint32_t index, uint32_t offset, uint32_t count, uint8_t* out);
    // Appends `left` bytes in new data blocks (and the continuation blocks
    // they need) and links them; the header is left to write().
    bool appendBlocks(uint8_t const* in, uint32_t left);
    // The number of continuation blocks a file of `dataBlocks` blocks has.
    static uint32_t listsFor(uint32_t dataBlocks);
    // Puts existing continuation block `list` into listBuffer (writing the
    // one there first when changed).
    bool loadList(uint32_t list);
    bool flushList();
    bool writeHeader();

    uint32_t nameHash = 0;
    uint32_t length = 0;
    // The header as last read or written.
    Block header{};
    uint32_t headerBlock = 0;
    // The block last transferred: the header, then data blocks.
    uint32_t currentBlock = 0;
    uint32_t mode = 0;
    PRBasic<RFSystem> volume;
    // The data block numbers in file order, one per 507 bytes of length.
    std::vector<uint32_t> blocks;
    // The continuation blocks in chain order.
    std::vector<uint32_t> listBlocks;
    uint32_t position = 0;
    uint32_t cachedBlock = RFSystem::kNone;
    Block cache{};
    // The continuation block being filled by write, written by flushList.
    Block listBuffer{};
    uint32_t listBufferIndex = RFSystem::kNone;
    bool listDirty = false;
    // The blocks one append takes, and their contents.
    std::vector<uint32_t> taken;
    std::vector<Block> staged;
};
