/*
 * Tests saving and loading of JPEG files in memory, calling libjpeg directly where an independent
 * reference is needed. Saved pictures are loaded back and compared, and quantisation tables tell
 * which libjpeg quality the writer used. The loader is also given greyscale, shortened and damaged
 * streams. Files with limited room check that write errors reach the caller.
 */
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

std::unique_ptr<RBitmap> gradient(int32_t w, int32_t h)
{
    auto b = makeBitmap(4, w, h);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* line = b->getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0);
        for (int32_t x = 0; x < w; ++x) {
            line[3 * x] = static_cast<uint8_t>(4 * x);
            line[3 * x + 1] = static_cast<uint8_t>(5 * y);
            line[3 * x + 2] = 128;
        }
    }
    return b;
}

// A failed save is reported but does not stop the caller, which then gets the bytes written so
// far.
std::string jpegOf(RBitmap& b, int32_t quality)
{
    PRBasic<RMemFile> file(new RMemFile);
    EXPECT_TRUE(b.saveImageAsJPeg(file, quality));
    return bytesOf(*file);
}

// A greyscale JPEG made by libjpeg itself.
std::string greyJpeg(int w, int h, uint8_t value)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null pointer and size 0, libjpeg allocates the buffer with malloc and may replace it
    // as it grows. out and size are final only after jpeg_finish_compress, and
    // jpeg_destroy_compress leaves the buffer to the caller, hence the free below.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so that field has to be set before this call.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> line(static_cast<size_t>(w), value);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    std::free(out);
    return bytes;
}

// The luminance quantisation table of a JPEG file, as libjpeg reads it.
std::vector<int> lumaTable(const std::string& bytes)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The standard error handler ends the process on a fatal error, so this helper is for
    // well-formed files only.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // The table belongs to info and goes away with it, so its 64 entries are copied before the
    // destroy call.
    std::vector<int> table(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    jpeg_destroy_decompress(&info);
    return table;
}

// The table libjpeg makes for a quality.
std::vector<int> lumaTableOfQuality(int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    std::vector<int> table(info.quant_tbl_ptrs[0]->quantval, info.quant_tbl_ptrs[0]->quantval + DCTSIZE2);
    jpeg_destroy_compress(&info);
    return table;
}

TEST(JpegFile, SavedPicturesLoadBackClose)
{
    auto b = gradient(40, 30);
    RBitmap back;
    ASSERT_TRUE(loadBytes(back, jpegOf(*b, 0), "a.jpg"));
    ASSERT_EQ(back.getBaseSize(), MSPoint(40, 30));
    EXPECT_EQ(back.getFormat().stdGfxFormat, 4);
    int worst = 0;
    for (uint32_t y = 0; y < 30; ++y) {
        const uint8_t* got = back.getLineAdr(y, kChannelColor, 0);
        const uint8_t* want = b->getLineAdr(y, kChannelColor, 0);
        for (uint32_t i = 0; i < 3 * 40; ++i)
            worst = std::max(worst, std::abs(got[i] - want[i]));
    }
    EXPECT_LE(worst, 8);
    int32_t w, h, d, e;
    // The name has no extension here, so it gives no hint of the file's kind.
    ASSERT_TRUE(RBitmap::getImageData(memFile(jpegOf(*b, 20)), "a", w, h, d, e));
    EXPECT_EQ((std::vector<int32_t>{w, h, d, e}), (std::vector<int32_t>{40, 30, 24, 10}));
}

TEST(JpegFile, QualityMapsToLibjpegQuality)
{
    struct Case {
        int32_t quality;
        int libjpeg;
    };
    // Of these values only 20 and 30 lower the quality. 25 lies between them but gives 100, so the
    // mapping is by single values and not by interpolation.
    constexpr Case kCases[] = {{20, 70}, {30, 30}, {25, 100}, {0, 100}, {10, 100}};
    auto b = gradient(16, 16);
    for (const Case& c : kCases)
        EXPECT_EQ(lumaTable(jpegOf(*b, c.quality)), lumaTableOfQuality(c.libjpeg)) << c.quality;
}

TEST(JpegFile, GreyscaleFilesFillRgbLines)
{
    RBitmap b;
    ASSERT_TRUE(loadBytes(b, greyJpeg(9, 5, 100), "grau.jpg"));
    ASSERT_EQ(b.getBaseSize(), MSPoint(9, 5));
    for (uint32_t y = 0; y < 5; ++y) {
        const uint8_t* line = b.getLineAdr(y, kChannelColor, 0);
        // Nine pixels of three bytes make 27 bytes a line, and all three channels must carry the
        // grey value.
        for (int i = 0; i < 27; ++i)
            EXPECT_NEAR(line[i], 100, 2) << y << " " << i;
    }
}

TEST(JpegFile, ShortFilesEndWithAPaddedMarker)
{
    auto b = gradient(64, 64);
    const std::string bytes = jpegOf(*b, 0);
    RBitmap cut;
    // Half of the stream still loads, at the full size from the header. The pixels are not
    // compared.
    EXPECT_TRUE(loadBytes(cut, bytes.substr(0, bytes.size() / 2), "kurz.jpg"));
    EXPECT_EQ(cut.getBaseSize(), MSPoint(64, 64));
}

TEST(JpegFile, DamagedFilesFailCleanly)
{
    auto b = gradient(16, 8);
    const std::string good = jpegOf(*b, 0);
    // FF C0 starts the baseline frame header. Two bytes of length, one of precision and two of
    // height follow the marker, so the big-endian width is at sof + 7 and the byte at sof + 1
    // selects the coding process.
    const size_t sof = good.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    struct Case {
        const char* what;
        std::string bytes;
        // Where this is false, only the load has to fail, and getImageData is not called.
        bool headerFails;
    };
    std::string wide = good;
    put16be(wide, sof + 7, 16385);
    std::string noFrame = good;
    noFrame[sof + 1] = '\xc3'; // lossless: not supported
    std::string zeroWidth = good;
    put16be(zeroWidth, sof + 7, 0);
    const Case cases[] = {
        {"no header after the start marker", std::string("\xff\xd8\xff\xd9", 4), true},
        {"garbage after the start marker", std::string("\xff\xd8") + std::string(100, 'x'), true},
        {"wider than the caps", wide, true},
        {"unsupported process", noFrame, false},
        {"width 0", zeroWidth, true},
        {"only the start marker", std::string("\xff\xd8", 2), true},
    };
    for (const Case& c : cases) {
        // Loading into a bitmap that already has pixels shows that a failed load also drops the
        // old contents.
        RBitmap loaded = *makeBitmap(6, 2, 2);
        EXPECT_FALSE(loadBytes(loaded, c.bytes, "a.jpg")) << c.what;
        expectEmpty(loaded);
        int32_t w, h, d, e;
        if (c.headerFails) {
            EXPECT_FALSE(RBitmap::getImageData(memFile(c.bytes), "a", w, h, d, e)) << c.what;
        }
    }
}

TEST(JpegFile, FailedWritesAnswerFalse)
{
    auto b = gradient(64, 64);
    const auto whole = static_cast<int32_t>(jpegOf(*b, 0).size());
    // Nothing, less than one buffer, all but the last byte.
    for (int32_t room : {0, 100, whole - 1}) {
        PRBasic<ShortFile> file(new ShortFile(room));
        // ShortFile refuses a whole write that would pass its room. With one byte too few the
        // refused write can be the very last, so the result of the final flush has to count too.
        EXPECT_FALSE(b->saveImageAsJPeg(file, 0)) << room;
    }
}

} // namespace
