// convertFormat: one pass over the lines that reads each source line as raw
// channel values, converts colour, alpha and z by the plan, and writes the
// target layout, packing lines as it asks. The bitmap then takes the new
// block and the target format; a global pack is applied last.

#include <mediacore/ConvertPath.h>
#include <mediacore/RBitmap.h>

#include "ConvertFastRows.h"
#include "ConvertRules.h"
#include "LineAccess.h"
#include "NotImplemented.h"
#include "RawLines.h"
#include "RunLength.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Compares the settings that place data in memory, apart from the global pack, which convertFormat
// leaves to packData.
bool layoutFieldsDiffer(const GfxFormat& a, const GfxFormat& b)
{
    return a.getStruct() != b.getStruct() || a.getColorInterleave() != b.getColorInterleave()
        || a.getAlphaInterleave() != b.getAlphaInterleave() || a.getZBufferInterleave() != b.getZBufferInterleave()
        || a.getColorPack() != b.getColorPack() || a.getAlphaPack() != b.getAlphaPack()
        || a.getZBufferPack() != b.getZBufferPack() || a.getAlign() != b.getAlign();
}

bool anyLinePack(const GfxFormat& f)
{
    return f.getColorPack() || f.getAlphaPack() || f.getZBufferPack();
}

// Line packs the writer produces: none, or run-length codes with the table.
bool writablePacks(const GfxFormat& f)
{
    for (uint16_t c = 0; c < 3; ++c) {
        const uint16_t pack = channelPack(f, c);
        // Packed lines differ in length, so they can be found by table offset but not by stride.
        if (pack > 2 || (pack != 0 && !(f.getStruct() & kStructLineTable)))
            return false;
    }
    return true;
}

// Hands out target lines one at a time from a single buffer, so a returned line lasts until the
// next call of line. It keeps references to the source and the plan, which must outlive it and
// stay unchanged while lines are read.
class LineConverter {
public:
    LineConverter(const RBitmap& source, const RBitmap& target, const ConvertPlan& plan)
        : source(source), plan(plan),
          width(std::min(source.getBitmapSize().x, target.getBitmapSize().x)),
          rows(std::min(source.getBitmapSize().y, target.getBitmapSize().y))
    {
        raw.resize(static_cast<uint32_t>(std::max(target.getBitmapSize().x, 0)));
    }

    // Line y of the target as raw values: the converted source line, or 0
    // below the source.
    const RawLine& line(uint32_t y)
    {
        const auto n = static_cast<uint32_t>(width);
        if (y >= static_cast<uint32_t>(rows)) {
            raw.resize(static_cast<uint32_t>(raw.values[0].size()));
            return raw;
        }
        readRawLine(source, y, n, raw, scratch);
        // Colour is converted with the source's palette, since the raw values still refer to it.
        convertColourValues(plan, source.getFormat().getPalette(), raw.values[kChannelColor].data(), n);
        applyChannelRule(plan.alpha, raw.values[kChannelAlpha].data(), n);
        applyChannelRule(plan.zBuffer, raw.values[kChannelZBuffer].data(), n);
        return raw;
    }
    uint32_t pixels() const { return static_cast<uint32_t>(width); }

private:
    const RBitmap& source;
    const ConvertPlan& plan;
    int32_t width;
    int32_t rows;
    RawLine raw;
    std::vector<uint8_t> scratch;
};

// Fills the zeroed block of an unpacked target line by line.
void writeUnpacked(LineConverter& lines, RBitmap& target)
{
    // composeRawLine is given the width shared with the source, so the rest of a wider target line
    // relies on the zeros of its block.
    const GfxFormat& f = target.getFormat();
    const auto height = static_cast<uint32_t>(target.getBitmapSize().y);
    for (uint32_t y = 0; y < height; ++y) {
        const RawLine& raw = lines.line(y);
        for (uint16_t c = 0; c < 3; ++c) {
            const ChannelLayout& l = target.getLayout(c);
            for (uint16_t p = 0; p < l.planes; ++p)
                composeRawLine(f, l, c, p, raw, lines.pixels(), target.getLineAdr(y, c, p));
        }
    }
}

// Builds the block of a line-packed target: the table, then the colour
// lines with the line-interleaved alpha and z lines of each row, then the
// other alpha lines, then the other z lines.
bool writePacked(LineConverter& lines, RBitmap& target)
{
    const GfxFormat& f = target.getFormat();
    const auto height = static_cast<uint32_t>(target.getBitmapSize().y);
    const bool inLine[3] = {true, (f.getAlphaInterleave() & kInterleaveLine) != 0,
                            (f.getZBufferInterleave() & kInterleaveLine) != 0};
    // Where the streams start is known after the last line has been packed, so an entry first
    // records its offset within its stream.
    struct Entry {
        uint32_t index;
        uint8_t stream;
        uint32_t offset;
    };
    std::vector<uint8_t> streams[3];
    std::vector<Entry> entries;
    std::vector<uint8_t> unpacked;
    for (uint32_t y = 0; y < height; ++y) {
        const RawLine& raw = lines.line(y);
        for (uint16_t c = 0; c < 3; ++c) {
            const ChannelLayout& l = target.getLayout(c);
            // Stream 0 collects colour and the line-interleaved channels in row order; separate
            // alpha and z lines gather in streams 1 and 2.
            const uint8_t stream = inLine[c] ? 0 : static_cast<uint8_t>(c);
            std::vector<uint8_t>& out = streams[stream];
            for (uint16_t p = 0; p < l.planes; ++p) {
                unpacked.assign(l.lineBytes, 0);
                composeRawLine(f, l, c, p, raw, lines.pixels(), unpacked.data());
                // Recorded before the line is appended, while the stream's size is still the
                // line's start.
                entries.push_back({l.start + p * l.planeStride + y * l.lineStride, stream,
                                   static_cast<uint32_t>(out.size())});
                switch (channelPack(f, c)) {
                case 1:
                    encodeRunLength<uint8_t>(unpacked.data(), l.lineBytes, out);
                    break;
                case 2:
                    // Pack 2 counts in 16-bit units, so a 10-byte line is passed as 5.
                    encodeRunLength<uint16_t>(unpacked.data(), l.lineBytes / 2, out);
                    break;
                default:
                    out.insert(out.end(), unpacked.begin(), unpacked.end());
                    break;
                }
            }
        }
    }
    const uint64_t tableBytes = target.getTableBytes();
    // A 16-byte table with streams of 30, 10 and 5 bytes gives bases 16, 46 and 56 and a total of
    // 61.
    const uint64_t base[3] = {tableBytes, tableBytes + streams[0].size(),
                              tableBytes + streams[0].size() + streams[1].size()};
    const uint64_t total = base[2] + streams[2].size();
    if (total > UINT32_MAX || !target.createSizedMem(static_cast<uint32_t>(total)))
        return false;
    uint8_t* block = target.getMemPtr();
    for (const Entry& e : entries) {
        const auto at = static_cast<uint32_t>(base[e.stream] + e.offset);
        std::memcpy(block + uint64_t(e.index) * sizeof(uint32_t), &at, sizeof at);
    }
    for (int s = 0; s < 3; ++s) {
        // An empty vector may return a null pointer, which memcpy must not get even for 0 bytes.
        if (!streams[s].empty())
            std::memcpy(block + base[s], streams[s].data(), streams[s].size());
    }
    return true;
}

} // namespace

// Without pixels just the format and layout change. With them, lines are rewritten into a second
// bitmap if channels, layout or size differ; otherwise the present block is kept and at most its
// global pack changes.
RBitmap& RBitmap::convertFormat(const GfxFormat& target)
{
    if (target == format)
        return *this;
    if (!mem) {
        format = target;
        computeLayout();
        return *this;
    }
    const ConvertPlan plan = planConversion(format, target);
    if (plan.unsupported)
        stopNotImplemented(plan.unsupported);
    const bool zoomChanges
        = format.getZoomFactor() != target.getZoomFactor() || format.getZoomDivisor() != target.getZoomDivisor();
    if ((plan.changesChannels() || zoomChanges) && format.getGlobalPack())
        packData(0);

    // The target laid out without its global pack, over the same base size.
    GfxFormat shape = target;
    shape.setPack(target.getColorPack(), target.getAlphaPack(), target.getZBufferPack(), 0);
    RBitmap out;
    out.setFormat(shape);
    out.setBaseSize(baseSize);
    bool rebuild = plan.changesChannels() || layoutFieldsDiffer(format, target) || out.bitmapWidth != bitmapWidth
        || out.bitmapHeight != bitmapHeight;
    for (uint16_t c = 0; c < 3; ++c)
        rebuild = rebuild || std::memcmp(&layouts[c], &out.layouts[c], sizeof(ChannelLayout)) != 0;
    // A conversion that changes the global pack alone skips the rebuild and goes from one pack to
    // the other in packData below.
    if (rebuild && format.getGlobalPack())
        packData(0);
    if (mem && rebuild) {
        if (!rawLayoutSupported(*this) || !rawLayoutSupported(out))
            stopNotImplemented("some linear channel conversions");
        if (!writablePacks(shape))
            stopNotImplemented("some packing algorithms");
        // Reads from this bitmap while out is filled, so the block here has to stay until
        // takeImage.
        LineConverter lines(*this, out, plan);
        bool written;
        if (anyLinePack(shape)) {
            written = writePacked(lines, out);
        } else {
            out.createMem();
            written = out.isCreated();
            if (written && !(getConvertPath() == ConvertPath::Fast && convertLinesFast(*this, out)))
                writeUnpacked(lines, out);
        }
        // A failed allocation or a packed size over 32 bits drops the image and returns before the
        // target format is set, so callers can tell by the missing block.
        if (!written) {
            releaseMem();
            return *this;
        }
        takeImage(out);
    }
    if (mem && format.getGlobalPack() != target.getGlobalPack())
        packData(target.getGlobalPack());
    // Assigned directly because setFormat would free the block just built. This also brings in the
    // target's settings that leave the layout alone.
    format = target;
    computeLayout();
    markChanged();
    return *this;
}

// Moves the image of other here. The swap hands any block still held to other, whose destructor
// frees it, and name, offset and original size stay those of this bitmap.
void RBitmap::takeImage(RBitmap& other)
{
    // The setters run before the swap, since they free the block held here when format or size
    // differ; afterwards they would free the new one.
    setFormat(other.format);
    setBaseSize(other.baseSize);
    std::swap(mem, other.mem);
    std::swap(memSize, other.memSize);
    std::swap(externalTable, other.externalTable);
    markChanged();
}
