/*
 * Copies a byte range of one bitmap line to a buffer, decoding run-length lines on the way, and
 * separately clips an unscaled pair of rectangles. The line's pack selects a plain copy or a
 * reader of 8-bit or 16-bit units; all paths meet at one zero fill for what could not be
 * delivered.
 */
#include "LineAccess.h"

#include "RunLength.h"

#include <algorithm>
#include <cstring>

bool readLineSegment(const RBitmap& bitmap, uint32_t line, uint16_t channel, uint16_t plane, uint32_t firstByte,
                     uint32_t bytes, uint8_t* out)
{
    const uint16_t pack = channelPack(bitmap.getFormat(), channel);
    const uint32_t lineBytes = bitmap.getLayout(channel).lineBytes;
    const RBitmap::LineSpan span = bitmap.lineSpan(line, channel, plane);
    uint32_t done = 0;
    switch (pack) {
    case 0:
        if (span.data && firstByte < span.size)
            done = std::min(bytes, span.size - firstByte);
        if (done > 0)
            std::memmove(out, span.data + firstByte, done);
        break;
    case 1: {
        RunLengthReader<uint8_t> reader(span.data, span.size, lineBytes);
        if (span.data && reader.skip(firstByte))
            done = reader.read(out, bytes);
        break;
    }
    case 2: {
        // This reader counts 16-bit units, so offsets and lengths are halved going in and the
        // result is doubled.
        RunLengthReader<uint16_t> reader(span.data, span.size, lineBytes / 2);
        if (span.data && reader.skip(firstByte / 2))
            done = 2 * reader.read(out, bytes / 2);
        break;
    }
    default:
        return false;
    }
    if (done < bytes)
        std::memset(out + done, 0, bytes - done);
    return true;
}

bool clipUnscaled(BlitArea& a, const MSPoint& targetSize, const MSPoint& sourceSize)
{
    // 64-bit values keep the negations and sums from overflowing.
    int64_t tx = a.tx, ty = a.ty, sx = a.sx, sy = a.sy, w = a.w, h = a.h;
    // With tx = -3, sx = 0 and w = 10, this gives tx = 0, sx = 3 and w = 7.
    if (tx < 0) {
        w += tx;
        sx -= tx;
        tx = 0;
    }
    if (ty < 0) {
        h += ty;
        sy -= ty;
        ty = 0;
    }
    if (sx < 0) {
        w += sx;
        tx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        ty -= sy;
        sy = 0;
    }
    w = std::min<int64_t>(w, targetSize.x - tx);
    h = std::min<int64_t>(h, targetSize.y - ty);
    w = std::min<int64_t>(w, sourceSize.x - sx);
    h = std::min<int64_t>(h, sourceSize.y - sy);
    if (w < 1 || h < 1)
        return false;
    // Written only on success; a rejected area keeps its values.
    a = BlitArea{static_cast<int32_t>(tx), static_cast<int32_t>(ty), static_cast<int32_t>(sx),
                 static_cast<int32_t>(sy), static_cast<int32_t>(w), static_cast<int32_t>(h)};
    return true;
}
