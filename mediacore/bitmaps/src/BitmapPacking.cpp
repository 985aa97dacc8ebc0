// Line packing (run-length per line of a channel) and global packing of the
// whole block through the base library's bit-stream compressor.

#include <mediacore/RBitmap.h>

#include "LineAccess.h"
#include "RunLength.h"

#include <corelib/Compressor.h>
#include <platform/MessageBox.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

// Changes the global pack in two steps: an existing pack 3 or 5 is undone first, then the
// requested one is applied to the plain block. The line packs are read at the start and set again
// each time, because setPack takes all four values together.
void RBitmap::packData(uint16_t globalPack)
{
    if (mem && externalTable) {
        // Foreign lines are packed from an owned copy of their pixels.
        RBitmap owned(*this);
        // Block, size and ownership flag have to change places together. Afterwards this bitmap
        // holds the owned copy, and `owned` takes the foreign block with its flag out of scope.
        std::swap(mem, owned.mem);
        std::swap(memSize, owned.memSize);
        std::swap(externalTable, owned.externalTable);
        markChanged();
    }
    const uint16_t current = format.getGlobalPack();
    const uint16_t keep[3] = {format.getColorPack(), format.getAlphaPack(), format.getZBufferPack()};
    if (mem && (current == 3 || current == 5)) {
        Compressor unpacker;
        // The decompressor takes a signed 32-bit length, so a larger block counts as failed. After
        // a failure the bitmap is left without pixels.
        const bool ok = memSize <= uint32_t(std::numeric_limits<int32_t>::max())
            && (current == 3 ? unpacker.decompressZnBit(mem, static_cast<int32_t>(memSize))
                             : unpacker.decompressZnBitDiff2(mem, static_cast<int32_t>(memSize)));
        releaseMem();
        if (ok) {
            const auto size = static_cast<uint32_t>(unpacker.getLen());
            uint8_t* block = unpacker.getMemPtr();
            // Length and pointer are read before forgetMem, which makes the compressor give up the
            // block that attach takes over.
            unpacker.forgetMem();
            attach(block, size, false);
        }
        // Describes the block as unpacked before the next step. This can release a block that does
        // not fit the layout, which is why mem is tested again below.
        setPackKeepingFit(keep, 0, true);
    }
    if (mem && (globalPack == 3 || globalPack == 5) && memSize <= uint32_t(std::numeric_limits<int32_t>::max())) {
        Compressor packer;
        if (globalPack == 3)
            packer.compressZnBit(mem, static_cast<int32_t>(memSize));
        else
            packer.compressZnBitDiff2(mem, static_cast<int32_t>(memSize));
        const auto size = static_cast<uint32_t>(packer.getLen());
        uint8_t* block = packer.getMemPtr();
        packer.forgetMem();
        // The old block is the input of the compressor, so it may go only after the packing is
        // finished.
        releaseMem();
        attach(block, size, false);
    }
    setPackKeepingFit(keep, globalPack, false);
}

// Sets the packs, recomputes the layout and drops the pixels if the block no longer matches it.
// newBlock forces the check even when the layout did not move, since an unpacked block may come
// out with an unexpected length.
void RBitmap::setPackKeepingFit(const uint16_t linePacks[3], uint16_t globalPack, bool newBlock)
{
    // The setter normalises the other fields, which can move the lines.
    const uint16_t structFlags = format.getStruct();
    ChannelLayout before[3];
    std::copy(std::begin(layouts), std::end(layouts), before);
    format.setPack(linePacks[0], linePacks[1], linePacks[2], globalPack);
    computeLayout();
    const bool moved = structFlags != format.getStruct() || std::memcmp(before, layouts, sizeof before) != 0;
    // A globally packed block is not checked: its size says nothing about the layout.
    if (!mem || globalPack != 0 || !(moved || newBlock))
        return;
    // An unpacked block has exactly the layout's size; the line table of any
    // block must stay inside it.
    const bool linePacked = format.getColorPack() != 0 || format.getAlphaPack() != 0 || format.getZBufferPack() != 0;
    if ((!linePacked && memSize != layoutSize) || !lineTableFits())
        releaseMem();
}

// Stores one line in the target's existing slot and returns the bytes written. 0 stands for
// refusal: no target, no slot, a pack this method cannot write, or a result larger than the slot.
uint32_t RBitmap::packLine(RBitmap* target, uint32_t line, uint16_t channel, uint16_t plane, const uint8_t* source)
{
    if (!target)
        return 0;
    const LineSpan span = target->lineSpan(line, channel, plane);
    if (!span.data)
        return 0;
    const uint32_t lineBytes = target->layouts[channel].lineBytes;
    auto* at = const_cast<uint8_t*>(span.data);
    std::vector<uint8_t> packed;
    switch (channelPack(target->format, channel)) {
    case 0:
        if (span.size < lineBytes)
            return 0;
        if (lineBytes > 0)
            std::memcpy(at, source, lineBytes);
        return lineBytes;
    case 1:
        encodeRunLength<uint8_t>(source, lineBytes, packed);
        break;
    case 2:
        encodeRunLength<uint16_t>(source, lineBytes / 2, packed);
        break;
    default:
        return 0;
    }
    // The line is packed into a temporary vector first, so one that turns out too long leaves the
    // slot as it was.
    if (packed.size() > span.size)
        return 0;
    if (!packed.empty())
        std::memcpy(at, packed.data(), packed.size());
    return static_cast<uint32_t>(packed.size());
}

// Fills the destination with exactly lineBytes bytes whatever the block holds: bytes that could
// not be read become 0, and the result is true only for a complete line. Only an unknown channel
// returns without touching the destination.
bool RBitmap::unpackLine(uint32_t line, uint16_t channel, uint16_t plane, uint8_t* destination) const
{
    if (channel > kChannelZBuffer)
        return false;
    const uint32_t lineBytes = layouts[channel].lineBytes;
    const LineSpan span = lineSpan(line, channel, plane);
    uint32_t done = 0;
    if (span.data) {
        switch (channelPack(format, channel)) {
        case 0:
            done = std::min(lineBytes, span.size);
            if (done > 0)
                std::memcpy(destination, span.data, done);
            break;
        case 1:
            done = RunLengthReader<uint8_t>(span.data, span.size, lineBytes).read(destination, lineBytes);
            break;
        case 2:
            // The reader counts 16-bit units, while `done` counts bytes.
            done = 2 * RunLengthReader<uint16_t>(span.data, span.size, lineBytes / 2).read(destination, lineBytes / 2);
            break;
        case 4:
            done = decodeZeroRuns(span.data, span.size, destination, lineBytes);
            break;
        default:
            platform::fatalExit("Not implemented yet:\nsome packing algorithms");
        }
    }
    if (done < lineBytes)
        std::memset(destination + done, 0, lineBytes - done);
    return span.data && done == lineBytes;
}
