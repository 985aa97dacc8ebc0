/*
 * Drives the line codecs and the whole-block packing of RBitmap with hand-made byte sequences. The
 * two helpers build one-line bitmaps whose block is an offset table followed by the line's codes,
 * so a test can feed the decoder exact bytes or read exactly what the encoder wrote. Round trips
 * then compare packed bitmaps with flat twins, line by line. The later tests pack a whole block
 * with packData, undo it with method 0 and check either that every byte returns or that a damaged
 * block leaves the bitmap without memory.
 */
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"

#include <gtest/gtest.h>
#include <testsupport/ExitStatus.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A one-line bitmap of a byte-packed (12) or word-packed (14) format whose
// line is `codes`, read back unpacked.
std::vector<uint8_t> unpackCodes(uint16_t id, int32_t width, const std::vector<uint8_t>& codes, bool* complete = nullptr)
{
    RBitmap b;
    b.setFormat(stdFormat(id));
    b.setBaseSize(MSPoint(width, 1));
    const uint32_t table = b.getTableBytes();
    b.createSizedMem(table + static_cast<uint32_t>(codes.size()));
    std::memcpy(b.getMemPtr(), &table, sizeof table);
    if (!codes.empty())
        std::memcpy(b.getMemPtr() + table, codes.data(), codes.size());
    // The 0xEE filler shows up in a comparison if unpackLine leaves part of the line unwritten;
    // the decoder is expected to write zeros where the codes run out.
    std::vector<uint8_t> out(b.getLayout(kChannelColor).lineBytes, 0xEE);
    const bool ok = b.unpackLine(0, kChannelColor, 0, out.data());
    if (complete)
        *complete = ok;
    return out;
}

// Packs one line of 8-bit pixels, byte-packed, aligned to one pixel.
std::vector<uint8_t> packBytes(const std::vector<uint8_t>& line)
{
    GfxFormat f = stdFormat(10);
    // Without this the width would be rounded up, and the padding pixels would appear in the codes
    // of a line such as the 6-byte ones below.
    f.setAlign(1);
    RBitmap b;
    b.setFormat(f);
    b.setBaseSize(MSPoint(static_cast<int32_t>(line.size()), 1));
    const uint32_t table = b.getTableBytes();
    // Twice the line plus 8 bytes leaves ample room, since packLine returns 0 when the codes do
    // not fit the block.
    b.createSizedMem(table + 2 * static_cast<uint32_t>(line.size()) + 8);
    std::memcpy(b.getMemPtr(), &table, sizeof table);
    const uint32_t n = b.packLine(&b, 0, kChannelColor, 0, line.data());
    return std::vector<uint8_t>(b.getMemPtr() + table, b.getMemPtr() + table + n);
}

TEST(Packing, ByteRunLengthEncoder)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> line;
        std::vector<uint8_t> codes;
    };
    std::vector<uint8_t> different(130);
    for (size_t i = 0; i < different.size(); ++i)
        different[i] = static_cast<uint8_t>(i);
    // A literal group has a positive count, at most 127, followed by that many bytes. The 130
    // values therefore need 127 and the bytes 0 to 126, then 3 and the bytes 127 to 129.
    std::vector<uint8_t> differentCodes = {127};
    differentCodes.insert(differentCodes.end(), different.begin(), different.begin() + 127);
    differentCodes.push_back(3);
    differentCodes.insert(differentCodes.end(), different.begin() + 127, different.end());
    // A run is a negative count in one signed byte, followed by the repeated byte. 0x81 is -127
    // and 0xB7 is -73, which add up to 200 pixels; 0xFC is -4. Three equal bytes stay in the
    // surrounding literal group, so runs begin at four.
    const Case cases[] = {
        {"200 equal bytes: runs of 127 and 73", std::vector<uint8_t>(200, 9), {0x81, 9, 0xB7, 9}},
        {"3 equal bytes stay literal", {5, 5, 5, 1, 2, 3}, {6, 5, 5, 5, 1, 2, 3}},
        {"4 equal bytes start a run", {1, 7, 7, 7, 7, 2}, {1, 1, 0xFC, 7, 1, 2}},
        {"130 different bytes: 127 literals, then 3", different, differentCodes},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packBytes(c.line), c.codes) << c.what;
}

TEST(Packing, PackLineWritesNothingThatDoesNotFit)
{
    RBitmap b;
    b.setFormat(stdFormat(10));
    b.setBaseSize(MSPoint(8, 1));
    const uint32_t table = b.getTableBytes();
    // Eight different bytes pack to nine; room for eight only.
    b.createSizedMem(table + 8);
    std::memcpy(b.getMemPtr(), &table, sizeof table);
    // The known filler makes a partial write visible: a refused line must leave the last byte of
    // the block at 0xAB.
    std::memset(b.getMemPtr() + table, 0xAB, 8);
    const uint8_t line[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(b.packLine(&b, 0, kChannelColor, 0, line), 0u);
    EXPECT_EQ(b.getMemPtr()[table + 7], 0xAB) << "the block is untouched";
    EXPECT_EQ(b.packLine(nullptr, 0, kChannelColor, 0, line), 0u);
    EXPECT_EQ(b.packLine(&b, 1, kChannelColor, 0, line), 0u) << "no such line";
}

TEST(Packing, WordRunLengthRoundTripsThroughPackLine)
{
    std::mt19937 rng(11);
    auto source = makeBitmap(7, 37, 6);
    randomize(*source, rng);
    // Subtracting 8 gives the flat format of each packed one, 15 to 7 and 17 to 9, so both bitmaps
    // hold the same channels.
    for (uint16_t packed : {15, 17}) {
        auto flat = makeBitmap(static_cast<uint16_t>(packed - 8), 37, 6);
        randomize(*flat, rng);
        auto twin = packedTwin(*flat, packed);
        for (uint16_t c = 0; c < 3; ++c) {
            if (flat->getLayout(c).planes == 0)
                continue;
            for (uint32_t y = 0; y < 6; ++y) {
                // The flat bitmap goes through unpackLine as well, which gives the reference bytes
                // in the same form and length as the decoded ones.
                std::vector<uint8_t> want(flat->getLayout(c).lineBytes), got(want.size());
                flat->unpackLine(y, c, 0, want.data());
                EXPECT_TRUE(twin->unpackLine(y, c, 0, got.data()));
                EXPECT_EQ(got, want) << packed << " channel " << c << " line " << y;
            }
        }
    }
}

TEST(Packing, MalformedCodesAreCutNeverFollowed)
{
    struct Case {
        const char* what;
        uint16_t id;
        std::vector<uint8_t> codes;
        std::vector<uint8_t> want; // the line of 4 pixels
        bool complete;
    };
    // Format 12: 4 pixels of 3 bytes = 12 bytes. Format 14: 4 words = 8 bytes.
    const Case cases[] = {
        {"run longer than the line is clamped", 12, {0x81, 3}, std::vector<uint8_t>(12, 3), true},
        {"literal past the input end", 12, {10, 1, 2}, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"count 0 is malformed", 12, {2, 1, 2, 0, 5, 5}, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"count -128 is malformed", 12, {0x80, 4}, std::vector<uint8_t>(12, 0), false},
        {"run without its byte", 12, {0xFE}, std::vector<uint8_t>(12, 0), false},
        {"empty line", 12, {}, std::vector<uint8_t>(12, 0), false},
        {"word count -32768 is malformed", 14, {0x00, 0x80, 1, 2}, std::vector<uint8_t>(8, 0), false},
        {"word run clamped", 14, {0x00, 0xF0, 0x34, 0x12}, {0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12}, true},
        {"half a literal word", 14, {2, 0, 9, 8, 7}, {9, 8, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value makes the check fail if the flag is not
        // stored.
        bool complete = !c.complete;
        EXPECT_EQ(unpackCodes(c.id, 4, c.codes, &complete), c.want) << c.what;
        EXPECT_EQ(complete, c.complete) << c.what;
    }
}

TEST(Packing, ZeroRunLinesDecodeBounded)
{
    GfxFormat f = stdFormat(4);
    f.setPack(4, 0, 0, 0);
    f.setStruct(2, 0, 0, 1);
    RBitmap b;
    b.setFormat(f);
    b.setBaseSize(MSPoint(4, 1));
    // A pixel, then a zero run of 0xFFFF + 1 pixels cut to the line.
    const std::vector<uint8_t> codes = {9, 8, 7, 0, 0xFF, 0xFF};
    const uint32_t table = b.getTableBytes();
    b.createSizedMem(table + 6);
    std::memcpy(b.getMemPtr(), &table, 4);
    std::memcpy(b.getMemPtr() + table, codes.data(), codes.size());
    std::vector<uint8_t> out(12, 0xEE);
    EXPECT_TRUE(b.unpackLine(0, kChannelColor, 0, out.data()));
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 8, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.packLine(&b, 0, kChannelColor, 0, out.data()), 0u) << "no writer for zero runs";
}

TEST(Packing, GlobalPackRestoresTheBlockByteForByte)
{
    std::mt19937 rng(5);
    for (uint16_t id : {9, 5, 15, 21}) {
        auto flat = makeBitmap(id == 15 ? 7 : id, 23, 9);
        randomize(*flat, rng);
        auto b = id == 15 ? packedTwin(*flat, 15) : std::make_unique<RBitmap>(*flat);
        // The snapshot covers the whole block, line table included, so a rebuilt table with
        // different offsets would fail as well as changed pixels.
        const std::vector<uint8_t> before(b->getMemPtr(), b->getMemPtr() + b->getMemSize());
        // Method 5 starts from the block that undoing method 3 has just restored, so an error in
        // the first round would carry over into the second.
        for (uint16_t method : {3, 5}) {
            b->packData(method);
            EXPECT_EQ(b->getFormat().getGlobalPack(), method);
            EXPECT_FALSE(b->hasPixels());
            b->packData(method);
            EXPECT_EQ(b->getFormat().getGlobalPack(), method) << "packing again gives the same";
            b->packData(0);
            ASSERT_TRUE(b->isCreated()) << id;
            EXPECT_EQ(std::vector<uint8_t>(b->getMemPtr(), b->getMemPtr() + b->getMemSize()), before)
                << id << " method " << method;
        }
    }
    RBitmap none;
    none.setFormat(stdFormat(6));
    none.packData(3);
    EXPECT_EQ(none.getFormat().getGlobalPack(), 3) << "no memory: only the format changes";
}

TEST(Packing, UndoingAGlobalPackAcceptsOnlyItsLayout)
{
    // Gives a packed 4 x 2 bitmap a block that unpacks to the given content, then undoes the pack.
    // The format still records method 3 after the swap, so packData(0) unpacks the substitute and
    // has to judge whether it fits the layout.
    auto make = [](const std::vector<uint8_t>& content) {
        auto b = makeBitmap(6, 4, 2);
        b->packData(3);
        // Replace the packed block by the packed form of other content.
        RBitmap other;
        // Format 1 has no channels of its own, so its block can take content of any length and
        // serves as a plain byte container.
        other.setFormat(stdFormat(1));
        other.createSizedMem(static_cast<uint32_t>(content.size()));
        std::memcpy(other.getMemPtr(), content.data(), content.size());
        other.packData(3);
        b->createSizedMem(other.getMemSize());
        std::memcpy(b->getMemPtr(), other.getMemPtr(), other.getMemSize());
        b->packData(0);
        return b;
    };
    auto good = makeBitmap(6, 4, 2);
    const std::vector<uint8_t> block(good->getMemPtr(), good->getMemPtr() + good->getMemSize());
    EXPECT_TRUE(make(block)->isCreated());
    std::vector<uint8_t> shorter(block.begin(), block.end() - 1);
    EXPECT_FALSE(make(shorter)->isCreated()) << "one byte short";
    std::vector<uint8_t> wild = block;
    // The block is 24 bytes: two 4-byte entries and two lines of 8. The second entry is 16, and
    // changing its low byte to 0xF0 makes it 240.
    wild[4] = 0xF0; // second table entry far outside the block
    EXPECT_FALSE(make(wild)->isCreated()) << "a table entry outside the block";
    auto corrupt = makeBitmap(6, 4, 2);
    corrupt->packData(5);
    corrupt->getMemPtr()[corrupt->getMemSize() - 1] ^= 0xFF;
    corrupt->getMemPtr()[0] ^= 0x01;
    corrupt->packData(0);
    EXPECT_FALSE(corrupt->isCreated()) << "a corrupt stream leaves no memory";
}

TEST(PackingDeathTest, UnknownLinePackIsACallerError)
{
    GfxFormat f = stdFormat(6);
    f.setPack(7, 0, 0, 0);
    RBitmap b;
    b.setFormat(f);
    b.setBaseSize(MSPoint(2, 2));
    b.createMem();
    // Two pixels are aligned to four of 2 bytes each, so a line takes 8 bytes.
    std::vector<uint8_t> out(8);
    EXPECT_EXIT(b.unpackLine(0, kChannelColor, 0, out.data()), exitedWithFailure,
                "Not implemented yet:\nsome packing algorithms");
}

} // namespace
