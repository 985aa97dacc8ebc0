/*
 * Checks how RBitmap lays out its memory block and when it keeps, drops or copies it. A block in
 * the table formats starts with one 32-bit offset for each line of a channel, followed by the
 * pixel data; a bitmap over foreign buffers holds a table of pointers instead. Format and size
 * must be set before memory is created, and changing either to a new value releases the block. The
 * tests also follow the changed mark and the shared count of changes to shown bitmaps.
 */
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>
#include <testsupport/ExitStatus.h>

#include <cstring>
#include <vector>

namespace {

uint32_t tableEntry(const RBitmap& b, uint32_t index)
{
    uint32_t v;
    // Copying the bytes avoids reading the block through a pointer of another type.
    std::memcpy(&v, b.getMemPtr() + index * sizeof v, sizeof v);
    return v;
}

TEST(RBitmap, LayoutsOfStandardFormats)
{
    struct Case {
        uint16_t id;
        int32_t w, h;
        uint32_t alignedWidth;
        uint32_t memSize;
        ChannelLayout color, alpha, z;
    };
    // Format 9, 5 x 3: aligned width 8; per line three entries (colour, alpha, z).
    const Case cases[] = {
        {9, 5, 3, 8, 3 * 3 * 4 + 5 * 8 * 3, {16, 1, 16, 0, 3, 3}, {8, 1, 8, 1, 1, 3}, {16, 1, 16, 2, 1, 3}},
        {21, 6, 2, 8, 2 * 4 + 8 * 2, {}, {8, 1, 8, 0, 2, 1}, {}},
        {1, 7, 7, 8, 0, {}, {}, {}},
        {5, 3, 2, 4, 2 * 4 + 16 * 2, {32, 1, 16, 0, 2, 1}, {}, {}},
        {18, 3, 1, 4, 4 + 8, {16, 1, 8, 0, 1, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        auto b = makeBitmap(c.id, c.w, c.h);
        ASSERT_TRUE(b->isCreated()) << c.id;
        EXPECT_EQ(b->getAlignedWidth(), c.alignedWidth) << c.id;
        EXPECT_EQ(b->getMemSize(), c.memSize) << c.id;
        const ChannelLayout* want[3] = {&c.color, &c.alpha, &c.z};
        for (uint16_t ch = 0; ch < 3; ++ch) {
            const ChannelLayout& got = b->getLayout(ch);
            EXPECT_EQ(got.bitsPerPixel, want[ch]->bitsPerPixel) << c.id << " channel " << ch;
            EXPECT_EQ(got.planes, want[ch]->planes) << c.id << " channel " << ch;
            EXPECT_EQ(got.lineBytes, want[ch]->lineBytes) << c.id << " channel " << ch;
            // A channel without planes has no lines, so its start and strides carry no meaning.
            if (got.planes == 0)
                continue;
            EXPECT_EQ(got.start, want[ch]->start) << c.id << " channel " << ch;
            EXPECT_EQ(got.planeStride, want[ch]->planeStride) << c.id << " channel " << ch;
            EXPECT_EQ(got.lineStride, want[ch]->lineStride) << c.id << " channel " << ch;
        }
    }
}

TEST(RBitmap, LineTableHoldsOffsetsInLineOrder)
{
    auto b = makeBitmap(9, 5, 3);
    // Entries: line 0 colour, alpha, z; line 1 ...; data right after the table.
    const uint32_t table = 36;
    const uint32_t want[] = {table, table + 16, table + 24, table + 40, table + 56, table + 64};
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(tableEntry(*b, i), want[i]) << i;
    EXPECT_EQ(b->getLineAdr(1, kChannelAlpha, 0), b->getMemPtr() + table + 56);
    // The depth of the last line is the final piece of the block, with nothing behind it.
    EXPECT_EQ(b->getLineAdr(2, kChannelZBuffer, 0), b->getMemPtr() + b->getMemSize() - 16);

    auto mask = makeBitmap(21, 6, 2);
    EXPECT_EQ(tableEntry(*mask, 0), 8u);
    EXPECT_EQ(tableEntry(*mask, 1), 16u);
}

TEST(RBitmap, ByteFormatWithoutChunkyBitHasThreePlanes)
{
    GfxFormat f;
    f.setColor(24, 24);
    f.setStruct(0, 0, 0, 0);
    RBitmap b;
    b.setFormat(f);
    b.setBaseSize(MSPoint(4, 2));
    EXPECT_EQ(b.getLayout(0).planes, 3u);
    // These strides are in bytes, since this format has no line table: the block of 24 bytes is
    // just 3 planes of 4 x 2 pixels.
    EXPECT_EQ(b.getLayout(0).planeStride, 2u * 4u) << "each plane holds all lines";
    f.setStruct(1, 0, 0, 0);
    b.setFormat(f);
    EXPECT_EQ(b.getLayout(0).planeStride, 4u);
    EXPECT_EQ(b.getLayout(0).lineStride, 12u) << "adjacent planes in every line";
    b.createMem();
    EXPECT_EQ(b.getMemSize(), 24u);
}

TEST(RBitmap, SizeZoomAndMemory)
{
    RBitmap b;
    GfxFormat f = stdFormat(6);
    // The zoom of 1 to 2 halves the base size and rounds down, so 5 x 4 becomes 2 x 2; the width
    // is then aligned to 4.
    f.setZoom(1, 2);
    b.setFormat(f);
    b.setBaseSize(MSPoint(5, 4));
    EXPECT_EQ(b.getBitmapSize(), MSPoint(2, 2));
    EXPECT_EQ(b.getAlignedWidth(), 4u);

    // A negative width is clamped to 0, and a bitmap of no width can still have memory. That lets
    // the following lines test which calls keep the block.
    b.setBaseSize(MSPoint(-5, 10));
    EXPECT_EQ(b.getBaseSize(), MSPoint(0, 10));
    b.createMem();
    ASSERT_TRUE(b.isCreated());
    b.setBaseSize(MSPoint(0, 10));
    EXPECT_TRUE(b.isCreated()) << "the same size keeps the memory";
    b.setFormat(b.getFormat());
    EXPECT_TRUE(b.isCreated()) << "an equal format keeps the memory";
    b.setBaseSize(MSPoint(1, 10));
    EXPECT_FALSE(b.isCreated());

    RBitmap empty;
    empty.setChanged(false);
    empty.releaseMem();
    EXPECT_TRUE(empty.isChanged()) << "release marks changed without memory too";
    empty.createMem();
    EXPECT_TRUE(empty.isCreated()) << "format 1 gets a block of 0 bytes";
    EXPECT_EQ(empty.getMemSize(), 0u);
}

TEST(RBitmap, LayoutBeyondThirtyTwoBitsGetsNoBlock)
{
    RBitmap b;
    b.setFormat(stdFormat(5));
    // The pixel data alone would need 70000 * 70000 * 4 bytes, about 19.6 billion, far above the
    // 32-bit limit of about 4.3 billion. A wrapped size would give a block much too small for its
    // lines.
    b.setBaseSize(MSPoint(70000, 70000));
    b.setChanged(false);
    b.createMem();
    EXPECT_FALSE(b.isCreated());
    EXPECT_EQ(b.getMemSize(), 0u);
    // A refused request leaves the bitmap as it was, including the changed mark.
    EXPECT_FALSE(b.isChanged());
}

TEST(RBitmap, CopiesOwnTheirBlock)
{
    auto source = makeBitmap(9, 5, 3);
    source->setName("bild");
    source->setContent(7);
    source->setOffset(MSPoint(3, 4));
    setWord(*source, 4, 2, 0xBEEF);
    RBitmap copy(*source);
    // A copy made by the constructor starts unchanged, while assignment further down marks the
    // target as changed.
    EXPECT_FALSE(copy.isChanged());
    EXPECT_NE(copy.getMemPtr(), source->getMemPtr());
    // The table holds offsets from the block's start, not addresses, so a byte-for-byte copy is
    // valid at its new place.
    EXPECT_EQ(0, std::memcmp(copy.getMemPtr(), source->getMemPtr(), source->getMemSize()));
    EXPECT_EQ(word(copy, 4, 2), 0xBEEF);
    const uint8_t* line = copy.getLineAdr(2, kChannelColor, 0);
    EXPECT_TRUE(line >= copy.getMemPtr() && line < copy.getMemPtr() + copy.getMemSize())
        << "lines point into the copy's own block";
    MString copiedName = copy.getName();
    EXPECT_STREQ(copiedName.getStrPtr(), "bild");
    EXPECT_EQ(copy.getContent(), 7u);
    EXPECT_EQ(copy.getOffset(), MSPoint(3, 4));

    RBitmap assigned;
    assigned = *source;
    EXPECT_TRUE(assigned.isChanged());
    EXPECT_EQ(word(assigned, 4, 2), 0xBEEF);
}

TEST(RBitmap, ExternalMemoryIsMaterialisedByACopy)
{
    std::vector<uint16_t> pixels(10 * 3, 0x1234);
    std::vector<uint8_t> alpha(12 * 3, 77);
    pixels[10 + 2] = 0xABCD;
    RBitmap frame;
    frame.setFormat(stdFormat(19));
    frame.setBaseSize(MSPoint(4, 3));
    ASSERT_TRUE(frame.setExternalMemory(reinterpret_cast<uint8_t*>(pixels.data()), 20, alpha.data(), 12, nullptr, 0));
    // Three lines with a colour and an alpha pointer each make 6 entries.
    EXPECT_EQ(frame.getMemSize(), 6 * sizeof(uint8_t*)) << "only the pointer table";
    EXPECT_EQ(word(frame, 2, 1), 0xABCD);
    EXPECT_EQ(frame.getLineAdr(2, kChannelAlpha, 0), alpha.data() + 24);

    RBitmap copy(frame);
    ASSERT_TRUE(copy.isCreated());
    // Changing the foreign buffer after the copy shows that the copy no longer reads from it.
    pixels[10 + 2] = 0;
    EXPECT_EQ(word(copy, 2, 1), 0xABCD) << "the copy holds its own pixels";
    EXPECT_EQ(*bytesAt(copy, 3, 2, kChannelAlpha), 77);
    RBitmap fresh;
    fresh.setFormat(stdFormat(19));
    fresh.setBaseSize(MSPoint(4, 3));
    fresh.createMem();
    EXPECT_EQ(copy.getMemSize(), fresh.getMemSize()) << "a block of its own layout";

    RBitmap packed;
    packed.setFormat(stdFormat(14));
    packed.setBaseSize(MSPoint(4, 3));
    // Packed lines differ in length, so a fixed pitch cannot locate them and the call refuses.
    EXPECT_FALSE(packed.setExternalMemory(reinterpret_cast<uint8_t*>(pixels.data()), 20, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(packed.isCreated());
}

// Wrapping foreign buffers again, as a display does for every frame it
// lends, must never leave lines pointing at the old buffers or steps.
TEST(RBitmap, ExternalMemoryWrappedAgainReadsOnlyTheNewLines)
{
    std::vector<uint8_t> first(40 * 8);
    std::vector<uint8_t> second(40 * 8);
    std::vector<uint8_t> alpha(16 * 8);
    struct Step {
        const char* what;
        MSPoint size;
        uint8_t* color;
        uint32_t pitch;
        uint8_t* alpha;
    };
    // Most steps change a single input, so a table kept from the previous step would show in the
    // addresses. The repeated wrap must still mark the bitmap as changed, because the pixels
    // behind the same pointers may be new.
    const Step steps[] = {
        {"first wrap", MSPoint(4, 3), first.data(), 20, alpha.data()},
        {"the same again", MSPoint(4, 3), first.data(), 20, alpha.data()},
        {"another colour buffer", MSPoint(4, 3), second.data(), 20, alpha.data()},
        {"another pitch", MSPoint(4, 3), second.data(), 24, alpha.data()},
        {"another alpha buffer", MSPoint(4, 3), second.data(), 24, alpha.data() + 16},
        {"a taller size", MSPoint(4, 6), first.data(), 24, alpha.data()},
        {"a smaller size", MSPoint(2, 2), first.data(), 24, alpha.data()},
        {"back to the first", MSPoint(4, 3), first.data(), 20, alpha.data()},
    };
    RBitmap frame;
    frame.setFormat(stdFormat(19));
    for (const Step& step : steps) {
        // An unchanged size keeps the existing table, so setExternalMemory also meets a bitmap
        // that already has one.
        frame.setBaseSize(step.size);
        frame.setChanged(false);
        ASSERT_TRUE(frame.setExternalMemory(step.color, step.pitch, step.alpha, 12, nullptr, 0)) << step.what;
        EXPECT_TRUE(frame.isChanged()) << step.what;
        const auto height = static_cast<uint32_t>(step.size.y);
        EXPECT_EQ(frame.getMemSize(), 2 * height * sizeof(uint8_t*)) << step.what;
        for (uint32_t y = 0; y < height; ++y) {
            EXPECT_EQ(frame.getLineAdr(y, kChannelColor, 0), step.color + y * step.pitch) << step.what << " line " << y;
            EXPECT_EQ(frame.getLineAdr(y, kChannelAlpha, 0), step.alpha + y * 12) << step.what << " line " << y;
        }
    }
    // A copy owns its pixels; wrapping the copy again gives it a table.
    RBitmap copy(frame);
    ASSERT_TRUE(copy.setExternalMemory(second.data(), 20, alpha.data(), 12, nullptr, 0));
    EXPECT_EQ(copy.getLineAdr(2, kChannelColor, 0), second.data() + 40);
    EXPECT_EQ(frame.getLineAdr(2, kChannelColor, 0), first.data() + 40) << "the original keeps its own table";
}

TEST(RBitmap, ShownBitmapWrappedAgainMovesTheShownCountOnce)
{
    std::vector<uint8_t> pixels(20 * 3);
    std::vector<uint8_t> alpha(12 * 3);
    RBitmap frame;
    frame.setFormat(stdFormat(19));
    frame.setBaseSize(MSPoint(4, 3));
    frame.markShown();
    // The first round starts without a table and the later ones replace one. Dropping the old
    // table and setting the new one must count as a single change in both cases.
    for (int round = 0; round < 3; ++round) {
        frame.setChanged(false);
        // The count is shared by all bitmaps, so only its difference is meaningful.
        const uint64_t before = RBitmap::shownChanges();
        ASSERT_TRUE(frame.setExternalMemory(pixels.data(), 20, alpha.data(), 12, nullptr, 0));
        EXPECT_EQ(RBitmap::shownChanges(), before + 1) << "round " << round;
    }
}

TEST(RBitmapDeathTest, ResizingMemoryIsACallerError)
{
    auto b = makeBitmap(6, 4, 4);
    b->convertBaseSize(MSPoint(4, 4));
    EXPECT_TRUE(b->isCreated()) << "an unchanged size does nothing";
    EXPECT_EXIT(b->convertBaseSize(MSPoint(8, 8)), exitedWithFailure,
                "Not implemented yet:\nconvert bitmap size \\(scaling\\)");
    RBitmap empty;
    empty.setFormat(stdFormat(6));
    // Without memory there is nothing to scale, so only the size is stored, and as given;
    // setBaseSize would have turned the -3 into 0.
    empty.convertBaseSize(MSPoint(-3, 2));
    EXPECT_EQ(empty.getBaseSize(), MSPoint(-3, 2)) << "no clamp without memory";
}

} // namespace
