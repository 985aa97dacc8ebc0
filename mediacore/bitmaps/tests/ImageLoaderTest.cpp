/*
 * Builds image files byte by byte in memory and checks that RBitmap recognises, loads, rejects and
 * saves them. Helpers such as Bmp::bytes and mypx assemble a valid file; the failure tests then
 * spoil one detail and expect an empty bitmap rather than a half-loaded one. Tests that go through
 * paths use the ImagesOnDisk fixture, which sets the process-wide globalFileManagement and
 * releases it again. A source that cannot be opened leaves the bitmap as it was, whereas unusable
 * content empties it.
 */
#include <mediacore/ImageFiles.h>
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"
#include "ImageTestSupport.h"

#include <vaultfs/FileManager.h>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <testsupport/TempTree.h>

#include <climits>
#include <csignal>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// The casts keep the low eight bits, so 0x1234 becomes the bytes 34 12. A std::string carries zero
// bytes without ending at them, which the files built here depend on.
std::string le16(uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string le32(uint32_t v) { return le16(static_cast<uint16_t>(v)) + le16(static_cast<uint16_t>(v >> 16)); }
// Big-endian counterparts for the FORM files: 0x1234 becomes 12 34.
std::string be16(uint16_t v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string be32(uint32_t v) { return be16(static_cast<uint16_t>(v >> 16)) + be16(static_cast<uint16_t>(v)); }

TEST(ImageType, DetectionFollowsTheTableInOrder)
{
    std::string rla(28, '\0');
    // RLA needs two signs at once, the bytes FF FE at offset 26 and the .rla extension; the rows
    // below take away one of them at a time.
    rla[26] = '\xff';
    rla[27] = '\xfe';
    std::string emf(44, '\0');
    // The mark ends exactly at the last of the 44 bytes, so this is the shortest content in which
    // it fits.
    emf.replace(40, 4, " EMF");
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
        int32_t type;
    };
    // Literals with embedded zeros need the s suffix or an explicit length, since a plain literal
    // would end at its first zero. In the row with other bytes before JFIF, the mark stands at
    // offset 6, the same place as in a regular JFIF header.
    const Case cases[] = {
        {"chunk image", "RIFF\x10\0\0\0MPIC"s, "a", ImageType::kMpic},
        {"RIFF of another form", "RIFF\x10\0\0\0WAVE"s, "a", ImageType::kUnknown},
        {"older chunk image", "FORM\0\0\0\x10MYPX"s, "a", ImageType::kMypx},
        {"MCLK chunk file", "FORM\0\0\0\x10MCLK"s, "a", ImageType::kMclk},
        {"JFIF", "\xff\xd8\xff\xe0\0\x10JFIF"s, "a", ImageType::kJpeg},
        {"JFIF after other bytes", "abcdefJFIF", "a", ImageType::kJpeg},
        {"JPEG without JFIF", "\xff\xd8\xff\xdb", "a", ImageType::kJpeg},
        {"placeable metafile", "\xd7\xcd\xc6\x9a", "a", ImageType::kWindowsMetafile},
        {"Windows metafile", std::string("\x01\0\x09\0", 4), "a", ImageType::kWindowsMetafile},
        {"enhanced metafile", emf, "a", ImageType::kEnhancedMetafile},
        {"8BPS", std::string("8BPS\0\1", 6), "a", ImageType::kPhotoshop},
        {"8BPS without two more bytes", "8BPS", "a", ImageType::kUnknown},
        {"bitmap", "BM\0\0"s, "a", ImageType::kBmp},
        {"PCX", "\x0a\x05", "a", ImageType::kPcx},
        {"RLA", rla, "bild.rla", ImageType::kRla},
        {"RLA in capitals", rla, "C:\\BILD.RLA", ImageType::kRla},
        {"RLA content under another extension", rla, "bild.bmp", ImageType::kUnknown},
        {"RLA name, other content", std::string(28, '\0'), "bild.rla", ImageType::kUnknown},
        {"empty file", "", "a", ImageType::kUnknown},
    };
    for (const Case& c : cases) {
        PRBasic<RMemFile> file = memFile(c.bytes);
        EXPECT_EQ(RBitmap::getImageType(c.name, *file), c.type) << c.what;
    }
}

TEST(ImageLoader, TypesWithoutAReaderFailWithoutEndingTheProcess)
{
    // Four of these are recognised by getImageType but still cannot be loaded; the last is not
    // recognised at all.
    const std::string noReader[] = {"\x0a\x05\x01"s, "FORM\0\0\0\x10MCLK"s, "8BPS\0\1"s, "\xd7\xcd\xc6\x9a"s,
                                    "nothing"s};
    for (const std::string& bytes : noReader) {
        // The bitmap starts out created, so finding it empty proves that the failed load cleared
        // it.
        RBitmap b = *makeBitmap(6, 2, 2);
        EXPECT_FALSE(loadBytes(b, bytes));
        expectEmpty(b);
        int32_t w, h, d, e;
        EXPECT_FALSE(RBitmap::getImageData(memFile(bytes), "a", w, h, d, e));
    }
    // A null file is turned down before anything is cleared, unlike a file with unusable content.
    RBitmap untouched = *makeBitmap(6, 2, 2);
    EXPECT_FALSE(untouched.loadImage(nullptr, "a"));
    EXPECT_TRUE(untouched.isCreated());
}

// An uncompressed Windows bitmap of 8 or 24 bits with the given lines (as
// they lie in the file), palette and gap before the pixels.
struct Bmp {
    // The defaults describe a valid header, so a test sets what it needs and a failure test can
    // spoil a single field.
    uint16_t bits = 8;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::string> lines;
    std::string palette;
    // 0 stands for the full palette, which is 256 entries at 8 bits.
    uint32_t colorsUsed = 0;
    uint32_t infoSize = 40;
    uint16_t planes = 1;
    uint32_t compression = 0;
    std::string gap;

    std::string bytes() const
    {
        std::string pixels;
        for (const std::string& l : lines)
            pixels += l;
        // The pixels start after the 14-byte file header, the info header, the palette and the
        // gap: 14 + 40 + 1024 + 0 = 1078 for eightBit().
        const auto offBits = static_cast<uint32_t>(14 + infoSize + palette.size() + gap.size());
        std::string info = le32(infoSize) + le32(static_cast<uint32_t>(width)) + le32(static_cast<uint32_t>(height))
            + le16(planes) + le16(bits) + le32(compression) + le32(static_cast<uint32_t>(pixels.size()))
            + le32(2835) + le32(2835) + le32(colorsUsed) + le32(0);
        // The fields above make up 40 bytes. Another infoSize cuts them off or pads them with
        // zeros, so the header's real length agrees with the size it declares.
        info.resize(infoSize, '\0');
        return "BM" + le32(static_cast<uint32_t>(offBits + pixels.size())) + le32(0) + le32(offBits) + info + palette
            + gap + pixels;
    }
};

// Each entry is stored as blue, green, red and a zero byte: entry 5 is 5, 10, 15, 0. Larger
// products keep their low eight bits.
std::string quads(int n)
{
    std::string p;
    for (int i = 0; i < n; ++i)
        p += std::string{static_cast<char>(i), static_cast<char>(2 * i), static_cast<char>(3 * i), '\0'};
    return p;
}

// Three pixels take a fourth byte as padding, because bitmap lines are filled up to a multiple of
// four. A negative height means that the top line comes first; swapping the lines for the other
// case makes both files show the same picture.
Bmp eightBit(bool bottomUp)
{
    Bmp b;
    b.width = 3;
    b.height = bottomUp ? 2 : -2;
    b.palette = quads(256);
    b.lines = {std::string("\x01\x02\x03\0", 4), std::string("\x04\x05\x06\0", 4)};
    if (bottomUp)
        std::swap(b.lines[0], b.lines[1]);
    return b;
}

TEST(BmpFile, BottomUpAndTopDownLoadAlike)
{
    RBitmap up, down;
    ASSERT_TRUE(loadBytes(up, eightBit(true).bytes()));
    ASSERT_TRUE(loadBytes(down, eightBit(false).bytes()));
    expectSameBitmap(up, down);
    EXPECT_EQ(up.getFormat().stdGfxFormat, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(up.getLineAdr(0, kChannelColor, 0)), 3), "\x01\x02\x03");
    // File order 5, 10, 15 comes back as red 15, green 10, blue 5. The flags are 255 although the
    // file's fourth byte is 0.
    const PalEntry e = up.getFormat().getPalette()->getEntry(5);
    EXPECT_EQ((std::vector<int>{e.red, e.green, e.blue, e.flags}), (std::vector<int>{15, 10, 5, 255}));
}

TEST(BmpFile, ColorsUsedGivesTheReadEntriesAndBlackOnes)
{
    Bmp b = eightBit(true);
    // The palette shrinks together with the count, so the pixels follow directly after 16 entries.
    // The palette in memory still has 256, and those not read are zero even in their flags, which
    // tells them from entries that were read.
    b.colorsUsed = 16;
    b.palette = quads(16);
    RBitmap loaded;
    ASSERT_TRUE(loadBytes(loaded, b.bytes()));
    const RPalette* p = loaded.getFormat().getPalette();
    ASSERT_EQ(p->getNumEntries(), 256u);
    EXPECT_EQ(p->getEntry(15).red, 45);
    EXPECT_EQ(p->getEntry(15).flags, 255);
    for (uint32_t i = 16; i < 256; ++i) {
        const PalEntry e = p->getEntry(i);
        EXPECT_EQ(e.red | e.green | e.blue | e.flags, 0) << i;
    }
}

TEST(BmpFile, PixelsAreReadAtTheirOffsetAndSwappedToRgb)
{
    Bmp b;
    b.bits = 24;
    b.width = 1;
    b.height = 1;
    b.lines = {std::string("\x01\x02\x03\0", 4)};
    // The gap moves the pixels from offset 54 to 58, so a reader that assumed they follow the
    // header would load the letters of the gap.
    b.gap = "gap!";
    RBitmap loaded;
    ASSERT_TRUE(loadBytes(loaded, b.bytes()));
    EXPECT_EQ(loaded.getFormat().stdGfxFormat, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(loaded.getLineAdr(0, kChannelColor, 0)), 3), "\x03\x02\x01");
    int32_t w, h, d, e;
    ASSERT_TRUE(RBitmap::getImageData(memFile(b.bytes()), "a", w, h, d, e));
    EXPECT_EQ((std::vector<int32_t>{w, h, d, e}), (std::vector<int32_t>{1, 1, 24, 0}));
    ASSERT_TRUE(RBitmap::getImageData(memFile(eightBit(false).bytes()), "a", w, h, d, e));
    // For the palette image the third value is the number of colours, 256, where the 24-bit image
    // reported its bit depth. The height comes back as 2 although the file holds -2.
    EXPECT_EQ((std::vector<int32_t>{w, h, d, e}), (std::vector<int32_t>{3, 2, 256, 0}));
}

TEST(BmpFile, MalformedFilesFailCleanly)
{
    struct Case {
        const char* what;
        Bmp bmp;
        size_t cut = 0; // bytes taken off the end
    };
    // Applies one change to an otherwise valid image, so that the named detail is the reason for
    // the failure.
    auto with = [](auto change) {
        Bmp b = eightBit(true);
        change(b);
        return b;
    };
    // INT_MIN is a case of its own because its sign cannot be dropped: 2147483648 does not fit an
    // int32_t. The byte cut from the pixels is only the padding of the last line, yet it counts as
    // missing. Without lines the file ends at its palette, and cutting 20 bytes removes five
    // entries.
    const Case cases[] = {
        {"info header of 39 bytes", with([](Bmp& b) { b.infoSize = 39; })},
        {"info header of 125 bytes", with([](Bmp& b) { b.infoSize = 125; })},
        {"257 colours used", with([](Bmp& b) { b.colorsUsed = 257; })},
        {"height INT_MIN", with([](Bmp& b) { b.height = INT_MIN; })},
        {"width 0", with([](Bmp& b) { b.width = 0; })},
        {"width 16385", with([](Bmp& b) { b.width = 16385; })},
        {"two planes", with([](Bmp& b) { b.planes = 2; })},
        {"16 bits", with([](Bmp& b) { b.bits = 16; })},
        {"run-length compression", with([](Bmp& b) { b.compression = 1; })},
        {"pixels cut short", eightBit(true), 1},
        {"palette cut short", with([](Bmp& b) { b.lines.clear(); }), 20},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bmp.bytes();
        bytes.resize(bytes.size() - c.cut);
        RBitmap loaded = *makeBitmap(6, 2, 2);
        EXPECT_FALSE(loadBytes(loaded, bytes)) << c.what;
        expectEmpty(loaded);
    }
}

TEST(BmpFile, OneByOneBitmapSavesAs58BytesAndLoadsBack)
{
    auto b = makeBitmap(4, 1, 1);
    std::memcpy(b->getLineAdr(0, kChannelColor, 0), "\x03\x02\x01", 3);
    PRBasic<RMemFile> out(new RMemFile);
    ASSERT_TRUE(b->saveImageAsBMP(out));
    const std::string bytes = bytesOf(*out);
    // 14 + 40 header bytes and one line of 3 bytes padded to 4 make 58.
    ASSERT_EQ(bytes.size(), 58u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(get32le(bytes, 2), 58u);
    EXPECT_EQ(get32le(bytes, 10), 54u);
    EXPECT_EQ(bytes.substr(54, 3), "\x01\x02\x03");
    // The file has blue first, but the bitmap must keep red first: saving may not leave the
    // swapped order behind in the source.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b->getLineAdr(0, kChannelColor, 0)), 3), "\x03\x02\x01");

    auto big = makeBitmap(4, 5, 3);
    std::mt19937 rng(5);
    randomize(*big, rng);
    PRBasic<RMemFile> file(new RMemFile);
    ASSERT_TRUE(big->saveImageAsBMP(file));
    RBitmap back;
    ASSERT_TRUE(loadBytes(back, bytesOf(*file)));
    // Five pixels fill 15 bytes, while a line in the file takes 16. The comparison stops at 15, as
    // the padding is not part of the image.
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(back.getLineAdr(y, kChannelColor, 0), big->getLineAdr(y, kChannelColor, 0), 15), 0);
}

TEST(ImageSaving, FailedWritesAreReportedAsFailures)
{
    auto b = makeBitmap(4, 40, 30);
    // For the BMP, 53 is one byte less than the two headers and 60 ends among the pixels, so
    // failures are tried at the start, in the headers and in the pixel data.
    for (int32_t room : {0, 53, 60}) {
        PRBasic<ShortFile> file(new ShortFile(room));
        EXPECT_FALSE(b->saveImageAsBMP(file)) << room;
        EXPECT_FALSE(b->saveImage(file)) << room;
    }
}

// The older chunk image: a big-endian "FORM" without padding after chunks of
// odd length.
std::string mypx(bool packed)
{
    // 3 x 2 pixels: colour lines then alpha lines, each 3 bytes.
    const std::string lines[4] = {"\x01\x02\x03"s, "\x04\x04\x04"s, "\x07\x07\x01"s, "\x00\x03\x05"s};
    std::string body;
    if (!packed) {
        for (const std::string& l : lines)
            body += l;
    } else {
        // A positive count is followed by that many literal bytes, a negative one by a byte to
        // repeat: fd is -3, so fd 04 gives 04 04 04, and fe 07 01 01 gives 07 07 and then a single
        // 01.
        std::string codes[4] = {"\x03" + lines[0], "\xfd\x04", std::string("\xfe\x07\x01\x01", 4),
                                std::string("\x03\x00\x03\x05", 4)};
        // Ten filler bytes come before the line table. The table entries are little-endian, unlike
        // the chunk headers around them.
        body = std::string(10, 'z');
        // Offsets count from the start of the body, and the first line follows the filler and four
        // entries of 4 bytes. With code lengths 4, 2, 4 and 4 the table holds 26, 30, 32 and 36,
        // and the body is 40 bytes long.
        uint32_t next = 10 + 4 * 4;
        for (const std::string& c : codes) {
            body += le32(next);
            next += static_cast<uint32_t>(c.size());
        }
        for (const std::string& c : codes)
            body += c;
    }
    // These fields add up to 28 bytes. MalformedFilesFailCleanly searches for their exact byte
    // patterns, so a change here has to be made in its rows as well.
    const std::string info = be16(2) + be32(3) + be32(2) + '\0' + (packed ? '\x0a' : '\0') + be32(5) + be32(6)
        + be32(0) + be32(0);
    // ODD1 and ODD2 have 3 and 1 bytes of data. A reader that rounded lengths up to an even number
    // would miss the INFO and BODY headers behind them.
    const std::string chunks = "ODD1" + be32(3) + "abc" + "INFO" + be32(static_cast<uint32_t>(info.size())) + info
        + "ODD2" + be32(1) + "x" + "BODY" + be32(static_cast<uint32_t>(body.size())) + body;
    // The FORM length covers the four bytes of MYPX and the chunks, but not the first eight bytes.
    return "FORM" + be32(static_cast<uint32_t>(4 + chunks.size())) + "MYPX" + chunks;
}

TEST(MypxFile, ChunksOfOddLengthFollowWithoutPadding)
{
    for (bool packed : {false, true}) {
        RBitmap b;
        ASSERT_TRUE(loadBytes(b, mypx(packed))) << packed;
        EXPECT_EQ(b.getBaseSize(), MSPoint(3, 2));
        EXPECT_EQ(b.getOffset(), MSPoint(5, 6));
        EXPECT_EQ(b.getContent(), 3u);
        EXPECT_EQ(b.getFormat().getAlphaMode(), kAlphaCode3);
        EXPECT_EQ(b.getFormat().getColorPack(), packed ? 1 : 0);
        std::string got;
        // Reading colour lines before alpha lines gives the order in which mypx lists them, so one
        // expected string serves both the packed and the plain file.
        for (uint16_t c : {kChannelColor, kChannelAlpha}) {
            for (uint32_t y = 0; y < 2; ++y) {
                uint8_t line[3];
                ASSERT_TRUE(b.unpackLine(y, c, 0, line));
                got.append(reinterpret_cast<char*>(line), 3);
            }
        }
        EXPECT_EQ(got, std::string("\x01\x02\x03\x04\x04\x04\x07\x07\x01\x00\x03\x05", 12)) << packed;
    }
}

TEST(MypxFile, MalformedFilesFailCleanly)
{
    struct Case {
        const char* what;
        bool packed;
        std::string find;
        std::string replacement;
    };
    // Each replacement is as long as what it replaces, so nothing else in the file shifts. The
    // plain body needs 4 lines of 3 bytes, which makes 11 one too few; a packed body of 9 cannot
    // even hold the ten filler bytes; offset 2600 lies beyond the 40-byte body and 4 within the
    // filler.
    const Case cases[] = {
        {"version 3", false, "INFO" + be32(28) + be16(2), "INFO" + be32(28) + be16(3)},
        {"compression 5", false, std::string("\0\0\0\x02\0\0", 6), std::string("\0\0\0\x02\0\x05", 6)},
        {"width 16385", false, be16(2) + be32(3), be16(2) + be32(16385)},
        {"body shorter than the block", false, "BODY" + be32(12), "BODY" + be32(11)},
        {"packed body of 9 bytes", true, "BODY" + be32(40), "BODY" + be32(9)},
        {"table offset past the body", true, le32(26), le32(2600)},
        {"table offset inside the skipped bytes", true, le32(26), le32(4)},
        {"last packed line of too few codes", true, "\x03\x00\x03\x05"s, "\x02\x00\x03\x05"s},
        {"INFO missing", false, "INFO", "INFX"},
    };
    for (const Case& c : cases) {
        std::string bytes = mypx(c.packed);
        const size_t at = bytes.find(c.find);
        // Stops with the row's name if its pattern is no longer in the file; replace would
        // otherwise throw on the invalid position.
        ASSERT_NE(at, std::string::npos) << c.what;
        bytes.replace(at, c.find.size(), c.replacement);
        RBitmap b;
        EXPECT_FALSE(loadBytes(b, bytes)) << c.what;
        expectEmpty(b);
    }
}

class ImagesOnDisk : public ::testing::Test {
protected:
    ImagesOnDisk()
    {
        tree.folder("save");
        globalFileManagement = new FileManager((tree.windows("save") + "\\").c_str(), "D:\\", "C:\\Prog\\", nullptr);
    }
    // The manager is global to the process. Releasing it here keeps it out of later tests, one of
    // which requires that none is set.
    ~ImagesOnDisk() override { PRBasic<FileManager>::release(globalFileManagement); }

    TempTree tree;
};

TEST_F(ImagesOnDisk, LoadImageOpensThroughTheFileManager)
{
    tree.file("Bilder/a.bmp", eightBit(true).bytes());
    RBitmap b;
    ASSERT_TRUE(b.loadImage(tree.windows("Bilder\\a.bmp").c_str()));
    EXPECT_EQ(b.getBaseSize(), MSPoint(3, 2));
    int32_t w, h, d, e;
    // The file was created as a.bmp; the lookup ignores the difference in case.
    ASSERT_TRUE(RBitmap::getImageData(tree.windows("Bilder\\A.BMP").c_str(), w, h, d, e));
    EXPECT_EQ(w, 3);
    RBitmap missing = *makeBitmap(6, 2, 2);
    EXPECT_FALSE(missing.loadImage(tree.windows("Bilder\\fehlt.bmp").c_str()));
    EXPECT_TRUE(missing.isCreated()) << "a missing file leaves the bitmap untouched";
}

TEST_F(ImagesOnDisk, SaveImageByPathWritesMpicWhateverTheName)
{
    auto b = makeBitmap(6, 3, 2);
    const std::string path = tree.windows("shot.bmp");
    ASSERT_TRUE(b->saveImage(MCString(path.c_str())));
    const std::string bytes = tree.read("shot.bmp");
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "MPIC");
    RBitmap back;
    // Loading goes by content, so MPIC data under a .bmp name is still read correctly.
    ASSERT_TRUE(back.loadImage(path.c_str()));
    expectSameBitmap(*b, back);
    EXPECT_FALSE(b->saveImage(MCString(tree.windows("kein\\Ordner.myp").c_str())));
}

TEST_F(ImagesOnDisk, SaveImageByPathReplacesTheOldFileOnlyWhenTheNewOneIsWhole)
{
    tree.file("shot.myp", "alt");
    const std::string path = tree.windows("shot.myp");
    // 64 x 64 is 4096 pixels, enough to exceed the limit of 1000 bytes set below.
    auto b = makeBitmap(6, 64, 64);

    // A file size limit makes the writes fail half-way, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending the
    // process. Only the soft limit is lowered, so the process may raise it again without special
    // rights.
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is stored and checked later, because a failing assertion here would leave the
    // test with the limit still in force for everything that follows.
    const bool saved = b->saveImage(MCString(path.c_str()));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    // The old content is still there and no .tmp file remains, so a failed save leaves the folder
    // as it was.
    EXPECT_EQ(tree.read("shot.myp"), "alt");
    EXPECT_FALSE(tree.exists("shot.myp.tmp"));

    ASSERT_TRUE(b->saveImage(MCString(path.c_str())));
    EXPECT_FALSE(tree.exists("shot.myp.tmp"));
    RBitmap back;
    ASSERT_TRUE(back.loadImage(path.c_str()));
    expectSameBitmap(*b, back);
}

TEST(ImageLoader, NoFileManagerLeavesTheBitmapUntouched)
{
    ASSERT_FALSE(globalFileManagement);
    RBitmap b = *makeBitmap(6, 2, 2);
    EXPECT_FALSE(b.loadImage("C:\\a.bmp"));
    EXPECT_TRUE(b.isCreated());
    // All four start at 1, so the OR is 0 only if the failing call has cleared every one of them.
    int32_t w = 1, h = 1, d = 1, e = 1;
    EXPECT_FALSE(RBitmap::getImageData("C:\\a.bmp", w, h, d, e));
    EXPECT_EQ(w | h | d | e, 0);
}

} // namespace
