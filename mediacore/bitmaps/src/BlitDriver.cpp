#include "BlitDriver.h"

#include <algorithm>
#include <cstring>

namespace {

// Where one channel of the source comes from for the current line.
class SourceChannel {
public:
    SourceChannel(const RBitmap& bitmap, uint16_t channel, const BlitArea& area, const SourceMap& map)
        : bitmap(bitmap), channel(channel), area(area), map(map), lines(bitmap.lineIndex(channel, 0)),
          bytes(pixelBytes(bitmap.getLayout(channel))), packed(channelPack(bitmap.getFormat(), channel) != 0),
          present(bitmap.getLayout(channel).planes > 0)
    {
        if (present && (packed || !map.columns.empty() || map.onePixel))
            scratch.resize(size_t(area.w) * bytes);
    }

    // The pixels of target line i, or null when the source lacks the channel.
    const uint8_t* line(int32_t i)
    {
        if (!present)
            return nullptr;
        const auto y = static_cast<uint32_t>(map.lines.empty() ? area.sy + i : map.lines[size_t(i)]);
        if (packed) {
            readLineSegment(bitmap, y, channel, 0, static_cast<uint32_t>(area.sx) * bytes,
                            static_cast<uint32_t>(area.w) * bytes, scratch.data());
            return scratch.data();
        }
        const uint8_t* row = lines.at(y);
        if (map.onePixel) {
            // One pixel, then the filled part doubled: a few block moves
            // instead of one call per pixel.
            const size_t total = size_t(area.w) * bytes;
            if (total > 0)
                std::memcpy(scratch.data(), row + size_t(area.sx) * bytes, bytes);
            for (size_t done = bytes; done < total; done *= 2)
                std::memcpy(scratch.data() + done, scratch.data(), std::min(done, total - done));
            return scratch.data();
        }
        if (!map.columns.empty()) {
            for (int32_t k = 0; k < area.w; ++k)
                std::memcpy(scratch.data() + size_t(k) * bytes, row + size_t(map.columns[size_t(k)]) * bytes, bytes);
            return scratch.data();
        }
        return row + size_t(area.sx) * bytes;
    }

private:
    const RBitmap& bitmap;
    uint16_t channel;
    const BlitArea& area;
    const SourceMap& map;
    LineIndex lines;
    uint32_t bytes;
    bool packed;
    bool present;
    std::vector<uint8_t> scratch;
};

// Where one channel of the target goes for each line of the area.
class TargetChannel {
public:
    TargetChannel(const RBitmap& bitmap, uint16_t channel, const BlitArea& area)
        : lines(bitmap.lineIndex(channel, 0)), top(area.ty),
          offset(size_t(area.tx) * pixelBytes(bitmap.getLayout(channel))),
          present(bitmap.getLayout(channel).planes > 0)
    {
    }

    // The first pixel of target line i, or null when the target lacks the
    // channel.
    uint8_t* line(int32_t i) const
    {
        return present ? lines.at(static_cast<uint32_t>(top + i)) + offset : nullptr;
    }

private:
    LineIndex lines;
    int32_t top;
    size_t offset;
    bool present;
};

} // namespace

void runRows(RBitmap& target, const RBitmap& source, RowFn row, const BlitArea& area, const SourceMap& map,
             uint32_t alpha, uint16_t z)
{
    SourceChannel colour(source, kChannelColor, area, map);
    SourceChannel sourceAlpha(source, kChannelAlpha, area, map);
    SourceChannel sourceZ(source, kChannelZBuffer, area, map);
    const TargetChannel targetColour(target, kChannelColor, area);
    const TargetChannel targetAlpha(target, kChannelAlpha, area);
    const TargetChannel targetZ(target, kChannelZBuffer, area);
    RowArgs args;
    args.width = static_cast<uint32_t>(area.w);
    args.alpha = alpha;
    args.z = z;
    for (int32_t i = 0; i < area.h; ++i) {
        args.dst = targetColour.line(i);
        args.dstAlpha = targetAlpha.line(i);
        args.dstZ = targetZ.line(i);
        args.src = colour.line(i);
        args.srcAlpha = sourceAlpha.line(i);
        args.srcZ = sourceZ.line(i);
        row(args);
    }
}
