// Single pixels in any layout, comparison, the shadow image and line
// scrolling.

#include <mediacore/RBitmap.h>

#include "ConvertRules.h"
#include "LineAccess.h"
#include "NotImplemented.h"
#include "PixelUnits.h"

#include <algorithm>
#include <cstring>

namespace {

// Bit 25 lies above the 24 colour bits, so this value can't be mistaken for a colour that getPixel
// returns.
constexpr uint32_t kNoColour = 0x02000000;

bool inside(const MSPoint& p, const MSPoint& size)
{
    return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

// Looks at the packs of the three channels; the global pack is separate, and setPixel tests it on
// its own.
bool linePacked(const GfxFormat& f)
{
    return f.getColorPack() || f.getAlphaPack() || f.getZBufferPack();
}

} // namespace

uint32_t RBitmap::getChannel(const MSPoint& p, uint16_t channel) const
{
    if (channel > kChannelZBuffer || !inside(p, getBitmapSize()))
        return 0;
    const ChannelLayout& l = layouts[channel];
    const uint32_t bits = l.bitsPerPixel;
    if (l.planes == 0 || !isUnitSize(bits))
        return 0;
    const auto x = static_cast<uint32_t>(p.x);
    uint8_t unit[4] = {};
    // At 1 bit per pixel eight pixels share a byte: x = 13 reads byte 1 and takes index 5 below.
    // At 16 bits the same x reads two bytes from byte 26.
    const uint32_t first = bits == 1 ? x / 8 : x * (bits / 8);
    const uint32_t bytes = bits == 1 ? 1 : bits / 8;
    if (!readLineSegment(*this, static_cast<uint32_t>(p.y), channel, 0, first, bytes, unit))
        return 0;
    // The segment starts at the pixel itself, so units of whole bytes have index 0 in the small
    // buffer; 1-bit pixels still need their place within the byte.
    return loadUnit(unit, bits == 1 ? x & 7 : 0, bits);
}

uint32_t RBitmap::getPixel(const MSPoint& p) const
{
    if (!inside(p, getBitmapSize()) || format.getColorDepth() == 0)
        return kNoColour;
    // The mask cuts off alpha or z bits merged above the colour in the same unit.
    const uint32_t raw = getChannel(p, kChannelColor) & lowBits(format.getColorBits());
    switch (format.getColorDepth()) {
    case 16: {
        // Each field is widened by repeating its top bits at the bottom, so full intensity stays
        // full: 0x1F becomes 0xFF, and 16 becomes 128 + 4 = 132. Red ends in the low byte, blue in
        // bits 16 to 23.
        const uint32_t r = raw >> 11 & 0x1F, g = raw >> 5 & 0x3F, b = raw & 0x1F;
        return (r << 3 | r >> 2) | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2) << 16;
    }
    case 24:
        return raw & 0xFFFFFF;
    default:
        return 0;
    }
}

uint32_t RBitmap::getAlpha(const MSPoint& p) const
{
    const uint16_t interleave = format.getAlphaInterleave();
    // Alpha is answered from chunky units of its own; alpha merged into the colour unit gives 0
    // here.
    if (format.getAlphaDepth() == 0 || !(interleave & kInterleaveChunky) || (interleave & kInterleaveMerged))
        return 0;
    return getChannel(p, kChannelAlpha);
}

uint32_t RBitmap::getZBuffer(const MSPoint& p) const
{
    return format.getZBufferDepth() == 0 ? 0 : getChannel(p, kChannelZBuffer);
}

float RBitmap::getZBufferF(const MSPoint& p) const
{
    return format.getZBufferDepth() == 16 ? expandDepth(static_cast<uint16_t>(getZBuffer(p))) : 0.0f;
}

RBitmap& RBitmap::setPixel(const MSPoint& p, uint32_t color, uint32_t alpha, float z)
{
    const GfxFormat& f = format;
    const uint16_t depth = f.getColorDepth();
    const ChannelLayout& c = layouts[kChannelColor];
    // The layout is judged before the memory and the position, so an unsupported format is
    // reported even for a point outside the image.
    if ((depth != 15 && depth != 16 && depth != 24) || linePacked(f) || f.getGlobalPack() || c.planes != 1
        || !isUnitSize(c.bitsPerPixel))
        stopNotImplemented("Some pixel setting routines");
    if (!mem || !inside(p, getBitmapSize()))
        return *this;
    const auto x = static_cast<uint32_t>(p.x);
    const auto y = static_cast<uint32_t>(p.y);
    // Alpha is limited, not masked: with 8 alpha bits, 300 becomes 255 and not 44.
    const uint32_t alphaValue = std::min(alpha, lowBits(f.getAlphaBits()));
    uint32_t zValue;
    // A 32-bit z-buffer takes the bit pattern of the float itself; a 16-bit one takes the
    // compressed form.
    if (f.getZBufferBits() == 32)
        std::memcpy(&zValue, &z, sizeof zValue);
    else
        zValue = f.getZBufferBits() == 16 ? compressDepth(z) : 0;

    const uint32_t rgb = color & 0xFFFFFF;
    // 64 bits wide because 24 colour and 8 alpha bits bring the z shift to 32, which would be
    // undefined on a 32-bit value.
    uint64_t unit = depth == 24 ? rgb : encodeRgb(depth == 16 ? ColourKind::Hi16 : ColourKind::Hi15, rgb);
    uint32_t shift = f.getColorBits();
    if (f.getAlphaBits() && (f.getAlphaInterleave() & kInterleaveMerged)) {
        unit |= uint64_t(alphaValue) << shift;
        shift += f.getAlphaBits();
    }
    if (f.getZBufferBits() && (f.getZBufferInterleave() & kInterleaveMerged))
        unit |= uint64_t(zValue & lowBits(f.getZBufferBits())) << shift;
    storeUnit(getLineAdr(y, kChannelColor, 0), x, c.bitsPerPixel, static_cast<uint32_t>(unit));

    const ChannelLayout& a = layouts[kChannelAlpha];
    if (a.planes == 1 && isUnitSize(a.bitsPerPixel))
        storeUnit(getLineAdr(y, kChannelAlpha, 0), x, a.bitsPerPixel, alphaValue);
    const ChannelLayout& zl = layouts[kChannelZBuffer];
    if (zl.planes == 1 && (zl.bitsPerPixel == 16 || zl.bitsPerPixel == 32))
        storeUnit(getLineAdr(y, kChannelZBuffer, 0), x, zl.bitsPerPixel, zValue);
    markChanged();
    return *this;
}

bool RBitmap::isEqual(const RBitmap* other) const
{
    if (!other || format != other->format || !mem || !other->mem)
        return false;
    // Whole blocks are compared, so bytes in them that belong to no pixel count too. Two bitmaps
    // without memory are not equal.
    if (!externalTable && !other->externalTable)
        return memSize != 0 && memSize == other->memSize && std::memcmp(mem, other->mem, memSize) == 0;
    // Over foreign memory the table holds addresses: compare the lines.
    if (getBitmapSize() != other->getBitmapSize() || !hasPixels() || !other->hasPixels() || linePacked(format))
        return false;
    for (uint16_t c = 0; c < 3; ++c) {
        for (uint16_t plane = 0; plane < layouts[c].planes; ++plane) {
            for (uint32_t y = 0; y < bitmapHeight; ++y) {
                if (std::memcmp(getLineAdr(y, c, plane), other->getLineAdr(y, c, plane), layouts[c].lineBytes) != 0)
                    return false;
            }
        }
    }
    return true;
}

void RBitmap::calculateShadowBitmap(RBitmap* source)
{
    if (!source)
        return;
    if (source != this)
        *this = *source;
    GfxFormat shadow;
    shadow.setStdGfxFormat(7);
    convertFormat(shadow);
    if (!hasPixels())
        return;
    // Only the colour lines are cleared; whatever else the format holds keeps what the conversion
    // put there.
    for (uint32_t y = 0; y < bitmapHeight; ++y)
        std::memset(getLineAdr(y, kChannelColor, 0), 0, layouts[kChannelColor].lineBytes);
    markChanged();
}

void RBitmap::scrollY(int32_t first, int32_t end, int32_t target)
{
    if (!mem)
        return;
    if (!hasPixels() || linePacked(format)) {
        WMSG("(RBitmap::scrollY) only unpacked bitmaps scroll");
        return;
    }
    // Only lines whose source and destination lie inside the image move.
    const int64_t height = bitmapHeight;
    const int64_t lo = std::max<int64_t>({0, -int64_t(first), -int64_t(target)});
    const int64_t hi = std::min<int64_t>({int64_t(end) - first, height - first, height - target});
    auto moveLine = [&](int64_t i) {
        const auto from = static_cast<uint32_t>(first + i);
        const auto to = static_cast<uint32_t>(target + i);
        for (uint16_t c = 0; c < 3; ++c) {
            // With target equal to first each line is copied onto itself, which memmove allows and
            // memcpy does not.
            for (uint16_t plane = 0; plane < layouts[c].planes; ++plane)
                std::memmove(getLineAdr(to, c, plane), getLineAdr(from, c, plane), layouts[c].lineBytes);
        }
    };
    // Towards the top the first line moves first, towards the bottom the last.
    if (target < first) {
        for (int64_t i = lo; i < hi; ++i)
            moveLine(i);
    } else {
        for (int64_t i = hi - 1; i >= lo; --i)
            moveLine(i);
    }
    markChanged();
}
