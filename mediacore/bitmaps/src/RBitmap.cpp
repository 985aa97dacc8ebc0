/*
 * Works out where the lines of a bitmap's colour, alpha and z channels lie in memory and owns the
 * one heap block behind them. The layout follows from the format and the base size, so setFormat
 * and setBaseSize drop the block before they compute it again. An owned block carries 32-bit line
 * offsets when the format has a line table, while a wrapped foreign image has a block of pointers
 * into the caller's buffers. Starts and strides count table entries with a table and bytes without
 * one.
 */
#include <mediacore/RBitmap.h>

#include <platform/MessageBox.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();

// Sizes are worked out in 64 bits and narrowed to ChannelLayout at the end, so that an image over
// the 32-bit limit is noticed instead of wrapping to a small size.
struct Layout64 {
    uint64_t bitsPerPixel = 0, planes = 0, lineBytes = 0, start = 0, planeStride = 0, lineStride = 0;
};

// Bits and planes of a channel that is not merged into the colour pixel.
void channelPlanes(uint16_t bits, uint16_t interleave, Layout64& out)
{
    if (bits == 0)
        return;
    if (interleave & kInterleaveChunky) {
        out.bitsPerPixel = bits;
        out.planes = 1;
    } else {
        out.bitsPerPixel = 8;
        out.planes = (bits + 7u) / 8u;
    }
}

// What a pointer table over foreign buffers was written from; it follows
// the table in its block, so it moves with the block wherever that goes.
// It has no padding, so two compare byte for byte.
struct TableSource {
    uint8_t* buffers[3];
    uint32_t steps[3];
    uint32_t starts[3];
    uint32_t lineStrides[3];
    uint32_t height;
};
static_assert(sizeof(TableSource) == 3 * sizeof(uint8_t*) + 10 * sizeof(uint32_t));

} // namespace

RBitmap::RBitmap()
{
    computeLayout();
}

RBitmap::RBitmap(const RBitmap& other) : RDListElem()
{
    // Needed before copyFrom: setFormat and setBaseSize return early when other has the default
    // values, and would then leave the layout uncomputed.
    computeLayout();
    copyFrom(other);
    changed = false;
}

RBitmap& RBitmap::operator=(const RBitmap& other)
{
    // copyFrom frees this block before it reads other's, so assigning a bitmap to itself must not
    // reach it.
    if (&other != this)
        copyFrom(other);
    markChanged();
    return *this;
}

RBitmap::~RBitmap()
{
    releaseMem();
}

void RBitmap::copyFrom(const RBitmap& other)
{
    name = other.name;
    name2 = other.name2;
    content = other.content;
    drawModes = other.drawModes;
    offset = other.offset;
    origSize = other.origSize;
    origOffset = other.origOffset;
    // Both setters free the block when they change something, so they run before the new block is
    // made. The releaseMem after them covers equal format and size, where they return early and
    // the old block would stay.
    setFormat(other.format);
    setBaseSize(other.baseSize);
    releaseMem();
    if (!other.mem)
        return;
    if (other.externalTable) {
        // Foreign lines are read into an owned block of this layout.
        createMem();
        if (mem)
            copyLinesFrom(other);
        return;
    }
    // Owned tables hold offsets: the block copies as it is.
    if (createSizedMem(other.memSize))
        std::memcpy(mem, other.mem, other.memSize);
}

// Expects equal format and base size in both bitmaps, since the plane counts and line lengths of
// this layout are applied to other as well.
void RBitmap::copyLinesFrom(const RBitmap& other)
{
    for (uint16_t channel = 0; channel < 3; ++channel) {
        const ChannelLayout& l = layouts[channel];
        for (uint32_t plane = 0; plane < l.planes; ++plane) {
            for (uint32_t y = 0; y < bitmapHeight; ++y)
                std::memcpy(getLineAdr(y, channel, plane), other.getLineAdr(y, channel, plane), l.lineBytes);
        }
    }
}

// Takes over a malloc or calloc block that releaseMem later frees. An earlier block is not freed
// here, so callers come with mem already null. For an external table, bytes leaves out the
// TableSource behind it.
void RBitmap::attach(uint8_t* block, uint32_t bytes, bool external)
{
    mem = block;
    memSize = bytes;
    externalTable = external;
    markChanged();
}

RBitmap& RBitmap::createMem()
{
    return createBlock(true);
}

RBitmap& RBitmap::createMemForOverwrite()
{
    return createBlock(false);
}

RBitmap& RBitmap::createBlock(bool zeroed)
{
    // An existing block stays with its contents, and a layout that is too large gets none, so
    // callers have to check for a block afterwards.
    if (mem || layoutTooLarge)
        return *this;
    // At least one byte, so that an empty layout still counts as created.
    const uint32_t bytes = std::max<uint32_t>(layoutSize, 1);
    auto* block = static_cast<uint8_t*>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (!block)
        return *this;
    attach(block, layoutSize, false);
    // Runs after attach, because it writes through mem and getTableBytes picks the entry size by
    // externalTable.
    writeLineTable();
    return *this;
}

// For blocks whose size depends on their contents, such as packed lines. It replaces the present
// block, and the new bytes are undefined until the caller has copied in the table and the data.
bool RBitmap::createSizedMem(uint32_t bytes)
{
    releaseMem();
    auto* block = static_cast<uint8_t*>(std::malloc(std::max<uint32_t>(bytes, 1)));
    if (!block)
        return false;
    attach(block, bytes, false);
    return true;
}

// Wraps up to three caller-owned buffers without copying pixels: the block gets one pointer per
// line. The buffers must live as long as the table is in use. A false return leaves the bitmap
// without a block.
bool RBitmap::setExternalMemory(uint8_t* color, uint32_t colorLineBytes, uint8_t* alpha, uint32_t alphaLineBytes,
                                uint8_t* zBuffer, uint32_t zLineBytes)
{
    const GfxFormat& f = format;
    bool wrappable = (f.getStruct() & kStructLineTable) && !layoutTooLarge && f.getGlobalPack() == 0
        && f.getColorPack() == 0 && f.getAlphaPack() == 0 && f.getZBufferPack() == 0;
    // One buffer and one step per channel can describe a single plane.
    for (const ChannelLayout& l : layouts)
        wrappable = wrappable && l.planes <= 1;
    const uint64_t entries = uint64_t(layouts[0].planes + layouts[1].planes + layouts[2].planes) * bitmapHeight;
    const uint64_t bytes = entries * sizeof(uint8_t*);
    if (!wrappable || bytes > kMax32) {
        releaseMem();
        return false;
    }
    // Start and stride are recorded too, because tables of equal size can still order their
    // entries differently.
    TableSource source{{color, alpha, zBuffer}, {colorLineBytes, alphaLineBytes, zLineBytes}, {}, {}, bitmapHeight};
    for (uint16_t channel = 0; channel < 3; ++channel) {
        source.starts[channel] = layouts[channel].start;
        source.lineStrides[channel] = layouts[channel].lineStride;
    }
    if (mem && externalTable && memSize == bytes) {
        // The block fits: the entries are written again only when they would
        // differ, and the bitmap counts as changed as with a new block.
        markChanged();
        if (std::memcmp(mem + bytes, &source, sizeof source) == 0)
            return true;
    } else {
        releaseMem();
        auto* block = static_cast<uint8_t*>(std::malloc(bytes + sizeof source));
        if (!block)
            return false;
        attach(block, static_cast<uint32_t>(bytes), true);
    }
    auto** table = reinterpret_cast<uint8_t**>(mem);
    for (uint16_t channel = 0; channel < 3; ++channel) {
        if (layouts[channel].planes == 0)
            continue;
        for (uint32_t y = 0; y < bitmapHeight; ++y)
            table[tableIndex(y, channel, 0)] = source.buffers[channel] + uint64_t(y) * source.steps[channel];
    }
    std::memcpy(mem + bytes, &source, sizeof source);
    return true;
}

void RBitmap::releaseMem()
{
    std::free(mem);
    mem = nullptr;
    memSize = 0;
    externalTable = false;
    markChanged();
}

void RBitmap::setFormat(const GfxFormat& newFormat)
{
    if (newFormat == format)
        return;
    releaseMem();
    format = newFormat;
    computeLayout();
}

void RBitmap::setBaseSize(const MSPoint& size)
{
    // layOut reads the size as unsigned, where -1 would become 4294967295; here (-5, 20) turns
    // into (0, 20).
    const MSPoint clamped(std::max<LONG>(size.x, 0), std::max<LONG>(size.y, 0));
    if (clamped == baseSize)
        return;
    releaseMem();
    baseSize = clamped;
    computeLayout();
}

void RBitmap::convertBaseSize(const MSPoint& size)
{
    if (size == baseSize)
        return;
    if (mem)
        platform::fatalExit("Not implemented yet:\nconvert bitmap size (scaling)");
    baseSize = size;
    computeLayout();
}

uint32_t RBitmap::getTableBytes() const
{
    if (!(format.getStruct() & kStructLineTable))
        return 0;
    const uint32_t entries = (layouts[0].planes + layouts[1].planes + layouts[2].planes) * bitmapHeight;
    return entries * static_cast<uint32_t>(externalTable ? sizeof(uint8_t*) : sizeof(uint32_t));
}

uint32_t RBitmap::tableIndex(uint32_t line, uint16_t channel, uint16_t plane) const
{
    const ChannelLayout& l = layouts[channel];
    return l.start + plane * l.planeStride + line * l.lineStride;
}

// Finds a line and the bytes that may be read from it. In an owned block these run to the block
// end, since the length of a packed line is not recorded; in a foreign buffer they are the plain
// line length. Arguments out of range give an empty span.
RBitmap::LineSpan RBitmap::lineSpan(uint32_t line, uint16_t channel, uint16_t plane) const
{
    const ChannelLayout& l = layouts[channel];
    if (!hasPixels() || channel > kChannelZBuffer || plane >= l.planes || line >= bitmapHeight)
        return {};
    const uint64_t index = tableIndex(line, channel, plane);
    if (externalTable)
        return {getLineAdr(line, channel, plane), l.lineBytes};
    uint64_t start = index;
    if (format.getStruct() & kStructLineTable) {
        if ((index + 1) * sizeof(uint32_t) > memSize)
            return {};
        uint32_t entry;
        std::memcpy(&entry, mem + index * sizeof(uint32_t), sizeof entry);
        start = entry;
    }
    if (start > memSize)
        return {};
    return {mem + start, static_cast<uint32_t>(memSize - start)};
}

void RBitmap::writeLineTable()
{
    if (!(format.getStruct() & kStructLineTable))
        return;
    // Data follows the table in this order: for each line its colour planes
    // and line-interleaved alpha and z planes; then the other alpha lines,
    // then the other z lines. Each entry lands at its layout index.
    uint32_t next = getTableBytes();
    // Example with two lines, 4 colour bytes and 2 separate alpha bytes per line: the table takes
    // 16 bytes, colour goes to 16 and 20, alpha to 24 and 26. Line-interleaved alpha gives colour
    // 16 and 22, alpha 20 and 26.
    auto put = [&](uint32_t y, uint16_t channel) {
        for (uint16_t p = 0; p < layouts[channel].planes; ++p) {
            const uint32_t index = tableIndex(y, channel, p);
            std::memcpy(mem + uint64_t(index) * sizeof(uint32_t), &next, sizeof next);
            next += layouts[channel].lineBytes;
        }
    };
    const bool alphaInLine = format.getAlphaInterleave() & kInterleaveLine;
    const bool zInLine = format.getZBufferInterleave() & kInterleaveLine;
    for (uint32_t y = 0; y < bitmapHeight; ++y) {
        put(y, kChannelColor);
        if (alphaInLine)
            put(y, kChannelAlpha);
        if (zInLine)
            put(y, kChannelZBuffer);
    }
    if (!alphaInLine) {
        for (uint32_t y = 0; y < bitmapHeight; ++y)
            put(y, kChannelAlpha);
    }
    if (!zInLine) {
        for (uint32_t y = 0; y < bitmapHeight; ++y)
            put(y, kChannelZBuffer);
    }
}

bool RBitmap::lineTableFits() const
{
    if (!(format.getStruct() & kStructLineTable))
        return memSize >= layoutSize;
    const uint32_t tableBytes = getTableBytes();
    if (memSize < tableBytes)
        return false;
    const uint16_t packs[3] = {format.getColorPack(), format.getAlphaPack(), format.getZBufferPack()};
    for (uint16_t channel = 0; channel < 3; ++channel) {
        const ChannelLayout& l = layouts[channel];
        // A packed line only needs to start inside the block; its reader stops
        // at the block end. Lines of 16-bit pixels start on an even offset.
        const uint64_t extent = packs[channel] == 0 ? l.lineBytes : 0;
        const uint32_t alignMask = packs[channel] == 0 && l.bitsPerPixel % 16 == 0 ? 1 : 0;
        for (uint32_t p = 0; p < l.planes; ++p) {
            for (uint32_t y = 0; y < bitmapHeight; ++y) {
                uint32_t entry;
                std::memcpy(&entry, mem + uint64_t(tableIndex(y, channel, static_cast<uint16_t>(p))) * sizeof(uint32_t),
                            sizeof entry);
                // An entry below tableBytes would point back into the table. The sum is 64-bit:
                // 4294967290 plus a 10-byte line gives 4294967300 and fails, where 32 bits would
                // wrap to 4.
                if (entry < tableBytes || entry + extent > memSize || (entry & alignMask))
                    return false;
            }
        }
    }
    return true;
}

void RBitmap::computeLayout()
{
    const uint32_t oldWidth = bitmapWidth;
    const uint32_t oldHeight = bitmapHeight;
    layOut();
    if (bitmapWidth != oldWidth || bitmapHeight != oldHeight)
        noteShownChange();
}

void RBitmap::layOut()
{
    for (ChannelLayout& l : layouts)
        l = ChannelLayout{};
    // These values stand if a check below returns early: an empty layout marked too large, for
    // which createBlock makes no memory.
    bitmapWidth = bitmapHeight = alignedWidth = 0;
    layoutSize = 0;
    layoutTooLarge = true;

    const GfxFormat& f = format;
    const uint64_t width = uint64_t(f.getZoomFactor()) * uint32_t(baseSize.x) / f.getZoomDivisor();
    const uint64_t height = uint64_t(f.getZoomFactor()) * uint32_t(baseSize.y) / f.getZoomDivisor();
    // An alignment of 0 is taken as 1.
    const uint64_t align = std::max<uint32_t>(f.getAlign(), 1);
    const uint64_t aligned = (width + align - 1) / align * align;
    if (aligned > kMax32 || height > kMax32)
        return;

    Layout64 l[3];
    channelPlanes(f.getColorBits(), f.getColorInterleave(), l[0]);
    const uint16_t bits[3] = {f.getColorBits(), f.getAlphaBits(), f.getZBufferBits()};
    const uint16_t interleave[3] = {f.getColorInterleave(), f.getAlphaInterleave(), f.getZBufferInterleave()};
    for (int c = 1; c < 3; ++c) {
        if (bits[c] == 0)
            continue;
        // A merged channel widens the colour pixel, as 24 chunky colour bits and 8 alpha bits make
        // 32, and keeps no planes of its own.
        if (interleave[c] & kInterleaveMerged) {
            l[0].bitsPerPixel += bits[c];
            l[0].planes = 1;
        } else {
            channelPlanes(bits[c], interleave[c], l[c]);
        }
    }
    for (Layout64& c : l)
        c.lineBytes = (c.bitsPerPixel * aligned + 7) / 8;

    const bool table = f.getStruct() & kStructLineTable;
    auto unit = [&](const Layout64& c) { return table ? uint64_t(1) : c.lineBytes; };
    const uint64_t h = height;
    uint64_t total = 0;
    if (l[0].planes > 0) {
        if (interleave[0] & kInterleaveAdjacentPlanes) {
            l[0].planeStride = unit(l[0]);
            l[0].lineStride = l[0].planes * unit(l[0]);
        } else {
            l[0].planeStride = h * unit(l[0]);
            l[0].lineStride = unit(l[0]);
        }
    }
    total = l[0].planes * h * unit(l[0]);
    // Line-interleaved channels go behind the colour of the same line and stretch its stride.
    // Without a table, lines of 4 colour, 2 alpha and 2 z bytes start at 0, 4 and 6 and share a
    // stride of 8.
    for (int c = 1; c < 3; ++c) {
        if (!(interleave[c] & kInterleaveLine))
            continue;
        l[c].start = l[0].start + l[0].lineStride;
        l[0].lineStride += l[c].planes * unit(l[c]);
        l[c].planeStride = unit(l[c]);
        total += l[c].planes * h * unit(l[c]);
    }
    // A second pass, because the colour stride is final once both channels have been added to it.
    for (int c = 1; c < 3; ++c) {
        if (interleave[c] & kInterleaveLine) {
            l[c].lineStride = l[0].lineStride;
            continue;
        }
        l[c].start = total;
        total += l[c].planes * h * unit(l[c]);
        if (interleave[c] & kInterleaveAdjacentPlanes) {
            l[c].planeStride = unit(l[c]);
            l[c].lineStride = l[c].planes * unit(l[c]);
        } else {
            l[c].planeStride = h * unit(l[c]);
            l[c].lineStride = unit(l[c]);
        }
    }

    uint64_t size = (l[0].planes * l[0].lineBytes + l[1].planes * l[1].lineBytes + l[2].planes * l[2].lineBytes) * h;
    if (table)
        size += (l[0].planes + l[1].planes + l[2].planes) * h * sizeof(uint32_t);
    if (size > kMax32)
        return;
    for (int c = 0; c < 3; ++c) {
        layouts[c] = ChannelLayout{static_cast<uint32_t>(l[c].bitsPerPixel), static_cast<uint32_t>(l[c].planes),
                                   static_cast<uint32_t>(l[c].lineBytes), static_cast<uint32_t>(l[c].start),
                                   static_cast<uint32_t>(l[c].planeStride), static_cast<uint32_t>(l[c].lineStride)};
    }
    bitmapWidth = static_cast<uint32_t>(width);
    bitmapHeight = static_cast<uint32_t>(height);
    alignedWidth = static_cast<uint32_t>(aligned);
    layoutSize = static_cast<uint32_t>(size);
    layoutTooLarge = false;
}
