/*
 * Builds small RLA files in memory and checks what RLAImage and the bitmap loader make of them.
 * rgbMatte() fills an Rla with pixel values that follow from their position, a test may change its
 * fields or records, and bytes() turns it into a file. opened() reads that file into an image
 * whose load calls return bitmaps, while loadBytes() fills an RBitmap directly. File lines run
 * from the bottom up, so file line y is bitmap row 2 - y in these pictures of three lines.
 */
#include <mediacore/RBitmap.h>
#include <mediacore/RlaImage.h>

#include "ImageTestSupport.h"

#include <platform/MessageBox.h>

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A test-only RLA writer: the 740-byte header, the line table and, per line,
// one record (length and run-length codes) per byte plane.
struct Rla {
    int16_t left = 10, right = 14, bottom = 20, top = 22; // 5 x 3
    int16_t colors = 3, mattes = 1;
    int16_t colorBits = 8;
    std::string letters; // at program characters 16, 18, ...
    // lines[y][record]: the codes of each record, file line 0 first.
    std::vector<std::vector<std::string>> lines;

    std::string bytes() const
    {
        // Header fields that are not set below stay 0.
        std::string h(740, '\0');
        auto put16 = [&h](size_t at, int16_t v) { put16be(h, at, static_cast<uint16_t>(v)); };
        const int16_t window[8] = {left, right, bottom, top, left, right, bottom, top};
        for (int i = 0; i < 8; ++i)
            put16(2 * i, window[i]);
        put16(20, colors);
        put16(22, mattes);
        put16(26, -2);
        for (size_t i = 0; i < letters.size(); ++i)
            h[400 + 16 + 2 * i] = letters[i];
        put16(658, colorBits);
        put16(662, 8);
        put16(666, 8);
        std::string table, data;
        // Table entries are offsets from the start of the file. With three lines the data begins
        // at 740 + 12 = 752; a line of rgbMatte() takes 8 + 4 + 4 + 4 = 20 bytes, so the entries
        // are 752, 772 and 792.
        uint32_t next = static_cast<uint32_t>(740 + 4 * lines.size());
        for (const auto& line : lines) {
            table += std::string(4, '\0');
            put32be(table, table.size() - 4, next);
            std::string encoded;
            for (const std::string& codes : line) {
                encoded += std::string(2, '\0');
                put16be(encoded, encoded.size() - 2, static_cast<uint16_t>(codes.size()));
                encoded += codes;
            }
            data += encoded;
            next += static_cast<uint32_t>(encoded.size());
        }
        return h + table + data;
    }
};

// A record of literal bytes.
std::string literal(const std::string& bytes)
{
    // A negative count -n announces n bytes to copy: five bytes get the count -5, stored as 0xFB.
    // The count has to fit one signed byte, which limits the length of the text.
    return std::string(1, static_cast<char>(-static_cast<int>(bytes.size()))) + bytes;
}

// Three lines of 5 pixels: red = 10 y + x, green = 100 + y, blue = 200, matte = 50 y,
// then `extra` records of one repeated byte each.
Rla rgbMatte(int extra = 0, const std::string& letters = {})
{
    Rla r;
    r.letters = letters;
    for (int y = 0; y < 3; ++y) {
        std::string red;
        for (int x = 0; x < 5; ++x)
            red += static_cast<char>(10 * y + x);
        // A count n that is not negative repeats the next byte n + 1 times, so \x04 fills all 5
        // pixels. Records have no tag; their order alone tells red, green, blue and matte apart.
        std::vector<std::string> line = {literal(red), "\x04"s + static_cast<char>(100 + y), "\x04\xc8"s,
                                         "\x04"s + static_cast<char>(50 * y)};
        for (int i = 0; i < extra; ++i)
            line.push_back("\x04"s + static_cast<char>(i + 1));
        r.lines.push_back(line);
    }
    return r;
}

PRBasic<RLAImage> opened(const std::string& bytes)
{
    PRBasic<RLAImage> image(new RLAImage);
    // ASSERT_TRUE needs a function that returns void, so after a failed open the test still goes
    // on with the image.
    EXPECT_TRUE(image->open(memFile(bytes)));
    return image;
}

TEST(RlaImage, ColourAndMatteGiveMaskThreeAndBottomUpLines)
{
    PRBasic<RLAImage> image = opened(rgbMatte().bytes());
    // Both window edges are inclusive: 14 - 10 + 1 = 5 wide and 22 - 20 + 1 = 3 high.
    EXPECT_EQ(image->getSize(), MSPoint(5, 3));
    EXPECT_TRUE(image->hasChannels(3));
    EXPECT_FALSE(image->hasChannels(4));
    PRBasic<RBitmap> b = image->loadRGBAlpha();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getBaseSize(), MSPoint(5, 3));
    EXPECT_EQ(b->getFormat().stdGfxFormat, 5);
    for (uint32_t fileLine = 0; fileLine < 3; ++fileLine) {
        const uint8_t* line = b->getLineAdr(2 - fileLine, kChannelColor, 0);
        for (int x = 0; x < 5; ++x) {
            const std::vector<int> pixel(line + 4 * x, line + 4 * x + 4);
            EXPECT_EQ(pixel, (std::vector<int>{int(10 * fileLine) + x, 100 + int(fileLine), 200, 50 * int(fileLine)}))
                << fileLine << " " << x;
        }
    }
    PRBasic<RBitmap> alpha = image->loadAlpha();
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->getLineAdr(0, kChannelAlpha, 0)[4], 100);
    EXPECT_FALSE(image->loadZBuffer());
}

TEST(RlaImage, RunsRepeatAndLiteralsCopy)
{
    Rla r = rgbMatte();
    // 02 7f gives 7f three times, and fe, which is -2, copies the next two bytes: 3 + 2 fills the
    // 5 pixels exactly.
    r.lines[0][0] = "\x02\x7f\xfe\x01\x02"s;
    PRBasic<RBitmap> b = opened(r.bytes())->loadRGB();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getFormat().stdGfxFormat, 4);
    const uint8_t* bottom = b->getLineAdr(2, kChannelColor, 0);
    std::vector<int> red;
    for (int x = 0; x < 5; ++x)
        red.push_back(bottom[3 * x]);
    EXPECT_EQ(red, (std::vector<int>{0x7f, 0x7f, 0x7f, 1, 2}));
}

TEST(RlaImage, LetteredChannelsAddToTheMaskAndAssembleWords)
{
    // "Z" (4 bytes) and "U" (8 bytes): 12 records after the matte.
    Rla r = rgbMatte(0, "ZU");
    const float depth = 1.5f, u = -2.25f, v = 1024.0f;
    // Splits a float into four records, highest byte first: 1.5f is 3FC00000 in hex and gives 3F,
    // C0, 00 and 00, each repeated over the whole line.
    auto planes = [](float value) {
        const uint32_t bits = std::bit_cast<uint32_t>(value);
        std::vector<std::string> records;
        for (int shift = 24; shift >= 0; shift -= 8)
            records.push_back("\x04"s + static_cast<char>(bits >> shift));
        return records;
    };
    for (auto& line : r.lines) {
        for (float value : {depth, u, v})
            for (const std::string& record : planes(value))
                line.push_back(record);
    }
    PRBasic<RLAImage> image = opened(r.bytes());
    EXPECT_TRUE(image->hasChannels(RLAImage::kRGB | RLAImage::kMatte | RLAImage::kDepth | RLAImage::kUV));
    EXPECT_FALSE(image->hasChannels(RLAImage::kObject));
    auto floatAt = [](const RBitmap& b, uint16_t channel) {
        float f;
        // Takes pixel 3 of row 1. memcpy needs no aligned address and breaks no aliasing rule,
        // unlike a cast to float*.
        std::memcpy(&f, b.getLineAdr(1, channel, 0) + 4 * 3, 4);
        return f;
    };
    PRBasic<RBitmap> z = image->loadZBuffer();
    ASSERT_TRUE(z);
    EXPECT_EQ(floatAt(*z, kChannelZBuffer), depth);
    PRBasic<RBitmap> uv = image->loadUV();
    ASSERT_TRUE(uv);
    // The UV bitmap keeps u in the alpha channel and v in the Z channel, so these ids do not stand
    // for matte and depth here.
    EXPECT_EQ(floatAt(*uv, kChannelAlpha), u);
    EXPECT_EQ(floatAt(*uv, kChannelZBuffer), v);
    PRBasic<RBitmap> all = image->loadRGBAlphaZ();
    ASSERT_TRUE(all);
    EXPECT_EQ(floatAt(*all, kChannelZBuffer), depth);
    EXPECT_EQ(all->getLineAdr(1, kChannelAlpha, 0)[2], 50);
    EXPECT_EQ(all->getLineAdr(1, kChannelColor, 0)[3 * 2], 12);
}

TEST(RlaImage, SixteenBitChannelsAreRefusedWithAWarning)
{
    // Boxes recorded earlier would spoil the count of one below.
    platform::clearRecordedMessageBoxes();
    Rla r = rgbMatte();
    r.colorBits = 16;
    PRBasic<RLAImage> image(new RLAImage);
    EXPECT_FALSE(image->open(memFile(r.bytes())));
    EXPECT_FALSE(image->hasChannels(0));
    EXPECT_FALSE(image->loadRGB());
    // Read before loadBytes() runs, as that second attempt at the same file could record a box
    // too.
    const auto boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Channel depth > 8 bits; not supported!");
    RBitmap b;
    EXPECT_FALSE(loadBytes(b, r.bytes(), "bild.rla"));
    expectEmpty(b);
}

TEST(RlaImage, LoadImageTakesColourWithOrWithoutMatte)
{
    RBitmap withMatte;
    ASSERT_TRUE(loadBytes(withMatte, rgbMatte().bytes(), "C:\\Bild.RLA"));
    EXPECT_EQ(withMatte.getFormat().stdGfxFormat, 5);
    EXPECT_EQ(withMatte.getContent(), 3u);
    Rla plain = rgbMatte();
    plain.mattes = 0;
    // The matte record is the last of each line and has to go together with the header count, or
    // the two would disagree.
    for (auto& line : plain.lines)
        line.pop_back();
    RBitmap colour;
    ASSERT_TRUE(loadBytes(colour, plain.bytes(), "bild.rla"));
    EXPECT_EQ(colour.getFormat().stdGfxFormat, 4);
    EXPECT_EQ(colour.getContent(), 1u);
    EXPECT_EQ(colour.getLineAdr(0, kChannelColor, 0)[3], 21);
}

TEST(RlaImage, MalformedFilesFailCleanly)
{
    struct Case {
        const char* what;
        Rla rla;
        size_t cut = 0;
    };
    auto with = [](auto change) {
        Rla r = rgbMatte();
        change(r);
        return r;
    };
    // The first window is 5 - 10 + 1 = -4 pixels wide, the second 16384 + 1 = 16385 lines high. A
    // record of 13 bytes exceeds 2 * 5. Cutting 5 bytes takes the last matte record (4 bytes) and
    // the final code byte of blue; cutting 740 of the 812 bytes leaves 72, less than a header.
    const Case cases[] = {
        {"active window of negative width", with([](Rla& r) { r.right = 5; })},
        {"active window of 16385 lines", with([](Rla& r) { r.top = static_cast<int16_t>(r.bottom + 16384); })},
        {"17 colour channels", with([](Rla& r) { r.colors = 17; })},
        {"negative matte channels", with([](Rla& r) { r.mattes = -1; })},
        {"record longer than twice the line", with([](Rla& r) { r.lines[1][0] = std::string(13, '\x01'); })},
        {"lines cut short", rgbMatte(), 5},
        {"header cut short", rgbMatte(), 740},
    };
    for (const Case& c : cases) {
        std::string bytes = c.rla.bytes();
        // The minimum keeps the unsigned subtraction from wrapping round if a cut were larger than
        // the file.
        bytes.resize(bytes.size() - std::min(c.cut, bytes.size()));
        RBitmap b;
        EXPECT_FALSE(loadBytes(b, bytes, "bild.rla")) << c.what;
        expectEmpty(b);
    }
}

} // namespace
