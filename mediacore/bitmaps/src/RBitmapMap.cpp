// map: texture mapping into a 5-6-5 bitmap through a mapping bitmap.

#include <mediacore/RBitmap.h>

#include "ConvertRules.h"
#include "LineAccess.h"
#include "NotImplemented.h"
#include "PixelRules.h"
#include "PixelUnits.h"
#include "RawLines.h"

namespace {

// A mapping coordinate as its 8-bit fraction x 256.
uint32_t coordinate(uint32_t raw, uint16_t bits)
{
    return bits == 32 ? mapFraction(raw) : raw & 0xFF;
}

// One component (8 bits at `shift`) of four texels mixed by the weights.
uint32_t mix(const uint32_t (&t)[4], const uint32_t (&w)[4], uint32_t shift)
{
    // The weights add up to 256 * 256 = 65536, so the sum is at most 255 * 65536 = 16711680 and
    // fits 32 bits; the shift by 16 divides by that total.
    uint32_t sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += ((t[i] >> shift) & 0xFF) * w[i];
    return (sum >> 16) << shift;
}

} // namespace

// For each pixel of the area, the mapping bitmap supplies coverage in colour and the texture
// position in alpha and z; the colour found there is smoothed over four texels and blended into
// the target. Both rectangles must have the same size, since nothing is scaled.
void RBitmap::map(const MSRect& targetRect, RBitmap* texture, RBitmap* mapping, const MSRect& mappingRect)
{
    if (!texture || !mapping)
        return;
    MSRect t = targetRect;
    MSRect m = mappingRect;
    t.normalize();
    m.normalize();
    if (t.getW() != m.getW() || t.getH() != m.getH())
        stopNotImplemented("sized copy");
    // Texels are fetched in random order by line address, which packed lines do not allow.
    const GfxFormat& tf = texture->format;
    if (tf.getColorPack() || tf.getAlphaPack() || tf.getZBufferPack() || tf.getGlobalPack())
        stopNotImplemented("copy from packed source");
    if (format.getColorDepth() != 16 || format.getColorBits() != 16) {
        WMSG("(RBitmap::map) only 5-6-5 targets are mapped");
        return;
    }
    const ColourKind kind = colourKind(tf);
    const ChannelLayout& tl = texture->layouts[kChannelColor];
    const MSPoint texSize = texture->getBitmapSize();
    BlitArea area{t.x1, t.y1, m.x1, m.y1, m.getW(), m.getH()};
    if (!hasPixels() || !texture->hasPixels() || texSize.x < 1 || texSize.y < 1 || tl.planes != 1
        || !isUnitSize(tl.bitsPerPixel) || kind == ColourKind::Grey8 || kind == ColourKind::Other
        || !clipUnscaled(area, getBitmapSize(), mapping->getBitmapSize()))
        return;
    RBitmap unpackedMapping;
    const RBitmap* coords = mapping;
    if (mapping->format.getGlobalPack()) {
        // Unpacked in a copy, so the caller's mapping bitmap keeps its block.
        unpackedMapping = *mapping;
        unpackedMapping.packData(0);
        coords = &unpackedMapping;
    }
    if (!coords->hasPixels() || !rawLayoutSupported(*coords))
        return;

    const auto tw = static_cast<uint32_t>(texSize.x);
    const auto th = static_cast<uint32_t>(texSize.y);
    auto texel = [&](uint32_t x, uint32_t y) {
        return decodeRgb(kind, loadUnit(texture->getLineAdr(y, kChannelColor, 0), x, tl.bitsPerPixel),
                         tf.getPalette());
    };
    RawLine line;
    // Lines are read from their left edge, so they have to reach the last column used, just before
    // sx + w.
    const auto n = static_cast<uint32_t>(area.sx + area.w);
    line.resize(n);
    std::vector<uint8_t> scratch;
    for (int32_t i = 0; i < area.h; ++i) {
        readRawLine(*coords, static_cast<uint32_t>(area.sy + i), n, line, scratch);
        uint8_t* target = getLineAdr(static_cast<uint32_t>(area.ty + i), kChannelColor, 0);
        for (int32_t j = 0; j < area.w; ++j) {
            const auto sx = static_cast<size_t>(area.sx + j);
            const uint32_t coverage = line.values[kChannelColor][sx] & 0xFF;
            if (coverage == 0)
                continue;
            // Texel positions in 1/256 steps; the four neighbours wrap.
            const uint64_t fu = uint64_t(coordinate(line.values[kChannelAlpha][sx], coords->format.getAlphaBits())) * tw;
            const uint64_t fv
                = uint64_t(coordinate(line.values[kChannelZBuffer][sx], coords->format.getZBufferBits())) * th;
            // With tw = 64 and a coordinate of 130, fu is 8320: texel 32 and a weight of 128, half
            // way to texel 33. In the last column x0 = 63 takes x1 = 0.
            const auto x0 = static_cast<uint32_t>((fu >> 8) % tw), y0 = static_cast<uint32_t>((fv >> 8) % th);
            const uint32_t x1 = (x0 + 1) % tw, y1 = (y0 + 1) % th;
            const auto wx = static_cast<uint32_t>(fu & 0xFF), wy = static_cast<uint32_t>(fv & 0xFF);
            const uint32_t texels[4] = {texel(x0, y0), texel(x1, y0), texel(x0, y1), texel(x1, y1)};
            // For wx = 128 and wy = 0 the weights are 32768, 32768, 0 and 0.
            const uint32_t weights[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
            const uint32_t rgb = mix(texels, weights, 0) | mix(texels, weights, 8) | mix(texels, weights, 16);
            // The mixed colour is reduced to 5-6-5 first and then blended with the old pixel by
            // coverage.
            const auto source = static_cast<uint16_t>(encodeRgb(ColourKind::Hi16, rgb));
            const uint16_t before = pixel::load16(target, static_cast<uint32_t>(area.tx + j));
            pixel::store16(target, static_cast<uint32_t>(area.tx + j),
                           pixel::pixel565(source, before, pixel::level5(255, coverage)));
        }
    }
    // The pixels were written through line addresses, so the change has to be noted here.
    markChanged();
}
