// copy, shift, fillArea and clearArea: rectangle operations that do not blend
// two images.

#include <mediacore/ColorTables.h>
#include <mediacore/RBitmap.h>

#include "LineAccess.h"
#include "NotImplemented.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Takes red from the lowest byte of the colour, then green, then blue, and drops the low 3, 2 and
// 3 bits. Example: 0xFF8040 has r 0x40, g 0x80, b 0xFF, which gives 8 << 11 | 32 << 5 | 31 =
// 0x441F.
uint16_t to565(uint32_t colour)
{
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// The rectangle cut to the bitmap; false when nothing remains.
bool intersect(const MSRect& rect, const MSPoint& size, MSRect& out)
{
    out.overlapRect(rect, MSRect(0, 0, size.x, size.y));
    return !out.isEmpty();
}

// x counts in units of Pixel, not in image pixels: a caller that addresses 3-byte pixels through
// uint8_t has to pass x * 3. Only plane 0 is reached.
template <class Pixel>
Pixel* pixelAt(const RBitmap& b, uint16_t channel, int32_t x, int32_t y)
{
    return reinterpret_cast<Pixel*>(b.getLineAdr(static_cast<uint32_t>(y), channel, 0)) + x;
}

void fillLines16(const RBitmap& b, uint16_t channel, const MSRect& r, uint16_t value)
{
    for (int32_t y = r.y1; y < r.y2; ++y)
        std::fill_n(pixelAt<uint16_t>(b, channel, r.x1, y), r.getW(), value);
}

void fillLines8(const RBitmap& b, uint16_t channel, const MSRect& r, uint8_t value)
{
    for (int32_t y = r.y1; y < r.y2; ++y)
        std::memset(pixelAt<uint8_t>(b, channel, r.x1, y), value, static_cast<size_t>(r.getW()));
}

// new = ((old & mask) x (256 - alpha) + (value & mask) x alpha) >> 8, per field.
void blendLines16(const RBitmap& b, const MSRect& r, uint16_t value, uint32_t alpha, const uint16_t (&masks)[3])
{
    // The weights add up to 256, and the largest product, 0xF800 * 256, still fits 32 bits. The
    // final & m drops the fraction that the shift pushes into the field below. Example: red 0xF800
    // over value 0 with alpha 128 gives 0x7C00, masked to 0x7800, so 31 becomes 15.
    for (int32_t y = r.y1; y < r.y2; ++y) {
        uint16_t* p = pixelAt<uint16_t>(b, kChannelColor, r.x1, y);
        for (int32_t x = 0; x < r.getW(); ++x) {
            uint32_t out = 0;
            for (uint16_t m : masks)
                out |= (((p[x] & m) * (256 - alpha) + (value & m) * alpha) >> 8) & m;
            p[x] = static_cast<uint16_t>(out);
        }
    }
}

// Compares only what both bitmaps have. A channel present in just one of them is no difference,
// because copy fills a channel the source lacks and ignores one the target lacks.
bool channelsDiffer(const RBitmap& a, const RBitmap& b)
{
    const GfxFormat& fa = a.getFormat();
    const GfxFormat& fb = b.getFormat();
    if (fa.getColorDepth() && fb.getColorDepth()
        && (fa.getColorDepth() != fb.getColorDepth() || fa.getColorBits() != fb.getColorBits()
            || fa.getPalette() != fb.getPalette()))
        return true;
    if (fa.getAlphaBits() && fb.getAlphaBits()
        && (fa.getAlphaDepth() != fb.getAlphaDepth() || fa.getAlphaBits() != fb.getAlphaBits()))
        return true;
    if (fa.getZBufferBits() && fb.getZBufferBits()
        && (fa.getZBufferDepth() != fb.getZBufferDepth() || fa.getZBufferBits() != fb.getZBufferBits()))
        return true;
    // Both lay out a shared channel alike (pixel size and planes), so lines copy byte for byte.
    for (uint16_t c = 0; c < 3; ++c) {
        const ChannelLayout& la = a.getLayout(c);
        const ChannelLayout& lb = b.getLayout(c);
        if (la.planes && lb.planes && (la.planes != lb.planes || la.bitsPerPixel != lb.bitsPerPixel))
            return true;
    }
    return false;
}

} // namespace

void RBitmap::copy(const MSRect& targetRect, RBitmap* source, const MSRect& sourceRect)
{
    if (!source)
        return;
    MSRect t = targetRect;
    MSRect s = sourceRect;
    t.normalize();
    s.normalize();
    // Sizes are compared after normalizing, so a rectangle with swapped corners copies unmirrored;
    // any real difference in size stops here.
    if (t.getW() != s.getW() || t.getH() != s.getH())
        stopNotImplemented("sized copy");
    BlitArea area{t.x1, t.y1, s.x1, s.y1, s.getW(), s.getH()};
    // Clipping comes before the format checks, so a copy with nothing left to draw returns quietly
    // even between formats that would otherwise stop.
    if (!clipUnscaled(area, getBitmapSize(), source->getBitmapSize()))
        return;
    if (channelsDiffer(*this, *source))
        stopNotImplemented("copy between different formats");
    // The target may have no packing at all, since its lines are written in place. The source may
    // be line packed, because its lines go through readLineSegment; only its global pack is
    // refused here.
    if (format.getColorPack() || format.getAlphaPack() || format.getZBufferPack() || format.getGlobalPack()
        || source->format.getGlobalPack())
        stopNotImplemented("packed copy");
    if (!hasPixels() || !source->hasPixels())
        return;
    // Fill bytes for a target channel that the source lacks, indexed by channel: colour 0, alpha
    // 255 (fully opaque), depth 0.
    static constexpr uint8_t kMissing[3] = {0, 255, 0};
    for (uint16_t channel = 0; channel < 3; ++channel) {
        const ChannelLayout& l = layouts[channel];
        const uint32_t b = pixelBytes(l);
        const bool fromSource = source->layouts[channel].planes > 0;
        for (uint16_t plane = 0; plane < l.planes; ++plane) {
            for (int32_t i = 0; i < area.h; ++i) {
                uint8_t* to = getLineAdr(static_cast<uint32_t>(area.ty + i), channel, plane) + uint64_t(area.tx) * b;
                const uint32_t bytes = static_cast<uint32_t>(area.w) * b;
                if (!fromSource)
                    std::memset(to, kMissing[channel], bytes);
                else if (!readLineSegment(*source, static_cast<uint32_t>(area.sy + i), channel, plane,
                                          static_cast<uint32_t>(area.sx) * b, bytes, to))
                    stopNotImplemented("packed copy");
            }
        }
    }
    markChanged();
}

void RBitmap::shift(const MSPoint& by)
{
    if (format.stdGfxFormat != 6) {
        EMSG("(RBitmap::shift) shift only implemented for HICOLOR");
        return;
    }
    // The size of the part that stays inside the bitmap. The 64-bit arithmetic keeps std::abs
    // defined even for the smallest int32_t.
    const int64_t w = int64_t(bitmapWidth) - std::abs(int64_t(by.x));
    const int64_t h = int64_t(bitmapHeight) - std::abs(int64_t(by.y));
    if (w <= 0 || h <= 0 || !hasPixels())
        return;
    // The early return leaves only shifts smaller than the bitmap, so -by.x cannot overflow.
    // Example: width 10 and by.x -3 move 7 pixels per line from column 3 to column 0. The strip
    // that is vacated keeps its old pixels.
    const int32_t fromX = std::max(-by.x, 0);
    const int32_t toX = std::max(by.x, 0);
    // memmove is needed because for by.y == 0 source and destination overlap within the same line.
    auto move = [&](int64_t toY, int64_t fromY) {
        std::memmove(pixelAt<uint16_t>(*this, kChannelColor, toX, static_cast<int32_t>(toY)),
                     pixelAt<uint16_t>(*this, kChannelColor, fromX, static_cast<int32_t>(fromY)),
                     static_cast<size_t>(w) * 2);
    };
    // The line order keeps unread lines intact: moving up runs from the top, moving down from the
    // bottom. The opposite order would overwrite lines that still have to be moved.
    if (by.y <= 0) {
        for (int64_t y = 0; y < h; ++y)
            move(y, y - by.y);
    } else {
        for (int64_t y = h - 1; y >= 0; --y)
            move(y + by.y, y);
    }
}

void RBitmap::fillArea(const MSRect& rect, uint32_t colour, int32_t alpha, float)
{
    MSRect r;
    if (!intersect(rect, getBitmapSize(), r))
        return;
    // Alpha 0 draws nothing, yet the bitmap is still marked as changed at the end; only a
    // rectangle wholly outside the bitmap returns without the mark.
    const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    const uint16_t value565 = to565(colour);
    const bool draw = hasPixels() && a > 0;
    switch (format.stdGfxFormat) {
    case 1:
        break;
    case 4:
        if (draw && a == 255) {
            const uint8_t rgb[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                    static_cast<uint8_t>(colour >> 16)};
            for (int32_t y = r.y1; y < r.y2; ++y) {
                // Three bytes per pixel, so the column is scaled by hand for the uint8_t pointer.
                // The bytes are stored red first, in the order of the colour value.
                uint8_t* p = pixelAt<uint8_t>(*this, kChannelColor, r.x1 * 3, y);
                for (int32_t x = 0; x < r.getW(); ++x)
                    std::memcpy(p + x * 3, rgb, 3);
            }
        }
        break;
    case 6:
        if (draw && a == 255)
            fillLines16(*this, kChannelColor, r, value565);
        else if (draw)
            blendLines16(*this, r, value565, a, {0xF800, 0x07E0, 0x001F});
        break;
    case 18: {
        // The 565 value is converted once through the table, so both the plain fill and the blend
        // work on 555 fields; the masks below have to match that layout.
        const uint16_t value555 = globalColorTables.hi565To555()[value565];
        if (draw && a == 255)
            fillLines16(*this, kChannelColor, r, value555);
        else if (draw)
            blendLines16(*this, r, value555, a, {0x7C00, 0x03E0, 0x001F});
        break;
    }
    default:
        WMSG("(RBitmap::fillArea) NOT IMPLEMENTED fill routine for stdgfxmode %d", format.stdGfxFormat);
        break;
    }
    markChanged();
}

void RBitmap::clearArea(const MSRect& rect, uint32_t colour, int32_t value, float z)
{
    const int id = format.stdGfxFormat;
    // Checked before the rectangle, so an unsupported format stops even when the area to clear is
    // empty.
    if (id != 1 && id != 6 && id != 7 && id != 9 && id != 20 && id != 21)
        stopNotImplemented("clear routine for stdgfxmode");
    MSRect r;
    if (intersect(rect, getBitmapSize(), r) && hasPixels() && id != 1) {
        // `value` has two roles. Formats 7, 9 and 21 take it as an alpha byte, clamped to 0..255;
        // format 20 takes it as the 16-bit content of its third channel, clamped to 0..65535
        // below.
        const auto alpha = static_cast<uint8_t>(std::clamp(value, 0, 255));
        // Format 21 gets no colour written, only its alpha channel.
        if (id != 21)
            fillLines16(*this, kChannelColor, r, to565(colour));
        if (id == 7 || id == 9 || id == 21)
            fillLines8(*this, kChannelAlpha, r, alpha);
        // Only format 9 uses z; it is compressed to the same 16-bit form that blit passes to its
        // rows.
        if (id == 9)
            fillLines16(*this, kChannelZBuffer, r, compressDepth(z));
        if (id == 20)
            fillLines16(*this, kChannelZBuffer, r, static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)));
    }
    markChanged();
}
