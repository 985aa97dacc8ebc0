/*
 * Draws small bitmaps with RBitmap::blit and a few row and column replicators, then compares
 * single words, depth values or whole buffers with worked-out results. Sources are mostly filled
 * with one value or numbered by position, so a wrong word shows which source pixel landed there.
 * Expecting 0 for an undrawn pixel relies on makeBitmap handing out cleared memory; some tests
 * fill the target first so that a drawn 0 would also show. Where the changed flag matters, it is
 * cleared just before the blit and read after it. The last test checks how the scalar or AVX2 path
 * is chosen, in child processes because that choice is made once per process.
 */
#include <mediacore/BlitPath.h>
#include <platform/Simd.h>
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Writes one value to each pixel of a single channel and leaves the others alone, so a depth or
// alpha channel must be set separately.
void fillWords(RBitmap& b, uint16_t v, uint16_t channel = kChannelColor)
{
    const MSPoint s = b.getBitmapSize();
    for (int32_t y = 0; y < s.y; ++y)
        for (int32_t x = 0; x < s.x; ++x)
            setWord(b, x, y, v, channel);
}

// Source pixels numbered y x 100 + x.
std::unique_ptr<RBitmap> numbered(uint16_t id, int32_t w, int32_t h)
{
    auto b = makeBitmap(id, w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            setWord(*b, x, y, static_cast<uint16_t>(y * 100 + x));
    return b;
}

// Out-of-range alpha acts like the nearer end of 0 to 255: 300 draws as 255 does, and -5 leaves
// the target as 0 does. Callers that watch the changed flag see a mark even when no pixel differs.
TEST(Blit, AlphaIsClampedAndAlphaZeroStillMarksTheTarget)
{
    auto source = makeBitmap(6, 4, 4);
    fillWords(*source, 0xF800);
    struct Case {
        int32_t alpha;
        uint16_t want;
    };
    const Case cases[] = {{300, 0xF800}, {255, 0xF800}, {-5, 0x001F}, {0, 0x001F}};
    for (const Case& c : cases) {
        auto target = makeBitmap(6, 4, 4);
        fillWords(*target, 0x001F);
        // Filling may already have marked the target, so the flag is cleared here to make the
        // later check speak for the blit alone.
        target->setChanged(false);
        target->blit(MSRect(0, 0, 4, 4), source.get(), MSRect(0, 0, 4, 4), c.alpha, 0.0f);
        EXPECT_EQ(word(*target, 2, 2), c.want) << c.alpha;
        EXPECT_TRUE(target->isChanged()) << c.alpha;
    }
}

TEST(Blit, UnscaledRequestsAreClipped)
{
    auto source = numbered(6, 10, 10);
    auto target = makeBitmap(6, 10, 10);
    // The target's corner hangs over by (3, 2), so the source start moves by the same amount.
    // Source (9, 9) lands at (6, 7), and column 7 is untouched because right and bottom edges are
    // exclusive.
    target->blit(MSRect(-3, -2, 7, 8), source.get(), MSRect(0, 0, 10, 10), 255, 0.0f);
    EXPECT_EQ(word(*target, 0, 0), 203) << "source (3, 2) lands at (0, 0)";
    EXPECT_EQ(word(*target, 6, 7), 909);
    EXPECT_EQ(word(*target, 7, 7), 0);

    auto clipped = makeBitmap(6, 10, 10);
    clipped->blit(MSRect(2, 2, 8, 8), source.get(), MSRect(-1, 7, 5, 13), 255, 0.0f);
    EXPECT_EQ(word(*clipped, 3, 2), 700) << "negative source x moves the target point";
    EXPECT_EQ(word(*clipped, 2, 2), 0);
    EXPECT_EQ(word(*clipped, 3, 5), 0) << "cut at the source's height";

    auto outside = makeBitmap(6, 10, 10);
    outside->setChanged(false);
    outside->blit(MSRect(10, 0, 14, 4), source.get(), MSRect(0, 0, 4, 4), 255, 0.0f);
    EXPECT_FALSE(outside->isChanged()) << "nothing left after clipping";
}

// Scaling starts when the two rectangles differ in size. Such a request must fit the target
// completely, since cutting one side would change the ratio.
TEST(Blit, ScaledRequestsAreRejectedNotClipped)
{
    auto source = numbered(6, 10, 10);
    auto target = makeBitmap(6, 30, 30);
    target->setChanged(false);
    // 10 x 10 to 20 x 20 is a clean doubling, but the right edge 31 exceeds the width 30, so the
    // whole request is dropped.
    target->blit(MSRect(11, 0, 31, 20), source.get(), MSRect(0, 0, 10, 10), 255, 0.0f);
    EXPECT_FALSE(target->isChanged()) << "one pixel past the target";
    EXPECT_EQ(word(*target, 12, 1), 0);

    target->blit(MSRect(0, 0, 20, 19), source.get(), MSRect(0, 0, 10, 10), 255, 0.0f);
    EXPECT_EQ(word(*target, 0, 0), 0);
    EXPECT_EQ(word(*target, 1, 1), 0);
    EXPECT_EQ(word(*target, 5, 3), 102) << "both axes doubled";
    EXPECT_EQ(word(*target, 19, 18), 909) << "the odd last line takes the last source line";

    auto other = makeBitmap(6, 30, 30);
    other->blit(MSRect(0, 0, 23, 10), source.get(), MSRect(0, 0, 10, 10), 255, 0.0f);
    EXPECT_TRUE(other->isChanged());
    EXPECT_EQ(word(*other, 5, 5), 0) << "2.3 times is no doubling";
    // The ratio is now an exact doubling, yet alpha 128 would need blending. A drawn pixel at (5,
    // 5) would hold 202 mixed in at half strength, not 0.
    other->blit(MSRect(0, 0, 20, 20), source.get(), MSRect(0, 0, 10, 10), 128, 0.0f);
    EXPECT_EQ(word(*other, 5, 5), 0) << "no scaled blend";
}

// With format 18 on both sides, rectangles of different size are not scaled. Pixels go over one to
// one from the source start, and the target rectangle only limits them: target (1, 1) reads source
// (3, 3), while (2, 0) would need column 4 of a 4-wide source.
TEST(Blit, AsUnscaledRowsDrawOnlyInsideTheSource)
{
    auto source = numbered(18, 4, 4);
    auto target = makeBitmap(18, 10, 10);
    fillWords(*target, 0x7777);
    target->blit(MSRect(0, 0, 8, 8), source.get(), MSRect(2, 2, 4, 4), 255, 0.0f);
    EXPECT_EQ(word(*target, 0, 0), 202);
    EXPECT_EQ(word(*target, 1, 1), 303);
    EXPECT_EQ(word(*target, 2, 0), 0x7777) << "past the source bitmap nothing is drawn";
    EXPECT_EQ(word(*target, 0, 2), 0x7777);
}

// Whether two bitmaps of one layout hold the same bytes in every channel.
bool samePixels(const RBitmap& a, const RBitmap& b)
{
    // Size and layout are taken from the first bitmap only, so both must match in these or the
    // second is read at wrong places. Comparing lineBytes per line leaves out any bytes between
    // lines, and a channel without planes adds nothing.
    for (uint16_t c = 0; c < 3; ++c) {
        const ChannelLayout& l = a.getLayout(c);
        for (uint32_t p = 0; p < l.planes; ++p)
            for (int32_t y = 0; y < a.getBitmapSize().y; ++y)
                if (std::memcmp(a.getLineAdr(uint32_t(y), c, uint16_t(p)), b.getLineAdr(uint32_t(y), c, uint16_t(p)),
                                l.lineBytes) != 0)
                    return false;
    }
    return true;
}

// A blit drawn part by part, over parts cut at odd and even offsets, draws
// exactly the whole blit: unscaled, clipped, resampled at every kind of
// ratio, and one pixel per line.
TEST(Blit, BlitDrawnInPartsEqualsTheWholeBlit)
{
    struct Case {
        const char* name;
        uint16_t from;
        uint16_t to;
        MSRect target;
        MSRect source;
        int32_t alpha;
    };
    // The source is 23 x 19 and the target 34 x 30. The ratios follow from the rectangles: 30 x 27
    // from 20 x 18 is 1.5, 11 x 10 from 22 x 19 is about 0.5, and 31 x 21 from 15 x 11 is one
    // column more and one line less than doubled.
    const Case cases[] = {
        {"unscaled, clipped", 6, 6, MSRect(-3, -2, 20, 17), MSRect(0, 0, 23, 19), 140},
        {"free ratio 1.5", 7, 6, MSRect(2, 1, 32, 28), MSRect(0, 0, 20, 18), 255},
        {"free ratio 0.5", 7, 6, MSRect(3, 2, 14, 12), MSRect(1, 0, 23, 19), 200},
        {"doubled", 6, 6, MSRect(1, 3, 33, 27), MSRect(2, 1, 18, 13), 255},
        {"doubled with an odd extra", 6, 6, MSRect(0, 0, 31, 21), MSRect(0, 0, 15, 11), 255},
        {"as unscaled", 18, 18, MSRect(4, 4, 30, 30), MSRect(3, 2, 23, 19), 255},
        {"one pixel per line", 7, 19, MSRect(1, 1, 30, 25), MSRect(2, 3, 12, 14), 255},
        {"raw copy", 5, 5, MSRect(2, 2, 27, 23), MSRect(0, 0, 20, 16), 255},
    };
    // Each cut gives parts cut + 1 wide and cut high, from 2 x 1 up to 8 x 7, so one side is
    // always odd and the other even.
    const int32_t cuts[] = {1, 2, 3, 5, 7};
    for (const Case& c : cases) {
        // The fixed seed makes each case start from the same random sequence, so a failure can be
        // repeated.
        std::mt19937 rng(5);
        auto source = makeBitmap(c.from, 23, 19);
        randomize(*source, rng);
        auto start = makeBitmap(c.to, 34, 30);
        randomize(*start, rng);
        // The copies must own their pixels, because start is drawn from again for each cut and
        // serves as the reference below.
        RBitmap whole = *start;
        whole.blit(c.target, source.get(), c.source, c.alpha, 0.0f);
        // If the whole blit changed nothing, the comparison of parts with whole would pass without
        // proving anything, so the case stops here.
        ASSERT_FALSE(samePixels(whole, *start)) << c.name << " draws";
        for (const int32_t cut : cuts) {
            RBitmap parts = *start;
            // The parts begin outside the bitmap and tile it without overlap. Overlap would blend
            // some pixels twice in the cases with alpha 140 and 200. The full rectangles are
            // passed each time and only the last argument limits the drawing, so the resampling
            // positions do not shift from part to part.
            for (int32_t y = -1; y < 30; y += cut)
                for (int32_t x = -2; x < 34; x += cut + 1)
                    parts.blit(c.target, source.get(), c.source, c.alpha, 0.0f, MSRect(x, y, x + cut + 1, y + cut));
            EXPECT_TRUE(samePixels(parts, whole)) << c.name << ", parts of " << cut + 1 << " x " << cut;
        }
    }
}

TEST(Blit, FiveFiveFiveSourcesAreWidenedFirst)
{
    // 0x7C00 is pure red in 5-5-5, but read as 5-6-5 it would be red 15 and green 32, so a missing
    // conversion would leave green in the result.
    auto source = makeBitmap(18, 2, 2);
    fillWords(*source, 0x7C00);
    auto target = makeBitmap(6, 2, 2);
    target->blit(MSRect(0, 0, 2, 2), source.get(), MSRect(0, 0, 2, 2), 128, 0.0f);
    // Red 31 at weight 16 over red 0: (31 x 16) / 31 = 16.
    EXPECT_EQ(word(*target, 1, 1), 16 << 11);
}

// For format 19 on both sides, alpha 0 does not mean invisible. A pixel is copied when its own
// alpha exceeds 128, and its alpha byte goes along with the colour.
TEST(Blit, ThresholdRowsRunAtAlphaZero)
{
    auto source = makeBitmap(19, 3, 1);
    fillWords(*source, 0x1234);
    *bytesAt(*source, 0, 0, kChannelAlpha) = 129;
    *bytesAt(*source, 1, 0, kChannelAlpha) = 128;
    *bytesAt(*source, 2, 0, kChannelAlpha) = 255;
    auto target = makeBitmap(19, 3, 1);
    target->blit(MSRect(0, 0, 3, 1), source.get(), MSRect(0, 0, 3, 1), 0, 0.0f);
    EXPECT_EQ(word(*target, 0, 0), 0x1234);
    EXPECT_EQ(*bytesAt(*target, 0, 0, kChannelAlpha), 129);
    EXPECT_EQ(word(*target, 1, 0), 0) << "128 does not exceed 128";
    EXPECT_EQ(word(*target, 2, 0), 0x1234);
}

TEST(Blit, TrueColourTargets)
{
    struct Case {
        uint16_t id;
        uint16_t value;
        uint8_t r, g, b;
    };
    // Channels are shifted up, not stretched to 255: 31 x 8 = 248 for five bits and 63 x 4 = 252
    // for six. Green therefore tops out at 252 from format 6 but at 248 from format 18.
    const Case cases[] = {{6, 0xFFFF, 248, 252, 248}, {18, 0x7FFF, 248, 248, 248}, {6, 0xF800, 248, 0, 0}};
    for (const Case& c : cases) {
        auto source = makeBitmap(c.id, 2, 1);
        fillWords(*source, c.value);
        auto target = makeBitmap(4, 2, 1);
        target->blit(MSRect(0, 0, 2, 1), source.get(), MSRect(0, 0, 2, 1), 255, 0.0f);
        const uint8_t* p = bytesAt(*target, 1, 0);
        EXPECT_EQ(p[0], c.r) << c.value;
        EXPECT_EQ(p[1], c.g) << c.value;
        EXPECT_EQ(p[2], c.b) << c.value;
    }

    // The 99s stand for the old target, so a pixel kept at alpha 0 can be told from one written as
    // black.
    auto rgba = makeBitmap(5, 2, 1);
    const uint8_t pixels[8] = {10, 20, 30, 0, 40, 50, 60, 255};
    std::memcpy(bytesAt(*rgba, 0, 0), pixels, 8);
    auto target = makeBitmap(4, 2, 1);
    std::memset(bytesAt(*target, 0, 0), 99, 6);
    target->blit(MSRect(0, 0, 2, 1), rgba.get(), MSRect(0, 0, 2, 1), 255, 0.0f);
    const std::vector<uint8_t> got(bytesAt(*target, 0, 0), bytesAt(*target, 0, 0) + 6);
    EXPECT_EQ(got, (std::vector<uint8_t>{99, 99, 99, 40, 50, 60})) << "alpha 0 keeps, 255 copies";
}

TEST(Blit, LevelThirtyOneBlendsInConstantRowsAndCopiesInPixelRows)
{
    // 0x07C0 is green 62 and 0x07E0 is green 63, so this one step tells a blend from a plain copy.
    // Alpha 250 is below 255 but already blends at level 31.
    auto source = makeBitmap(6, 2, 1);
    fillWords(*source, 0x07C0);
    auto target = makeBitmap(6, 2, 1);
    target->blit(MSRect(0, 0, 2, 1), source.get(), MSRect(0, 0, 2, 1), 250, 0.0f);
    EXPECT_EQ(word(*target, 0, 0), 0x07E0) << "green's top bit widened into its lowest";

    auto withAlpha = makeBitmap(7, 1, 1);
    setWord(*withAlpha, 0, 0, 0x07C0);
    *bytesAt(*withAlpha, 0, 0, kChannelAlpha) = 255;
    auto column = makeBitmap(6, 3, 2);
    column->blit_column_hicoloralpha_hicolor_alpha(MSPoint(0, 0), withAlpha.get(), MSPoint(0, 0), MSPoint(3, 1), 255);
    EXPECT_EQ(word(*column, 2, 0), 0x07C0) << "the column member copies at level 31";
    EXPECT_EQ(word(*column, 2, 1), 0);
    column->blit_column_hicolor_hicolor_alpha(MSPoint(0, 1), source.get(), MSPoint(0, 0), MSPoint(3, 1), 255);
    EXPECT_EQ(word(*column, 1, 1), 0x07E0) << "the constant member blends at level 31";
}

// A smaller stored depth is nearer. Drawing a pixel also replaces its stored depth, so later blits
// are tested against the new one.
TEST(Blit, ZTargetsDrawWhereTheStoredZIsNotNearer)
{
    const float z = 2.0f;
    const uint16_t depth = compressDepth(z);
    auto source = makeBitmap(6, 3, 1);
    fillWords(*source, 0xAAAA);
    auto target = makeBitmap(8, 3, 1);
    setWord(*target, 0, 0, depth, kChannelZBuffer);
    // One step nearer than the blit's own depth is enough to block it. This needs a depth above 0,
    // as 0 - 1 would wrap to 0xFFFF, the farthest value.
    setWord(*target, 1, 0, static_cast<uint16_t>(depth - 1), kChannelZBuffer);
    setWord(*target, 2, 0, 0xFFFF, kChannelZBuffer);
    target->blit(MSRect(0, 0, 3, 1), source.get(), MSRect(0, 0, 3, 1), 255, z);
    EXPECT_EQ(word(*target, 0, 0), 0xAAAA) << "equal z draws";
    EXPECT_EQ(word(*target, 1, 0), 0) << "a nearer stored z keeps the target";
    EXPECT_EQ(word(*target, 2, 0), 0xAAAA);
    EXPECT_EQ(word(*target, 2, 0, kChannelZBuffer), depth);

    // A source with its own z channel is tested with that instead of the z argument: 300 is nearer
    // than 400 and passes. Its alpha was never set and stays 0, so colour and depth are decided
    // separately.
    auto withZ = makeBitmap(9, 1, 1);
    setWord(*withZ, 0, 0, 0x5555);
    setWord(*withZ, 0, 0, 300, kChannelZBuffer);
    auto zTarget = makeBitmap(8, 1, 1);
    setWord(*zTarget, 0, 0, 0x1111);
    setWord(*zTarget, 0, 0, 400, kChannelZBuffer);
    zTarget->blit(MSRect(0, 0, 1, 1), withZ.get(), MSRect(0, 0, 1, 1), 255, 0.0f);
    EXPECT_EQ(word(*zTarget, 0, 0), 0x1111) << "source alpha 0 keeps the colour";
    EXPECT_EQ(word(*zTarget, 0, 0, kChannelZBuffer), 300) << "but stores the source's z";
}

TEST(Blit, PackedRunsAreEnteredPartWay)
{
    // One line of 16 words: 2 literals, a run of 10, 4 literals.
    RBitmap packed;
    packed.setFormat(stdFormat(14));
    packed.setBaseSize(MSPoint(16, 1));
    // A positive count is followed by that many literal words, a negative one by a single word to
    // repeat: 2 + 10 + 4 = 16 words for the line.
    const std::vector<uint16_t> codes = {2, 1, 2, static_cast<uint16_t>(-10), 0x4444, 4, 5, 6, 7, 8};
    const uint32_t table = packed.getTableBytes();
    packed.createSizedMem(table + static_cast<uint32_t>(codes.size() * 2));
    std::memcpy(packed.getMemPtr(), &table, 4);
    std::memcpy(packed.getMemPtr() + table, codes.data(), codes.size() * 2);
    auto target = makeBitmap(6, 12, 1);
    // Column 5 lies inside the run that covers columns 2 to 11, so 7 repeats remain before the 4
    // literals. These 11 pixels fill the rectangle, and pixel 11 stays 0.
    target->blit(MSRect(0, 0, 11, 1), &packed, MSRect(5, 0, 16, 1), 255, 0.0f);
    const uint16_t want[] = {0x4444, 0x4444, 0x4444, 0x4444, 0x4444, 0x4444, 0x4444, 5, 6, 7, 8, 0};
    for (int32_t x = 0; x < 12; ++x)
        EXPECT_EQ(word(*target, x, 0), want[x]) << x;
}

TEST(Blit, ReplicatorsRepeatARowOrAColumn)
{
    auto source = numbered(6, 5, 5);
    auto rows = makeBitmap(6, 6, 6);
    rows->blit_row_hicolor_hicolor(MSPoint(1, 1), source.get(), MSPoint(2, 3), MSPoint(9, 3));
    EXPECT_EQ(word(*rows, 1, 1), 302);
    EXPECT_EQ(word(*rows, 3, 3), 304);
    EXPECT_EQ(word(*rows, 4, 3), 0) << "cut at the source line's end";
    EXPECT_EQ(word(*rows, 1, 4), 0);

    auto columns = makeBitmap(18, 6, 6);
    columns->blit_column_hicolor_hicolor15(MSPoint(0, 0), source.get(), MSPoint(4, 3), MSPoint(6, 9));
    EXPECT_EQ(word(*columns, 5, 0), 144) << "304 narrowed to 5-5-5";
    EXPECT_EQ(word(*columns, 0, 1), 212);
    EXPECT_EQ(word(*columns, 0, 2), 0) << "cut at the source column's end";

    auto wrong = makeBitmap(4, 6, 6);
    wrong->setChanged(false);
    wrong->blit_row_hicolor_hicolor(MSPoint(0, 0), source.get(), MSPoint(0, 0), MSPoint(2, 2));
    EXPECT_FALSE(wrong->isChanged()) << "a format the member does not serve draws nothing";
}

TEST(Blit, GloballyPackedBitmapsDrawNothing)
{
    // A source packed as a whole is refused, not unpacked on the fly. Calling packData(0) brings
    // the pixels back, and the same blit then draws.
    auto source = numbered(6, 4, 4);
    source->packData(3);
    auto target = makeBitmap(6, 4, 4);
    target->blit(MSRect(0, 0, 4, 4), source.get(), MSRect(0, 0, 4, 4), 255, 0.0f);
    EXPECT_EQ(word(*target, 1, 1), 0);
    source->packData(0);
    target->blit(MSRect(0, 0, 4, 4), source.get(), MSRect(0, 0, 4, 4), 255, 0.0f);
    EXPECT_EQ(word(*target, 1, 1), 101);
}

TEST(BlitPathDeathTest, EnvironmentSwitchForcesTheScalarPath)
{
    // A fresh process decides at its first blit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so neither the environment change nor the exit
    // reaches this one. The exit code carries the result: 0 when the path is as expected.
    EXPECT_EXIT(
        {
            setenv("KULISSE_SIMD", "off", 1);
            std::exit(getBlitPath() == BlitPath::Scalar ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            unsetenv("KULISSE_SIMD");
            std::exit(getBlitPath() == (platform::cpuHasAvx2() ? BlitPath::Avx2 : BlitPath::Scalar) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Back in the test process, the path is set by hand. The return value tells whether the
    // processor can run it, so asking for Avx2 may fail while Scalar must succeed.
    EXPECT_EQ(setBlitPath(BlitPath::Avx2), platform::cpuHasAvx2());
    EXPECT_TRUE(setBlitPath(BlitPath::Scalar));
    EXPECT_EQ(getBlitPath(), BlitPath::Scalar);
}

} // namespace
