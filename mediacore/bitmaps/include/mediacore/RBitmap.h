// The raster image of the engine: a GfxFormat, a base size, and one memory
// block holding the colour, alpha and z-buffer channels, owned by the bitmap
// or a table of line pointers over foreign memory (a locked surface, a DIB).
// Every sprite reaches the screen through blit. An RBitmap belongs to one
// thread at a time; the global tables it reads are immutable.
//
// Block layout. Each channel (0 colour, 1 alpha, 2 z) has a ChannelLayout.
// Without the line table (structFlags bit 0 clear) line y of plane p starts
// at mem + start + p x planeStride + y x lineStride. With it, that sum is an
// index into the table at the start of the block:
//  - an owned block holds one uint32_t per entry, the line's byte offset from
//    the block start (so the block can be copied, compressed and stored as it
//    is; entries = (colour + alpha + z planes) x stored height, data after);
//  - a block over foreign memory (setExternalMemory) holds one uint8_t* per
//    entry (memSize covers just these) and, past them, what the table was
//    written from; it never leaves memory.
// getLineAdr resolves both. Lines of a run-length packed channel have their
// packed length; readers of such lines stay inside the block.
#pragma once

#include <mediacore/GfxFormat.h>

#include <corelib/MSRect.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <atomic>
#include <cstdint>
#include <cstring>

class IFile;
class RiffFile;

struct ChannelLayout {
    uint32_t bitsPerPixel = 0; // of one plane; 0 when absent or merged into colour
    uint32_t planes = 0;
    uint32_t lineBytes = 0;    // (bitsPerPixel x alignedWidth + 7) / 8
    uint32_t start = 0;        // byte offset, or table index with the line table
    uint32_t planeStride = 0;
    uint32_t lineStride = 0;
};

constexpr uint16_t kChannelColor = 0;
constexpr uint16_t kChannelAlpha = 1;
constexpr uint16_t kChannelZBuffer = 2;

// How the lines of one plane of a channel are found, resolved once for many
// look-ups: the block, the plane's first entry, the step per line and the
// block's kind.
class LineIndex {
public:
    enum class Kind : uint8_t { Direct, OffsetTable, PointerTable };

    LineIndex(uint8_t* mem, uint32_t first, uint32_t step, Kind kind) : mem(mem), first(first), step(step), kind(kind) {}

    uint8_t* at(uint32_t line) const
    {
        const uint32_t index = first + line * step;
        if (kind == Kind::Direct)
            return mem + index;
        if (kind == Kind::PointerTable)
            return reinterpret_cast<uint8_t* const*>(mem)[index];
        uint32_t entry;
        std::memcpy(&entry, mem + uint64_t(index) * sizeof(uint32_t), sizeof entry);
        return mem + entry;
    }

private:
    uint8_t* mem;
    uint32_t first;
    uint32_t step;
    Kind kind;
};

class RBitmap : public RDListElem {
public:
    RBitmap();
    // Copies attributes, format, size and pixels; a copy of a bitmap over
    // foreign memory owns a block of its layout with the same pixels.
    RBitmap(const RBitmap& other);
    RBitmap& operator=(const RBitmap& other);
    ~RBitmap() override;

    // Attaches a zeroed block for the format and size unless memory is
    // attached; a layout that does not fit 32 bits gets no block.
    RBitmap& createMem();
    // As createMem, but the block is left uninitialised (the line table
    // aside): for readers that write every byte of it themselves.
    RBitmap& createMemForOverwrite();
    // Replaces the memory by an uninitialised owned block of that size.
    bool createSizedMem(uint32_t bytes);
    // Wraps foreign buffers: a pointer table stepping through each by its line
    // length. Needs the line table, one plane per channel and no packing.
    // A bitmap that already wraps buffers by a table of the same size keeps
    // its block, and the table itself when buffers, steps and layout are the
    // same.
    bool setExternalMemory(uint8_t* color, uint32_t colorLineBytes, uint8_t* alpha, uint32_t alphaLineBytes,
                           uint8_t* zBuffer, uint32_t zLineBytes);
    void releaseMem();

    // A different format or size drops the memory.
    void setFormat(const GfxFormat& newFormat);
    void setBaseSize(const MSPoint& size);
    // Without memory as setBaseSize (no clamp); with memory a caller error.
    void convertBaseSize(const MSPoint& size);

    const GfxFormat& getFormat() const { return format; }
    bool isCreated() const { return mem != nullptr; }
    uint32_t getMemSize() const { return memSize; }
    uint8_t* getMemPtr() const { return mem; }
    MSPoint getBaseSize() const { return baseSize; }
    MSPoint getBitmapSize() const { return MSPoint(static_cast<LONG>(bitmapWidth), static_cast<LONG>(bitmapHeight)); }
    uint32_t getAlignedWidth() const { return alignedWidth; }
    const ChannelLayout& getLayout(uint16_t channel) const { return layouts[channel]; }
    // Bytes of the line table (0 without one).
    uint32_t getTableBytes() const;
    // Address of a line of a plane of a channel; no range check.
    uint8_t* getLineAdr(uint32_t line, uint16_t channel, uint16_t plane) const
    {
        return lineIndex(channel, plane).at(line);
    }
    // The look-up of getLineAdr for one plane of a channel, valid until the
    // block or the layout changes.
    LineIndex lineIndex(uint16_t channel, uint16_t plane) const
    {
        const ChannelLayout& l = layouts[channel];
        const LineIndex::Kind kind = !(format.getStruct() & kStructLineTable) ? LineIndex::Kind::Direct
                                     : externalTable                          ? LineIndex::Kind::PointerTable
                                                                              : LineIndex::Kind::OffsetTable;
        return LineIndex(mem, l.start + plane * l.planeStride, l.lineStride, kind);
    }

    bool isChanged() const { return changed; }
    void setChanged(bool value)
    {
        if (value)
            markChanged();
        else
            changed = false;
    }
    // A sprite shows this bitmap: from now on its changes move shownChanges.
    // Sticky, as sprites keep answers that rest on the bitmap without being
    // told when they let it go.
    void markShown() { shown.store(true, std::memory_order_relaxed); }
    // A count that moves whenever a bitmap some sprite shows is marked
    // changed (from unchanged) or changes its size: answers resting on such
    // bitmaps hold while it stands still. A bitmap belongs to the thread that
    // draws it; the count is atomic so a frame may read it anywhere.
    static uint64_t shownChanges() { return shownChangeCount.load(std::memory_order_relaxed); }

    const MString& getName() const { return name; }
    void setName(const MCString& value) { name = value; }
    const MString& getName2() const { return name2; }
    void setName2(const MCString& value) { name2 = value; }
    uint32_t getContent() const { return content; }
    void setContent(uint32_t value) { content = value; }
    uint32_t getDrawModes() const { return drawModes; }
    void setDrawModes(uint32_t value) { drawModes = value; }
    MSPoint getOffset() const { return offset; }
    void setOffset(const MSPoint& value) { offset = value; }
    MSPoint getOrigSize() const { return origSize; }
    void setOrigSize(const MSPoint& value) { origSize = value; }
    MSPoint getOrigOffset() const { return origOffset; }
    void setOrigOffset(const MSPoint& value) { origOffset = value; }
    // True while names, content, draw modes, offsets and original size are
    // those of a new bitmap and no sprite has shown it.
    bool hasNewAttributes() const
    {
        return name.strLen() == 0 && name2.strLen() == 0 && content == 0 && drawModes == 0 && offset == MSPoint()
            && origSize == MSPoint() && origOffset == MSPoint() && !shown.load(std::memory_order_relaxed);
    }

    // Global packing of the whole block (0 none, 3 bit stream, 5 bit stream of
    // 16-bit differences): undoes the current one, then applies the new one.
    // Undoing accepts only a block of this layout's size whose line table stays
    // inside it; otherwise the bitmap is left without memory.
    void packData(uint16_t globalPack);
    // Writes one unpacked line into target at its line address, packed with
    // the target channel's line pack; the bytes written, 0 when it does not
    // fit in the target block.
    uint32_t packLine(RBitmap* target, uint32_t line, uint16_t channel, uint16_t plane, const uint8_t* source);
    // Writes the unpacked lineBytes of a line; false (zeros written) when the
    // line cannot be read, and a line of bad codes is cut where they start.
    bool unpackLine(uint32_t line, uint16_t channel, uint16_t plane, uint8_t* destination) const;

    // Moves the raw channels of a bitmap of the same channel formats,
    // unpacking run-length lines; channels the source lacks are filled.
    void copy(const MSRect& targetRect, RBitmap* source, const MSRect& sourceRect);
    // Scrolls a 5-6-5 bitmap in place.
    void shift(const MSPoint& offset);
    // Colours are 0x00BBGGRR; the top byte is ignored.
    void fillArea(const MSRect& rect, uint32_t colour, int32_t alpha, float z);
    void clearArea(const MSRect& rect, uint32_t colour, int32_t value, float z);

    // Draws a rectangle of source into a rectangle of this bitmap with a
    // constant alpha (clamped to 0..255) and, for z targets, a z value.
    void blit(const MSRect& targetRect, RBitmap* source, const MSRect& sourceRect, int32_t alpha, float z);
    // The same blit drawn only inside `part` of the target: each pixel there
    // takes the source pixel the whole blit gives it, so a blit drawn part by
    // part equals the whole one however it is cut.
    void blit(const MSRect& targetRect, RBitmap* source, const MSRect& sourceRect, int32_t alpha, float z,
              const MSRect& part);

    // Replicators: a row member applies the source line at sourcePoint to
    // every line of the area; a column member applies, for line i, the source
    // pixel (sourcePoint.x, sourcePoint.y + i) across the width.
    void blit_row_hicolor_hicolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size);
    void blit_column_hicolor_hicolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size);
    void blit_row_hicolor_hicolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size,
                                        uint8_t alpha);
    void blit_column_hicolor_hicolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size,
                                           uint8_t alpha);
    void blit_row_hicoloralpha_hicolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                             const MSPoint& size, uint8_t alpha);
    void blit_column_hicoloralpha_hicolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                const MSPoint& size, uint8_t alpha);
    void blit_row_hicolor_hicolor15(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size);
    void blit_column_hicolor_hicolor15(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size);
    void blit_row_hicolor_hicolor15_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size,
                                          uint8_t alpha);
    void blit_column_hicolor_hicolor15_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                             const MSPoint& size, uint8_t alpha);
    void blit_row_truecolor_truecolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size);
    void blit_column_truecolor_truecolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size);
    void blit_row_truecolor_truecolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                            const MSPoint& size, uint8_t alpha);
    void blit_column_truecolor_truecolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                               const MSPoint& size, uint8_t alpha);
    void blit_row_truecoloralpha_truecolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp, const MSPoint& size);
    void blit_column_truecoloralpha_truecolor(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                              const MSPoint& size);
    void blit_row_truecoloralpha_truecolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                 const MSPoint& size, uint8_t alpha);
    void blit_column_truecoloralpha_truecolor_alpha(const MSPoint& tp, RBitmap* src, const MSPoint& sp,
                                                    const MSPoint& size, uint8_t alpha);

    // A line of a channel and plane with the bytes that follow it in the
    // block; empty when the line lies outside the block.
    struct LineSpan {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
    };
    LineSpan lineSpan(uint32_t line, uint16_t channel, uint16_t plane) const;
    // The pixels are addressable: memory attached and no global pack.
    bool hasPixels() const { return mem && format.getGlobalPack() == 0; }

    // Format conversion.
    // Turns the pixels into the target format in place: colour by way of
    // 24-bit colour, alpha and z by the channel rules, then the target's
    // layout and packing. An equal format does nothing; without memory only
    // the format is taken; modes alone convert no pixel. A zoom is not
    // resampled: the target's stored size keeps the pixels that both sizes
    // share and 0 elsewhere. Pixels past the stored width become 0. A 32-bit
    // mapping coordinate becomes its fraction (x - floor(x)) x 256. A pair
    // without a rule is a caller error: message box, non-zero exit. When the
    // new block cannot be allocated the memory is freed and the format kept.
    RBitmap& convertFormat(const GfxFormat& target);

    // Pixel access and image attributes.
    // Reads of points outside the stored size touch no memory. The raw value
    // of plane 0 of a channel (packed lines are walked); 0 without memory.
    uint32_t getChannel(const MSPoint& p, uint16_t channel) const;
    // 0x00BBGGRR; 0x02000000 outside or without colour; 5-6-5 with bit
    // replication, 24-bit as stored, 0 for other depths.
    uint32_t getPixel(const MSPoint& p) const;
    // The value of a separate chunky alpha channel, else 0 (merged alpha too).
    uint32_t getAlpha(const MSPoint& p) const;
    uint32_t getZBuffer(const MSPoint& p) const;
    // The expanded depth of a 16-bit z, else 0.0.
    float getZBufferF(const MSPoint& p) const;
    // Writes colour (depths 15, 16, 24, with any merged alpha), a separate
    // alpha and z (16-bit compressed or 32-bit float). Points outside and a
    // bitmap without memory write nothing; other depths and packed lines are
    // caller errors (message box, non-zero exit).
    RBitmap& setPixel(const MSPoint& p, uint32_t color, uint32_t alpha, float z);
    // Equal formats, equal non-zero memory sizes and equal blocks (line table
    // entries are offsets, so copies compare equal); a bitmap over foreign
    // memory compares line by line.
    bool isEqual(const RBitmap* other) const;
    // A copy of source in standard format 7 with every colour pixel black.
    void calculateShadowBitmap(RBitmap* source);
    // The stretches keep the border strips and resample the middle strip by
    // nearest neighbour: middle pixel i of the new size takes middle pixel
    // i x oldMiddle / newMiddle (truncated) of the old one; borders wider
    // than the image are cut to it.
    void stretchBitmapInX(int32_t newWidth, int32_t left, int32_t right);
    void stretchBitmapInY(int32_t newHeight, int32_t top, int32_t bottom);
    void stretchBitmap(MSPoint newSize, MSPoint first, MSPoint last, bool force);
    void stretchBitmapFrom(RBitmap* source, MSPoint newSize, MSPoint first, MSPoint last, bool force);
    // Moves lines first to end - 1 so that first lands on target, in every
    // channel and plane; lines outside the image are not moved. Unpacked
    // layouts only (otherwise a warning and nothing moves).
    void scrollY(int32_t first, int32_t end, int32_t target);
    // Draws texture into this 5-6-5 bitmap through a mapping bitmap: its
    // colour byte is the coverage, its alpha and z bytes the texture's U and
    // V as fractions x 256 of the texture's width and height (wrapping). The
    // texel is the bilinear mix of the four texels around
    // (U x width / 256, V x height / 256) with weights in 1/256 steps, blended
    // onto the pixel at the 5-bit level of the coverage through the colour
    // tables. Unequal rectangle sizes and a packed texture are caller errors.
    void map(const MSRect& target, RBitmap* texture, RBitmap* mapping, const MSRect& mappingRect);

    // Crop and optimisation.
    // The smallest rectangle of visible pixels over the stored size: alpha not
    // 0 (merged alpha read from the pixel); every pixel without alpha.
    MSRect getMinRect() const;
    // The same for a mapping bitmap: pixels whose colour byte is not 0.
    MSRect getMinRectMapping() const;
    // Keeps the part inside rect (cut to the image) in the same format. The
    // first crop stores the uncropped base size and offset; every crop adds
    // its corner to the offset, so offset - origOffset is where the content
    // lies in the uncropped image.
    void crop(const MSRect& rect);
    MSRect autoCrop();
    MSRect autoCropMapping();
    // Crop, then standard format 15 (with alpha) or 14. The flag has no
    // meaning of its own and is not used.
    MSRect autoOptimizeHiColor(bool flag);
    // Crop, then standard format 17 (with alpha) or 16.
    MSRect autoOptimizeHiColorZ();
    // Crop, then the same channels with byte run-length packed lines.
    MSRect autoOptimizeMapping();
    // With linear, 3-bit coded or no alpha: 5-6-5 without z goes to
    // autoOptimizeHiColor, any colour with a 0x202 z to autoOptimizeHiColorZ;
    // a mapping bitmap to autoOptimizeMapping. Anything else (24-bit colour
    // without z among it) is left as it is and gives the whole stored area.
    MSRect autoOptimize(bool flag);
    // Undoes crops: a cleared standard-format-7 image of the uncropped size
    // with the content at offset - origOffset, the offset back at origOffset
    // (the uncropped size and offset stay). Without an uncropped size it only
    // releases the memory.
    void enlarge();

    // Image files (ImageFiles.h: the types, readers, caps and final formats).
    bool loadRIFF(RiffFile* file);
    bool loadData(RiffFile* file, uint32_t length);
    bool saveImage(IFile* file);
    bool saveImage(const MCString& path);
    bool writeRIFF(RiffFile* file);
    bool writeBasicChunks(RiffFile* file);
    bool writeData(RiffFile* file);
    bool loadImage(const MCString& name);
    bool loadImage(IFile* file, const MCString& name);
    static int32_t getImageType(const MCString& name, IFile& file);
    static bool getImageData(const MCString& name, int32_t& width, int32_t& height, int32_t& depth,
                             int32_t& extra);
    static bool getImageData(IFile* file, const MCString& name, int32_t& width, int32_t& height, int32_t& depth,
                             int32_t& extra);
    bool saveImageAsBMP(IFile* file);
    bool saveImageAsJPeg(IFile* file, int32_t quality);

private:
    // Recomputes the layout; a new size of a shown bitmap moves shownChanges.
    void computeLayout();
    void layOut();
    // Sets the changed flag; the first change of a shown bitmap since the
    // flag was cleared moves shownChanges.
    void markChanged()
    {
        if (!changed)
            noteShownChange();
        changed = true;
    }
    void noteShownChange()
    {
        if (shown.load(std::memory_order_relaxed))
            shownChangeCount.fetch_add(1, std::memory_order_relaxed);
    }
    void copyFrom(const RBitmap& other);
    // Copies every line of a bitmap of the same layout into this one's block.
    void copyLinesFrom(const RBitmap& other);
    void writeLineTable();
    RBitmap& createBlock(bool zeroed);
    bool lineTableFits() const;
    // Sets the format's packs and recomputes the layout. An unpacked block
    // that is new (just unpacked) or whose lines the normalised fields moved
    // is released unless it matches the layout.
    void setPackKeepingFit(const uint16_t linePacks[3], uint16_t globalPack, bool newBlock);
    uint32_t tableIndex(uint32_t line, uint16_t channel, uint16_t plane) const;
    void attach(uint8_t* block, uint32_t bytes, bool external);
    // Takes the format, base size and block of other, which is left with this
    // bitmap's former block.
    void takeImage(RBitmap& other);

    GfxFormat format;
    MString name;
    MString name2;
    uint32_t content = 0;
    uint32_t drawModes = 0;
    MSPoint offset;
    MSPoint origSize;
    MSPoint origOffset;
    MSPoint baseSize;
    uint32_t bitmapWidth = 0;
    uint32_t bitmapHeight = 0;
    uint32_t alignedWidth = 0;
    ChannelLayout layouts[3];
    // Size of the block createMem makes; 0 with layoutTooLarge.
    uint32_t layoutSize = 0;
    bool layoutTooLarge = false;
    uint8_t* mem = nullptr;
    uint32_t memSize = 0;
    bool externalTable = false;
    bool changed = false;
    // Of this object, not of its image: copies and assignments keep it.
    std::atomic<bool> shown{false};
    static inline std::atomic<uint64_t> shownChangeCount{0};
};
