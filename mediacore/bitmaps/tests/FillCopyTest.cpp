/*
 * Checks the drawing calls of RBitmap that write into an existing block: fillArea, clearArea,
 * shift and copy. Each test writes known words into a small bitmap, makes one call and reads
 * single pixels back, inside and just outside the rectangle. Rectangles are clipped to the image,
 * with right and bottom edges left out. Several tests reset the changed flag first, because
 * whether a call sets it is part of what they check.
 */
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>
#include <testsupport/ExitStatus.h>

#include <random>

namespace {

TEST(Fill, ValuesByFormat)
{
    // The image is filled with before, and want is the word expected inside the filled rectangle.
    struct Case {
        const char* what;
        uint16_t id;
        uint16_t before;
        uint32_t colour;
        int32_t alpha;
        uint16_t want;
    };
    // Red is the lowest byte of a colour, so 0x02FF0000 is pure blue, 0x001F. White at 128 gives
    // about half of each field, rounded down: 15, 31, 15 make 0x7BEF in 5-6-5, and 15, 15, 15 make
    // 0x3DEF in 5-5-5.
    const Case cases[] = {
        {"top byte ignored", 6, 0x1234, 0x02FF0000, 255, 0x001F},
        {"white at 128 over black", 6, 0x0000, 0x00FFFFFF, 128, 0x7BEF},
        {"alpha above 255 is opaque", 6, 0x0000, 0x000000FF, 300, 0xF800},
        {"alpha 0 draws nothing", 6, 0x1234, 0x00FFFFFF, 0, 0x1234},
        {"negative alpha draws nothing", 6, 0x1234, 0x00FFFFFF, -5, 0x1234},
        {"5-5-5 loses the lowest green bit", 18, 0x0000, 0x0000FF00, 255, 0x03E0},
        {"5-5-5 blend by fields", 18, 0x0000, 0x00FFFFFF, 128, 0x3DEF},
    };
    for (const Case& c : cases) {
        auto b = makeBitmap(c.id, 4, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                setWord(*b, x, y, c.before);
        b->setChanged(false);
        b->fillArea(MSRect(1, 1, 10, 10), c.colour, c.alpha, 0.0f);
        EXPECT_EQ(word(*b, 2, 2), c.want) << c.what;
        EXPECT_EQ(word(*b, 0, 0), c.before) << c.what << ": outside the rectangle";
        // The flag is set even by the rows whose alpha draws nothing.
        EXPECT_TRUE(b->isChanged()) << c.what;
    }
}

TEST(Fill, TrueColourOnlyOpaqueAndOtherFormatsOnlyWarn)
{
    auto b = makeBitmap(4, 3, 2);
    b->setChanged(false);
    // In 24-bit colour anything below alpha 255 is not drawn, yet the bitmap still counts as
    // changed.
    b->fillArea(MSRect(0, 0, 3, 2), 0x00030201, 200, 0.0f);
    EXPECT_EQ(bytesAt(*b, 1, 1)[0], 0);
    EXPECT_TRUE(b->isChanged());
    b->fillArea(MSRect(0, 0, 3, 2), 0x00030201, 255, 0.0f);
    // The bytes are stored lowest first, so 0x00030201 becomes 1, 2, 3.
    EXPECT_EQ(bytesAt(*b, 2, 1)[0], 1);
    EXPECT_EQ(bytesAt(*b, 2, 1)[2], 3);
    auto other = makeBitmap(7, 3, 2);
    other->setChanged(false);
    other->fillArea(MSRect(0, 0, 3, 2), 0xFFFFFF, 255, 0.0f);
    EXPECT_EQ(word(*other, 1, 1), 0);
    EXPECT_TRUE(other->isChanged());
    other->setChanged(false);
    other->fillArea(MSRect(5, 5, 9, 9), 0xFFFFFF, 255, 0.0f);
    EXPECT_FALSE(other->isChanged()) << "an empty intersection returns first";
}

TEST(Clear, ChannelsByFormat)
{
    // value is the integer argument of clearArea and z the float one; the last three fields are
    // the wanted channel contents.
    struct Case {
        uint16_t id;
        int32_t value;
        float z;
        uint16_t colour, alpha, zWord;
    };
    // Alpha is clamped to 0 to 255, so 300 gives 255 and -4 gives 0. The rows of format 20 put the
    // integer into the depth word instead, clamped to 16 bits, while format 9 compresses the float
    // 1.0 to 0x2000.
    const Case cases[] = {
        {6, 9, 1.0f, 0xF800, 0, 0},
        {7, 300, 1.0f, 0xF800, 255, 0},
        {9, -4, 1.0f, 0xF800, 0, 0x2000},
        {20, 70000, 1.0f, 0xF800, 0, 0xFFFF},
        {20, -1, 1.0f, 0xF800, 0, 0},
        {21, 99, 1.0f, 0, 99, 0},
    };
    for (const Case& c : cases) {
        auto b = makeBitmap(c.id, 5, 2);
        // Clipped to the 5 x 2 image this covers columns 0 to 2 and both lines, so (2, 1) is the
        // last cleared pixel and (3, 1) lies just outside.
        b->clearArea(MSRect(-2, 0, 3, 9), 0xFF, c.value, c.z);
        // A channel without planes has no address to read, so its column in the table is not
        // checked.
        if (b->getLayout(kChannelColor).planes) {
            EXPECT_EQ(word(*b, 2, 1), c.colour) << c.id;
            EXPECT_EQ(word(*b, 3, 1), 0) << c.id;
        }
        if (b->getLayout(kChannelAlpha).planes) {
            EXPECT_EQ(*bytesAt(*b, 2, 1, kChannelAlpha), c.alpha) << c.id;
        }
        if (b->getLayout(kChannelZBuffer).planes) {
            EXPECT_EQ(word(*b, 2, 1, kChannelZBuffer), c.zWord) << c.id;
        }
    }
}

TEST(Shift, MovesLinesAndKeepsTheRest)
{
    auto b = makeBitmap(6, 10, 4);
    // Each word names its first place, line times 100 plus column, so a later read shows where the
    // pixel came from.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 10; ++x)
            setWord(*b, x, y, static_cast<uint16_t>(y * 100 + x));
    b->setChanged(false);
    b->shift(MSPoint(3, 0));
    EXPECT_EQ(word(*b, 3, 2), 200);
    EXPECT_EQ(word(*b, 9, 2), 206);
    EXPECT_EQ(word(*b, 1, 2), 201) << "the three leftmost keep their values";
    EXPECT_FALSE(b->isChanged());
    // Pixel (x, y) now takes (x + 2, y - 1). Source and target overlap, so a line must be read
    // before it is overwritten. Pixel (5, 3) gets what (7, 2) held after the first shift, 204.
    b->shift(MSPoint(-2, 1));
    EXPECT_EQ(word(*b, 0, 1), 2) << "line 1 takes line 0 from column 2";
    EXPECT_EQ(word(*b, 5, 3), 204);
    EXPECT_EQ(word(*b, 9, 3), 306) << "uncovered columns keep their values";
    b->shift(MSPoint(0, -3));
    EXPECT_EQ(word(*b, 5, 0), 204);
    // A shift by the full width leaves no column to move; nothing is checked here beyond the call
    // returning.
    b->shift(MSPoint(10, 0));
    auto other = makeBitmap(7, 4, 4);
    setWord(*other, 1, 1, 5);
    other->shift(MSPoint(1, 0));
    EXPECT_EQ(word(*other, 1, 1), 5) << "only 5-6-5 shifts";
}

TEST(Copy, ChannelsTheSourceLacksAreFilled)
{
    auto source = makeBitmap(6, 4, 4);
    setWord(*source, 1, 1, 0xABCD);
    auto target = makeBitmap(9, 4, 4);
    target->copy(MSRect(0, 0, 3, 3), source.get(), MSRect(0, 0, 3, 3));
    EXPECT_EQ(word(*target, 1, 1), 0xABCD);
    // The source has no alpha, so the copied area becomes opaque, and its missing depth becomes 0.
    // Pixel (3, 3) lies outside the 3 x 3 rectangle and keeps its 0.
    EXPECT_EQ(*bytesAt(*target, 2, 2, kChannelAlpha), 255);
    EXPECT_EQ(*bytesAt(*target, 3, 3, kChannelAlpha), 0);
    EXPECT_EQ(word(*target, 1, 1, kChannelZBuffer), 0);
    EXPECT_TRUE(target->isChanged());

    // Without colour in the source, the target's colour becomes 0.
    auto mask = makeBitmap(21, 4, 4);
    *bytesAt(*mask, 1, 1, kChannelAlpha) = 9;
    target->copy(MSRect(0, 0, 4, 4), mask.get(), MSRect(0, 0, 4, 4));
    EXPECT_EQ(word(*target, 1, 1), 0);
    EXPECT_EQ(*bytesAt(*target, 1, 1, kChannelAlpha), 9);
}

TEST(Copy, ClipsLikeTheBlitAndUnpacksPackedLines)
{
    std::mt19937 rng(3);
    auto flat = makeBitmap(9, 30, 6);
    randomize(*flat, rng);
    auto packed = packedTwin(*flat, 17);
    auto target = makeBitmap(9, 20, 6);
    // Both rectangles are 20 x 6. Cutting two columns on the left of the target moves the source
    // start from 5 to 7, and the last line falls off the bottom. So target (x, y) matches source
    // (x + 7, y - 1).
    target->copy(MSRect(-2, 1, 18, 7), packed.get(), MSRect(5, 0, 25, 6));
    for (int32_t y = 1; y < 6; ++y) {
        for (int32_t x = 0; x < 18; ++x) {
            EXPECT_EQ(word(*target, x, y), word(*flat, x + 7, y - 1)) << x << "," << y;
            EXPECT_EQ(*bytesAt(*target, x, y, kChannelAlpha), *bytesAt(*flat, x + 7, y - 1, kChannelAlpha));
            EXPECT_EQ(word(*target, x, y, kChannelZBuffer), word(*flat, x + 7, y - 1, kChannelZBuffer));
        }
    }
    target->setChanged(false);
    // Column 30 is past the 20 columns of the target, so the call returns before it sets the flag.
    target->copy(MSRect(30, 0, 34, 4), flat.get(), MSRect(0, 0, 4, 4));
    EXPECT_FALSE(target->isChanged()) << "wholly outside";
}

TEST(CopyDeathTest, CallerErrorsStopTheProcess)
{
    auto a = makeBitmap(6, 4, 4);
    auto b = makeBitmap(4, 4, 4);
    // copy does not scale: 2 columns cannot take 3.
    EXPECT_EXIT(a->copy(MSRect(0, 0, 2, 2), a.get(), MSRect(0, 0, 3, 2)), exitedWithFailure, "sized copy");
    EXPECT_EXIT(a->copy(MSRect(0, 0, 2, 2), b.get(), MSRect(0, 0, 2, 2)), exitedWithFailure,
                "Not implemented yet:\ncopy between different formats");
    auto packedTarget = makeBitmap(14, 4, 4);
    EXPECT_EXIT(packedTarget->copy(MSRect(0, 0, 2, 2), a.get(), MSRect(0, 0, 2, 2)), exitedWithFailure,
                "packed copy");
    auto rgb = makeBitmap(4, 4, 4);
    // fillArea accepts 24-bit colour, but clearArea has no routine for it.
    EXPECT_EXIT(rgb->clearArea(MSRect(0, 0, 2, 2), 0, 0, 0.0f), exitedWithFailure,
                "Not implemented yet:\nclear routine for stdgfxmode");
}

} // namespace
