// Image loading beside its yardsticks on the same bytes: a 1920 x 1080 JPEG
// decoded by loadImage from a memory file and by libjpeg called directly
// (jpeg_mem_src, RGB scan lines into one buffer); and a 5-6-5 chunk image of
// the same size loaded by loadImage beside a memcpy of its pixel block.
// Rates count the decoded pixel bytes.

#include <mediacore/RBitmap.h>

#include <vaultfs/RMemFile.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "LibjpegYardstick.h"

namespace {

// Makes a JPEG and a chunk image in memory and times how fast each becomes pixels. makeJpeg and
// makeMpic produce the file bytes, madeOnce keeps them by width, and both benchmarks of a pair
// read the same kept string. The Kulisse side wraps that string in an RMemFile through fileOver
// and calls loadImage, while the yardstick works on the string itself. Bitmaps and pixel buffers
// are declared outside the loops and reused from pass to pass.
constexpr int kHeight = 1080;

// A photo-like picture: smooth gradients with a little seeded noise.
std::string makeJpeg(int width)
{
    std::mt19937 random(3);
    return benchjpeg::encodeRgb(width, kHeight, 90, [&](int x, int y, uint8_t* rgb) {
        // At width 1920 no channel overflows its byte: red ends at 239 + 7 = 246, green at 215 + 7
        // = 222 and blue at 2998 / 12 = 249.
        rgb[0] = static_cast<uint8_t>(x / 8 + random() % 8);
        rgb[1] = static_cast<uint8_t>(y / 5 + random() % 8);
        rgb[2] = static_cast<uint8_t>((x + y) / 12);
    });
}

// The input of a maker for a width, made once.
template <std::string (*Make)(int)>
const std::string& madeOnce(int width)
{
    // Each Make gets its own instantiation and so its own map. Map nodes don't move, so a returned
    // reference stays valid when another width is added.
    static std::map<int, std::string> made;
    auto it = made.find(width);
    return it != made.end() ? it->second : made.emplace(width, Make(width)).first->second;
}

PRBasic<RMemFile> fileOver(const std::string& bytes)
{
    PRBasic<RMemFile> file(new RMemFile);
    // The file is given a pointer into bytes; strings from madeOnce live until the program ends,
    // so it can't dangle during a benchmark.
    file->setExternalMemory(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                            static_cast<int32_t>(bytes.size()));
    return file;
}

void JpegDecode_Kulisse(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    PRBasic<RMemFile> file = fileOver(madeOnce<makeJpeg>(width));
    RBitmap bitmap;
    for (auto _ : state) {
        if (!bitmap.loadImage(file, "bench.jpg"))
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(bitmap.getMemPtr());
    }
    // The leading int64_t keeps the product in 64 bits; one pass at width 1920 counts 6220800
    // bytes.
    state.SetBytesProcessed(state.iterations() * int64_t(3) * width * kHeight);
}

void JpegDecode_YardstickLibjpeg(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const std::string& bytes = madeOnce<makeJpeg>(width);
    std::vector<uint8_t> pixels(static_cast<size_t>(3 * width * kHeight));
    for (auto _ : state) {
        benchjpeg::decodeRgb(bytes, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(3) * width * kHeight);
}

std::string makeMpic(int width)
{
    RBitmap frame;
    GfxFormat format;
    format.setStdGfxFormat(6);
    frame.setFormat(format);
    frame.setBaseSize(MSPoint(width, kHeight));
    frame.createMem();
    std::mt19937 random(5);
    for (uint32_t y = 0; y < kHeight; ++y) {
        uint8_t* line = frame.getLineAdr(y, kChannelColor, 0);
        // Two bytes a pixel, so a line of 1920 pixels gets 3840 random bytes.
        for (int i = 0; i < 2 * width; ++i)
            line[i] = static_cast<uint8_t>(random());
    }
    PRBasic<RMemFile> file(new RMemFile);
    frame.saveImage(file);
    // Copies the saved bytes out, because the RMemFile is gone once this function returns.
    return std::string(reinterpret_cast<char*>(file->getMemPtr()), static_cast<size_t>(file->getLength()));
}



void MpicLoad_Kulisse565(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    PRBasic<RMemFile> file = fileOver(madeOnce<makeMpic>(width));
    RBitmap bitmap;
    for (auto _ : state) {
        if (!bitmap.loadImage(file, "bench.myp"))
            state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(bitmap.getMemPtr());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(2) * width * kHeight);
}

void MpicLoad_YardstickMemcpy(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const std::string& bytes = madeOnce<makeMpic>(width);
    const size_t block = size_t(2) * width * kHeight;
    std::vector<uint8_t> pixels(block);
    for (auto _ : state) {
        // Takes the last block bytes of the file as the pixels, 4147200 at width 1920. This needs
        // a file at least that long with nothing stored behind the pixels.
        std::memcpy(pixels.data(), bytes.data() + bytes.size() - block, block);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(block));
}

} // namespace

BENCHMARK(JpegDecode_Kulisse)->Arg(1920)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecode_YardstickLibjpeg)->Arg(1920)->Unit(benchmark::kMillisecond);
BENCHMARK(MpicLoad_Kulisse565)->Arg(1920)->Unit(benchmark::kMicrosecond);
BENCHMARK(MpicLoad_YardstickMemcpy)->Arg(1920)->Unit(benchmark::kMicrosecond);
