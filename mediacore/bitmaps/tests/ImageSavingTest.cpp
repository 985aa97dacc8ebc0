/*
 * Saves bitmaps as BMP and JPEG into memory files, loads them back and compares the pixels with
 * those of a copy converted to format 4. picture builds the source and channelDistance measures
 * the error per colour channel. The source bitmap must be the same after saving as before. A
 * bitmap without pixels must be refused by both writers.
 */
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A 5-6-5 picture of smooth ramps, or an 8-bit one of palette blocks: the
// JPEG round trip (chroma in 16 x 16 blocks) stays close to every pixel.
std::unique_ptr<RBitmap> picture(uint16_t id)
{
    auto b = makeBitmap(id, 24, 16);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 24; ++x) {
            // In format 6 the last pixel (23, 15) gets the fields 23, 30 and 15, so none spills
            // into its neighbour. In the 8-bit case y / 16 is 0 for all 16 lines, which leaves
            // index 40 for x below 16 and 41 from there on.
            if (id == 6)
                setWord(*b, x, y, static_cast<uint16_t>(x << 11 | (2 * y) << 5 | 15));
            else
                *bytesAt(*b, x, y) = static_cast<uint8_t>(40 + x / 16 + 3 * (y / 16));
        }
    }
    return b;
}

// Only the three low bytes count: 0x102030 against 0x112530 differs by 1, 5 and 0 and gives 5.
int32_t channelDistance(uint32_t a, uint32_t b)
{
    int32_t worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int32_t(a >> shift & 0xFF) - int32_t(b >> shift & 0xFF)));
    return worst;
}

TEST(ImageSaving, WritersSaveOtherFormatsAsTheir24BitColoursAndLeaveTheBitmap)
{
    struct Case {
        const char* what;
        uint16_t format;
        uint16_t globalPack;
        bool jpeg;
        int32_t tolerance;
    };
    const Case cases[] = {
        {"5-6-5 as BMP", 6, 0, false, 0},
        {"palette as BMP", 2, 0, false, 0},
        {"globally packed 5-6-5 as BMP", 6, 3, false, 0},
        {"5-6-5 as JPEG", 6, 0, true, 12},
        {"palette as JPEG", 2, 0, true, 12},
        {"globally packed palette as JPEG", 2, 5, true, 12},
    };
    for (const Case& c : cases) {
        auto b = picture(c.format);
        // The colours the format conversion gives.
        RBitmap expected = *b;
        expected.convertFormat(stdFormat(4));
        // expected was converted before this call, from the pixels as built. before is copied
        // after it, so saving must also leave a packed bitmap packed.
        b->packData(c.globalPack);
        const RBitmap before = *b;
        PRBasic<RMemFile> file(new RMemFile);
        ASSERT_TRUE(c.jpeg ? b->saveImageAsJPeg(file, 0) : b->saveImageAsBMP(file)) << c.what;
        expectSameBitmap(before, *b);

        RBitmap back;
        ASSERT_TRUE(loadBytes(back, bytesOf(*file), "Bild")) << c.what;
        EXPECT_EQ(back.getFormat().stdGfxFormat, 4) << c.what;
        ASSERT_EQ(back.getBaseSize(), expected.getBaseSize()) << c.what;
        int32_t worst = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 24; ++x)
                worst = std::max(worst, channelDistance(back.getPixel(MSPoint(x, y)), expected.getPixel(MSPoint(x, y))));
        EXPECT_LE(worst, c.tolerance) << c.what;
    }
}

TEST(ImageSaving, BitmapsWithoutPixelsAreNotWritten)
{
    RBitmap empty;
    PRBasic<RMemFile> file(new RMemFile);
    EXPECT_FALSE(empty.saveImageAsBMP(file));
    EXPECT_FALSE(empty.saveImageAsJPeg(file, 0));
    // Length 0 shows that the refusal comes before a single byte is written.
    EXPECT_EQ(file->getLength(), 0);
}

} // namespace
