// The "GFXF" chunk: a 46-byte big-endian head of the format's fields in
// declaration order, then the palette entries (red, green, blue, flags).

#include <mediacore/GfxFormat.h>

#include <vaultfs/RiffFile.h>

namespace {

// Version 2, eight channel fields 16, four structure fields 8, alignment 4, six pack and zoom
// fields 12 and the palette count 4 bytes: 46 in all. A new field changes this size and needs a
// new version.
constexpr int32_t kHeadSize = 46;
constexpr uint16_t kVersion = 3;
constexpr uint32_t kMaxPaletteEntries = 256;

uint16_t u16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t u32At(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
// Moves the caller's pointer on, so successive puts fill the head in order.
void putU16(uint8_t*& p, uint16_t v)
{
    *p++ = static_cast<uint8_t>(v >> 8);
    *p++ = static_cast<uint8_t>(v);
}
void putU32(uint8_t*& p, uint32_t v)
{
    putU16(p, static_cast<uint16_t>(v >> 16));
    putU16(p, static_cast<uint16_t>(v));
}

// Packs 3 and 5 are accepted for globalPack alone, as normalize clears them from a channel.
bool channelPackLoadable(uint16_t pack) { return pack <= 2; }

} // namespace

// Guards against field values from a file that the setters would not have produced, as loadRIFF
// fills the fields directly.
bool GfxFormat::isLoadable() const
{
    if (colorBits > 32 || alphaBits > 32 || zBufferBits > 32 || colorDepth > 32 || alphaDepth > 32
        || zBufferDepth > 32)
        return false;
    if (align < 1 || align > 64 || zoomDivisor == 0)
        return false;
    if (!channelPackLoadable(colorPack) || !channelPackLoadable(alphaPack) || !channelPackLoadable(zBufferPack))
        return false;
    if (globalPack != 0 && globalPack != 3 && globalPack != 5)
        return false;
    // Packed lines have their own lengths and are found only through the table.
    if ((colorPack | alphaPack | zBufferPack) != 0 && !(structFlags & kStructLineTable))
        return false;
    if (palette && palette->getNumEntries() > kMaxPaletteEntries)
        return false;
    // The setters' normal form: the engine writes no other, and the layout
    // of a block must not change when a later setter normalises the fields.
    GfxFormat normal = *this;
    normal.normalize();
    return normal == *this;
}

// Everything is read into f and assigned to this format only at the end, so a failed load leaves
// it unchanged, though the file position may have moved.
bool GfxFormat::loadRIFF(RiffFile* file)
{
    uint8_t head[kHeadSize];
    if (!file || file->getLength() < kHeadSize || !file->read(head, kHeadSize))
        return false;
    const uint16_t version = u16At(head);
    if (version == 0 || version > kVersion) {
        EMSG("(GfxFormat::loadRIFF) unsupported GFXF version %d", version);
        return false;
    }
    GfxFormat f;
    const uint8_t* p = head + 2;
    uint16_t* const before[] = {&f.colorDepth,  &f.colorBits,   &f.alphaDepth,   &f.alphaBits,
                                &f.alphaMode,   &f.zBufferDepth, &f.zBufferBits, &f.zBufferMode};
    for (uint16_t* field : before) {
        *field = u16At(p);
        p += 2;
    }
    // Earlier versions numbered the alpha and z modes differently.
    if (version == 1) {
        // The else matters: the second test must not see a value that the first has just
        // rewritten.
        if (f.alphaMode == 1)
            f.alphaMode = kAlphaLinear;
        else if (f.alphaMode == 2)
            f.alphaMode = kAlphaCode3;
        if (f.zBufferMode == 1)
            f.zBufferMode = kZDepth;
    } else if (version == 2 && f.zBufferMode == 0x201) {
        f.zBufferMode = kZDepth;
    }
    uint16_t* const interleaves[] = {&f.structFlags, &f.colorInterleave, &f.alphaInterleave, &f.zBufferInterleave};
    for (uint16_t* field : interleaves) {
        *field = u16At(p);
        p += 2;
    }
    f.align = u32At(p);
    p += 4;
    uint16_t* const after[] = {&f.colorPack,   &f.alphaPack,  &f.zBufferPack,
                               &f.globalPack, &f.zoomFactor, &f.zoomDivisor};
    for (uint16_t* field : after) {
        *field = u16At(p);
        p += 2;
    }
    const uint32_t count = u32At(p);
    // Checked before reading, because the entries go into a fixed array of 256.
    if (count > kMaxPaletteEntries)
        return false;
    // A chunk without palette entries keeps the palette this format already has, and classify then
    // counts it as present.
    f.palette = palette;
    if (count > 0) {
        PalEntry entries[kMaxPaletteEntries];
        if (!file->read(entries, static_cast<int32_t>(count * sizeof(PalEntry))))
            return false;
        f.palette = globalPalettes.getPalette(count, entries, false);
    }
    // The standard number is not stored in the chunk, so it is worked out from the loaded fields.
    f.classify();
    if (!f.isLoadable())
        return false;
    *this = f;
    return true;
}

// The fields must be put in exactly the order in which loadRIFF takes them. A failed write returns
// false with the chunk already created and perhaps partly filled.
bool GfxFormat::writeRIFF(RiffFile* file) const
{
    if (!file || !file->createChunk("GFXF"))
        return false;
    uint8_t head[kHeadSize];
    uint8_t* p = head;
    putU16(p, kVersion);
    for (uint16_t v : {colorDepth, colorBits, alphaDepth, alphaBits, alphaMode, zBufferDepth, zBufferBits,
                       zBufferMode, structFlags, colorInterleave, alphaInterleave, zBufferInterleave})
        putU16(p, v);
    putU32(p, align);
    for (uint16_t v : {colorPack, alphaPack, zBufferPack, globalPack, zoomFactor, zoomDivisor})
        putU16(p, v);
    // Without a palette the count is 0 and the chunk ends after the head. loadRIFF refuses a count
    // above 256.
    const uint32_t count = palette ? palette->getNumEntries() : 0;
    putU32(p, count);
    if (!file->write(head, kHeadSize))
        return false;
    // Entries are written one by one without gaps, since loadRIFF reads them back as one block of
    // count * sizeof(PalEntry) bytes.
    for (uint32_t i = 0; i < count; ++i) {
        const PalEntry e = palette->getEntry(i);
        if (!file->write(&e, sizeof e))
            return false;
    }
    return true;
}
