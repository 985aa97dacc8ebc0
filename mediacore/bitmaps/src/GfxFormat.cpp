/*
 * Describes how a bitmap's colour, alpha and z channels are stored, and recognises the standard
 * layouts among such descriptions. Setters change a few fields and then call classify, which keeps
 * stdGfxFormat in step with them; those that touch interleaves or packs call normalize first to
 * remove contradictory settings. setStdGfxFormat goes from a number to the fields, and
 * setStdStruct from the channels to an unpacked layout. Two functions outside the class convert z
 * values between float and 16 bits.
 */
#include <mediacore/GfxFormat.h>

#include <bit>
#include <iterator>

namespace {

// depth counts the bits that carry data and bits the storage they take, as in 15 of 16 for 5-5-5.
// Equality covers the mode too.
struct Channel {
    uint16_t depth, bits, mode;
    constexpr bool operator==(const Channel&) const = default;
};

struct StdRow {
    Channel color;
    bool palette;
    Channel alpha;
    Channel z;
    uint16_t ci, ai, zi, structFlags;
    uint16_t colorPack, alphaPack, zPack;
    uint32_t align;
};

constexpr Channel kNone{0, 0, 0};
constexpr Channel kPal{8, 8, 0};
constexpr Channel kTrue{24, 24, 0};
constexpr Channel kHi{16, 16, 0};
constexpr Channel kHi15{15, 16, 0};
constexpr Channel kCode3{3, 8, kAlphaCode3};
constexpr Channel kLinear{8, 8, kAlphaLinear};
constexpr Channel kDepth{16, 16, kZDepth};

// Row id - 1 is standard format id.
constexpr StdRow kStdRows[] = {
    {kNone, false, kNone, kNone, 0, 0, 0, 0, 0, 0, 0, 4},                     // 1 empty
    {kPal, true, kNone, kNone, 2, 0, 0, 1, 0, 0, 0, 4},                       // 2 palette
    {kPal, true, kCode3, kNone, 2, 6, 0, 1, 0, 0, 0, 4},                      // 3 palette, 3-bit alpha
    {kTrue, false, kNone, kNone, 2, 0, 0, 1, 0, 0, 0, 4},                     // 4 24-bit
    {kTrue, false, kLinear, kNone, 2, 8, 0, 1, 0, 0, 0, 4},                   // 5 24-bit, merged alpha
    {kHi, false, kNone, kNone, 2, 0, 0, 1, 0, 0, 0, 4},                       // 6 5-6-5
    {kHi, false, kLinear, kNone, 2, 6, 0, 1, 0, 0, 0, 4},                     // 7 5-6-5, alpha lines
    {kHi, false, kNone, kDepth, 2, 0, 6, 1, 0, 0, 0, 4},                      // 8 5-6-5, z lines
    {kHi, false, kLinear, kDepth, 2, 6, 6, 1, 0, 0, 0, 4},                    // 9 5-6-5, alpha and z
    {kPal, true, kNone, kNone, 2, 0, 0, 1, 1, 0, 0, 4},                       // 10 packed 2
    {kPal, true, kCode3, kNone, 2, 6, 0, 1, 1, 1, 0, 4},                      // 11 packed 3
    {kTrue, false, kNone, kNone, 2, 0, 0, 1, 1, 0, 0, 4},                     // 12 packed 4
    {kTrue, false, kLinear, kNone, 2, 8, 0, 1, 1, 1, 0, 4},                   // 13 packed 5
    {kHi, false, kNone, kNone, 2, 0, 0, 1, 2, 0, 0, 4},                       // 14 packed 6
    {kHi, false, kLinear, kNone, 2, 6, 0, 1, 2, 1, 0, 4},                     // 15 packed 7
    {kHi, false, kNone, kDepth, 2, 0, 6, 1, 2, 0, 2, 4},                      // 16 packed 8
    {kHi, false, kLinear, kDepth, 2, 6, 6, 1, 2, 1, 2, 4},                    // 17 packed 9
    {kHi15, false, kNone, kNone, 2, 0, 0, 1, 0, 0, 0, 2},                     // 18 5-5-5
    {kHi15, false, kLinear, kNone, 2, 6, 0, 1, 0, 0, 0, 2},                   // 19 5-5-5, alpha lines
    {kHi, false, kNone, {16, 16, kZMask}, 2, 6, 6, 1, 0, 0, 0, 4},            // 20 5-6-5, mask in z
    {kNone, false, {8, 8, kAlphaMask}, kNone, 0, 2, 0, 1, 0, 0, 0, 4},        // 21 alpha only
};

// setStdStruct: the unpacked standard layout for a set of channels.
struct StdStruct {
    Channel color;
    bool palette;
    Channel alpha;
    Channel z;
    uint32_t align;
    uint16_t ci, ai, zi, structFlags;
};

constexpr StdStruct kStdStructs[] = {
    {kPal, true, kNone, kNone, 4, 2, 0, 0, 1},
    {kPal, true, kCode3, kNone, 4, 2, 6, 0, 1},
    {kHi, false, kNone, kNone, 4, 2, 0, 0, 1},
    {kHi15, false, kNone, kNone, 2, 2, 0, 0, 1},
    {kHi, false, kLinear, kNone, 4, 2, 6, 0, 1},
    {kHi15, false, kLinear, kNone, 2, 2, 6, 0, 1},
    {kHi, false, kNone, kDepth, 4, 2, 0, 6, 1},
    {kHi, false, kLinear, kDepth, 4, 2, 6, 6, 1},
    {kTrue, false, kNone, kNone, 4, 2, 0, 0, 1},
    // 24-bit with alpha lines, not merged as in format 5: classifies as 0.
    {kTrue, false, kLinear, kNone, 4, 2, 6, 0, 1},
    {kNone, false, kNone, kNone, 4, 0, 0, 0, 0},
};

constexpr uint16_t kDepthShift = 11;
// The value is 125 << 12: exponent 125, the smallest one kept, placed above 12 mantissa bits.
constexpr uint32_t kDepthBias = 0x7D000;

} // namespace

// Keeps 4 bits of exponent and 12 of mantissa, cutting off the rest. 1.0 is 0x3F800000; shifted
// right by 11 it is 0x7F000, and less the bias 0x2000. Values below 0.25 and negative ones give 0,
// values from 16384 up give 0xFFFF. Codes rise with z, so they can be compared directly as depths.
uint16_t compressDepth(float z)
{
    const uint32_t bits = std::bit_cast<uint32_t>(z);
    if (bits & 0x80000000u)
        return 0;
    const uint32_t exponent = bits >> 23;
    if (exponent < 125)
        return 0;
    if (exponent > 140)
        return 0xFFFF;
    return static_cast<uint16_t>((bits >> kDepthShift) - kDepthBias);
}

// Undoes the shift and bias: 0x2000 gives 1.0 again and 0xFFFF gives 16382. Code 0 needs its own
// case, as the formula would return 0.25 for it.
float expandDepth(uint16_t depth)
{
    if (depth == 0)
        return 0.0f;
    return std::bit_cast<float>((static_cast<uint32_t>(depth) + kDepthBias) << kDepthShift);
}

GfxFormat::GfxFormat() = default;

// Palettes are compared by pointer, so two palette objects with equal entries make the formats
// differ. Zoom and globalPack count here, although classify ignores both.
bool GfxFormat::operator==(const GfxFormat& o) const
{
    return colorDepth == o.colorDepth && colorBits == o.colorBits && alphaDepth == o.alphaDepth
        && alphaBits == o.alphaBits && alphaMode == o.alphaMode && zBufferDepth == o.zBufferDepth
        && zBufferBits == o.zBufferBits && zBufferMode == o.zBufferMode && structFlags == o.structFlags
        && colorInterleave == o.colorInterleave && alphaInterleave == o.alphaInterleave
        && zBufferInterleave == o.zBufferInterleave && colorPack == o.colorPack && alphaPack == o.alphaPack
        && zBufferPack == o.zBufferPack && globalPack == o.globalPack && align == o.align
        && zoomFactor == o.zoomFactor && zoomDivisor == o.zoomDivisor
        && static_cast<RPalette*>(palette) == static_cast<RPalette*>(o.palette) && stdGfxFormat == o.stdGfxFormat;
}

// No normalize is needed, since its rules do not look at depths, bits or modes.
GfxFormat& GfxFormat::setColor(uint16_t depth, uint16_t bits)
{
    colorDepth = depth;
    colorBits = bits;
    classify();
    return *this;
}

GfxFormat& GfxFormat::setAlpha(uint16_t depth, uint16_t bits, uint16_t mode)
{
    alphaDepth = depth;
    alphaBits = bits;
    alphaMode = mode;
    classify();
    return *this;
}

GfxFormat& GfxFormat::setZBuffer(uint16_t depth, uint16_t bits, uint16_t mode)
{
    zBufferDepth = depth;
    zBufferBits = bits;
    zBufferMode = mode;
    classify();
    return *this;
}

GfxFormat& GfxFormat::setPalette(RPalette* newPalette)
{
    palette = newPalette;
    classify();
    return *this;
}

// The stored packs may differ from the arguments: normalize turns a channel pack of 3 or 5 into 0
// and gives a merged channel the colour's pack. The global pack is kept as given.
GfxFormat& GfxFormat::setPack(uint16_t color, uint16_t alpha, uint16_t zBuffer, uint16_t global)
{
    colorPack = color;
    alphaPack = alpha;
    zBufferPack = zBuffer;
    globalPack = global;
    normalize();
    classify();
    return *this;
}

GfxFormat& GfxFormat::setStruct(uint16_t ci, uint16_t ai, uint16_t zi, uint16_t flags)
{
    colorInterleave = ci;
    alphaInterleave = ai;
    zBufferInterleave = zi;
    structFlags = flags;
    normalize();
    classify();
    return *this;
}

// Alignment is part of a standard format, so a change here can turn stdGfxFormat to 0.
GfxFormat& GfxFormat::setAlign(uint32_t pixels)
{
    align = pixels;
    classify();
    return *this;
}

// A zero divisor is stored as 0/1, so the divisor is never 0 after this call. Zoom plays no part
// in classify, which is therefore not run.
GfxFormat& GfxFormat::setZoom(uint16_t factor, uint16_t divisor)
{
    if (divisor == 0) {
        factor = 0;
        divisor = 1;
    }
    zoomFactor = factor;
    zoomDivisor = divisor;
    return *this;
}

// An id outside the table leaves the format unchanged. Otherwise every field but the zoom is
// replaced, and globalPack becomes 0.
GfxFormat& GfxFormat::setStdGfxFormat(uint16_t id)
{
    if (id < 1 || id > std::size(kStdRows)) {
        WMSG("(GfxFormat::setStdGfxFormat) unrecognized gfxmode %d", id);
        return *this;
    }
    const StdRow& row = kStdRows[id - 1];
    setColor(row.color.depth, row.color.bits);
    setAlpha(row.alpha.depth, row.alpha.bits, row.alpha.mode);
    setZBuffer(row.z.depth, row.z.bits, row.z.mode);
    if (row.palette)
        setPalette(globalPalettes.getStdPalette(1));
    else
        setPalette(nullptr);
    setAlign(row.align);
    // Packs of the old format must not leave the line-table bit set.
    colorPack = alphaPack = zBufferPack = 0;
    setStruct(row.ci, row.ai, row.zi, row.structFlags);
    setPack(row.colorPack, row.alphaPack, row.zPack, 0);
    classify();
    return *this;
}

// Picks the layout from the channels and the presence of a palette alone. If no row matches,
// alignment, interleaves and packs stay as they were.
GfxFormat& GfxFormat::setStdStruct()
{
    const Channel color{colorDepth, colorBits, 0};
    const Channel alpha{alphaDepth, alphaBits, alphaMode};
    const Channel z{zBufferDepth, zBufferBits, zBufferMode};
    const bool hasPalette = palette;
    for (const StdStruct& s : kStdStructs) {
        if (s.color == color && s.palette == hasPalette && s.alpha == alpha && s.z == z) {
            align = s.align;
            setStruct(s.ci, s.ai, s.zi, s.structFlags);
            setPack(0, 0, 0, 0);
            break;
        }
    }
    classify();
    return *this;
}

// The order matters: merging is settled first, then the colour's flags are derived from alpha and
// z, then the packs. isLoadable compares a format with its normal form, so a second run must
// change nothing.
void GfxFormat::normalize()
{
    uint16_t& ci = colorInterleave;
    uint16_t& ai = alphaInterleave;
    uint16_t& zi = zBufferInterleave;
    // A merged channel drags a line-interleaved neighbour into the pixel.
    if ((ai & kInterleaveMerged) && (zi & kInterleaveLine))
        zi |= kInterleaveMerged;
    if ((ai & kInterleaveLine) && (zi & kInterleaveMerged))
        ai |= kInterleaveMerged;
    // A merged channel keeps the merged bit alone of these four, so the line tests below no longer
    // see it.
    for (uint16_t* i : {&ai, &zi}) {
        if (*i & kInterleaveMerged)
            *i &= ~(kInterleaveAdjacentPlanes | kInterleaveChunky | kInterleaveLine);
    }
    // A channel merged into the pixel makes the colour chunky; one stored as lines asks for
    // adjacent planes. If the colour ends up with both, chunky wins further down.
    if ((ai | zi) & kInterleaveMerged)
        ci |= kInterleaveChunky;
    if ((ai | zi) & kInterleaveLine)
        ci |= kInterleaveAdjacentPlanes;
    // Being line-interleaved or merged is recorded on alpha and z, never on the colour.
    ci &= ~(kInterleaveLine | kInterleaveMerged);
    for (uint16_t* i : {&ai, &zi}) {
        if (*i & kInterleaveLine)
            *i &= ~kInterleaveAdjacentPlanes;
    }
    for (uint16_t* i : {&ci, &ai, &zi}) {
        if (*i & kInterleaveChunky)
            *i &= ~kInterleaveAdjacentPlanes;
    }
    // Must come before the copies below, so that a merged channel cannot inherit a 3 or 5.
    for (uint16_t* pack : {&colorPack, &alphaPack, &zBufferPack}) {
        if (*pack == 3 || *pack == 5)
            *pack = 0;
    }
    if (ai & kInterleaveMerged)
        alphaPack = colorPack;
    if (zi & kInterleaveMerged)
        zBufferPack = colorPack;
    // This only ever adds the flag. Going back to unpacked lines does not clear it; setStruct has
    // to write structFlags anew.
    for (uint16_t pack : {colorPack, alphaPack, zBufferPack}) {
        if (pack == 1 || pack == 2)
            structFlags |= kStructLineTable;
    }
}

// The first row that matches in every compared field gives the number, and 0 means no standard
// format. For the palette only its presence counts, so a format with custom entries still gets a
// palette row's number.
void GfxFormat::classify()
{
    const Channel color{colorDepth, colorBits, 0};
    const Channel alpha{alphaDepth, alphaBits, alphaMode};
    const Channel z{zBufferDepth, zBufferBits, zBufferMode};
    const bool hasPalette = palette;
    stdGfxFormat = 0;
    for (uint16_t id = 1; id <= std::size(kStdRows); ++id) {
        const StdRow& r = kStdRows[id - 1];
        if (r.color == color && r.palette == hasPalette && r.alpha == alpha && r.z == z && r.ci == colorInterleave
            && r.ai == alphaInterleave && r.zi == zBufferInterleave && r.colorPack == colorPack
            && r.alphaPack == alphaPack && r.zPack == zBufferPack && r.structFlags == structFlags
            && r.align == align) {
            stdGfxFormat = id;
            return;
        }
    }
}
