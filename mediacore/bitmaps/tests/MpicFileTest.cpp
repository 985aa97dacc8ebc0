/*
 * Tests the chunk format in which bitmaps are saved, made of the chunks CONT, IHDR, GFXF and DATA.
 * Bitmaps with random pixels and distinctive attributes are saved to memory, loaded back and
 * compared in full. The failure tests start from a good file, change fields in its bytes or
 * rebuild it from chosen chunks, and require that the load answers false and leaves an empty
 * bitmap. Some tests work on an opened chunk directly, without loading a whole file.
 */
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"
#include "ImageTestSupport.h"

#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The generator is seeded with the format id, so a failure repeats with the same pixels. The
// offsets include negative values to check that signs survive the file.
std::unique_ptr<RBitmap> namedBitmap(uint16_t id, int32_t w, int32_t h, const std::string& name = "Baum")
{
    auto b = makeBitmap(id, w, h);
    std::mt19937 rng(id);
    randomize(*b, rng);
    b->setName(name.c_str());
    b->setName2("zweiter Name");
    b->setContent(3);
    b->setDrawModes(0x10203);
    b->setOffset(MSPoint(-4, 7));
    b->setOrigSize(MSPoint(40, 30));
    b->setOrigOffset(MSPoint(2, -3));
    return b;
}

// Returns an empty list when the bytes can't be opened as a chunk file. After goDown the first
// chunk is already the current one, so its name is taken before the first goNext.
std::vector<std::string> chunkNames(const std::string& bytes)
{
    PRBasic<RiffFile> riff(new RiffFile);
    std::vector<std::string> names;
    if (!riff->readRiff(memFile(bytes)) || !riff->goDown())
        return names;
    do
        names.emplace_back(riff->getChunkName().getStr());
    while (riff->goNext());
    return names;
}

TEST(MpicFile, RoundTripKeepsEverythingByteForByte)
{
    for (uint16_t id : {2, 3, 4, 5, 6, 7, 9, 18, 19, 21}) {
        SCOPED_TRACE(id);
        auto saved = namedBitmap(id, 5, 3);
        const std::string bytes = mpicBytes(*saved);
        RBitmap loaded;
        ASSERT_TRUE(loadBytes(loaded, bytes));
        expectSameBitmap(*saved, loaded);
        EXPECT_TRUE(loaded.isChanged());
        // Saving the loaded bitmap again must give the same file, which also covers stored fields
        // that expectSameBitmap does not compare.
        EXPECT_EQ(mpicBytes(loaded), bytes);
    }
}

// The two kinds of packing load differently. Packed lines stay packed in the loaded bitmap, while
// a global pack is undone and the bitmap comes back with global pack 0.
TEST(MpicFile, PackedLinesAndGlobalPackRoundTrip)
{
    auto plain = namedBitmap(7, 9, 4);
    auto packed = packedTwin(*plain, 15);
    const std::string linePacked = mpicBytes(*packed);
    RBitmap loaded;
    ASSERT_TRUE(loadBytes(loaded, linePacked));
    expectSameBitmap(*packed, loaded);

    plain->packData(3);
    RBitmap unpacked;
    ASSERT_TRUE(loadBytes(unpacked, mpicBytes(*plain)));
    // Unpacking plain gives the block to compare with. It must come after mpicBytes, or the file
    // would hold unpacked data.
    plain->packData(0);
    EXPECT_EQ(unpacked.getFormat().getGlobalPack(), 0);
    EXPECT_EQ(std::memcmp(unpacked.getMemPtr(), plain->getMemPtr(), plain->getMemSize()), 0);
}

TEST(MpicFile, BitmapWithoutMemoryWritesThreeChunksAndLoadsWithoutMemory)
{
    RBitmap b;
    b.setFormat(stdFormat(6));
    b.setBaseSize(MSPoint(8, 2));
    const std::string bytes = mpicBytes(b);
    // Without pixel memory there is no DATA chunk, and a file without one is still valid as long
    // as the headers are there.
    EXPECT_EQ(chunkNames(bytes), (std::vector<std::string>{"CONT", "IHDR", "GFXF"}));
    RBitmap loaded;
    ASSERT_TRUE(loadBytes(loaded, bytes));
    EXPECT_FALSE(loaded.isCreated());
    EXPECT_EQ(loaded.getBaseSize(), MSPoint(8, 2));
}

TEST(MpicFile, LineTableIsStoredAsOffsets)
{
    auto b = namedBitmap(7, 4, 3);
    const std::string bytes = mpicBytes(*b);
    // Format 7 has two table entries for each of the 3 lines, 6 entries of 4 bytes. The first line
    // follows the table directly, so its entry is 24, counted from the start of the DATA block and
    // not a memory address.
    const uint32_t entries = (1 + 1) * 3;
    EXPECT_EQ(get32le(bytes, chunkData(bytes, "DATA")), 4 * entries);
}

TEST(MpicFile, ForeignMemoryIsSavedAsItsPixels)
{
    std::vector<uint8_t> screen(4 * 2 * 3);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = static_cast<uint8_t>(i * 7 + 1);
    RBitmap frame;
    frame.setFormat(stdFormat(6));
    frame.setBaseSize(MSPoint(4, 3));
    // The frame works on memory of the caller, with lines of 4 pixels * 2 bytes = 8 bytes. The
    // saved file must hold the pixels themselves, since the loaded bitmap can't refer to screen.
    ASSERT_TRUE(frame.setExternalMemory(screen.data(), 8, nullptr, 0, nullptr, 0));
    RBitmap loaded;
    ASSERT_TRUE(loadBytes(loaded, mpicBytes(frame)));
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(loaded.getLineAdr(y, kChannelColor, 0), screen.data() + 8 * y, 8), 0) << y;
}

TEST(MpicFile, ContOf256BytesIsParsedLikeOneOf257)
{
    // 28 bytes of fields besides the names' characters.
    for (size_t nameLength : {228u, 229u}) {
        // The second name, "zweiter Name", has 12 characters, so both names together have
        // nameLength. The other 28 bytes are 2 of version, 2 NULs and 24 of numbers, which makes
        // the chunk 256 and then 257 bytes long.
        auto saved = namedBitmap(6, 2, 2, std::string(nameLength - 12, 'n'));
        const std::string bytes = mpicBytes(*saved);
        EXPECT_EQ(get32le(bytes, chunkData(bytes, "CONT") - 4), 28 + nameLength);
        RBitmap loaded;
        ASSERT_TRUE(loadBytes(loaded, bytes));
        expectSameBitmap(*saved, loaded);
    }
}

TEST(MpicFile, OlderGfxfVersionsMapTheirModes)
{
    struct Case {
        uint16_t version;
        uint16_t alphaMode, zMode;
        uint16_t expectedAlpha, expectedZ;
    };
    // The same number means different things by version: alpha mode 2 becomes kAlphaCode3 in
    // version 1 but stays 2 in version 2. Version 2 still reduces z mode 0x201 to kZDepth, and
    // version 3 keeps both modes as stored.
    constexpr Case kCases[] = {
        {1, 2, 1, kAlphaCode3, kZDepth}, {1, 1, 0, kAlphaLinear, 0}, {2, 2, 0x201, 2, kZDepth},
        {3, 0x101, 0x201, 0x101, 0x201},
    };
    auto b = namedBitmap(9, 3, 2);
    const std::string original = mpicBytes(*b);
    for (const Case& c : kCases) {
        std::string bytes = original;
        const size_t gfxf = chunkData(bytes, "GFXF");
        // The GFXF fields are big-endian, unlike the chunk lengths, which get32le reads.
        put16be(bytes, gfxf, c.version);
        put16be(bytes, gfxf + 10, c.alphaMode);
        put16be(bytes, gfxf + 16, c.zMode);
        RBitmap loaded;
        ASSERT_TRUE(loadBytes(loaded, bytes)) << c.version;
        EXPECT_EQ(loaded.getFormat().getAlphaMode(), c.expectedAlpha) << c.version;
        EXPECT_EQ(loaded.getFormat().getZBufferMode(), c.expectedZ) << c.version;
    }
}

TEST(MpicFile, PaletteCountZeroKeepsThePreviousPalette)
{
    RBitmap hi;
    hi.setFormat(stdFormat(6));
    hi.setBaseSize(MSPoint(2, 2));
    const std::string bytes = mpicBytes(hi);
    PRBasic<RiffFile> riff(new RiffFile);
    ASSERT_TRUE(riff->readRiff(memFile(bytes)) && riff->goDown() && riff->goNext("GFXF"));
    // f starts with the palette of format 2 and then reads the chunk of a format 6 bitmap. The
    // colour bits must change to 16 while the palette pointer stays the same.
    GfxFormat f = stdFormat(2);
    RPalette* before = f.getPalette();
    ASSERT_TRUE(f.loadRIFF(riff));
    EXPECT_EQ(f.getPalette(), before);
    EXPECT_EQ(f.getColorBits(), 16);
}

// A chunk file of the given chunks, each id with its data.
std::string chunkFile(const std::vector<std::pair<const char*, std::string>>& chunks)
{
    PRBasic<RMemFile> out(new RMemFile);
    PRBasic<RiffFile> riff(new RiffFile);
    EXPECT_TRUE(riff->createRiff(out, "MPIC"));
    for (const auto& [id, data] : chunks)
        EXPECT_TRUE(riff->createChunk(id) && riff->write(data.data(), static_cast<int32_t>(data.size())));
    // The file is closed before its bytes are taken, so the result is the finished file.
    EXPECT_TRUE(riff->close());
    return bytesOf(*out);
}

std::string dataOf(const std::string& bytes, const char* id)
{
    // chunkData searches for the id as text, so the id must exist and must not occur earlier
    // inside another chunk's data. The four bytes before the data hold its length.
    const size_t at = chunkData(bytes, id);
    return bytes.substr(at, get32le(bytes, at - 4));
}

TEST(MpicFile, ChunkOrderAndMissingHeadersFail)
{
    auto b = namedBitmap(6, 3, 2);
    const std::string bytes = mpicBytes(*b);
    const std::string cont = dataOf(bytes, "CONT"), ihdr = dataOf(bytes, "IHDR"), gfxf = dataOf(bytes, "GFXF"),
                      data = dataOf(bytes, "DATA");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> chunks;
        bool loads;
    };
    // IHDR and GFXF are both required, in either order, and DATA must follow them. Neither may
    // come again after DATA, even with the same content. The fixed part of GFXF ends with the
    // four-byte palette count at offset 42, so 45 bytes are one too few.
    const Case cases[] = {
        {"any order, DATA last, unknown chunk skipped",
         {{"GFXF", gfxf}, {"xtra", "abc"}, {"IHDR", ihdr}, {"CONT", cont}, {"DATA", data}}, true},
        {"no GFXF", {{"CONT", cont}, {"IHDR", ihdr}, {"DATA", data}}, false},
        {"no GFXF and no DATA", {{"CONT", cont}, {"IHDR", ihdr}}, false},
        {"no IHDR", {{"CONT", cont}, {"GFXF", gfxf}}, false},
        {"DATA before GFXF", {{"IHDR", ihdr}, {"DATA", data}, {"GFXF", gfxf}}, false},
        {"IHDR after DATA", {{"IHDR", ihdr}, {"GFXF", gfxf}, {"DATA", data}, {"IHDR", ihdr}}, false},
        {"GFXF after DATA", {{"IHDR", ihdr}, {"GFXF", gfxf}, {"DATA", data}, {"GFXF", gfxf}}, false},
        {"IHDR of 19 bytes", {{"IHDR", ihdr + "x"}, {"GFXF", gfxf}}, false},
        {"GFXF of 45 bytes", {{"IHDR", ihdr}, {"GFXF", gfxf.substr(0, 45)}}, false},
    };
    for (const Case& c : cases) {
        RBitmap loaded;
        EXPECT_EQ(loadBytes(loaded, chunkFile(c.chunks)), c.loads) << c.what;
        if (!c.loads)
            expectEmpty(loaded);
    }
}

TEST(MpicFile, MalformedFieldsFailCleanly)
{
    // offset counts from the start of the chunk's data. The bytes replace as many old ones, so
    // chunk lengths stay right and the load has to fail because of the edited field alone.
    struct Edit {
        const char* what;
        uint16_t format;
        const char* chunk;
        size_t offset;
        std::string bytes;
    };
    const std::string be32_16385("\x00\x00\x40\x01", 4);
    // 5 and 13 are the lengths of "Baum" and "zweiter Name" with their NULs. The width of 5 is
    // valid by itself but asks for more pixels than the DATA of a 4 pixel wide bitmap holds.
    // Header fields are written big-endian, line table entries little-endian: offset 0 in DATA is
    // the entry of the first line, offset 4 that of the second.
    const Edit edits[] = {
        {"CONT version 4", 6, "CONT", 0, std::string("\x00\x04", 2)},
        // Both names and the 24 bytes of numbers after them.
        {"CONT name without NUL", 6, "CONT", 2, std::string(5 + 13 + 24, 'x')},
        {"IHDR version 2", 6, "IHDR", 0, std::string("\x00\x02", 2)},
        {"IHDR width 16385", 6, "IHDR", 2, be32_16385},
        {"IHDR width larger than DATA", 6, "IHDR", 2, std::string("\x00\x00\x00\x05", 4)},
        {"GFXF version 0", 6, "GFXF", 0, std::string("\x00\x00", 2)},
        {"GFXF version 4", 6, "GFXF", 0, std::string("\x00\x04", 2)},
        {"GFXF 33 colour bits", 6, "GFXF", 4, std::string("\x00\x21", 2)},
        {"GFXF 33 z bits", 6, "GFXF", 14, std::string("\x00\x21", 2)},
        {"GFXF align 0", 6, "GFXF", 26, std::string(4, '\0')},
        {"GFXF align 65", 6, "GFXF", 26, std::string("\x00\x00\x00\x41", 4)},
        {"GFXF colour pack 3", 6, "GFXF", 30, std::string("\x00\x03", 2)},
        {"GFXF global pack 1", 6, "GFXF", 36, std::string("\x00\x01", 2)},
        {"GFXF zoom divisor 0", 6, "GFXF", 40, std::string("\x00\x00", 2)},
        {"GFXF colour interleave the setters would change", 6, "GFXF", 20, std::string("\x00\x0a", 2)},
        {"GFXF zoom too large for the caps", 6, "GFXF", 38, std::string("\x7f\xff", 2)},
        {"GFXF 257 palette entries", 2, "GFXF", 42, std::string("\x00\x00\x01\x01", 4)},
        {"DATA table entry past the block", 6, "DATA", 0, std::string("\xff\xff\x00\x00", 4)},
        {"DATA table entry inside the table", 6, "DATA", 0, std::string(4, '\0')},
        {"DATA table entry of a line running past the block", 6, "DATA", 4, std::string("\x20\x00\x00\x00", 4)},
        {"DATA line of 16-bit pixels on an odd offset", 6, "DATA", 0, std::string("\x09\x00\x00\x00", 4)},
    };
    for (const Edit& e : edits) {
        auto b = namedBitmap(e.format, 4, 2);
        std::string bytes = mpicBytes(*b);
        const size_t at = chunkData(bytes, e.chunk) + e.offset;
        bytes.replace(at, e.bytes.size(), e.bytes);
        RBitmap loaded;
        EXPECT_FALSE(loadBytes(loaded, bytes)) << e.what;
        expectEmpty(loaded);
    }
}

TEST(MpicFile, MalformedPackedLinesFailCleanly)
{
    auto plain = namedBitmap(6, 9, 3);
    auto packed = packedTwin(*plain, 14);
    const std::string original = mpicBytes(*packed);
    const size_t data = chunkData(original, "DATA");
    // The first table entry is the offset of the first packed line within DATA, where that line's
    // 16-bit count is found.
    const uint32_t firstLine = get32le(original, data);
    const uint32_t blockSize = get32le(original, data - 4);
    struct Case {
        const char* what;
        size_t at;
        std::string bytes;
    };
    // The bytes 00 80 are the little-endian count -32768, whose negation does not fit in 16 bits.
    // The last case leaves room for a count but for no pixel after it.
    const Case cases[] = {
        {"count 0", data + firstLine, std::string(2, '\0')},
        {"most negative count", data + firstLine, std::string("\x00\x80", 2)},
        {"line starting at the block's last two bytes", data, {}},
    };
    for (const Case& c : cases) {
        std::string bytes = original;
        // An empty string marks the case that moves the first line by changing its table entry
        // instead of overwriting the line.
        if (c.bytes.empty())
            put32le(bytes, data, blockSize - 2);
        else
            bytes.replace(c.at, c.bytes.size(), c.bytes);
        RBitmap loaded;
        EXPECT_FALSE(loadBytes(loaded, bytes)) << c.what;
        expectEmpty(loaded);
    }
}

TEST(MpicFile, GlobalPackWithAWrongDeclaredLengthFails)
{
    auto b = namedBitmap(6, 4, 2);
    b->packData(3);
    std::string bytes = mpicBytes(*b);
    const size_t data = chunkData(bytes, "DATA");
    // The DATA of a globally packed bitmap begins with a little-endian length. Two more than the
    // true value must make the load fail, although the packed bytes themselves are unchanged.
    put32le(bytes, data, get32le(bytes, data) + 2);
    RBitmap loaded;
    EXPECT_FALSE(loadBytes(loaded, bytes));
    expectEmpty(loaded);
}

TEST(MpicFile, LoadDataReadsABlockOfTheCallersLayout)
{
    auto b = namedBitmap(6, 4, 2);
    const std::string bytes = mpicBytes(*b);
    PRBasic<RiffFile> riff(new RiffFile);
    ASSERT_TRUE(riff->readRiff(memFile(bytes)) && riff->goDown() && riff->goNext("DATA"));
    RBitmap target;
    target.setFormat(stdFormat(6));
    target.setBaseSize(MSPoint(4, 2));
    // loadData reads from the current chunk into the format and size the caller has set. Size 0
    // succeeds without creating memory, and one byte more than the chunk holds is refused. Both
    // calls must leave the chunk readable from its start, because the third call compares the
    // whole block.
    EXPECT_TRUE(target.loadData(riff, 0));
    EXPECT_FALSE(target.isCreated());
    EXPECT_FALSE(target.loadData(riff, static_cast<uint32_t>(riff->getLength()) + 1));
    ASSERT_TRUE(target.loadData(riff, static_cast<uint32_t>(riff->getLength())));
    EXPECT_EQ(std::memcmp(target.getMemPtr(), b->getMemPtr(), b->getMemSize()), 0);
}

} // namespace
