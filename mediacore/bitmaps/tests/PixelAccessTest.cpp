/*
 * Checks reading and writing of single pixels and the operations that work on whole images:
 * comparison, shadow, stretch, scroll and texture mapping. Most tests fill a small bitmap through
 * the raw line addresses, run one operation and read the result back as stored words, so the
 * expected values are in the bitmap's own pixel format. Colours passed to or returned by the pixel
 * calls have red in the lowest byte, then green, then blue. Unsupported formats and unequal sizes
 * end the process, which the death tests observe in a child.
 */
#include <mediacore/RBitmap.h>

#include "ConvertTestSupport.h"

#include <gtest/gtest.h>
#include <testsupport/ExitStatus.h>

#include <cstring>
#include <random>

namespace {

TEST(PixelAccess, GetPixelByFormat)
{
    struct Case {
        const char* what;
        uint16_t id;
        uint32_t stored;
        MSPoint at;
        uint32_t want;
    };
    // Narrow levels are widened by repeating their top bits below. 0x0421 has green 33 and blue 1:
    // green gives 33 * 4 + 2 = 134 (0x86) and blue gives 8, hence 0x00088600. The value 0x02000000
    // marks a position without a colour, which keeps it distinct from black.
    const Case cases[] = {
        {"5-6-5 white with bit replication", 6, 0xFFFF, {1, 1}, 0x00FFFFFF},
        {"5-6-5 red", 6, 0xF800, {1, 1}, 0x000000FF},
        {"5-6-5 green and blue", 6, 0x0421, {1, 1}, 0x00088600},
        {"outside", 6, 0xFFFF, {3, 1}, 0x02000000},
        {"left of the image", 6, 0xFFFF, {-1, 1}, 0x02000000},
        {"24-bit red lowest", 4, 0x00332211, {1, 1}, 0x00332211},
        {"merged alpha is not colour", 5, 0xFF332211, {1, 1}, 0x00332211},
        {"5-5-5 is not decoded", 18, 0x7FFF, {1, 1}, 0},
        {"no colour", 1, 0, {1, 1}, 0x02000000},
    };
    for (const Case& c : cases) {
        auto b = makeBitmap(c.id, 3, 2);
        const ChannelLayout& l = b->getLayout(kChannelColor);
        // Only the bytes of one pixel are copied, the lowest ones of the stored value; a format
        // without colour has no line to write to.
        if (l.planes)
            std::memcpy(bytesAt(*b, 1, 1), &c.stored, l.bitsPerPixel / 8);
        EXPECT_EQ(b->getPixel(c.at), c.want) << c.what;
    }
}

TEST(PixelAccess, AlphaAndDepthReads)
{
    auto merged = makeBitmap(5, 2, 1);
    bytesAt(*merged, 0, 0)[3] = 200;
    EXPECT_EQ(merged->getAlpha(MSPoint(0, 0)), 0u) << "merged alpha reads as 0";
    auto separate = makeBitmap(7, 2, 1);
    bytesAt(*separate, 1, 0, kChannelAlpha)[0] = 77;
    EXPECT_EQ(separate->getAlpha(MSPoint(1, 0)), 77u);
    EXPECT_EQ(separate->getAlpha(MSPoint(2, 0)), 0u);
    EXPECT_EQ(separate->getZBuffer(MSPoint(1, 0)), 0u) << "no z channel";
    auto depth = makeBitmap(8, 2, 1);
    // Depth is stored as a compressed 16-bit word. The value 3.0 survives compression and
    // expansion exactly, so the float comparison below needs no tolerance.
    setWord(*depth, 1, 0, compressDepth(3.0f), kChannelZBuffer);
    EXPECT_EQ(depth->getZBuffer(MSPoint(1, 0)), compressDepth(3.0f));
    EXPECT_EQ(depth->getZBufferF(MSPoint(1, 0)), 3.0f);
    EXPECT_EQ(depth->getZBufferF(MSPoint(0, 0)), 0.0f);
}

TEST(PixelAccess, SetPixelWritesEveryChannel)
{
    struct Case {
        uint16_t id;
        uint32_t colour;
        uint32_t wantColour;
        uint32_t wantAlpha;
    };
    // Format 5 keeps alpha in the top byte of its colour value, so 0x99 appears there and the
    // alpha channel reads 0. Formats 7, 9 and 19 have a separate alpha channel, and 6, 18 and 4
    // drop the value.
    const Case cases[] = {
        {6, 0x00FFFFFF, 0xFFFF, 0}, {18, 0x00FFFFFF, 0x7FFF, 0}, {4, 0x00332211, 0x332211, 0},
        {5, 0x00332211, 0x99332211, 0}, {7, 0x000000FF, 0xF800, 0x99}, {9, 0x0000FF00, 0x07E0, 0x99},
        {19, 0x00FF0000, 0x001F, 0x99},
    };
    for (const Case& c : cases) {
        auto b = makeBitmap(c.id, 3, 2);
        // Cleared first, so that the later check proves setPixel itself marks the bitmap.
        b->setChanged(false);
        b->setPixel(MSPoint(2, 1), c.colour, 0x99, 2.0f);
        EXPECT_EQ(b->getChannel(MSPoint(2, 1), kChannelColor), c.wantColour) << c.id;
        EXPECT_EQ(b->getChannel(MSPoint(2, 1), kChannelAlpha), c.wantAlpha) << c.id;
        EXPECT_EQ(b->getChannel(MSPoint(1, 1), kChannelColor), 0u) << c.id << ": only that pixel";
        EXPECT_TRUE(b->isChanged());
        b->setPixel(MSPoint(3, 1), 0xFFFFFF, 255, 0.0f);
        EXPECT_EQ(b->getChannel(MSPoint(0, 1), kChannelColor), 0u) << c.id << ": outside writes nothing";
    }
    auto z = makeBitmap(9, 2, 1);
    z->setPixel(MSPoint(1, 0), 0, 300, 5.0f);
    EXPECT_EQ(z->getZBufferF(MSPoint(1, 0)), 5.0f);
    // 300 is limited to the largest 8-bit value. Keeping only its low bits would give 44.
    EXPECT_EQ(z->getAlpha(MSPoint(1, 0)), 255u) << "alpha is cut to its bits";
}

TEST(PixelAccessDeathTest, SetPixelOnOtherDepthsOrPackedLinesIsACallerError)
{
    auto palette = makeBitmap(2, 2, 2);
    EXPECT_EXIT(palette->setPixel(MSPoint(0, 0), 0, 0, 0.0f), exitedWithFailure,
                "Not implemented yet:\nSome pixel setting routines");
    auto packed = makeBitmap(6, 4, 2);
    // The format is converted after creation because setPixel must refuse lines that are packed,
    // even at a depth it handles when flat.
    packed->convertFormat(stdFormat(14));
    EXPECT_EXIT(packed->setPixel(MSPoint(0, 0), 0, 0, 0.0f), exitedWithFailure,
                "Not implemented yet:\nSome pixel setting routines");
}

TEST(PixelAccess, IsEqualComparesContentNotAddresses)
{
    std::mt19937 rng(3);
    auto a = makeBitmap(9, 5, 3);
    randomPixels(*a, rng);
    RBitmap copy(*a);
    EXPECT_TRUE(copy.isEqual(a.get()));
    EXPECT_NE(copy.getLineAdr(1, kChannelAlpha, 0), a->getLineAdr(1, kChannelAlpha, 0));
    // One flipped bit in the depth of the last pixel is enough, which shows that the comparison
    // reaches the last channel and line.
    setWord(copy, 4, 2, static_cast<uint16_t>(word(copy, 4, 2) ^ 1), kChannelZBuffer);
    EXPECT_FALSE(copy.isEqual(a.get()));
    EXPECT_FALSE(a->isEqual(nullptr));

    // A bitmap over foreign memory equals an owned one with the same lines.
    auto plain = makeBitmap(6, 4, 2);
    randomPixels(*plain, rng);
    std::vector<uint8_t> pixels(2 * 4 * 2);
    for (uint32_t y = 0; y < 2; ++y)
        std::memcpy(pixels.data() + 8 * y, plain->getLineAdr(y, kChannelColor, 0), 8);
    RBitmap foreign;
    foreign.setFormat(stdFormat(6));
    foreign.setBaseSize(MSPoint(4, 2));
    // The lines lie 8 bytes apart with no padding, so the buffer has exactly the 16 bytes of the 4
    // x 2 image.
    ASSERT_TRUE(foreign.setExternalMemory(pixels.data(), 8, nullptr, 0, nullptr, 0));
    EXPECT_TRUE(foreign.isEqual(plain.get()));
    EXPECT_TRUE(plain->isEqual(&foreign));
    pixels[3] ^= 0x10;
    EXPECT_FALSE(foreign.isEqual(plain.get()));

    auto empty = makeBitmap(1, 0, 0);
    EXPECT_FALSE(empty->isEqual(makeBitmap(1, 0, 0).get())) << "empty blocks never compare equal";
}

TEST(PixelAccess, ShadowIsBlackWithTheSourceAlpha)
{
    std::mt19937 rng(4);
    auto source = makeBitmap(5, 4, 3);
    randomPixels(*source, rng);
    RBitmap shadow;
    shadow.calculateShadowBitmap(source.get());
    EXPECT_EQ(shadow.getFormat(), stdFormat(7));
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(shadow.getChannel(MSPoint(x, y), kChannelColor), 0u);
            // The source holds alpha as the fourth byte of each pixel, while the shadow keeps it
            // in a channel of its own.
            EXPECT_EQ(shadow.getAlpha(MSPoint(x, y)), bytesAt(*source, x, y)[3]);
        }
    }
}

// A 5-6-5 image whose pixel (x, y) holds 16 x y + x.
std::unique_ptr<RBitmap> numbered(uint16_t id, int32_t w, int32_t h)
{
    // Values identify their source pixel only while the width is at most 16; wider images would
    // repeat numbers in the next line.
    auto b = makeBitmap(id, w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            setWord(*b, x, y, static_cast<uint16_t>(16 * y + x));
    return b;
}

TEST(PixelAccess, StretchKeepsBordersAndRepeatsTheMiddle)
{
    auto b = numbered(6, 6, 2);
    // Two columns on each side are kept. The middle grows from 2 source columns to 6, so columns 2
    // and 3 each appear three times.
    b->stretchBitmapInX(10, 2, 2);
    ASSERT_EQ(b->getBitmapSize(), MSPoint(10, 2));
    const uint16_t row[10] = {0, 1, 2, 2, 2, 3, 3, 3, 4, 5};
    for (int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(word(*b, x, 1), 16 + row[x]) << x;

    // The horizontal form needs more than the borders plus one, the vertical
    // form accepts equality.
    auto wide = numbered(6, 5, 3);
    // The borders add up to 20, so a width of 21 is exactly the borders plus one. This call leaves
    // the image alone, and the vertical call with the same numbers goes through.
    wide->stretchBitmapInX(21, 10, 10);
    EXPECT_EQ(wide->getBitmapSize(), MSPoint(5, 3));
    wide->stretchBitmapInY(21, 10, 10);
    EXPECT_EQ(wide->getBitmapSize(), MSPoint(5, 21));
    EXPECT_EQ(word(*wide, 4, 20), 2 * 16 + 4) << "bottom border from the last line";

    // A packed image stays packed; shrinking the middle drops pixels.
    auto packed = numbered(6, 8, 8);
    packed->convertFormat(stdFormat(14));
    packed->stretchBitmap(MSPoint(5, 4), MSPoint(1, 1), MSPoint(1, 1), false);
    EXPECT_EQ(packed->getFormat(), stdFormat(14));
    EXPECT_EQ(packed->getBitmapSize(), MSPoint(5, 4));
    EXPECT_EQ(packed->getChannel(MSPoint(4, 3), kChannelColor), 7u * 16 + 7);
    EXPECT_EQ(packed->getChannel(MSPoint(2, 1), kChannelColor), 16u * 1 + 3);
    EXPECT_EQ(packed->getChannel(MSPoint(2, 2), kChannelColor), 16u * 4 + 3);
}

TEST(PixelAccess, ScrollMovesOverlappingLinesSafely)
{
    auto down = numbered(7, 2, 6);
    bytesAt(*down, 0, 1, kChannelAlpha)[0] = 9;
    down->scrollY(1, 4, 2);
    const int lines[6] = {0, 1, 1, 2, 3, 5};
    for (int32_t y = 0; y < 6; ++y)
        EXPECT_EQ(word(*down, 0, y), 16 * lines[y]) << y;
    EXPECT_EQ(bytesAt(*down, 0, 2, kChannelAlpha)[0], 9) << "alpha moves too";
    auto up = numbered(6, 2, 6);
    up->scrollY(2, 6, 0);
    const int upLines[6] = {2, 3, 4, 5, 4, 5};
    for (int32_t y = 0; y < 6; ++y)
        EXPECT_EQ(word(*up, 0, y), 16 * upLines[y]) << y;
    up->scrollY(-2, 100, 0);
    const int clipped[6] = {2, 3, 2, 3, 4, 5};
    for (int32_t y = 0; y < 6; ++y)
        EXPECT_EQ(word(*up, 0, y), 16 * clipped[y]) << y << ": only lines inside the image move";
}

TEST(PixelAccess, MapBlendsTheFilteredTexelByCoverage)
{
    auto texture = makeBitmap(6, 2, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            setWord(*texture, x, y, 0xF800);
    setWord(*texture, 1, 0, 0x001F);
    const auto owner = mappingBitmap(3, 1);
    RBitmap& mapping = *owner;
    // Coverage is in the colour channel of the mapping and U in its alpha channel. Mapping column
    // x lands on target column x + 1, as the target rectangle starts at 1.
    const uint8_t coverage[3] = {255, 0, 255}, u[3] = {0, 0, 64};
    std::memcpy(mapping.getLineAdr(0, kChannelColor, 0), coverage, 3);
    std::memcpy(mapping.getLineAdr(0, kChannelAlpha, 0), u, 3);
    auto target = makeBitmap(6, 4, 1);
    setWord(*target, 2, 0, 0x1234);
    target->map(MSRect(1, 0, 4, 1), texture.get(), &mapping, MSRect(0, 0, 3, 1));
    EXPECT_EQ(word(*target, 0, 0), 0) << "outside the rectangle";
    EXPECT_EQ(word(*target, 1, 0), 0xF800) << "texel (0, 0) at full coverage";
    EXPECT_EQ(word(*target, 2, 0), 0x1234) << "no coverage keeps the pixel";
    // U = 64 on a 2-texel width: half way between red and blue.
    EXPECT_EQ(word(*target, 3, 0), 0x780F);
}

TEST(PixelAccessDeathTest, MapNeedsEqualSizesAndAnUnpackedTexture)
{
    auto texture = makeBitmap(6, 2, 2);
    auto mapping = makeBitmap(6, 2, 2);
    auto target = makeBitmap(6, 4, 4);
    // The target rectangle is 2 pixels wide and the mapping rectangle only 1, and map does not
    // scale.
    EXPECT_EXIT(target->map(MSRect(0, 0, 2, 2), texture.get(), mapping.get(), MSRect(0, 0, 1, 2)), exitedWithFailure,
                "Not implemented yet:\nsized copy");
    texture->convertFormat(stdFormat(14));
    EXPECT_EXIT(target->map(MSRect(0, 0, 2, 2), texture.get(), mapping.get(), MSRect(0, 0, 2, 2)), exitedWithFailure,
                "Not implemented yet:\ncopy from packed source");
}

} // namespace
