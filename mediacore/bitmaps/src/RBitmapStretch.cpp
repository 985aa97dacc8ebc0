// The border-preserving stretches: border strips are copied, the middle strip
// is resampled by nearest neighbour, on raw channel values of any layout.

#include <mediacore/RBitmap.h>

#include "NotImplemented.h"
#include "RawLines.h"

#include <algorithm>

namespace {

// The old index that new index t takes along an axis.
int32_t sourceIndex(int64_t t, int64_t newLength, int64_t oldLength, int64_t first, int64_t last)
{
    // The leading border wins when both don't fit: the trailing one gets at most what is left, so
    // a + b stays within oldLength.
    const int64_t a = std::clamp<int64_t>(first, 0, oldLength);
    const int64_t b = std::clamp<int64_t>(last, 0, oldLength - a);
    int64_t s;
    // With old length 10, new length 20 and borders 2 and 3, t = 1 takes 1, t = 18 takes 8 and t =
    // 10 takes 2 + 8 * 5 / 15 = 4. The last branch needs a <= t < newLength - b, so its divisor is
    // at least 1.
    if (t < a)
        s = t;
    else if (t >= newLength - b)
        s = t - newLength + oldLength;
    else
        s = a + (t - a) * (oldLength - a - b) / (newLength - a - b);
    // Needed when the leading border covers the whole old length and there is no trailing one: the
    // middle then starts at oldLength, one past the last index.
    return static_cast<int32_t>(std::clamp<int64_t>(s, 0, oldLength - 1));
}

bool leavesMiddle(const MSPoint& size, const MSPoint& first, const MSPoint& last)
{
    // The axes differ by one: borders 3 and 4 need a width of at least 9, but a height of 8 is
    // enough. The sums are 64-bit so that large borders don't overflow.
    return int64_t(size.x) > int64_t(first.x) + last.x + 1 && int64_t(size.y) >= int64_t(first.y) + last.y + 1;
}

} // namespace

void RBitmap::stretchBitmapInX(int32_t newWidth, int32_t left, int32_t right)
{
    // This tests its own axis and then passes force, so the unchanged height is not judged by
    // leavesMiddle.
    if (int64_t(newWidth) > int64_t(left) + right + 1)
        stretchBitmap(MSPoint(newWidth, baseSize.y), MSPoint(left, 0), MSPoint(right, 0), true);
}

void RBitmap::stretchBitmapInY(int32_t newHeight, int32_t top, int32_t bottom)
{
    if (int64_t(newHeight) >= int64_t(top) + bottom + 1)
        stretchBitmap(MSPoint(baseSize.x, newHeight), MSPoint(0, top), MSPoint(0, bottom), true);
}

void RBitmap::stretchBitmap(MSPoint newSize, MSPoint first, MSPoint last, bool force)
{
    if (!force && !leavesMiddle(newSize, first, last))
        return;
    RBitmap old(*this);
    stretchBitmapFrom(&old, newSize, first, last, true);
}

void RBitmap::stretchBitmapFrom(RBitmap* source, MSPoint newSize, MSPoint first, MSPoint last, bool force)
{
    if (!source || (!force && !leavesMiddle(newSize, first, last)))
        return;
    // The source unpacked; the stretch is built in the same channels and
    // layout without packing and packed as the source at the end.
    RBitmap from(*source);
    GfxFormat work = from.format;
    work.setPack(0, 0, 0, 0);
    from.convertFormat(work);
    RBitmap out;
    out.setFormat(work);
    out.setBaseSize(MSPoint(std::max<LONG>(newSize.x, 0), std::max<LONG>(newSize.y, 0)));
    // A source without memory still hands on its format, its attributes and the new size; only the
    // pixels are left out.
    if (from.mem) {
        if (!rawLayoutSupported(from))
            stopNotImplemented("some linear channel conversions");
        out.createMem();
    }
    const MSPoint oldSize = from.getBitmapSize();
    const MSPoint size = out.getBitmapSize();
    // sourceIndex clamps to oldLength - 1, so an empty old image must not reach it.
    if (out.mem && oldSize.x > 0 && oldSize.y > 0) {
        // The column mapping is the same for each line, so it is worked out once.
        std::vector<int32_t> columns(static_cast<size_t>(size.x));
        for (int32_t x = 0; x < size.x; ++x)
            columns[static_cast<size_t>(x)] = sourceIndex(x, size.x, oldSize.x, first.x, last.x);
        RawLine in, line;
        in.resize(static_cast<uint32_t>(oldSize.x));
        line.resize(static_cast<uint32_t>(size.x));
        std::vector<uint8_t> scratch;
        for (int32_t y = 0; y < size.y; ++y) {
            readRawLine(from, static_cast<uint32_t>(sourceIndex(y, size.y, oldSize.y, first.y, last.y)),
                        static_cast<uint32_t>(oldSize.x), in, scratch);
            // All three channels are resampled before any is composed, because composeRawLine may
            // merge alpha and z into the colour unit.
            for (uint16_t c = 0; c < 3; ++c) {
                for (int32_t x = 0; x < size.x; ++x)
                    line.values[c][static_cast<size_t>(x)] = in.values[c][static_cast<size_t>(columns[size_t(x)])];
            }
            for (uint16_t c = 0; c < 3; ++c) {
                const ChannelLayout& l = out.layouts[c];
                for (uint16_t p = 0; p < l.planes; ++p)
                    composeRawLine(work, l, c, p, line, static_cast<uint32_t>(size.x),
                                   out.getLineAdr(static_cast<uint32_t>(y), c, p));
            }
        }
    }
    out.convertFormat(source->format);
    name = source->name;
    name2 = source->name2;
    content = source->content;
    drawModes = source->drawModes;
    offset = source->offset;
    origSize = source->origSize;
    origOffset = source->origOffset;
    takeImage(out);
    markChanged();
}
