/*
 * Builds enhanced, plain and placeable Windows metafiles byte by byte and loads them as bitmaps.
 * Small helpers write the little-endian fields, and the builders put headers in front of records
 * that fill one red rectangle. One test checks size, format and pixels of files that load, the
 * other feeds in boxes and headers that must fail. Both also call getImageData, which has to agree
 * with the load.
 */
#include <mediacore/ImageFiles.h>
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

// Only the low 16 bits are kept, so negative coordinates come out in two's complement: -100
// becomes the bytes 9C FF.
std::string le16(int v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; }
// The 64-bit parameter takes unsigned values such as 0x80000008 as well as negative bounds.
std::string le32(int64_t v) { return le16(static_cast<int>(v)) + le16(static_cast<int>(v >> 16)); }
std::string longs(std::initializer_list<int64_t> values)
{
    std::string s;
    for (int64_t v : values)
        s += le32(v);
    return s;
}
std::string words(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += le16(v);
    return s;
}

// Red is in the lowest byte, both in the metafile's colour fields and in what getPixel returns.
constexpr int64_t kRed = 0x0000FF;
// White on the 5-5-5 surface: green's fifth bit becomes the sixth of 5-6-5.
constexpr uint32_t kWhite = 0xFFFBFF;

// An enhanced metafile with bounds (left, top, right, bottom) that fills
// the rectangle (20, 20, 60, 60) of its picture red.
std::string enhanced(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    std::string body;
    // The size field is in bytes and includes the type and itself, hence the 8.
    auto record = [&](int64_t type, const std::string& params) {
        body += longs({type, 8 + static_cast<int64_t>(params.size())}) + params;
    };
    record(37, longs({0x80000008}));        // select the stock null pen
    record(39, longs({1, 0, kRed, 0}));     // a red brush in slot 1
    record(37, longs({1}));
    record(43, longs({20, 20, 60, 60}));    // rectangle
    record(14, longs({0, 0, 20}));          // end of file
    // The body must be complete by now, because the header holds the size of the whole file. 88 is
    // the header's own length, and 6 counts the five records above plus the header, which is a
    // record too. The 2 handles are the reserved slot 0 and the brush.
    std::string header = longs({1, 88, left, top, right, bottom, 0, 0, 0, 0, 0x464D4520, 0x10000,
                                88 + static_cast<int64_t>(body.size()), 6});
    header += words({2, 0}) + longs({0, 0, 0, 1024, 768, 0, 0});
    return header + body;
}

// A Windows metafile that fills (10, 10, 50, 30) red, one to one.
std::string windows()
{
    std::string body;
    // Sizes here are in 16-bit words: two for the size and one for the function, plus the
    // parameters. The rectangle with its four words gives 7.
    auto record = [&](int function, const std::string& params) {
        body += le32(3 + static_cast<int64_t>(params.size()) / 2) + le16(function) + params;
    };
    // Objects take slots in the order they are created, so the brush is 0 and the pen 1, the
    // numbers the select records name.
    record(0x02FC, le16(0) + le32(kRed) + le16(0));  // a brush
    record(0x012D, le16(0));
    record(0x02FA, words({5, 0, 0}) + le32(0));      // a null pen
    record(0x012D, le16(1));
    record(0x041B, words({30, 50, 10, 10}));         // rectangle (bottom, right, top, left)
    record(0, "");
    return words({1, 9, 0x300}) + le32(9 + static_cast<int64_t>(body.size()) / 2) + words({2}) + le32(16)
        + words({0}) + body;
}

// The Windows metafile behind a placeable header with this box and scale.
std::string placeable(int left, int top, int right, int bottom, int unitsPerInch)
{
    // The placeable header takes 22 bytes. Its checksum, the last word, is written as 0, and files
    // like this are expected to load.
    return le32(0x9AC6CDD7) + words({0, left, top, right, bottom, unitsPerInch}) + le32(0) + le16(0) + windows();
}

TEST(MetafileImage, EachKindRendersAtItsSizeOnWhiteIn565)
{
    struct Case {
        const char* what;
        std::string bytes;
        MSPoint size;
        MSPoint inside;
    };
    // A box of 2880 x 1440 at 1440 units per inch gives 2880 * 72 / 1440 = 144 by 72. With 0
    // units, or with a negative corner, the plain differences count: -10 - (-100) = 90 and -5 -
    // (-50) = 45. A plain metafile has no box and comes out at 100 x 75.
    const Case cases[] = {
        {"enhanced, the size of its bounds", enhanced(0, 0, 100, 80), MSPoint(100, 80), MSPoint(40, 40)},
        {"plain Windows metafile", windows(), MSPoint(100, 75), MSPoint(20, 20)},
        {"placeable, box in inches scaled to 72 per inch", placeable(0, 0, 2880, 1440, 1440), MSPoint(144, 72),
         MSPoint(20, 20)},
        {"placeable without units per inch", placeable(0, 0, 90, 60, 0), MSPoint(90, 60), MSPoint(20, 20)},
        {"placeable with a negative corner, unscaled", placeable(-100, -50, -10, -5, 1440), MSPoint(90, 45),
         MSPoint(20, 20)},
    };
    for (const Case& c : cases) {
        RBitmap b;
        ASSERT_TRUE(loadBytes(b, c.bytes, "Bild.wmf")) << c.what;
        EXPECT_EQ(b.getFormat().stdGfxFormat, 6) << c.what;
        EXPECT_EQ(b.getBaseSize(), c.size) << c.what;
        EXPECT_EQ(b.getPixel(c.inside), uint32_t(kRed)) << c.what;
        // Full green is 31 in five bits and 62 in six, which widens to 251, the FB in kWhite.
        EXPECT_EQ(b.getPixel(MSPoint(c.size.x - 1, c.size.y - 1)), kWhite) << c.what;
        EXPECT_EQ(b.getPixel(MSPoint(0, 0)), kWhite) << c.what;

        // e starts at 1 so that the 0 expected below must have been written by the call.
        int32_t w, h, d, e = 1;
        ASSERT_TRUE(RBitmap::getImageData(memFile(c.bytes), "Bild.wmf", w, h, d, e)) << c.what;
        EXPECT_EQ(MSPoint(w, h), c.size) << c.what;
        // The depth reported is 15, although the loaded bitmap has format 6.
        EXPECT_EQ(d, 15) << c.what;
        EXPECT_EQ(e, 0) << c.what;
    }
}

TEST(MetafileImage, SizesOfZeroOrLessOrAboveTheCapAndDamagedFilesFail)
{
    std::string noEnhancedHeader = enhanced(0, 0, 10, 10);
    noEnhancedHeader[0] = '\x07';
    // The extreme bounds differ by 4294967295, which would wrap to -1 in 32 signed bits. The box
    // of 10 units at 1440 per inch comes to half a pixel and so to size 0. Cutting at 30 bytes
    // leaves the placeable header and only 8 of the 18 bytes of the metafile header after it.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"enhanced of no width", enhanced(5, 0, 5, 10)},
        {"enhanced upside down", enhanced(0, 10, 10, 0)},
        {"enhanced wider than the cap", enhanced(0, 0, 8193, 10)},
        {"enhanced of extreme bounds", enhanced(-2147483647 - 1, 0, 2147483647, 10)},
        {"enhanced record type wrong", noEnhancedHeader},
        {"placeable of negative width", placeable(10, 0, -5, 10, 0)},
        {"placeable with negative units per inch", placeable(0, 0, 100, 100, -72)},
        {"placeable of no height", placeable(0, 7, 100, 7, 1440)},
        {"placeable whose box scales to nothing", placeable(0, 0, 10, 10, 1440)},
        {"placeable without its metafile", placeable(0, 0, 100, 100, 72).substr(0, 30)},
    };
    for (const auto& c : cases) {
        RBitmap b = *makeBitmap(6, 2, 2);
        EXPECT_FALSE(loadBytes(b, c.bytes, "Bild.emf")) << c.what;
        expectEmpty(b);
        int32_t w, h, d, e;
        EXPECT_FALSE(RBitmap::getImageData(memFile(c.bytes), "Bild.emf", w, h, d, e)) << c.what;
    }
}

} // namespace
