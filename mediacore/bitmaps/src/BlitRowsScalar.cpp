// The scalar reference rows: table-driven loops, one per pixel rule. Each
// row works on a local copy of its arguments: stores through byte pointers
// could alias the caller's record and force a reload per pixel.

#include "BlitRows.h"
#include "PixelRules.h"

#include <cstring>

using namespace pixel;

namespace {

void copy16(const RowArgs& args)
{
    const RowArgs r = args;
    // memmove, not memcpy: source and target may overlap within the line when both lie in the same
    // bitmap.
    std::memmove(r.dst, r.src, size_t(r.width) * 2);
}

void copy24(const RowArgs& args)
{
    const RowArgs r = args;
    std::memmove(r.dst, r.src, size_t(r.width) * 3);
}

// A row over 16-bit source and target words with a per-pixel function of
// (source word, target word, index).
template <class F>
void words(const RowArgs& r, F f)
{
    // Every target word is read and written back, so a rule keeps a pixel by returning its second
    // argument.
    for (uint32_t i = 0; i < r.width; ++i)
        store16(r.dst, i, f(load16(r.src, i), load16(r.dst, i), i));
}

void blend565Row(const RowArgs& args)
{
    const RowArgs r = args;
    // Alpha 200 gives weight 25 of 31. Alphas 0 to 7 give 0, and the line stays untouched.
    const uint32_t a5 = r.alpha >> 3;
    if (a5 == 0)
        return;
    words(r, [a5](uint16_t s, uint16_t d, uint32_t) { return blend565(s, d, a5); });
}

void conv555To565(const RowArgs& args)
{
    const RowArgs r = args;
    // A word such as 0x7FFF becomes 0xFFDF: red and green move up one bit, blue stays and the
    // lowest green bit is 0.
    words(r, [](uint16_t s, uint16_t, uint32_t) { return widen555(s); });
}

void blend555To565(const RowArgs& args)
{
    const RowArgs r = args;
    const uint32_t a5 = r.alpha >> 3;
    if (a5 == 0)
        return;
    // The source is widened first because the mix takes both words as 5-6-5.
    words(r, [a5](uint16_t s, uint16_t d, uint32_t) { return blend565(widen555(s), d, a5); });
}

void pixel565Row(const RowArgs& args)
{
    const RowArgs r = args;
    words(r, [r](uint16_t s, uint16_t d, uint32_t i) { return pixel565(s, d, level5(r.alpha, r.srcAlpha[i])); });
}

void pixel565BlendRow(const RowArgs& args)
{
    const RowArgs r = args;
    words(r, [r](uint16_t s, uint16_t d, uint32_t i) {
        const uint32_t a5 = level5(r.alpha, r.srcAlpha[i]);
        // Weight 31 still goes through the mix, unlike in pixel565Row. The mix works on five green
        // bits and rebuilds the sixth, so a source green of 32 comes out as 33 where a plain copy
        // would keep 32.
        return a5 == 0 ? d : blend565(s, d, a5);
    });
}

void pixel555To565(const RowArgs& args)
{
    const RowArgs r = args;
    words(r, [r](uint16_t s, uint16_t d, uint32_t i) {
        const uint32_t a5 = level5(r.alpha, r.srcAlpha[i]);
        return a5 == 0 ? d : blend565(widen555(s), d, a5);
    });
}

void masked565(const RowArgs& args)
{
    const RowArgs r = args;
    // A source z of 0xFFFF marks a pixel to leave out; neither alpha nor the target's z has a say.
    words(r, [r](uint16_t s, uint16_t d, uint32_t i) { return load16(r.srcZ, i) != 0xFFFF ? s : d; });
}

void invert565(const RowArgs& args)
{
    const RowArgs r = args;
    for (uint32_t i = 0; i < r.width; ++i) {
        // Source colour and constant alpha play no part. The cast drops the upper bits that ~ sets
        // after promotion to int, so 0xF800 turns into 0x07FF, and a second pass restores the
        // target.
        if (r.srcAlpha[i] != 0)
            store16(r.dst, i, static_cast<uint16_t>(~load16(r.dst, i)));
    }
}

void pixel32To565Row(const RowArgs& args)
{
    const RowArgs r = args;
    for (uint32_t i = 0; i < r.width; ++i)
        store16(r.dst, i, pixel32To565(r.src + 4 * i, load16(r.dst, i), r.alpha));
}

void conv24To565(const RowArgs& args)
{
    const RowArgs r = args;
    for (uint32_t i = 0; i < r.width; ++i)
        store16(r.dst, i, rgbTo565(r.src + 3 * i));
}

void conv565To555(const RowArgs& args)
{
    const RowArgs r = args;
    words(r, [](uint16_t s, uint16_t, uint32_t) { return narrow565(s); });
}

void blend565To555(const RowArgs& args)
{
    const RowArgs r = args;
    const uint32_t a5 = r.alpha >> 3;
    if (a5 == 0)
        return;
    // The two words differ in format here: s is 5-6-5 while d is already 5-5-5, so they can't be
    // swapped.
    words(r, [a5](uint16_t s, uint16_t d, uint32_t) { return blend565Into555(s, d, a5); });
}

void pixel565To555(const RowArgs& args)
{
    const RowArgs r = args;
    words(r, [r](uint16_t s, uint16_t d, uint32_t i) {
        const uint32_t a5 = level5(r.alpha, r.srcAlpha[i]);
        // Full weight only converts the source and skips the mix; weight 0 returns the target word
        // as it was.
        return a5 == 0 ? d : a5 == 31 ? narrow565(s) : blend565Into555(s, d, a5);
    });
}

void threshold565To555(const RowArgs& args)
{
    const RowArgs r = args;
    // An alpha of exactly 128 keeps the target and 129 copies; zThreshold555To9 draws at 128
    // already.
    words(r, [r](uint16_t s, uint16_t d, uint32_t i) { return r.srcAlpha[i] > 128 ? narrow565(s) : d; });
}

void pixel555To555(const RowArgs& args)
{
    const RowArgs r = args;
    words(r, [r](uint16_t s, uint16_t d, uint32_t i) {
        // The constant alpha is left out on purpose of the rule, so a blit at alpha 100 looks the
        // same as one at 255.
        const uint32_t a5 = r.srcAlpha[i] >> 3;
        return a5 == 0 ? d : blend565Into555(widen555(s), d, a5);
    });
}

// Copies colour and alpha where the source alpha exceeds 128, the colour
// through `convert`.
template <class Convert>
void thresholdWithAlpha(const RowArgs& r, Convert convert)
{
    // Colour and alpha change together or not at all, which keeps the target's two channels in
    // step. Both alpha pointers must be set, so this suits only targets with an alpha channel.
    for (uint32_t i = 0; i < r.width; ++i) {
        if (r.srcAlpha[i] > 128) {
            store16(r.dst, i, convert(load16(r.src, i)));
            r.dstAlpha[i] = r.srcAlpha[i];
        }
    }
}

void threshold555To19(const RowArgs& args)
{
    const RowArgs r = args;
    // Source and target share the 5-5-5 layout, so the word passes as it is, top bit included.
    thresholdWithAlpha(r, [](uint16_t s) { return s; });
}

void threshold565To19(const RowArgs& args)
{
    const RowArgs r = args;
    thresholdWithAlpha(r, narrow565);
}

// A z row: where `test(i)` passes and the stored z is not nearer than `zOf(i)`,
// the colour becomes `colour(s, d, i)` and the stored z `zOf(i)`.
template <class Test, class ZOf, class Colour>
void zRow(const RowArgs& r, Test test, ZOf zOf, Colour colour)
{
    // Smaller z is nearer, and a tie draws: with z 500, a stored 500 or 600 is replaced and a
    // stored 400 stays. zOf runs before the test, so it must be valid for every pixel of the line.
    for (uint32_t i = 0; i < r.width; ++i) {
        const uint16_t z = zOf(i);
        if (!test(i) || load16(r.dstZ, i) < z)
            continue;
        store16(r.dst, i, colour(load16(r.src, i), load16(r.dst, i), i));
        store16(r.dstZ, i, z);
    }
}

void zCopy565(const RowArgs& args)
{
    const RowArgs r = args;
    zRow(r, [](uint32_t) { return true; }, [r](uint32_t) { return r.z; },
         [](uint16_t s, uint16_t, uint32_t) { return s; });
}

void zBlend565(const RowArgs& args)
{
    const RowArgs r = args;
    const uint32_t a5 = r.alpha >> 3;
    // No early return at weight 0, unlike blend565Row: the colour stays, but the z must still be
    // stored.
    zRow(r, [](uint32_t) { return true; }, [r](uint32_t) { return r.z; },
         [a5](uint16_t s, uint16_t d, uint32_t) { return a5 == 0 ? d : blend565(s, d, a5); });
}

void zPixel565(const RowArgs& args)
{
    const RowArgs r = args;
    // Alpha 0 leaves colour and z alone. Alphas 1 to 7 pass the test yet reach weight 0, so they
    // keep the colour but still store the z.
    zRow(r, [r](uint32_t i) { return r.srcAlpha[i] != 0; }, [r](uint32_t) { return r.z; },
         [r](uint16_t s, uint16_t d, uint32_t i) { return pixel565(s, d, level5(r.alpha, r.srcAlpha[i])); });
}

void zPixel555(const RowArgs& args)
{
    const RowArgs r = args;
    zRow(r, [r](uint32_t i) { return r.srcAlpha[i] != 0; }, [r](uint32_t) { return r.z; },
         [r](uint16_t s, uint16_t d, uint32_t i) {
             const uint32_t a5 = level5(r.alpha, r.srcAlpha[i]);
             return a5 == 0 ? d : blend565(widen555(s), d, a5);
         });
}

void zSourcePixel565(const RowArgs& args)
{
    const RowArgs r = args;
    // The test always passes, so a pixel with alpha 0 that wins the z comparison stores its own z
    // while the colour stays. The blit's z is not read.
    zRow(r, [](uint32_t) { return true; }, [r](uint32_t i) { return load16(r.srcZ, i); },
         [r](uint16_t s, uint16_t d, uint32_t i) { return pixel565(s, d, level5(r.alpha, r.srcAlpha[i])); });
}

void zThreshold555To9(const RowArgs& args)
{
    const RowArgs r = args;
    for (uint32_t i = 0; i < r.width; ++i) {
        // Written out instead of using zRow because a drawn pixel also stores its alpha, giving
        // three target channels to update together. The constant alpha is ignored.
        if (r.srcAlpha[i] < 128 || load16(r.dstZ, i) < r.z)
            continue;
        store16(r.dst, i, widen555(load16(r.src, i)));
        r.dstAlpha[i] = r.srcAlpha[i];
        store16(r.dstZ, i, r.z);
    }
}

void blend24(const RowArgs& args)
{
    const RowArgs r = args;
    // All three channels share one weight, so the loop runs over bytes: 10 pixels take 30 steps.
    for (uint32_t i = 0; i < r.width * 3; ++i)
        r.dst[i] = blendByte(r.src[i], r.dst[i], r.alpha);
}

// A row onto 24-bit pixels from 16-bit words widened by `toRgb`, blended at
// the weight `weight(i)`.
template <class ToRgb, class Weight>
void wordsTo24(const RowArgs& r, ToRgb toRgb, Weight weight)
{
    for (uint32_t i = 0; i < r.width; ++i) {
        uint8_t rgb[3];
        toRgb(load16(r.src, i), rgb);
        // The weight is on the 0 to 255 scale, not the 5-bit one of the 16-bit targets, and is
        // fetched once for all three bytes.
        const uint32_t w = weight(i);
        uint8_t* d = r.dst + 3 * i;
        for (int k = 0; k < 3; ++k)
            d[k] = blendByte(rgb[k], d[k], w);
    }
}

template <class ToRgb>
void convTo24(const RowArgs& r, ToRgb toRgb)
{
    // The target is overwritten without being read, so no temporary pixel is needed as in
    // wordsTo24.
    for (uint32_t i = 0; i < r.width; ++i)
        toRgb(load16(r.src, i), r.dst + 3 * i);
}

void conv565To24(const RowArgs& args)
{
    const RowArgs r = args;
    convTo24(r, hi565ToRgb);
}

void conv555To24(const RowArgs& args)
{
    const RowArgs r = args;
    convTo24(r, hi555ToRgb);
}

void blend565To24(const RowArgs& args)
{
    const RowArgs r = args;
    wordsTo24(r, hi565ToRgb, [r](uint32_t) { return r.alpha; });
}

void blend555To24(const RowArgs& args)
{
    const RowArgs r = args;
    wordsTo24(r, hi555ToRgb, [r](uint32_t) { return r.alpha; });
}

// Weight p at alpha 255, a x p / 255 below.
uint32_t pixelWeight(const RowArgs& r, uint32_t i)
{
    // At 255 the division would only give p back, so it is skipped. Alpha 128 with p 200 gives
    // 25600 / 255, a weight of 100.
    return r.alpha == 255 ? r.srcAlpha[i] : product(r.alpha, r.srcAlpha[i]);
}

void pixel565To24(const RowArgs& args)
{
    const RowArgs r = args;
    wordsTo24(r, hi565ToRgb, [r](uint32_t i) { return pixelWeight(r, i); });
}

void pixel555To24(const RowArgs& args)
{
    const RowArgs r = args;
    wordsTo24(r, hi555ToRgb, [r](uint32_t i) { return pixelWeight(r, i); });
}

void pixel32To24Row(const RowArgs& args)
{
    const RowArgs r = args;
    // The AVX2 row ends its lines with the same pixel32To24, so a changed rule must go into its
    // vector loop too, or pixels within one line would differ.
    for (uint32_t i = 0; i < r.width; ++i)
        pixel32To24(r.src + 4 * i, r.dst + 3 * i, r.alpha);
}

} // namespace

// The order must follow enum Row, since rowFunction indexes by its value: invert565 sits at index
// 8 like Row::Invert565. Too few entries would still compile and leave null pointers at the end.
const RowFn kScalarRows[kRowCount] = {
    copy16,          blend565Row,       conv555To565,     blend555To565,   pixel565Row,     pixel565BlendRow,
    pixel555To565,   masked565,         invert565,        pixel32To565Row, conv24To565,     conv565To555,
    blend565To555,   pixel565To555,     threshold565To555, pixel555To555,  threshold555To19, threshold565To19,
    zCopy565,        zBlend565,         zPixel565,        zPixel555,       zSourcePixel565, zThreshold555To9,
    copy24,          blend24,           conv565To24,      blend565To24,    conv555To24,     blend555To24,
    pixel565To24,    pixel555To24,      pixel32To24Row,
};
