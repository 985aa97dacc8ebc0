// Every pair of the blit's dispatch table against a slow reference written
// from the formulas (divisions, no tables), bit for bit, on seeded random
// images and rectangles, on the scalar path and on the AVX2 path.

#include <mediacore/BlitPath.h>
#include <platform/Simd.h>
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// What a request does when source and target sizes differ: draw nothing, copy one to one over the
// target's size, double either axis, sample the source at any ratio, or fill each target line with
// the first pixel of its source line.
enum class Scaled { Nothing, AsUnscaled, Doubling, FreeRatio, OnePixelPerLine };

// The ids are the standard formats given to makeBitmap. Sources 14 to 17 are packed and are
// compared through their unpacked format, 8 lower.
struct Pair {
    uint16_t source, target;
    Scaled scaled;
};

// The dispatch table's pairs and what a scaled request does.
constexpr Pair kPairs[] = {
    {6, 6, Scaled::Doubling},    {8, 6, Scaled::Doubling},     {18, 6, Scaled::Nothing},
    {18, 18, Scaled::AsUnscaled}, {7, 6, Scaled::FreeRatio},   {9, 6, Scaled::FreeRatio},
    {19, 6, Scaled::AsUnscaled}, {15, 6, Scaled::AsUnscaled},  {17, 6, Scaled::AsUnscaled},
    {15, 18, Scaled::AsUnscaled}, {14, 6, Scaled::AsUnscaled}, {16, 6, Scaled::AsUnscaled},
    {14, 18, Scaled::AsUnscaled}, {19, 19, Scaled::AsUnscaled}, {19, 18, Scaled::AsUnscaled},
    {19, 9, Scaled::AsUnscaled}, {7, 19, Scaled::OnePixelPerLine}, {7, 18, Scaled::AsUnscaled},
    {6, 18, Scaled::AsUnscaled}, {7, 8, Scaled::FreeRatio},    {19, 8, Scaled::AsUnscaled},
    {6, 8, Scaled::AsUnscaled},  {14, 8, Scaled::AsUnscaled},  {9, 8, Scaled::AsUnscaled},
    {15, 8, Scaled::AsUnscaled}, {17, 8, Scaled::AsUnscaled},  {20, 6, Scaled::AsUnscaled},
    {21, 6, Scaled::AsUnscaled}, {5, 6, Scaled::AsUnscaled},   {4, 6, Scaled::AsUnscaled},
    {6, 4, Scaled::AsUnscaled},  {7, 4, Scaled::AsUnscaled},   {18, 4, Scaled::AsUnscaled},
    {19, 4, Scaled::AsUnscaled}, {4, 4, Scaled::AsUnscaled},   {5, 4, Scaled::FreeRatio},
    {5, 5, Scaled::AsUnscaled},
};

// ---- the formulas ----

uint32_t mix5(uint32_t s, uint32_t d, uint32_t a5)
{
    // The weight runs from 0 (all d) to 31 (all s), and the sum is divided once. Mixing 31 over 0
    // at weight 16 gives 496 / 31 = 16.
    return (s * a5 + d * (31 - a5)) / 31;
}

// Blends the 5-bit fields of s (5-6-5) with the fields (r, g, b) of d at a5.
uint16_t blendFields(uint16_t s, uint32_t dr, uint32_t dg, uint32_t db, uint32_t a5)
{
    const uint32_t r = mix5(s >> 11, dr, a5);
    // Green is mixed in 5 bits like the others, dropping its lowest bit, and is widened again by
    // repeating its top bit: 16 becomes 33, 15 becomes 30.
    const uint32_t g = mix5((s >> 6) & 31, dg, a5);
    const uint32_t b = mix5(s & 31, db, a5);
    return static_cast<uint16_t>(r << 11 | ((g << 1) | (g >> 4)) << 5 | b);
}

uint16_t blend565(uint16_t s, uint16_t d, uint32_t a5)
{
    return blendFields(s, d >> 11, (d >> 6) & 31, d & 31, a5);
}

uint16_t to555(uint16_t w)
{
    // Red and the upper five green bits move down by one, the lowest green bit falls away and the
    // top bit ends up clear: 0xFFFF becomes 0x7FFF.
    return static_cast<uint16_t>(((w & 0xFFC0) >> 1) + (w & 0x1F));
}

uint16_t to565(uint16_t w)
{
    // Green gets a zero as its new lowest bit, so 0x7FFF becomes 0xFFDF. A word with the top bit
    // set passes through unchanged, and the random images contain such words.
    return w < 0x8000 ? static_cast<uint16_t>(((w >> 5) << 6) + (w & 0x1F)) : w;
}

// The source has 5-6-5 fields and the target 5-5-5 fields; the mix is made in 5-6-5 and then
// narrowed.
uint16_t blendInto555(uint16_t s, uint16_t d, uint32_t a5)
{
    return to555(blendFields(s, (d >> 10) & 31, (d >> 5) & 31, d & 31, a5));
}

uint32_t weight5(uint32_t a, uint32_t p)
{
    // Constant and pixel alpha are multiplied at 8 bits before the cut to 5. At full constant
    // alpha, a pixel alpha of 128 gives 16, and one below 8 gives 0.
    return (a * p / 255) >> 3;
}

// The ends must bypass the blend, because even at weight 31 it rebuilds green from 5 bits: a 6-bit
// green of 32 would come back as 33.
uint16_t pixelRule(uint16_t s, uint16_t d, uint32_t a5)
{
    return a5 == 0 ? d : a5 == 31 ? s : blend565(s, d, a5);
}

uint8_t byteBlend(uint32_t c, uint32_t d, uint32_t w)
{
    // The two quotients are cut off separately, so mixing a value with itself can lose one: 100
    // over 100 at weight 128 gives 50 + 49 = 99. A single division would not match.
    return static_cast<uint8_t>(c * w / 255 + d * (255 - w) / 255);
}

// The pixel of any standard format, unpacked.
struct Pixel {
    uint16_t word = 0;     // 16-bit colour
    // The fourth byte serves as the pixel's alpha when format 5 is the source.
    uint8_t rgba[4] = {};  // 24- and 32-bit colour
    uint8_t alpha = 0;
    uint16_t z = 0;
};

// Fields for which the format has no channel stay 0.
Pixel readPixel(const RBitmap& b, int32_t x, int32_t y)
{
    Pixel p;
    const ChannelLayout& c = b.getLayout(kChannelColor);
    if (c.bitsPerPixel == 16)
        p.word = word(b, x, y);
    else if (c.bitsPerPixel >= 24)
        std::memcpy(p.rgba, bytesAt(b, x, y), c.bitsPerPixel / 8);
    if (b.getLayout(kChannelAlpha).planes)
        p.alpha = *bytesAt(b, x, y, kChannelAlpha);
    if (b.getLayout(kChannelZBuffer).planes)
        p.z = word(b, x, y, kChannelZBuffer);
    return p;
}

void writePixel(RBitmap& b, int32_t x, int32_t y, const Pixel& p)
{
    const ChannelLayout& c = b.getLayout(kChannelColor);
    if (c.bitsPerPixel == 16)
        setWord(b, x, y, p.word);
    else if (c.bitsPerPixel >= 24)
        std::memcpy(bytesAt(b, x, y), p.rgba, c.bitsPerPixel / 8);
    if (b.getLayout(kChannelAlpha).planes)
        *bytesAt(b, x, y, kChannelAlpha) = p.alpha;
    if (b.getLayout(kChannelZBuffer).planes)
        setWord(b, x, y, p.z, kChannelZBuffer);
}

// The low bits stay 0 and are not filled up: white gives 248, 252, 248 from 5-6-5 and 248 three
// times from 5-5-5.
void rgbOf(uint16_t w, bool is555, uint8_t* rgb)
{
    if (is555) {
        rgb[0] = static_cast<uint8_t>(((w >> 10) & 31) << 3);
        rgb[1] = static_cast<uint8_t>(((w >> 5) & 31) << 3);
        rgb[2] = static_cast<uint8_t>((w & 31) << 3);
    } else {
        rgb[0] = static_cast<uint8_t>((w & 0xF800) >> 8);
        rgb[1] = static_cast<uint8_t>((w & 0x7E0) >> 3);
        rgb[2] = static_cast<uint8_t>((w & 0x1F) << 3);
    }
}

uint16_t rgbTo565(const uint8_t* c)
{
    return static_cast<uint16_t>((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | (c[2] >> 3));
}

// One target pixel of the pair (from, to) under the constant alpha a and the
// blit's z. The unpacked twin stands in for a packed source.
void referencePixel(uint16_t from, uint16_t to, uint32_t a, uint16_t z, const Pixel& s, Pixel& d)
{
    // flat names the pixel layout, from the format asked for. Both are needed, since target 18
    // treats 15 unlike 7 and 14 unlike 6.
    const uint16_t flat = from >= 14 && from <= 17 ? static_cast<uint16_t>(from - 8) : from;
    const uint32_t p = s.alpha;
    const uint32_t a5 = a >> 3;
    switch (to) {
    case 6:
        // Exact copies are tied to alpha 255, not to weight 31: alphas 248 to 254 also have weight
        // 31 but go through the blend and its green rounding. Alphas 1 to 7 have weight 0 and
        // leave the target. Source 19 blends even at weight 31, where 7 and 9 copy. A source that
        // meets none of the conditions leaves the pixel as it was.
        if (flat == 6 || flat == 8)
            d.word = a == 255 ? s.word : a5 == 0 ? d.word : blend565(s.word, d.word, a5);
        else if (flat == 18)
            d.word = a == 255 ? to565(s.word) : a5 == 0 ? d.word : blend565(to565(s.word), d.word, a5);
        else if (flat == 7 || flat == 9)
            d.word = pixelRule(s.word, d.word, weight5(a, p));
        else if (flat == 19)
            d.word = weight5(a, p) == 0 ? d.word : blend565(to565(s.word), d.word, weight5(a, p));
        else if (flat == 20 && s.z != 0xFFFF)
            d.word = s.word;
        else if (flat == 21 && p != 0)
            d.word = static_cast<uint16_t>(~d.word);
        else if (flat == 5)
            d.word = pixelRule(rgbTo565(s.rgba), d.word, weight5(a, s.rgba[3]));
        else if (flat == 4)
            d.word = rgbTo565(s.rgba);
        return;
    case 18:
        // Packed 14 and 15 blend under the constant alpha. Unpacked 6 and 7 ignore it and copy, 7
        // only where its own alpha is above 128. Source 19 blends by its own alpha alone.
        if (from == 18)
            d.word = s.word;
        else if (flat == 7 && from == 15)
            d.word = weight5(a, p) == 0 ? d.word
                : weight5(a, p) == 31   ? to555(s.word)
                                        : blendInto555(s.word, d.word, weight5(a, p));
        else if (from == 14)
            d.word = a == 255 ? to555(s.word) : a5 == 0 ? d.word : blendInto555(s.word, d.word, a5);
        else if (from == 19)
            d.word = (p >> 3) == 0 ? d.word : blendInto555(to565(s.word), d.word, p >> 3);
        else if (from == 7 && p > 128)
            d.word = to555(s.word);
        else if (from == 6)
            d.word = to555(s.word);
        return;
    case 19:
        // An alpha of exactly 128 doesn't draw here, whereas target 9 below accepts it. The
        // constant alpha plays no part in either.
        if (p > 128) {
            d.word = from == 19 ? s.word : to555(s.word);
            d.alpha = s.alpha;
        }
        return;
    case 9:
        // Equal depth passes, so a later blit at the same z overwrites. Colour, alpha and depth
        // change together.
        if (p >= 128 && d.z >= z) {
            d.word = to565(s.word);
            d.alpha = s.alpha;
            d.z = z;
        }
        return;
    case 8: {
        if (flat == 9) {
            // Source 9 and its packed form bring their own depth, which replaces the blit's z in
            // the test and in the result. It is stored even where weight 0 leaves the colour
            // alone.
            if (d.z >= s.z) {
                d.word = pixelRule(s.word, d.word, weight5(a, p));
                d.z = s.z;
            }
            return;
        }
        if (d.z < z)
            return;
        // Format 6 goes by the constant alpha alone, so it has to be taken before the test of the
        // pixel's alpha.
        if (flat == 6) {
            d.word = a == 255 ? s.word : a5 == 0 ? d.word : blend565(s.word, d.word, a5);
        } else if (p == 0) {
            return;
        } else if (flat == 7) {
            d.word = pixelRule(s.word, d.word, weight5(a, p));
        } else {
            d.word = weight5(a, p) == 0 ? d.word : blend565(to565(s.word), d.word, weight5(a, p));
        }
        // Reached with weight 0 too: a pixel alpha of 1 keeps the colour and still stores the
        // depth.
        d.z = z;
        return;
    }
    case 4: {
        uint8_t c[3];
        // Here the weight keeps all 8 bits. Constant alpha 128 with pixel alpha 128 gives 16384 /
        // 255 = 64.
        uint32_t w = a;
        if (flat == 4 || flat == 5) {
            std::memcpy(c, s.rgba, 3);
            if (flat == 5)
                w = a == 255 ? s.rgba[3] : a * s.rgba[3] / 255;
        } else {
            // Formats 18 and 19 hold 5-5-5 words, the other 16-bit sources 5-6-5.
            rgbOf(s.word, flat >= 18, c);
            if (flat == 7 || flat == 19)
                w = a == 255 ? p : a * p / 255;
        }
        for (int k = 0; k < 3; ++k)
            d.rgba[k] = byteBlend(c[k], d.rgba[k], w);
        return;
    }
    case 5:
        d = s;
        return;
    default:
        // FAIL leaves the function and needs a void return type; the result travels through d.
        FAIL() << "no reference for " << from << " -> " << to;
    }
}

// Whether the pair draws at this alpha: rows flagged "always" run at 0 too,
// opaque-only rows draw nothing from 1 to 254.
bool draws(uint16_t from, uint16_t to, uint32_t a)
{
    struct Key {
        uint16_t from, to;
    };
    // Looked up by the exact id, so packed and unpacked sources can differ: 9 to 8 is listed here,
    // 17 to 8 below. At alpha 0 the pairs 7, 19 and 9 to 8 keep the colour but still write depth.
    constexpr Key kAlways[] = {{19, 19}, {19, 18}, {19, 9}, {7, 19}, {7, 18}, {6, 18}, {7, 8}, {19, 8}, {9, 8}, {21, 6}};
    constexpr Key kOpaqueOnly[] = {{17, 8}, {20, 6}, {4, 6}, {5, 5}};
    for (const Key& k : kAlways) {
        if (k.from == from && k.to == to)
            return true;
    }
    // Has to follow the first list, whose pairs run at 0 as well.
    if (a == 0)
        return false;
    for (const Key& k : kOpaqueOnly) {
        if (k.from == from && k.to == to)
            return a == 255;
    }
    return true;
}

// Corners are expected in normalised order, with x2 and y2 lying just outside the rectangle.
struct Request {
    MSRect target, source;
};

// The source pixel each target pixel reads, or none; the formulas of the
// blit for each kind of request.
void referenceBlit(RBitmap& expected, const RBitmap& source, const Pair& pair, const Request& q, uint32_t a,
                   uint16_t z)
{
    if (!draws(pair.source, pair.target, a))
        return;
    const MSPoint ts = expected.getBitmapSize();
    const MSPoint ss = source.getBitmapSize();
    const int32_t tw = q.target.getW(), th = q.target.getH(), sw = q.source.getW(), sh = q.source.getH();
    // Clips pixel by pixel: a pixel outside either bitmap is skipped and its neighbours keep their
    // pairing, so no rectangle has to be cut to size.
    auto apply = [&](int32_t tx, int32_t ty, int32_t sx, int32_t sy) {
        if (tx < 0 || ty < 0 || tx >= ts.x || ty >= ts.y || sx < 0 || sy < 0 || sx >= ss.x || sy >= ss.y)
            return;
        Pixel d = readPixel(expected, tx, ty);
        referencePixel(pair.source, pair.target, a, z, readPixel(source, sx, sy), d);
        writePixel(expected, tx, ty, d);
    };
    // Equal sizes copy one to one whatever the pair's scaled kind is.
    if (tw == sw && th == sh) {
        for (int32_t j = 0; j < th; ++j)
            for (int32_t i = 0; i < tw; ++i)
                apply(q.target.x1 + i, q.target.y1 + j, q.source.x1 + i, q.source.y1 + j);
        return;
    }
    auto inside = [](const MSRect& r, const MSPoint& s) { return r.x1 >= 0 && r.y1 >= 0 && r.x2 <= s.x && r.y2 <= s.y; };
    // Scaled requests are not clipped: unless both rectangles lie wholly inside their bitmaps,
    // nothing is drawn.
    if (!inside(q.target, ts) || !inside(q.source, ss))
        return;
    // Allows one pixel either way: a source of 3 accepts 5, 6 and 7. Equal sizes are excluded
    // because a source of 1 would otherwise accept 1.
    auto doubled = [](int32_t s, int32_t t) { return t != s && t >= 2 * s - 1 && t <= 2 * s + 1; };
    switch (pair.scaled) {
    case Scaled::Nothing:
        return;
    case Scaled::AsUnscaled:
        // Runs over the target's size, so it can read past the source rectangle as long as the
        // pixel lies in the bitmap.
        for (int32_t j = 0; j < th; ++j)
            for (int32_t i = 0; i < tw; ++i)
                apply(q.target.x1 + i, q.target.y1 + j, q.source.x1 + i, q.source.y1 + j);
        return;
    case Scaled::Doubling:
        if (a != 255 || (tw != sw && !doubled(sw, tw)) || (th != sh && !doubled(sh, th)))
            return;
        // The limit matters at the odd upper size: from 3 to 7, the last pixel would ask for
        // column 3 and gets column 2 again.
        for (int32_t j = 0; j < th; ++j)
            for (int32_t i = 0; i < tw; ++i)
                apply(q.target.x1 + i, q.target.y1 + j, q.source.x1 + (tw == sw ? i : std::min(i / 2, sw - 1)),
                      q.source.y1 + (th == sh ? j : std::min(j / 2, sh - 1)));
        return;
    case Scaled::FreeRatio: {
        // Columns advance by a truncated running sum: from 5 to 4 the step is 1 and columns 0 to 3
        // are read, not the last one. The sum must stay in float and be added up, since i * step
        // could round to another column.
        const float step = static_cast<float>(sw - 1) / static_cast<float>(tw);
        for (int32_t j = 0; j < th; ++j) {
            // Rows are rounded to the nearest and do reach the last one: from 3 to 5 they are 0,
            // 1, 1, 2, 2. A single target row is taken apart to avoid dividing by zero.
            const int32_t sy = q.source.y1 + (th == 1 ? 0 : static_cast<int32_t>(std::floor(double(sh - 1) * j / (th - 1) + 0.5)));
            float sum = 0.0f;
            for (int32_t i = 0; i < tw; ++i) {
                apply(q.target.x1 + i, q.target.y1 + j, q.source.x1 + static_cast<int32_t>(sum), sy);
                sum += step;
            }
        }
        return;
    }
    case Scaled::OnePixelPerLine:
        // Stops at the shorter of the two heights; further target lines stay as they were.
        for (int32_t j = 0; j < std::min(th, sh); ++j)
            for (int32_t i = 0; i < tw; ++i)
                apply(q.target.x1 + i, q.target.y1 + j, q.source.x1, q.source.y1 + j);
        return;
    }
}

// With inside set, the extent must not exceed the bitmap. Otherwise the rectangle may hang over by
// up to 3 pixels, or more when it is larger than the bitmap.
MSRect randomRect(std::mt19937& rng, const MSPoint& size, int32_t w, int32_t h, bool inside)
{
    const int32_t slack = inside ? 0 : 3;
    auto pick = [&](int32_t extent, int32_t bitmap) {
        const int32_t lo = inside ? 0 : -slack;
        const int32_t hi = inside ? bitmap - extent : bitmap - extent + slack;
        // The lower limit of 1 keeps the remainder valid when the extent is so large that no range
        // is left; the position is then lo.
        return lo + static_cast<int32_t>(rng() % static_cast<uint32_t>(std::max(1, hi - lo + 1)));
    };
    const int32_t x = pick(w, size.x), y = pick(h, size.y);
    MSRect r(x, y, x + w, y + h);
    if (rng() % 4 == 0)
        std::swap(r.x1, r.x2); // reversed corners are normalised
    return r;
}

// Draws each pair 60 times with the chosen path and compares the target's whole memory with the
// reference. One generator feeds all choices, so adding or dropping a random call changes every
// later round.
void compareAllPairs(BlitPath path, uint32_t seed)
{
    ASSERT_TRUE(setBlitPath(path));
    std::mt19937 rng(seed);
    for (const Pair& pair : kPairs) {
        int drawnRounds = 0;
        for (int round = 0; round < 60; ++round) {
            const bool scaled = round % 3 == 2;
            // The scaled rounds repeat every 3 and the alphas every 5, so 60 rounds meet each
            // combination four times. 300 and -7 go to the blit as they are, while the reference
            // gets them clamped to 255 and 0.
            const int32_t alphas[] = {255, 1 + static_cast<int32_t>(rng() % 254), 0, 300, -7};
            const int32_t alpha = alphas[round % 5];
            const uint32_t clamped = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
            const MSPoint sourceSize(1 + static_cast<int32_t>(rng() % 48), 1 + static_cast<int32_t>(rng() % 9));
            const MSPoint targetSize(1 + static_cast<int32_t>(rng() % 48), 1 + static_cast<int32_t>(rng() % 9));
            const bool packed = pair.source >= 14 && pair.source <= 17;
            auto flat = makeBitmap(packed ? static_cast<uint16_t>(pair.source - 8) : pair.source, sourceSize.x,
                                   sourceSize.y);
            randomize(*flat, rng);
            // The blit reads the packed twin, the reference reads the flat bitmap with the same
            // pixels.
            auto source = packed ? packedTwin(*flat, pair.source) : std::make_unique<RBitmap>(*flat);
            auto target = makeBitmap(pair.target, targetSize.x, targetSize.y);
            randomize(*target, rng);

            Request q;
            if (!scaled) {
                // Sized by the larger bitmap, so the rectangle can exceed the smaller one and
                // force clipping.
                const int32_t w = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(std::max(targetSize.x, sourceSize.x)));
                const int32_t h = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(std::max(targetSize.y, sourceSize.y)));
                q.target = randomRect(rng, targetSize, w, h, false);
                q.source = randomRect(rng, sourceSize, w, h, false);
            } else {
                const int32_t sw = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(sourceSize.x));
                const int32_t sh = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(sourceSize.y));
                int32_t tw = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(targetSize.x));
                int32_t th = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(targetSize.y));
                // Purely random sizes would seldom be near double, so half of these rounds aim for
                // it: a source of 3 gets 5 to 7, cut to the target's width.
                if (pair.scaled == Scaled::Doubling && rng() % 2 == 0) {
                    tw = std::min(targetSize.x, 2 * sw - 1 + static_cast<int32_t>(rng() % 3));
                    th = std::min(targetSize.y, 2 * sh - 1 + static_cast<int32_t>(rng() % 3));
                }
                // Equal sizes would take the unscaled way, so the width is moved by one. In a
                // target one pixel wide that leaves 0, and the round is skipped.
                if (tw == sw && th == sh)
                    tw = tw < targetSize.x ? tw + 1 : tw - 1;
                if (tw < 1)
                    continue;
                q.target = randomRect(rng, targetSize, tw, th, rng() % 8 != 0);
                q.source = randomRect(rng, sourceSize, sw, sh, rng() % 8 != 0);
            }
            // Taken from the same five values that randomize puts into the z channel, so equal
            // depths occur.
            const float z = expandDepth(static_cast<uint16_t>(1000 * (rng() % 5)));
            RBitmap expected(*target);
            MSRect t = q.target, s = q.source;
            t.normalize();
            s.normalize();
            referenceBlit(expected, *flat, pair, Request{t, s}, clamped, compressDepth(z));
            // Must run before the blit changes the target: it counts the rounds in which the
            // reference altered anything.
            drawnRounds += std::memcmp(target->getMemPtr(), expected.getMemPtr(), target->getMemSize()) != 0;
            target->blit(q.target, source.get(), q.source, alpha, z);
            // Compares all of the memory, so a pixel written outside the request is caught as
            // well.
            ASSERT_EQ(0, std::memcmp(target->getMemPtr(), expected.getMemPtr(), target->getMemSize()))
                << pair.source << " -> " << pair.target << " alpha " << alpha << (scaled ? " scaled" : "")
                << " round " << round << " target " << t.x1 << "," << t.y1 << " " << t.getW() << "x" << t.getH()
                << " source " << s.x1 << "," << s.y1 << " " << s.getW() << "x" << s.getH();
        }
        // Guards against a pair that passes because hardly any round drew something.
        EXPECT_GE(drawnRounds, 8) << pair.source << " -> " << pair.target << ": too few rounds changed pixels";
    }
}

TEST(BlitReference, ScalarPathMatchesTheFormulas)
{
    compareAllPairs(BlitPath::Scalar, 1234);
}

TEST(BlitReference, Avx2PathMatchesTheFormulas)
{
    // Without AVX2 the second seed still runs, on the scalar path.
    if (!platform::cpuHasAvx2()) {
        std::printf("this CPU has no AVX2: only the scalar path ran\n");
        compareAllPairs(BlitPath::Scalar, 4321);
        return;
    }
    compareAllPairs(BlitPath::Avx2, 4321);
}

TEST(BlitReference, PairsOutsideTheTableDrawNothingButMarkTheTarget)
{
    std::mt19937 rng(77);
    for (uint16_t from = 2; from <= 21; ++from) {
        for (uint16_t to = 2; to <= 21; ++to) {
            bool listed = false;
            for (const Pair& p : kPairs)
                listed = listed || (p.source == from && p.target == to);
            if (listed)
                continue;
            auto source = makeBitmap(from, 6, 3);
            randomize(*source, rng);
            auto target = makeBitmap(to, 6, 3);
            randomize(*target, rng);
            const RBitmap before(*target);
            // Cleared so that the flag found afterwards comes from the blit, which sets it even
            // though no pixel changes.
            target->setChanged(false);
            target->blit(MSRect(0, 0, 6, 3), source.get(), MSRect(0, 0, 6, 3), 255, 1.0f);
            EXPECT_TRUE(target->isChanged()) << from << " -> " << to;
            EXPECT_EQ(0, std::memcmp(target->getMemPtr(), before.getMemPtr(), target->getMemSize()))
                << from << " -> " << to;
        }
    }
}

} // namespace
