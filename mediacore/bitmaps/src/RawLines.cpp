/*
 * Turns bitmap lines into plain 32-bit values per pixel and channel, and turns such values back
 * into line bytes. readRawLine unpacks each plane, joins the planes and then splits alpha and z
 * off the colour unit; composeRawLine does the reverse for one plane per call. Both take the bit
 * positions from mergeOf, so they agree on where merged values lie. rawLayoutSupported has to be
 * asked first, as neither checks the layout.
 */
#include "RawLines.h"

#include "PixelUnits.h"

#include <algorithm>

namespace {

struct Merge {
    bool alpha = false;
    bool zBuffer = false;
    uint32_t alphaShift = 0;
    uint32_t zShift = 0;
};

Merge mergeOf(const GfxFormat& f)
{
    Merge m;
    m.alpha = f.getAlphaBits() && (f.getAlphaInterleave() & kInterleaveMerged);
    m.zBuffer = f.getZBufferBits() && (f.getZBufferInterleave() & kInterleaveMerged);
    m.alphaShift = f.getColorBits();
    // With 16 colour bits and 8 merged alpha bits z starts at bit 24; if the alpha isn't merged, z
    // starts at bit 16.
    m.zShift = f.getColorBits() + (m.alpha ? f.getAlphaBits() : 0);
    return m;
}

} // namespace

bool rawLayoutSupported(const RBitmap& bitmap)
{
    for (uint16_t c = 0; c < 3; ++c) {
        const ChannelLayout& l = bitmap.getLayout(c);
        if (l.planes == 1 && !isUnitSize(l.bitsPerPixel))
            return false;
        // Each plane gives 8 bits, so a fifth would not fit the 32-bit value. Channels with no
        // planes pass.
        if (l.planes > 1 && (l.bitsPerPixel != 8 || l.planes > 4))
            return false;
    }
    return true;
}

void readRawLine(const RBitmap& bitmap, uint32_t y, uint32_t n, RawLine& out, std::vector<uint8_t>& scratch)
{
    const GfxFormat& f = bitmap.getFormat();
    for (uint16_t c = 0; c < 3; ++c) {
        uint32_t* values = out.values[c].data();
        // Absent channels thus read as 0, and the byte planes below can be ORed in.
        std::fill_n(values, n, 0u);
        const ChannelLayout& l = bitmap.getLayout(c);
        if (l.planes == 0)
            continue;
        scratch.resize(l.lineBytes);
        for (uint16_t p = 0; p < l.planes; ++p) {
            bitmap.unpackLine(y, c, p, scratch.data());
            if (l.planes == 1) {
                for (uint32_t x = 0; x < n; ++x)
                    values[x] = loadUnit(scratch.data(), x, l.bitsPerPixel);
            } else {
                for (uint32_t x = 0; x < n; ++x)
                    values[x] |= uint32_t(scratch[x]) << (8 * p);
            }
        }
    }
    const Merge m = mergeOf(f);
    uint32_t* colour = out.values[kChannelColor].data();
    for (uint32_t x = 0; x < n; ++x) {
        // A 64-bit copy, because the z shift can reach 32; it also keeps the merged bits while
        // colour[x] is cut down.
        const uint64_t unit = colour[x];
        if (m.alpha)
            out.values[kChannelAlpha][x] = static_cast<uint32_t>(unit >> m.alphaShift) & lowBits(f.getAlphaBits());
        if (m.zBuffer)
            out.values[kChannelZBuffer][x] = static_cast<uint32_t>(unit >> m.zShift) & lowBits(f.getZBufferBits());
        colour[x] = static_cast<uint32_t>(unit) & lowBits(f.getColorBits());
    }
}

void composeRawLine(const GfxFormat& format, const ChannelLayout& layout, uint16_t channel, uint16_t plane,
                    const RawLine& line, uint32_t n, uint8_t* out)
{
    const uint32_t* values = line.values[channel].data();
    if (layout.planes > 1) {
        for (uint32_t x = 0; x < n; ++x)
            out[x] = static_cast<uint8_t>(values[x] >> (8 * plane));
        return;
    }
    const uint16_t bits[3] = {format.getColorBits(), format.getAlphaBits(), format.getZBufferBits()};
    const uint32_t mask = lowBits(bits[channel]);
    if (channel != kChannelColor) {
        for (uint32_t x = 0; x < n; ++x)
            storeUnit(out, x, layout.bitsPerPixel, values[x] & mask);
        return;
    }
    const Merge m = mergeOf(format);
    for (uint32_t x = 0; x < n; ++x) {
        // The masks keep an oversized value from spilling into the neighbouring field of the unit.
        uint64_t unit = values[x] & mask;
        if (m.alpha)
            unit |= uint64_t(line.values[kChannelAlpha][x] & lowBits(bits[kChannelAlpha])) << m.alphaShift;
        if (m.zBuffer)
            unit |= uint64_t(line.values[kChannelZBuffer][x] & lowBits(bits[kChannelZBuffer])) << m.zShift;
        storeUnit(out, x, layout.bitsPerPixel, static_cast<uint32_t>(unit));
    }
}
