/*
 * Checks how RBitmap finds its visible rectangle, crops to it, grows back, and picks a packed
 * format. getMinRect finds the rectangle, crop cuts the block and moves the offset while the
 * uncropped size and offset are remembered, and enlarge uses those to go back. autoOptimize joins
 * the steps: it returns the rectangle, crops to it and converts. Rectangles leave out their right
 * and bottom edges, so a single pixel at (3, 1) gives (3, 1, 4, 2).
 */
#include <mediacore/RBitmap.h>

#include "ConvertTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

TEST(Crop, MinimalRectangleOfVisiblePixels)
{
    auto clear = makeBitmap(7, 6, 4);
    EXPECT_TRUE(clear->getMinRect().isEmpty()) << "fully transparent";
    bytesAt(*clear, 2, 1, kChannelAlpha)[0] = 1;
    bytesAt(*clear, 4, 2, kChannelAlpha)[0] = 255;
    EXPECT_EQ(clear->getMinRect(), MSRect(2, 1, 5, 3));

    auto merged = makeBitmap(5, 6, 4);
    bytesAt(*merged, 5, 3)[3] = 9;
    EXPECT_EQ(merged->getMinRect(), MSRect(5, 3, 6, 4)) << "merged alpha is read from the pixel";

    auto opaque = makeBitmap(6, 6, 4);
    EXPECT_EQ(opaque->getMinRect(), MSRect(0, 0, 6, 4)) << "without alpha every pixel is visible";
    EXPECT_EQ(opaque->autoCrop(), MSRect(0, 0, 6, 4));
    EXPECT_EQ(opaque->getBitmapSize(), MSPoint(6, 4)) << "an opaque picture is never cropped away";

    auto packed = makeBitmap(7, 6, 4);
    bytesAt(*packed, 3, 3, kChannelAlpha)[0] = 40;
    // The alpha byte is written before packing, because bytesAt needs unpacked pixels. The search
    // then has to read packed lines.
    packed->convertFormat(stdFormat(15));
    EXPECT_EQ(packed->getMinRect(), MSRect(3, 3, 4, 4));
}

TEST(Crop, CropThenEnlargeRestoresSizeAndOffset)
{
    std::mt19937 rng(6);
    auto b = makeBitmap(7, 8, 6);
    randomPixels(*b, rng);
    const RBitmap original(*b);
    b->setOffset(MSPoint(100, 50));
    b->crop(MSRect(2, 1, 6, 4));
    EXPECT_EQ(b->getBitmapSize(), MSPoint(4, 3));
    EXPECT_EQ(b->getOffset(), MSPoint(102, 51));
    EXPECT_EQ(b->getOrigSize(), MSPoint(8, 6));
    EXPECT_EQ(b->getOrigOffset(), MSPoint(100, 50));
    EXPECT_EQ(b->getChannel(MSPoint(0, 0), kChannelColor), original.getChannel(MSPoint(2, 1), kChannelColor));
    // The rectangle is relative to the 4 x 3 image left by the first crop. Cut to (1, 1, 4, 3) it
    // leaves 3 x 2 pixels, and the offset moves on to (103, 52).
    b->crop(MSRect(1, 1, 10, 10));
    EXPECT_EQ(b->getBitmapSize(), MSPoint(3, 2)) << "cut to the image";
    EXPECT_EQ(b->getOffset(), MSPoint(103, 52));

    b->enlarge();
    EXPECT_EQ(b->getFormat(), stdFormat(7));
    EXPECT_EQ(b->getBitmapSize(), MSPoint(8, 6));
    EXPECT_EQ(b->getOffset(), MSPoint(100, 50));
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            // The two crops add up to a left edge of 2 + 1 = 3 and a top edge of 1 + 1 = 2, with 3
            // columns and 2 lines kept. What was cut off comes back as 0, not as its old value.
            const bool kept = x >= 3 && x < 6 && y >= 2 && y < 4;
            const MSPoint p(x, y);
            EXPECT_EQ(b->getChannel(p, kChannelColor), kept ? original.getChannel(p, kChannelColor) : 0u) << x << y;
            EXPECT_EQ(b->getAlpha(p), kept ? original.getAlpha(p) : 0u) << x << "," << y;
        }
    }

    auto plain = makeBitmap(6, 2, 2);
    // Call enlarge only after a crop: on an uncropped bitmap it drops the pixels.
    plain->enlarge();
    EXPECT_FALSE(plain->isCreated()) << "no uncropped size: only the memory goes";
}

TEST(Crop, OptimiseChoosesTheSmallestStandardFormat)
{
    std::mt19937 rng(7);
    auto trueColour = makeBitmap(4, 5, 3);
    randomPixels(*trueColour, rng);
    const RBitmap before(*trueColour);
    EXPECT_EQ(trueColour->autoOptimize(true), MSRect(0, 0, 5, 3));
    EXPECT_TRUE(trueColour->isEqual(&before)) << "24-bit without alpha is left as it is";

    auto hi = makeBitmap(6, 5, 3);
    randomPixels(*hi, rng);
    const RBitmap hiBefore(*hi);
    EXPECT_EQ(hi->autoOptimize(false), MSRect(0, 0, 5, 3));
    EXPECT_EQ(hi->getFormat(), stdFormat(14));
    // Unpacking to format 6 must restore the block, which shows that format 14 only packs the
    // lines and loses no colour.
    hi->convertFormat(stdFormat(6));
    EXPECT_TRUE(hi->isEqual(&hiBefore));

    auto alpha = makeBitmap(7, 5, 3);
    bytesAt(*alpha, 1, 1, kChannelAlpha)[0] = 200;
    setWord(*alpha, 1, 1, 0xABCD);
    EXPECT_EQ(alpha->autoOptimize(false), MSRect(1, 1, 2, 2));
    EXPECT_EQ(alpha->getFormat(), stdFormat(15));
    // The one visible pixel has moved from (1, 1) to (0, 0), with its colour.
    EXPECT_EQ(alpha->getChannel(MSPoint(0, 0), kChannelColor), 0xABCDu);

    auto depth = makeBitmap(9, 4, 2);
    bytesAt(*depth, 3, 1, kChannelAlpha)[0] = 1;
    EXPECT_EQ(depth->autoOptimize(false), MSRect(3, 1, 4, 2));
    EXPECT_EQ(depth->getFormat(), stdFormat(17));
}

TEST(Crop, TrueColourWithFloatDepthsOptimisesToPackedHiColourWithDepth)
{
    // The form the float loaders deliver: 24-bit colour, 32-bit negative depths.
    GfxFormat loaded = stdFormat(4);
    loaded.setZBuffer(32, 32, kZDepth);
    loaded.setStruct(kInterleaveChunky, 0, kInterleaveChunky | kInterleaveLine, 1);
    RBitmap b;
    b.setFormat(loaded);
    b.setBaseSize(MSPoint(3, 2));
    b.createMem();
    const float depth = -8.0f;
    // Byte 4 of a depth line and byte 3 of a 24-bit colour line both belong to the pixel in column
    // 1.
    std::memcpy(b.getLineAdr(1, kChannelZBuffer, 0) + 4, &depth, 4);
    std::memcpy(b.getLineAdr(1, kChannelColor, 0) + 3, "\xFF\x00\x00", 3);
    EXPECT_EQ(b.autoOptimize(false), MSRect(0, 0, 3, 2));
    EXPECT_EQ(b.getFormat(), stdFormat(16));
    // The stored -8.0 is negated on the way to 16 bits. The untouched depths of 0 stay 0.
    EXPECT_EQ(b.getZBufferF(MSPoint(1, 1)), 8.0f);
    EXPECT_EQ(b.getChannel(MSPoint(1, 1), kChannelColor), 0xF800u);
    EXPECT_EQ(b.getZBuffer(MSPoint(0, 1)), 0u);
}

// A mapping bitmap keeps coverage in its colour channel and coordinates in alpha and z, so the
// visible rectangle has to come from colour. Alpha 77 is a coordinate here, and it must move along
// with its pixel.
TEST(Crop, MappingBitmapsCropToCoverage)
{
    const auto owner = mappingBitmap(6, 4);
    RBitmap& mapping = *owner;
    mapping.getLineAdr(2, kChannelColor, 0)[4] = 3;
    mapping.getLineAdr(2, kChannelAlpha, 0)[4] = 77;
    EXPECT_EQ(mapping.getMinRectMapping(), MSRect(4, 2, 5, 3));
    EXPECT_EQ(mapping.autoOptimize(false), MSRect(4, 2, 5, 3));
    EXPECT_EQ(mapping.getFormat().getColorPack(), 1);
    EXPECT_EQ(mapping.getChannel(MSPoint(0, 0), kChannelAlpha), 77u);
}

} // namespace
