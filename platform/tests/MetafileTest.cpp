/*
 * Builds small enhanced and Windows metafiles byte by byte, loads them, plays them into a fresh
 * bitmap and compares the set of touched pixels with the expected rectangle. The byte writer
 * assembles the record parameters, and two builders add the record sizes, header and end record,
 * so that a test only lists what it draws. Playing also deletes the metafile, so each handle is
 * good for one playback. The damaged inputs check that playback skips a bad record or stops at it.
 */
#include "GdiTestSupport.h"

#include <platform/Gdi.h>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A little-endian byte writer whose methods return the object, so that calls can be chained.
struct Bytes {
    std::vector<uint8_t> data;
    // Writes the low byte first and drops everything above 16 bits: 0x1234 becomes 34 12.
    Bytes& u16(uint32_t v)
    {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // The mask keeps the low 16 bits, so a negative coordinate is stored in two's complement: -1
    // becomes FF FF.
    Bytes& words(std::initializer_list<int> values)
    {
        for (const int v : values)
            u16(static_cast<uint32_t>(v) & 0xFFFF);
        return *this;
    }
    // Takes 64-bit values so that one list can hold both negative coordinates and unsigned values
    // above the int range. The cast keeps the low 32 bits.
    Bytes& longs(std::initializer_list<int64_t> values)
    {
        for (const int64_t v : values)
            u32(static_cast<uint32_t>(v));
        return *this;
    }
};

// An enhanced metafile: header (bounds 0..99 px, no frame, `handles`
// objects) and the records given as (type, parameters).
std::vector<uint8_t> enhanced(std::initializer_list<std::pair<uint32_t, Bytes>> records, uint16_t handles = 4)
{
    Bytes body;
    // An enhanced record's size is in bytes and includes the 8 bytes of type and size: a rectangle
    // with four longs is 8 + 16 = 24.
    for (const auto& [type, params] : records)
        body.u32(type).u32(static_cast<uint32_t>(8 + params.data.size())).data.insert(
            body.data.end(), params.data.begin(), params.data.end());
    body.longs({14, 20, 0, 0, 20});  // EMR_EOF
    Bytes header;
    // The header is itself a record of 88 bytes: 14 longs here, then two words and 7 longs. The
    // byte count therefore adds 88 to the body, and the record count adds 2, for the header and
    // the EOF.
    header.longs({1, 88, 0, 0, 99, 99, 0, 0, 0, 0, 0x464D4520, 0x10000, 88 + static_cast<int64_t>(body.data.size()),
                  static_cast<int64_t>(records.size()) + 2});
    header.u16(handles).u16(0).longs({0, 0, 0, 1024, 768, 0, 0});
    header.data.insert(header.data.end(), body.data.begin(), body.data.end());
    return header.data;
}

// A Windows metafile: header and records given as (function, parameters).
std::vector<uint8_t> windows(std::initializer_list<std::pair<uint16_t, Bytes>> records, uint16_t objects = 2)
{
    Bytes body;
    // Sizes here count 16-bit words, not bytes, and include 3 words for size and function. A brush
    // with 8 bytes of parameters is 3 + 4 = 7.
    for (const auto& [function, params] : records)
        body.u32(static_cast<uint32_t>(3 + params.data.size() / 2)).u16(function).data.insert(
            body.data.end(), params.data.begin(), params.data.end());
    // The end record: 3 words long, function 0, no parameters.
    body.u32(3).u16(0);
    Bytes header;
    // The header is 9 words long, and the file size that follows is also in words.
    header.words({1, 9, 0x300}).u32(static_cast<uint32_t>(9 + body.data.size() / 2)).u16(objects).u32(64).u16(0);
    header.data.insert(header.data.end(), body.data.begin(), body.data.end());
    return header.data;
}

// Right and bottom are excluded, as in a RECT: (0, 0, 10, 10) gives 100 pixels.
std::set<std::pair<int, int>> rectPixels(int left, int top, int right, int bottom)
{
    std::set<std::pair<int, int>> set;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            set.insert({x, y});
    return set;
}

// Takes over the metafile and deletes it after playing, so the caller must not play it again. A
// null handle fails the test but returns only from this function.
void play(const TestDib& dib, HENHMETAFILE metafile, RECT rect)
{
    ASSERT_NE(metafile, nullptr);
    EXPECT_TRUE(PlayEnhMetaFile(dib.dc(), metafile, &rect));
    EXPECT_TRUE(DeleteEnhMetaFile(metafile));
}

HENHMETAFILE fromEnhanced(const std::vector<uint8_t>& bytes)
{
    return SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
}

HENHMETAFILE fromWindows(const std::vector<uint8_t>& bytes)
{
    return SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
}

// The high bit marks a stock object; without it the number would be a slot in the metafile's own
// object table.
const Bytes kNullPen = Bytes().u32(0x80000000 | NULL_PEN);

TEST(Metafiles, EnhancedPictureIsScaledIntoTheRectangle)
{
    // Bounds 0..99 (100 pixels) played into 50 x 50 at (10, 10): half size.
    const auto bytes = enhanced({
        {37, kNullPen},                                   // select the stock null pen
        {39, Bytes().longs({1, 0, RGB(255, 255, 255)})},  // a white brush in slot 1
        {37, Bytes().u32(1)},
        {43, Bytes().longs({20, 40, 60, 80})},  // rectangle
    });
    HENHMETAFILE metafile = fromEnhanced(bytes);
    ENHMETAHEADER header{};
    EXPECT_EQ(GetEnhMetaFileHeader(metafile, 0, nullptr), sizeof header);
    EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.rclBounds.right, 99);
    TestDib dib(64, 64, 16);
    play(dib, metafile, RECT{10, 10, 60, 60});
    // Halving 20,40..60,80 gives 10,20..30,40, and the target's offset of 10 makes it
    // 20,30..40,50.
    EXPECT_EQ(dib.touched(), rectPixels(20, 30, 40, 50));
    EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), 0u);  // deleted
}

TEST(Metafiles, WindowsMetafileMapsItsWindowOntoTheRectangle)
{
    // The window is as large as the target, so nothing is scaled and only the origin is
    // subtracted: the polygon's 10..30 lands on 0..20.
    const auto bytes = windows({
        {0x020B, Bytes().words({10, 10})},    // window origin (y, x)
        {0x020C, Bytes().words({40, 40})},    // window extent (y, x)
        {0x02FC, Bytes().u16(0).u32(RGB(255, 255, 255)).u16(0)},  // a white brush
        {0x02FA, Bytes().u16(5).words({0, 0}).u32(0)},             // a null pen
        {0x012D, Bytes().u16(0)},
        {0x012D, Bytes().u16(1)},
        {0x0324, Bytes().words({4, 10, 10, 30, 10, 30, 30, 10, 30})},  // the window's upper left quarter
    });
    TestDib dib(40, 40, 8);
    play(dib, fromWindows(bytes), RECT{0, 0, 40, 40});
    EXPECT_EQ(dib.touched(), rectPixels(0, 0, 20, 20));
    EXPECT_EQ(dib.pixel(5, 5), 255u);
}

TEST(Metafiles, PlainWindowsMetafileWithoutWindowDrawsOneToOne)
{
    const auto bytes = windows({
        {0x02FC, Bytes().u16(0).u32(RGB(255, 255, 255)).u16(0)},
        {0x012D, Bytes().u16(0)},
        {0x02FA, Bytes().u16(5).words({0, 0}).u32(0)},
        {0x012D, Bytes().u16(1)},
        {0x041B, Bytes().words({9, 8, 3, 2})},  // rectangle (bottom, right, top, left)
    });
    TestDib dib(16, 16, 16);
    // The target is 100 x 75, yet the rectangle keeps its own coordinates, since no window is
    // given that could be stretched.
    play(dib, fromWindows(bytes), RECT{0, 0, 100, 75});
    EXPECT_EQ(dib.touched(), rectPixels(2, 3, 8, 9));
}

TEST(Metafiles, HostileRecordsAreSkippedOrEndThePlayback)
{
    const Bytes whiteBrush = Bytes().longs({1, 0, RGB(255, 255, 255)});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::set<std::pair<int, int>> expected;
    };
    // Where a rectangle follows the bad record, its pixels prove that playback went on. The object
    // table has 4 slots, so 900 lies outside it. The DIB record is 120 bytes long, and its pixel
    // data would start exactly at its end.
    const Case kCases[] = {
        {"a polygon whose count leaves its record is skipped",
         enhanced({{37, kNullPen}, {39, whiteBrush}, {37, Bytes().u32(1)},
                   {3, Bytes().longs({0, 0, 0, 0, 1000000, 0, 0, 50, 0})},
                   {43, Bytes().longs({0, 0, 10, 10})}}),
         rectPixels(0, 0, 10, 10)},
        {"an unknown record and a slot beyond the table are ignored",
         enhanced({{37, kNullPen}, {39, whiteBrush}, {0x7777, Bytes().longs({1, 2, 3})},
                   {39, Bytes().longs({900, 0, 0})}, {37, Bytes().u32(900)}, {37, Bytes().u32(1)},
                   {43, Bytes().longs({0, 0, 10, 10})}}),
         rectPixels(0, 0, 10, 10)},
        {"a DIB larger than its record draws nothing",
         enhanced({{81, Bytes().longs({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 4000000, 0, 0xCC0020, 20, 20})
                              .longs({40, 2, 2, 0x00180001, 0, 0, 0, 0, 0, 0})}}),
         {}},
        {"huge coordinates are clipped",
         enhanced({{37, kNullPen}, {39, whiteBrush}, {37, Bytes().u32(1)},
                   {42, Bytes().longs({-2000000000, -2000000000, 2000000000, 2000000000})}}),
         rectPixels(0, 0, 16, 16)},
    };
    for (const Case& c : kCases) {
        TestDib dib(16, 16, 16);
        // A target of 100 x 100 equals the bounds, so coordinates map one to one, and what lies
        // beyond the 16 x 16 bitmap is cut off.
        play(dib, fromEnhanced(c.bytes), RECT{0, 0, 100, 100});
        EXPECT_EQ(dib.touched(), c.expected) << c.what;
    }

    // A record whose size leaves the file ends the playback before it.
    auto cut = enhanced({{37, kNullPen}, {39, whiteBrush}, {37, Bytes().u32(1)}, {43, Bytes().longs({0, 0, 10, 10})}});
    // Takes off the 20 bytes of the EOF and 8 more, so the rectangle keeps 16 of the 24 bytes its
    // size field announces.
    cut.resize(cut.size() - 20 - 8);  // the rectangle loses its last long, the EOF goes
    TestDib dib(16, 16, 16);
    play(dib, fromEnhanced(cut), RECT{0, 0, 100, 100});
    EXPECT_TRUE(dib.touched().empty());

    // At 100 bytes the block is longer than either header, so it has to be refused for its
    // content, not its length.
    const std::vector<uint8_t> notAMetafile(100, 0x41);
    EXPECT_EQ(fromEnhanced(notAMetafile), nullptr);
    EXPECT_EQ(fromWindows(notAMetafile), nullptr);
}

} // namespace
