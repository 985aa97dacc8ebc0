// Trimming an image to its visible area, storing it in its smallest standard
// format, and enlarging a cropped image back to its uncropped size.

#include <mediacore/RBitmap.h>

#include "RawLines.h"

#include <algorithm>

namespace {

GfxFormat standard(uint16_t id)
{
    GfxFormat f;
    f.setStdGfxFormat(id);
    return f;
}

// Recognises the form map reads: 8-bit coverage as colour with no palette, and 8-bit u and v
// coordinates in alpha and z.
bool isMapping(const GfxFormat& f)
{
    return f.getColorBits() == 8 && !f.getPalette() && f.getAlphaBits() == 8 && f.getAlphaMode() == kAlphaMapU
        && f.getZBufferBits() == 8 && f.getZBufferMode() == kZMapV;
}

// The bounding rectangle of the pixels whose raw value in `channel` is not 0
// (the colour value's low byte for the mapping form); empty when none is.
MSRect visibleRect(const RBitmap& bitmap, uint16_t channel, uint32_t mask)
{
    const MSPoint size = bitmap.getBitmapSize();
    // The bounds start inside out, so the first hit sets them and x2 stays -1 when there is none.
    int32_t x1 = size.x, y1 = size.y, x2 = -1, y2 = -1;
    RawLine line;
    line.resize(static_cast<uint32_t>(size.x));
    std::vector<uint8_t> scratch;
    for (int32_t y = 0; y < size.y; ++y) {
        readRawLine(bitmap, static_cast<uint32_t>(y), static_cast<uint32_t>(size.x), line, scratch);
        const std::vector<uint32_t>& v = line.values[channel];
        for (int32_t x = 0; x < size.x; ++x) {
            if (v[static_cast<size_t>(x)] & mask) {
                x1 = std::min(x1, x);
                x2 = std::max(x2, x);
                y1 = std::min(y1, y);
                y2 = y;
            }
        }
    }
    // The right and bottom edges lie one past the last hit: hits at (3, 2) and (7, 5) give (3, 2,
    // 8, 6).
    return x2 < 0 ? MSRect() : MSRect(x1, y1, x2 + 1, y2 + 1);
}

// A copy of the bitmap without any packing, which copy can read from.
RBitmap unpackedCopy(const RBitmap& b)
{
    RBitmap copy(b);
    GfxFormat plain = b.getFormat();
    plain.setPack(0, 0, 0, 0);
    copy.convertFormat(plain);
    return copy;
}

} // namespace

MSRect RBitmap::getMinRect() const
{
    const MSPoint size = getBitmapSize();
    // Without alpha, pixels or a readable layout the whole image counts as visible, so a crop by
    // this rectangle keeps it all.
    if (!format.getAlphaBits() || !hasPixels() || !rawLayoutSupported(*this))
        return MSRect(0, 0, size.x, size.y);
    return visibleRect(*this, kChannelAlpha, 0xFFFFFFFFu);
}

MSRect RBitmap::getMinRectMapping() const
{
    const MSPoint size = getBitmapSize();
    if (!format.getColorBits() || !hasPixels() || !rawLayoutSupported(*this))
        return MSRect(0, 0, size.x, size.y);
    return visibleRect(*this, kChannelColor, 0xFF);
}

// Cuts the image down to rect, clamped to the bitmap, through an unpacked copy; the part is then
// brought back to the old format. takeImage replaces format, size and block and so keeps the
// offsets set here.
void RBitmap::crop(const MSRect& rect)
{
    MSRect r;
    MSRect wanted = rect;
    wanted.normalize();
    r.overlapRect(wanted, MSRect(0, 0, static_cast<LONG>(bitmapWidth), static_cast<LONG>(bitmapHeight)));
    // An original size of (0, 0) stands for not yet cropped; later crops keep the values of the
    // first.
    if (origSize == MSPoint(0, 0)) {
        origSize = baseSize;
        origOffset = offset;
    }
    // Adds up over repeated crops: an offset of (10, 10) and a cut at (3, 2) give (13, 12).
    offset = MSPoint(offset.x + r.x1, offset.y + r.y1);
    const GfxFormat kept = format;
    RBitmap source = unpackedCopy(*this);
    RBitmap part;
    part.setFormat(source.format);
    part.setBaseSize(MSPoint(r.getW(), r.getH()));
    if (source.mem) {
        part.createMem();
        part.copy(MSRect(0, 0, r.getW(), r.getH()), &source, r);
    }
    part.convertFormat(kept);
    takeImage(part);
    markChanged();
}

MSRect RBitmap::autoCrop()
{
    const MSRect r = getMinRect();
    crop(r);
    return r;
}

MSRect RBitmap::autoCropMapping()
{
    const MSRect r = getMinRectMapping();
    crop(r);
    return r;
}

MSRect RBitmap::autoOptimizeHiColor(bool)
{
    // The crop measures visibility on the current alpha, so it comes before the conversion.
    const MSRect r = autoCrop();
    convertFormat(standard(format.getAlphaBits() ? 15 : 14));
    return r;
}

MSRect RBitmap::autoOptimizeHiColorZ()
{
    const MSRect r = autoCrop();
    convertFormat(standard(format.getAlphaBits() ? 17 : 16));
    return r;
}

MSRect RBitmap::autoOptimizeMapping()
{
    const MSRect r = autoCropMapping();
    GfxFormat packed = format;
    // Pack 1 yields lines of varying length, so convertFormat requires the line table set here.
    packed.setAlign(4).setStruct(kInterleaveChunky, kInterleaveChunky | kInterleaveLine,
                                 kInterleaveChunky | kInterleaveLine, kStructLineTable);
    packed.setPack(1, 1, 1, 0);
    convertFormat(packed);
    return r;
}

MSRect RBitmap::autoOptimize(bool flag)
{
    const GfxFormat& f = format;
    const uint16_t alphaMode = f.getAlphaMode();
    const bool plainAlpha = f.getAlphaBits() == 0 || alphaMode == kAlphaLinear || alphaMode == kAlphaCode3;
    if (!f.getZBufferBits() && f.getColorDepth() == 16 && f.getColorBits() == 16 && plainAlpha)
        return autoOptimizeHiColor(flag);
    if (f.getZBufferBits() && f.getZBufferMode() == kZDepth && plainAlpha)
        return autoOptimizeHiColorZ();
    if (isMapping(f))
        return autoOptimizeMapping();
    // No case matched: the image is left as it is, and the result covers all of it.
    return MSRect(0, 0, static_cast<LONG>(bitmapWidth), static_cast<LONG>(bitmapHeight));
}

void RBitmap::enlarge()
{
    if (origSize == MSPoint(0, 0)) {
        releaseMem();
        return;
    }
    RBitmap content(*this);
    content.convertFormat(standard(7));
    RBitmap whole;
    whole.setFormat(standard(7));
    whole.setBaseSize(origSize);
    // Zeroed, so the area outside the cropped part comes out as 0.
    whole.createMem();
    // Undoes the sum kept by crop: offset (13, 12) less the original (10, 10) puts the image at
    // (3, 2).
    const MSPoint at(offset.x - origOffset.x, offset.y - origOffset.y);
    const MSPoint size = content.getBitmapSize();
    if (content.mem)
        whole.copy(MSRect(at.x, at.y, at.x + size.x, at.y + size.y), &content, MSRect(0, 0, size.x, size.y));
    // The image stays in standard format 7 and does not return to its former one.
    takeImage(whole);
    offset = origOffset;
    markChanged();
}
