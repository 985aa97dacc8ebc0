/*
 * Checks RBitmap::convertFormat, first in sweeps over the standard format ids 1 to 21 and then on
 * small images with results worked out by hand. The sweeps fill an image with seeded random
 * pixels, convert copies of it, and compare whole blocks or single channel reads. convertFormat
 * changes the bitmap in place, so a test that still needs the source copies it first. The
 * conversion path is a global setting, switched for one call by converted. Pairs the conversion
 * has no rule for end the process, so the sweeps skip them and a death test covers them.
 */
#include <mediacore/RBitmap.h>

#include "ConvertTestSupport.h"

#include <gtest/gtest.h>
#include <testsupport/ExitStatus.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// What a standard format holds, as the conversion sees it.
struct Content {
    uint16_t colour; // 0 none, 8 palette, 15, 16, 24
    uint16_t alpha;  // 0 none, 3 the 3-bit code, 8
    uint16_t z;      // 0 none, 16
};

// Takes the depths from the format itself, so supported and keepsAll follow stdFormat and need no
// table of ids. Depth counts the significant bits, which can be fewer than the stored ones.
Content contentOf(uint16_t id)
{
    const GfxFormat f = stdFormat(id);
    return {f.getColorDepth(), f.getAlphaDepth(), f.getZBufferDepth()};
}

// Only a palette target needs a palette source (the same standard palette).
bool supported(uint16_t from, uint16_t to)
{
    // A 24-bit source with a palette target is such a refused pair. Converting it ends the
    // process, as the death test below shows, so one unfiltered pair would stop the whole sweep.
    return contentOf(to).colour != 8 || contentOf(from).colour == 8;
}

// Whether `to` keeps everything `from` holds, so converting back restores it.
bool keepsAll(uint16_t from, uint16_t to)
{
    const Content a = contentOf(from), b = contentOf(to);
    bool colour = a.colour == 0 || a.colour == b.colour;
    // Each 5-6-5 field fits into 8 bits and comes back by cutting the low bits. A 15-bit target
    // fails here because it drops the lowest green bit.
    if (a.colour == 16)
        colour = b.colour == 16 || b.colour == 24;
    // Going up to 16 bits only adds a green bit, which the way back drops again.
    if (a.colour == 15)
        colour = b.colour == 15 || b.colour == 16 || b.colour == 24;
    // The 3-bit codes do not count as kept by 8-bit alpha: codes 0 and 2 both become 0, so the way
    // back could not tell them apart. A source without alpha passes, since the alpha added on the
    // way is dropped again.
    const bool alpha = a.alpha == 0 || a.alpha == b.alpha;
    const bool z = a.z == 0 || a.z == b.z;
    return colour && alpha && z;
}

// Equal blocks; two empty blocks of the same format count as equal too.
bool sameImage(const RBitmap& a, const RBitmap& b)
{
    if (a.getMemSize() == 0 && b.getMemSize() == 0)
        return a.getFormat() == b.getFormat() && a.isCreated() == b.isCreated();
    return a.isEqual(&b);
}

// Converts a copy, so the source can serve for both paths. The scope object comes first, so the
// path is set before the conversion runs and put back when the function returns.
std::unique_ptr<RBitmap> converted(const RBitmap& source, uint16_t id, ConvertPath path)
{
    ConvertPathScope scope(path);
    auto b = std::make_unique<RBitmap>(source);
    b->convertFormat(stdFormat(id));
    return b;
}

// Converts the same original once per path and requires equal blocks. Where keepsAll holds, the
// result is converted back along both paths and must equal the original.
TEST(Convert, EveryStandardPairMatchesAcrossPathsAndRoundTripsWhereLossless)
{
    std::mt19937 rng(12);
    int roundTrips = 0;
    for (uint16_t from = 1; from <= 21; ++from) {
        for (uint16_t to = 1; to <= 21; ++to) {
            if (!supported(from, to))
                continue;
            auto original = randomImage(from, 13, 5, rng);
            auto general = converted(*original, to, ConvertPath::General);
            auto fast = converted(*original, to, ConvertPath::Fast);
            ASSERT_EQ(general->getFormat(), stdFormat(to)) << from << " to " << to;
            EXPECT_TRUE(sameImage(*general, *fast)) << from << " to " << to << ": both paths give the same block";
            if (!keepsAll(from, to))
                continue;
            for (ConvertPath path : {ConvertPath::General, ConvertPath::Fast}) {
                // Starting from the general result is enough, because the check above already
                // compared it with the fast one.
                auto back = converted(*general, from, path);
                EXPECT_TRUE(sameImage(*back, *original)) << from << " to " << to << " and back";
            }
            ++roundTrips;
        }
    }
    // Keeps the test from passing with almost nothing done: if supported or keepsAll turned too
    // many pairs away, the loops would still succeed. A pair counts once, not once per path.
    EXPECT_GT(roundTrips, 100);
}

// Compares getChannel on packed lines with the same read on the unpacked image, pixel by pixel, so
// a packed line has to be decoded to the right column.
TEST(Convert, PackedLinesReadLikeTheirUnpackedPixels)
{
    std::mt19937 rng(34);
    for (uint16_t id = 10; id <= 17; ++id) {
        // The id less 8 is the unpacked partner: 10 is checked against 2, and 17 against 9.
        auto plain = randomImage(static_cast<uint16_t>(id - 8), 37, 6, rng);
        RBitmap packed(*plain);
        packed.convertFormat(stdFormat(id));
        // Random pixels hardly shrink, so the packed block may be larger than the plain one. The
        // bound allows 8 extra bytes for each of 6 lines in 3 channels, 144 bytes in all.
        ASSERT_LT(packed.getMemSize(), plain->getMemSize() + 6 * 3 * 8) << id;
        for (uint16_t c = 0; c < 3; ++c) {
            for (int32_t y = 0; y < 6; ++y) {
                for (int32_t x = 0; x < 37; ++x)
                    ASSERT_EQ(packed.getChannel(MSPoint(x, y), c), plain->getChannel(MSPoint(x, y), c))
                        << "format " << id << " channel " << c << " at " << x << "," << y;
            }
            // Column 37 is the first one past the 37 stored pixels. Reading it must give 0 rather
            // than run on into the data of the next line.
            EXPECT_EQ(packed.getChannel(MSPoint(37, 0), c), 0u) << "outside";
        }
    }
}

TEST(Convert, WorkedExamples)
{
    auto hi = makeBitmap(6, 3, 2);
    setWord(*hi, 0, 0, 0xFFFF);
    setWord(*hi, 1, 0, 0xF800);
    setWord(*hi, 2, 1, 0x07E0);

    RBitmap withAlpha(*hi);
    withAlpha.convertFormat(stdFormat(7));
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(withAlpha.getAlpha(MSPoint(x, y)), 255u) << "new alpha is opaque";
    // Only the alpha channel is new; the 5-6-5 word passes through unchanged.
    EXPECT_EQ(word(withAlpha, 1, 0), 0xF800);

    RBitmap fifteen(*hi);
    fifteen.convertFormat(stdFormat(18));
    // The fields 31, 63, 31 of 0xFFFF become 31, 31, 31, which is 0x7FFF. Red moves from bit 11 to
    // bit 10, so 0xF800 turns into 0x7C00, and green 63 is cut to 31, giving 0x03E0.
    EXPECT_EQ(word(fifteen, 0, 0), 0x7FFF) << "white through 24-bit";
    EXPECT_EQ(word(fifteen, 1, 0), 0x7C00);
    EXPECT_EQ(word(fifteen, 2, 1), 0x03E0);

    // Palette entries 7 (c0c0c0) and 249 (ff0000) lose their low bits.
    auto palette = makeBitmap(2, 2, 1);
    bytesAt(*palette, 0, 0)[0] = 7;
    bytesAt(*palette, 1, 0)[0] = 249;
    palette->convertFormat(stdFormat(6));
    // 0xC0 gives 24 in a five-bit field and 48 in the six-bit one: 24 << 11, 48 << 5 and 24 add up
    // to 0xC618.
    EXPECT_EQ(word(*palette, 0, 0), 0xC618);
    EXPECT_EQ(word(*palette, 1, 0), 0xF800);

    RBitmap packed(withAlpha);
    packed.convertFormat(stdFormat(15));
    EXPECT_EQ(packed.getFormat().stdGfxFormat, 15);
    packed.convertFormat(stdFormat(7));
    EXPECT_TRUE(packed.isEqual(&withAlpha)) << "packing only: the pixels decode back";
}

// With only the alpha mode changed, no pixel needs rewriting, so the block must stay at the same
// address with the same bytes while the format is replaced. Without memory, only the format is
// taken over.
TEST(Convert, ModesAloneAndMissingMemoryConvertNothing)
{
    auto b = makeBitmap(7, 4, 2);
    std::mt19937 rng(5);
    randomPixels(*b, rng);
    const RBitmap before(*b);
    const uint8_t* block = b->getMemPtr();
    GfxFormat other = b->getFormat();
    // Depth and stored bits stay at 8; the mode is the one difference.
    other.setAlpha(8, 8, kAlphaMask);
    b->convertFormat(other);
    EXPECT_EQ(b->getMemPtr(), block);
    EXPECT_EQ(b->getFormat(), other);
    EXPECT_EQ(std::memcmp(b->getMemPtr(), before.getMemPtr(), before.getMemSize()), 0);

    RBitmap empty;
    empty.setFormat(stdFormat(4));
    empty.setBaseSize(MSPoint(5, 5));
    // createMem was not called, and the conversion must not create memory as a side effect.
    empty.convertFormat(stdFormat(2));
    EXPECT_EQ(empty.getFormat(), stdFormat(2)) << "no message without memory";
    EXPECT_FALSE(empty.isCreated());
}

// Adds a global pack over a 32-bit target and then converts back, so the second step has to undo
// that pack before it can read pixels. The colours survive because 5-6-5 fits into 24 bits.
TEST(Convert, GlobalPackIsUndoneAndApplied)
{
    std::mt19937 rng(8);
    auto b = randomImage(6, 9, 4, rng);
    GfxFormat compressed = stdFormat(5);
    compressed.setPack(0, 0, 0, 3);
    RBitmap c(*b);
    c.convertFormat(compressed);
    EXPECT_EQ(c.getFormat().getGlobalPack(), 3);
    c.convertFormat(stdFormat(6));
    EXPECT_TRUE(c.isEqual(b.get()));
}

// A new zoom changes the stored size, here from 2 x 2 to 4 x 4, but does not scale the picture.
// Pixel (1, 1) stays at (1, 1), and the added area reads 0.
TEST(Convert, ZoomKeepsTheSharedPixels)
{
    auto b = makeBitmap(6, 2, 2);
    setWord(*b, 1, 1, 0x1234);
    GfxFormat doubled = stdFormat(6);
    doubled.setZoom(2, 1);
    b->convertFormat(doubled);
    EXPECT_EQ(b->getBitmapSize(), MSPoint(4, 4));
    EXPECT_EQ(b->getChannel(MSPoint(1, 1), kChannelColor), 0x1234u);
    EXPECT_EQ(b->getChannel(MSPoint(3, 3), kChannelColor), 0u);
}

TEST(Convert, ForeignMemoryBecomesAnOwnedBlockAndStaysUntouched)
{
    std::vector<uint16_t> pixels = {0xFFFF, 0xF800, 0x001F, 0x07E0};
    const std::vector<uint16_t> before = pixels;
    RBitmap foreign;
    foreign.setFormat(stdFormat(6));
    foreign.setBaseSize(MSPoint(2, 2));
    // The 4 matches the bytes of one line, two pixels of 16 bits each.
    ASSERT_TRUE(foreign.setExternalMemory(reinterpret_cast<uint8_t*>(pixels.data()), 4, nullptr, 0, nullptr, 0));
    foreign.convertFormat(stdFormat(5));
    // Red is the lowest byte of a pixel value. The five-bit 31 becomes 31 << 3 = 0xF8, so the low
    // three bits stay 0 and are not filled up to 0xFF.
    EXPECT_EQ(foreign.getPixel(MSPoint(1, 0)), 0x000000F8u);
    EXPECT_EQ(foreign.getPixel(MSPoint(0, 1)), 0x00F80000u);
    EXPECT_EQ(pixels, before);
}

TEST(Convert, ABlockThatCannotBeMadeLeavesNoMemoryAndTheOldFormat)
{
    // Stored 256 x 256 at zoom 1/256; unzoomed the layout passes 32 bits.
    GfxFormat small = stdFormat(6);
    small.setZoom(1, 256);
    RBitmap b;
    b.setFormat(small);
    b.setBaseSize(MSPoint(65536, 65536));
    b.createMem();
    ASSERT_TRUE(b.isCreated());
    // The target needs 65536 x 65536 x 2 bytes, which is 2^33. After such a failure the old block
    // is gone as well, so a caller has to look at isCreated before using the pixels.
    b.convertFormat(stdFormat(6));
    EXPECT_FALSE(b.isCreated());
    EXPECT_EQ(b.getMemSize(), 0u);
    EXPECT_EQ(b.getFormat(), small);
}

// The arguments of setAlpha or setZBuffer in their order: significant bits, stored bits and mode.
// Zero stored bits leave the channel out.
struct Channel {
    uint16_t depth, bits, mode;
};

// A two-pixel bitmap of hand-made channels.
std::unique_ptr<RBitmap> channelBitmap(const Channel& alpha, const Channel& z, const uint32_t (&a)[2],
                                       const uint32_t (&zv)[2])
{
    GfxFormat f = stdFormat(6);
    f.setAlpha(alpha.depth, alpha.bits, alpha.mode).setZBuffer(z.depth, z.bits, z.mode);
    f.setStruct(kInterleaveChunky, kInterleaveChunky | kInterleaveLine, kInterleaveChunky | kInterleaveLine, 1);
    auto b = std::make_unique<RBitmap>();
    b->setFormat(f);
    b->setBaseSize(MSPoint(2, 1));
    b->createMem();
    for (int32_t x = 0; x < 2; ++x) {
        // Copies the low bytes of the 32-bit value, which relies on little-endian order. Stored
        // bits must be a multiple of 8, since 1 / 8 would copy nothing.
        if (alpha.bits)
            std::memcpy(b->getLineAdr(0, kChannelAlpha, 0) + x * alpha.bits / 8, &a[x], alpha.bits / 8);
        if (z.bits)
            std::memcpy(b->getLineAdr(0, kChannelZBuffer, 0) + x * z.bits / 8, &zv[x], z.bits / 8);
    }
    return b;
}

// Returns the bit pattern of the float, not its rounded value, so that channelBitmap can store
// floats through its integer arrays.
uint32_t floatBits(float f)
{
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    return v;
}

TEST(Convert, ChannelRules)
{
    // Depths from the float loaders are negative: the conversion negates them.
    auto depth = channelBitmap({0, 0, 0}, {32, 32, kZDepth}, {0, 0}, {floatBits(-1.0f), floatBits(2.0f)});
    GfxFormat z16 = stdFormat(8);
    // -1.0 is negated to 1.0 and then compressed. 2.0 becomes -2.0, which is stored as 0.
    depth->convertFormat(z16);
    EXPECT_EQ(depth->getZBuffer(MSPoint(0, 0)), compressDepth(1.0f));
    EXPECT_EQ(depth->getZBufferF(MSPoint(0, 0)), 1.0f);
    EXPECT_EQ(depth->getZBuffer(MSPoint(1, 0)), 0u) << "a positive float is behind everything";

    auto coords = channelBitmap({32, 32, kAlphaMapU}, {32, 32, kZMapV}, {floatBits(0.5f), floatBits(1.25f)},
                                {floatBits(-0.25f), floatBits(0.999f)});
    GfxFormat small = coords->getFormat();
    small.setAlpha(8, 8, kAlphaMapU).setZBuffer(8, 8, kZMapV);
    coords->convertFormat(small);
    // Only the fraction of a coordinate counts, scaled by 256: 0.5 gives 128, 1.25 wraps to 0.25
    // and gives 64, -0.25 wraps to 0.75 and gives 192, and 0.999 is cut to 255.
    EXPECT_EQ(coords->getChannel(MSPoint(0, 0), kChannelAlpha), 128u);
    EXPECT_EQ(coords->getChannel(MSPoint(1, 0), kChannelAlpha), 64u);
    EXPECT_EQ(coords->getChannel(MSPoint(0, 0), kChannelZBuffer), 192u);
    EXPECT_EQ(coords->getChannel(MSPoint(1, 0), kChannelZBuffer), 255u);

    auto mask = channelBitmap({8, 8, kAlphaLinear}, {0, 0, 0}, {200, 127}, {0, 0});
    GfxFormat bits = mask->getFormat();
    bits.setAlpha(1, 1, kAlphaLinear);
    mask->convertFormat(bits);
    // 200 becomes a set bit and 127 a clear one, so the byte is binary 10000000. Going back yields
    // 255 and 0; the 200 is lost.
    EXPECT_EQ(mask->getLineAdr(0, kChannelAlpha, 0)[0], 0x80) << "first pixel in the highest bit";
    GfxFormat bytes = bits;
    bytes.setAlpha(8, 8, kAlphaLinear);
    mask->convertFormat(bytes);
    EXPECT_EQ(mask->getChannel(MSPoint(0, 0), kChannelAlpha), 255u);
    EXPECT_EQ(mask->getChannel(MSPoint(1, 0), kChannelAlpha), 0u);

    auto wide = channelBitmap({8, 8, kAlphaLinear}, {16, 16, kZDepth}, {7, 9}, {0x1234, 0xFFFF});
    GfxFormat units = wide->getFormat();
    // Widens the storage to 32 bits and leaves the depth alone, so the values must read back
    // unchanged and unscaled.
    units.setAlpha(8, 32, kAlphaLinear).setZBuffer(16, 32, kZDepth);
    wide->convertFormat(units);
    EXPECT_EQ(wide->getChannel(MSPoint(1, 0), kChannelAlpha), 9u);
    EXPECT_EQ(wide->getChannel(MSPoint(0, 0), kChannelZBuffer), 0x1234u);

    // 3-bit codes through the table; 24-bit colour to grey.
    auto coded = makeBitmap(3, 8, 1);
    // The upper five bits are set on purpose: only the low three hold the code, and the table
    // lookup has to mask off the rest.
    for (int32_t x = 0; x < 8; ++x)
        bytesAt(*coded, x, 0, kChannelAlpha)[0] = static_cast<uint8_t>(x | 0xF8);
    coded->convertFormat(stdFormat(7));
    // Code 1 is opaque, codes 0 and 2 are both transparent, and codes 3 to 7 climb from 42 to 214
    // in steps of 43.
    const uint32_t table[8] = {0, 255, 0, 42, 85, 128, 171, 214};
    for (int32_t x = 0; x < 8; ++x)
        EXPECT_EQ(coded->getAlpha(MSPoint(x, 0)), table[x]) << x;

    auto colour = makeBitmap(4, 1, 1);
    std::memcpy(bytesAt(*colour, 0, 0), "\x10\x20\x31", 3);
    GfxFormat grey = stdFormat(4);
    grey.setColor(8, 8);
    colour->convertFormat(grey);
    // Grey is the plain average without weights, rounded down: 16 + 32 + 49 = 97, and a third of
    // that is 32.
    EXPECT_EQ(colour->getChannel(MSPoint(0, 0), kChannelColor), (0x10u + 0x20 + 0x31) / 3);
}

// EXPECT_EXIT runs its statement in a child process, so the bitmaps of the test itself stay as
// they were.
TEST(ConvertDeathTest, PairsWithoutARuleAreCallerErrors)
{
    auto trueColour = makeBitmap(4, 2, 2);
    EXPECT_EXIT(trueColour->convertFormat(stdFormat(2)), exitedWithFailure,
                "Not implemented yet:\nsome color conversions");
    auto coded = makeBitmap(7, 2, 2);
    GfxFormat threeBits = stdFormat(7);
    // Reading 3-bit codes is supported, as ChannelRules shows, but there is no rule for writing
    // them.
    threeBits.setAlpha(3, 8, kAlphaCode3);
    EXPECT_EXIT(coded->convertFormat(threeBits), exitedWithFailure,
                "Not implemented yet:\nsome linear channel conversions");
    auto palette = makeBitmap(2, 2, 2);
    PalEntry entries[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    // Both sides hold 8-bit indexes, but into different palettes. Keeping the indexes would change
    // the colours, so the conversion refuses.
    PRBasic<RPalette> other = globalPalettes.getPalette(2, entries, false);
    GfxFormat otherPalette = stdFormat(2);
    otherPalette.setPalette(other);
    EXPECT_EXIT(palette->convertFormat(otherPalette), exitedWithFailure,
                "Not implemented yet:\nsome linear channel conversions");
}

} // namespace
