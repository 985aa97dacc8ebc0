/*
 * Checks how GfxFormat keeps its fields consistent and derives stdGfxFormat from them, and how
 * depth values convert to and from 16 bits. Most tests take a row from stdFormat, change it
 * through one setter, and then read back both the fields and the id. An id of 0 means that the
 * fields match no standard row, so a setter that normalises wrongly shows up as a wrong id. The
 * tests share no state except the palettes, which are compared as objects.
 */
#include <mediacore/GfxFormat.h>

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

TEST(GfxFormat, EveryStandardFormatClassifiesAsItsOwnId)
{
    for (uint16_t id = 1; id <= 21; ++id) {
        EXPECT_EQ(stdFormat(id).stdGfxFormat, id) << id;
        // Built over a format of another id, the row still comes out whole.
        for (uint16_t from : {1, 9, 13, 17, 21}) {
            // The starting rows differ in layout, palette and packing, so a field that
            // setStdGfxFormat failed to overwrite would spoil the id.
            GfxFormat f = stdFormat(from);
            f.setStdGfxFormat(id);
            EXPECT_EQ(f.stdGfxFormat, id) << from << " -> " << id;
        }
    }
    const GfxFormat f13 = stdFormat(13);
    EXPECT_EQ(f13.getAlphaPack(), 1) << "merged alpha takes the colour pack";
    EXPECT_EQ(stdFormat(2).getPalette(), stdFormat(11).getPalette());
    EXPECT_EQ(stdFormat(4).getPalette(), nullptr);
}

TEST(GfxFormat, DefaultIsTheEmptyStandardFormat)
{
    const GfxFormat f;
    EXPECT_EQ(f.stdGfxFormat, 1);
    EXPECT_EQ(f.getAlign(), 4u);
    EXPECT_EQ(f.getZoomFactor(), 1);
    EXPECT_EQ(f.getZoomDivisor(), 1);
    GfxFormat copy = f;
    copy.setStdGfxFormat(1);
    EXPECT_TRUE(copy == f);
}

TEST(GfxFormat, NormalisationRules)
{
    // In these rows 1 stands for adjacent planes, 2 for chunky, 4 for line-interleaved and 8 for
    // merged. Mixed arguments show which bit wins: 3 is reduced to 2, 15 to 8 for alpha but to 2
    // for colour, and 12 holds no bit that colour may keep, which leaves 0.
    struct Case {
        const char* what;
        uint16_t base;                  // standard format to start from
        uint16_t ci, ai, zi, flags;     // setStruct arguments
        uint16_t wantCi, wantAi, wantZi;
    };
    const Case cases[] = {
        {"line-interleaved alpha forces adjacent colour planes", 1, 0, 4, 0, 0, 1, 4, 0},
        {"merged alpha drags line z into the pixel", 1, 0, 8, 4, 0, 2, 8, 8},
        {"line alpha beside merged z is merged", 1, 0, 4, 8, 0, 2, 8, 8},
        {"merged channels lose their other bits", 1, 0, 15, 0, 0, 2, 8, 0},
        {"colour never line-interleaves or merges", 1, 12, 0, 0, 0, 0, 0, 0},
        {"chunky drops adjacent planes", 1, 3, 3, 3, 0, 2, 2, 2},
    };
    for (const Case& c : cases) {
        GfxFormat f = stdFormat(c.base);
        f.setStruct(c.ci, c.ai, c.zi, c.flags);
        EXPECT_EQ(f.getColorInterleave(), c.wantCi) << c.what;
        EXPECT_EQ(f.getAlphaInterleave(), c.wantAi) << c.what;
        EXPECT_EQ(f.getZBufferInterleave(), c.wantZi) << c.what;
    }
}

TEST(GfxFormat, PackNormalisation)
{
    GfxFormat f;
    // The pack is set while alpha is still separate and given as 0; the later setStruct has to
    // bring the alpha pack along when it merges the channels.
    f.setPack(1, 0, 0, 0);
    f.setStruct(2, 8, 0, 1);
    EXPECT_EQ(f.getAlphaPack(), 1) << "merged alpha follows the colour pack";

    GfxFormat g = stdFormat(7);
    g.setPack(1, 0, 0, 0);
    EXPECT_EQ(g.getAlphaPack(), 0) << "line-interleaved alpha keeps its own pack";

    GfxFormat h;
    h.setPack(3, 0, 0, 0);
    EXPECT_EQ(h.getColorPack(), 0) << "3 is a whole-block method only";
    h.setPack(0, 0, 0, 3);
    EXPECT_EQ(h.getGlobalPack(), 3);
    EXPECT_EQ(h.getStruct() & kStructLineTable, 0) << "a global pack needs no line table";
    // The fourth argument is 0 again, so the global pack no longer applies and the line table flag
    // has to come from the colour pack.
    h.setPack(2, 0, 0, 0);
    EXPECT_EQ(h.getStruct() & kStructLineTable, kStructLineTable) << "packed lines need the table";
}

TEST(GfxFormat, ZoomNeitherNormalisesNorClassifies)
{
    GfxFormat f = stdFormat(6);
    // A divisor of 0 discards the factor 2 as well and yields 0/1, so getZoom never divides by
    // zero here.
    f.setZoom(2, 0);
    EXPECT_EQ(f.getZoomFactor(), 0);
    EXPECT_EQ(f.getZoomDivisor(), 1);
    EXPECT_EQ(f.stdGfxFormat, 6);
    f.setZoom(1, 2);
    EXPECT_DOUBLE_EQ(f.getZoom(), 0.5);
    EXPECT_EQ(f.stdGfxFormat, 6) << "the zoom is not compared";
}

// Classification asks whether a palette is present, while operator== asks whether it is the same
// object. Two formats can therefore share id 2 and still be unequal.
TEST(GfxFormat, PalettesCompareByIdentity)
{
    PalEntry entries[256] = {};
    entries[3].red = 9;
    PRBasic<RPalette> own = globalPalettes.getPalette(256, entries, false);
    PRBasic<RPalette> other(new RPalette(256, entries, false));
    GfxFormat a = stdFormat(2);
    GfxFormat b = stdFormat(2);
    EXPECT_TRUE(a == b);
    a.setPalette(own);
    b.setPalette(other);
    EXPECT_EQ(a.stdGfxFormat, 2) << "any palette makes format 2";
    EXPECT_TRUE(a != b) << "equal content, different objects";
    b.setPalette(own);
    EXPECT_TRUE(a == b);
    GfxFormat c = stdFormat(2);
    c.setPalette(nullptr);
    EXPECT_EQ(c.stdGfxFormat, 0) << "format 2 needs a palette";
}

TEST(GfxFormat, UnknownIdsChangeNothing)
{
    // 0 and 22 lie just outside the ids 1 to 21, and 0xFFFF is the largest uint16_t. Starting from
    // row 9 rather than the default would expose a reset to row 1.
    for (uint16_t id : {0, 22, 0xFFFF}) {
        GfxFormat f = stdFormat(9);
        const GfxFormat before = f;
        f.setStdGfxFormat(id);
        EXPECT_TRUE(f == before) << id;
    }
}

TEST(GfxFormat, StdStructPicksTheUnpackedLayoutOfTheChannels)
{
    struct Case {
        uint16_t from;
        uint16_t want;
    };
    // Packed formats come back unpacked; format 13's channels (24-bit with
    // line alpha after setStdStruct) match no standard row.
    const Case cases[] = {{14, 6}, {15, 7}, {16, 8}, {17, 9}, {10, 2}, {11, 3}, {12, 4}, {13, 0}, {18, 18}, {1, 1}};
    for (const Case& c : cases) {
        GfxFormat f = stdFormat(c.from);
        f.setStdStruct();
        EXPECT_EQ(f.stdGfxFormat, c.want) << c.from;
        EXPECT_EQ(f.getColorPack(), 0) << c.from;
    }
    GfxFormat odd;
    odd.setColor(12, 16);
    const GfxFormat before = odd;
    // The copy was taken after setColor, so equality shows that the odd channels survive and that
    // no half-finished layout is left behind.
    odd.setStdStruct();
    EXPECT_TRUE(odd == before) << "no matching channels: unchanged";
}

TEST(GfxFormat, CompressedDepth)
{
    struct Case {
        float z;
        uint16_t want;
    };
    // The values fit a code of (float bits - 0x3E800000) >> 11, clamped at both ends: each
    // doubling of z adds 0x1000. For 1.0f the bits are 0x3F800000, the difference is 0x1000000 and
    // the code 0x2000. 16384 would give 0x10000, which no longer fits, hence 0xFFFF.
    const Case cases[] = {
        {0.25f, 0},
        {0.5f, 0x1000},
        {1.0f, 0x2000},
        {0.2f, 0},
        {-3.0f, 0},
        {-0.0f, 0},
        {16384.0f, 0xFFFF},
        {1e30f, 0xFFFF},
        {std::numeric_limits<float>::infinity(), 0xFFFF},
        {std::nextafter(16384.0f, 0.0f), 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compressDepth(c.z), c.want) << c.z;
    // Code 0 expands to 0, not to the 0.25 at which the scale starts. The top code gives 16382
    // because the 11 dropped mantissa bits come back as zeros.
    EXPECT_EQ(expandDepth(0), 0.0f);
    EXPECT_EQ(expandDepth(0xFFFF), 16382.0f);
    EXPECT_EQ(expandDepth(0x2000), 1.0f);
    // The counter is 32 bits wide because a uint16_t would wrap before reaching 0x10000 and the
    // loop would never end. The odd step varies the low bits too.
    for (uint32_t v = 1; v < 0x10000; v += 97)
        EXPECT_EQ(compressDepth(expandDepth(static_cast<uint16_t>(v))), v);
}

} // namespace
