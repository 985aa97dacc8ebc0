#include <corelib/Compressor.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes compressed(const Bytes& input, bool diff2 = false)
{
    Compressor c;
    if (diff2)
        c.compressZnBitDiff2(input.data(), static_cast<int32_t>(input.size()));
    else
        c.compressZnBit(input.data(), static_cast<int32_t>(input.size()));
    EXPECT_EQ(c.getLen(), c.getRealLen());
    return Bytes(c.getMemPtr(), c.getMemPtr() + c.getLen());
}

// Expands `stream`; answers false (and checks the buffer is empty) on failure.
bool expanded(const Bytes& stream, Bytes& out, bool diff2 = false)
{
    Compressor c;
    const auto size = static_cast<int32_t>(stream.size());
    const bool ok = diff2 ? c.decompressZnBitDiff2(stream.data(), size) : c.decompressZnBit(stream.data(), size);
    if (!ok) {
        EXPECT_EQ(c.getLen(), 0);
        EXPECT_EQ(c.getMemPtr(), nullptr);
        return false;
    }
    out.assign(c.getMemPtr(), c.getMemPtr() + c.getLen());
    return true;
}

void expectRoundTrip(const Bytes& input, bool diff2 = false)
{
    Bytes out;
    ASSERT_TRUE(expanded(compressed(input, diff2), out, diff2));
    EXPECT_EQ(out, input);
}

// Every pair of adjacent bytes is distinct, so each byte becomes one code.
Bytes distinctPairs()
{
    Bytes seq;
    for (int a = 0; a < 256; ++a) {
        seq.push_back(static_cast<unsigned char>(a));
        for (int b = a + 1; b < 256; ++b) {
            seq.push_back(static_cast<unsigned char>(a));
            seq.push_back(static_cast<unsigned char>(b));
        }
    }
    return seq;
}

// Text-like data with many repeated phrases.
Bytes wordSoup(size_t size, unsigned seed)
{
    static const char* const words[] = {"der ", "Hammer ", "liegt ", "im ", "Zimmer ", "und ", "die ", "Lampe ", "leuchtet "};
    std::mt19937 random(seed);
    Bytes out;
    while (out.size() < size) {
        const char* w = words[random() % (sizeof(words) / sizeof(words[0]))];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    out.resize(size);
    return out;
}

TEST(Compressor, GoldenStreams)
{
    EXPECT_EQ(compressed({}), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(compressed({0xA7}), (Bytes{1, 0, 0, 0, 8, 15, 0xA7}));
    // 'a' with 8 bits, then code 256 ("aa") with 9 bits, padded with zeros.
    EXPECT_EQ(compressed({'a', 'a', 'a'}), (Bytes{3, 0, 0, 0, 8, 15, 0x61, 0x80, 0x00}));
    // 'a' (8 bits), 'b' (9 bits), code 256 "ab" (9 bits): 01100001 001100010 100000000.
    EXPECT_EQ(compressed({'a', 'b', 'a', 'b'}), (Bytes{4, 0, 0, 0, 8, 15, 0x61, 0x31, 0x40, 0x00}));
}

TEST(Compressor, CodeWidthsFollowTheScheduleAndRestartAt8Bits)
{
    const Bytes input = distinctPairs();
    const Bytes stream = compressed(input);
    ASSERT_GE(stream.size(), 6u);

    // Read the codes back with the width schedule of the format: the n-th code
    // of a run has the smallest width w >= 8 with 2^w >= 255 + n; a run ends
    // after its 32513th code.
    size_t bit = 6 * 8;
    auto read = [&](int width) {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i, ++bit)
            v = (v << 1) | ((stream[bit / 8] >> (7 - bit % 8)) & 1u);
        return v;
    };
    int n = 0;
    int restarts = 0;
    for (size_t i = 0; i < input.size(); ++i) {
        ++n;
        int width = 8;
        while ((1 << width) < 255 + n)
            ++width;
        ASSERT_LE(width, 15);
        ASSERT_EQ(read(width), input[i]) << "code " << i;
        if (n == 32513) {
            n = 0;
            ++restarts;
        }
    }
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(stream.size(), (bit + 7) / 8);
    expectRoundTrip(input);
}

TEST(Compressor, RoundTrips)
{
    expectRoundTrip({});
    expectRoundTrip({0});
    expectRoundTrip(Bytes(100000, 'x'));   // the code read is the code being defined
    expectRoundTrip(wordSoup(3000000, 1)); // long phrases across many restarts
    std::mt19937 random(7);
    Bytes noise(200000);
    for (auto& b : noise)
        b = static_cast<unsigned char>(random());
    expectRoundTrip(noise);
}

TEST(Compressor, Diff2CodesWordDifferences)
{
    // Words 0x0001, 0xFFFF, 0x0003 become 0x0001, 0xFFFE, 0x0004 (mod 2^16);
    // the odd last byte stays.
    const Bytes input = {0x01, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x5A};
    const Bytes coded = {0x01, 0x00, 0xFE, 0xFF, 0x04, 0x00, 0x5A};
    EXPECT_EQ(compressed(input, true), compressed(coded));
    for (size_t size = 0; size < 4; ++size) {
        const Bytes small(input.begin(), input.begin() + static_cast<long>(size));
        EXPECT_EQ(compressed(small, true), compressed(small)) << size;
    }
    Bytes ramp;
    for (int i = 0; i < 40001; ++i)
        ramp.push_back(static_cast<unsigned char>(i * 37 >> 3));
    expectRoundTrip(ramp, true);
    expectRoundTrip(input, true);
}

TEST(Compressor, Diff2LeavesTheInputUnchanged)
{
    const Bytes input = {9, 0, 7, 0, 5, 0};
    Bytes copy = input;
    Compressor c;
    c.compressZnBitDiff2(copy.data(), static_cast<int32_t>(copy.size()));
    EXPECT_EQ(copy, input);
}

TEST(Compressor, CorruptStreamsFailWithAnEmptyBuffer)
{
    const Bytes good = compressed(wordSoup(5000, 3));
    struct Case {
        const char* what;
        Bytes stream;
    };
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes badFirstWidth = good;
    badFirstWidth[4] = 9;
    Bytes badMaxWidth = good;
    badMaxWidth[5] = 16;
    Bytes longerField = good;
    longerField[0] = static_cast<unsigned char>(longerField[0] + 1);
    const Case cases[] = {
        {"too short for the length", {1, 0, 0}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 8, 15, 0}},
        {"no width bytes", {1, 0, 0, 0}},
        {"no codes", {1, 0, 0, 0, 8, 15}},
        {"2 GiB from a 7-byte stream", {0xFF, 0xFF, 0xFF, 0x7F, 8, 15, 0}},
        // 'a', then code 300 with 9 bits while 256 is the next code.
        {"code above the next code", {2, 0, 0, 0, 8, 15, 0x61, 0x96, 0x00}},
        // 'a', then code 256 ("aa"): three bytes where the field says two.
        {"last phrase overruns the length", {2, 0, 0, 0, 8, 15, 0x61, 0x80, 0x00}},
        {"truncated", truncated},
        {"first width not 8", badFirstWidth},
        {"largest width above 15", badMaxWidth},
        {"length field beyond the codes", longerField},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_FALSE(expanded(c.stream, out)) << c.what;
        EXPECT_FALSE(expanded(c.stream, out, true)) << c.what;
    }
}

TEST(Compressor, EmptyLengthExpandsWithoutReadingFurther)
{
    Bytes out{1};
    EXPECT_TRUE(expanded({0, 0, 0, 0}, out));
    EXPECT_TRUE(out.empty());
}

TEST(Compressor, ObjectIsReusableAndHandsOverItsBuffer)
{
    const Bytes input = wordSoup(70000, 5);
    Compressor c;
    c.compressZnBit(input.data(), static_cast<int32_t>(input.size()));
    const Bytes stream(c.getMemPtr(), c.getMemPtr() + c.getLen());
    ASSERT_TRUE(c.decompressZnBit(stream.data(), static_cast<int32_t>(stream.size())));
    ASSERT_EQ(c.getLen(), static_cast<int32_t>(input.size()));
    EXPECT_EQ(c.getRealLen(), c.getLen());
    EXPECT_EQ(0, std::memcmp(c.getMemPtr(), input.data(), input.size()));

    unsigned char* taken = c.getMemPtr();
    c.forgetMem();
    EXPECT_EQ(c.getMemPtr(), nullptr);
    EXPECT_EQ(c.getLen(), 0);
    std::free(taken);
}

} // namespace
