// The 24-bit colour lines the BMP and JPEG writers take: the bitmap's own
// when they already are such lines, else those of a converted copy, so the
// caller's bitmap stays as it is.

#include <mediacore/RBitmap.h>

#include "ConvertRules.h"
#include "ImageReaders.h"
#include "RawLines.h"

namespace {

bool hasRgb24Lines(const RBitmap& bitmap)
{
    const GfxFormat& f = bitmap.getFormat();
    return bitmap.hasPixels() && f.getColorBits() == 24 && f.getColorPack() == 0
        && bitmap.getLayout(kChannelColor).bitsPerPixel == 24 && bitmap.getLayout(kChannelColor).planes == 1;
}

} // namespace

const RBitmap* writerLines(const RBitmap& bitmap, const GfxFormat& target, RBitmap& copy)
{
    if (hasRgb24Lines(bitmap))
        return &bitmap;
    if (!bitmap.isCreated())
        return nullptr;
    copy = bitmap;
    if (copy.getFormat().getGlobalPack() != 0)
        copy.packData(0);
    // The stored size stays: the copy keeps the bitmap's zoom.
    GfxFormat shape = target;
    shape.setZoom(bitmap.getFormat().getZoomFactor(), bitmap.getFormat().getZoomDivisor());
    // Formats without a conversion are refused before convertFormat would
    // stop the process for them.
    if (!copy.isCreated() || planConversion(copy.getFormat(), shape).unsupported || !rawLayoutSupported(copy))
        return nullptr;
    copy.convertFormat(shape);
    return hasRgb24Lines(copy) ? &copy : nullptr;
}
