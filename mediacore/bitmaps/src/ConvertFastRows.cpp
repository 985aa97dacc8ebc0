/*
 * Converts whole bitmaps between selected pairs of standard formats with one tight loop per pair.
 * convertLinesFast checks the sizes and pixels, picks the pair, and hands a small pixel rule to
 * mapColourLines, which walks the lines; formats with a separate alpha channel get a second pass
 * for it. Refusal comes before any write, so the caller can still convert another way.
 */
#include "ConvertFastRows.h"

#include "ConvertRules.h"

#include <cstring>

namespace {

template <class T>
T load(const uint8_t* p, uint32_t i)
{
    // Copying through memcpy allows any alignment of the line address.
    T v;
    std::memcpy(&v, p + uint64_t(i) * sizeof(T), sizeof(T));
    return v;
}

template <class T>
void store(uint8_t* p, uint32_t i, T v)
{
    std::memcpy(p + uint64_t(i) * sizeof(T), &v, sizeof(T));
}

// Applies a pixel rule to every line of the colour channel; the line's
// padding past the stored width becomes 0.
template <class From, class To, class Rule>
void mapColourLines(const RBitmap& source, RBitmap& target, Rule rule)
{
    const MSPoint size = target.getBitmapSize();
    const auto n = static_cast<uint32_t>(size.x);
    const uint32_t lineBytes = target.getLayout(kChannelColor).lineBytes;
    for (int32_t y = 0; y < size.y; ++y) {
        const uint8_t* from = source.getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0);
        uint8_t* to = target.getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0);
        for (uint32_t x = 0; x < n; ++x)
            store<To>(to, x, rule(load<From>(from, x)));
        // Clears what lies between the last pixel and the line's end, so the block's bytes depend
        // on the pixels alone.
        std::memset(to + uint64_t(n) * sizeof(To), 0, lineBytes - n * sizeof(To));
    }
}

// Every line of a channel set to `value` over the stored width.
void fillChannelLines(RBitmap& target, uint16_t channel, uint8_t value)
{
    const MSPoint size = target.getBitmapSize();
    const uint32_t lineBytes = target.getLayout(channel).lineBytes;
    for (int32_t y = 0; y < size.y; ++y) {
        uint8_t* to = target.getLineAdr(static_cast<uint32_t>(y), channel, 0);
        std::memset(to, value, static_cast<size_t>(size.x));
        std::memset(to + size.x, 0, lineBytes - static_cast<uint32_t>(size.x));
    }
}

uint32_t hi565To32(uint16_t w)
{
    // Red ends up in the lowest byte and alpha is full. Each field moves to the top of its byte
    // with zeros below, so 0xF800 becomes 0xFF0000F8.
    return (uint32_t(w) >> 11) << 3 | ((uint32_t(w) >> 5) & 0x3F) << 10 | (uint32_t(w) & 0x1F) << 19 | 0xFF000000u;
}

uint16_t rgbaTo565(uint32_t p)
{
    // Takes the top 5, 6 and 5 bits of the red, green and blue bytes; alpha is dropped.
    return static_cast<uint16_t>((p >> 3 & 0x1F) << 11 | (p >> 10 & 0x3F) << 5 | (p >> 19 & 0x1F));
}

uint16_t hi565To555(uint16_t w)
{
    // The mask removes the lowest green bit before red and green move down by one: 0x07E0 becomes
    // 0x03E0.
    return static_cast<uint16_t>((w & 0xFFC0) >> 1 | (w & 0x1F));
}

uint16_t hi555To565(uint16_t w)
{
    // Green moves up by 6, not 5, leaving its new lowest bit 0; bit 15 of the source is ignored.
    return static_cast<uint16_t>(((w >> 10) & 0x1F) << 11 | ((w >> 5) & 0x1F) << 6 | (w & 0x1F));
}

uint16_t same(uint16_t w)
{
    return w;
}

} // namespace

bool convertLinesFast(const RBitmap& source, RBitmap& target)
{
    if (source.getBitmapSize() != target.getBitmapSize() || !source.hasPixels() || !target.hasPixels())
        return false;
    const uint16_t from = source.getFormat().stdGfxFormat;
    const uint16_t to = target.getFormat().stdGfxFormat;
    // Source number times 100 plus target number, so 605 is format 6 to 5 and 1806 is 18 to 6.
    const int pair = from * 100 + to;
    switch (pair) {
    case 605:
        mapColourLines<uint16_t, uint32_t>(source, target, hi565To32);
        return true;
    case 506:
    case 507:
        mapColourLines<uint32_t, uint16_t>(source, target, rgbaTo565);
        // Format 7 shares format 6's colour words but keeps alpha in a channel of its own, filled
        // here from the fourth byte of each source pixel.
        if (to == 7) {
            const MSPoint size = target.getBitmapSize();
            for (int32_t y = 0; y < size.y; ++y) {
                const uint8_t* s = source.getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0);
                uint8_t* a = target.getLineAdr(static_cast<uint32_t>(y), kChannelAlpha, 0);
                for (int32_t x = 0; x < size.x; ++x)
                    a[x] = s[4 * x + 3];
                std::memset(a + size.x, 0, target.getLayout(kChannelAlpha).lineBytes - uint32_t(size.x));
            }
        }
        return true;
    case 607:
        mapColourLines<uint16_t, uint16_t>(source, target, same);
        // The source has no alpha, so the new channel becomes fully opaque.
        fillChannelLines(target, kChannelAlpha, 255);
        return true;
    case 706:
        mapColourLines<uint16_t, uint16_t>(source, target, same);
        return true;
    case 618:
        mapColourLines<uint16_t, uint16_t>(source, target, hi565To555);
        return true;
    case 1806:
        mapColourLines<uint16_t, uint16_t>(source, target, hi555To565);
        return true;
    case 206: {
        // Each palette entry is decoded and encoded once, leaving one table lookup per pixel.
        uint16_t lookUp[256];
        const RPalette* palette = source.getFormat().getPalette();
        for (uint32_t i = 0; i < 256; ++i)
            lookUp[i] = static_cast<uint16_t>(encodeRgb(ColourKind::Hi16, decodeRgb(ColourKind::Palette8, i, palette)));
        mapColourLines<uint8_t, uint16_t>(source, target, [&lookUp](uint8_t i) { return lookUp[i]; });
        return true;
    }
    default:
        return false;
    }
}
