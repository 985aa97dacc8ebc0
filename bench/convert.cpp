// Format conversion of a whole picture beside pixman's SRC composite on the
// same size: 5-6-5 to 32-bit (red, green, blue, alpha bytes; pixman's
// a8b8g8r8) and back. The argument is the width; the height is 9/16 of it.
// convertFormat works in place, so each iteration converts a fresh copy of
// the source (copied outside the timing) and allocates the new block, while
// pixman writes into a block it keeps. Bytes processed: source plus target.
// The General variants run the per-channel pipeline that serves every pair.

#include <mediacore/ConvertPath.h>
#include <mediacore/RBitmap.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

GfxFormat standard(uint16_t id)
{
    GfxFormat f;
    f.setStdGfxFormat(id);
    return f;
}

MSPoint pictureSize(const benchmark::State& state)
{
    const auto w = static_cast<LONG>(state.range(0));
    return MSPoint(w, w * 9 / 16);
}

// A bitmap of the standard format with random pixels (seeded).
RBitmap picture(uint16_t id, const MSPoint& size)
{
    RBitmap b;
    b.setFormat(standard(id));
    b.setBaseSize(size);
    b.createMem();
    std::mt19937 rng(1920);
    const ChannelLayout& l = b.getLayout(kChannelColor);
    for (LONG y = 0; y < size.y; ++y) {
        uint8_t* line = b.getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0);
        for (uint32_t i = 0; i < l.lineBytes; ++i)
            line[i] = static_cast<uint8_t>(rng());
    }
    return b;
}

void convertKulisse(benchmark::State& state, uint16_t from, uint16_t to, uint32_t bytesPerPixel,
                    ConvertPath path = ConvertPath::Fast)
{
    const ConvertPath before = getConvertPath();
    setConvertPath(path);
    const MSPoint size = pictureSize(state);
    const RBitmap source = picture(from, size);
    const GfxFormat target = standard(to);
    RBitmap b;
    for (auto _ : state) {
        state.PauseTiming();
        b = source;
        state.ResumeTiming();
        b.convertFormat(target);
        benchmark::DoNotOptimize(b.getMemPtr());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(size.x) * size.y * bytesPerPixel);
    setConvertPath(before);
}

struct PixmanImage {
    PixmanImage(pixman_format_code_t format, const MSPoint& size, int bytesPerPixel)
        : stride(size.x * bytesPerPixel), bits(static_cast<size_t>(stride / 4) * size.y)
    {
        image = pixman_image_create_bits(format, size.x, size.y, bits.data(), stride);
    }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
    ~PixmanImage() { pixman_image_unref(image); }

    int stride;
    std::vector<uint32_t> bits;
    pixman_image_t* image;
};

void convertPixman(benchmark::State& state, pixman_format_code_t from, int fromBytes, pixman_format_code_t to,
                   int toBytes)
{
    const MSPoint size = pictureSize(state);
    PixmanImage source(from, size, fromBytes);
    PixmanImage target(to, size, toBytes);
    std::mt19937 rng(1920);
    for (uint32_t& v : source.bits)
        v = static_cast<uint32_t>(rng());
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source.image, nullptr, target.image, 0, 0, 0, 0, 0, 0, size.x,
                                 size.y);
        benchmark::DoNotOptimize(target.bits.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(size.x) * size.y * (fromBytes + toBytes));
}

void Convert565To32_Kulisse(benchmark::State& state)
{
    convertKulisse(state, 6, 5, 6);
}
void Convert565To32_KulisseGeneral(benchmark::State& state)
{
    convertKulisse(state, 6, 5, 6, ConvertPath::General);
}
void Convert565To32_YardstickPixman(benchmark::State& state)
{
    convertPixman(state, PIXMAN_r5g6b5, 2, PIXMAN_a8b8g8r8, 4);
}
void Convert32To565_Kulisse(benchmark::State& state)
{
    convertKulisse(state, 5, 6, 6);
}
void Convert32To565_KulisseGeneral(benchmark::State& state)
{
    convertKulisse(state, 5, 6, 6, ConvertPath::General);
}
void Convert32To565_YardstickPixman(benchmark::State& state)
{
    convertPixman(state, PIXMAN_a8b8g8r8, 4, PIXMAN_r5g6b5, 2);
}

BENCHMARK(Convert565To32_Kulisse)->Arg(1920)->Unit(benchmark::kMicrosecond);
BENCHMARK(Convert565To32_KulisseGeneral)->Arg(1920)->Unit(benchmark::kMicrosecond);
BENCHMARK(Convert565To32_YardstickPixman)->Arg(1920)->Unit(benchmark::kMicrosecond);
BENCHMARK(Convert32To565_Kulisse)->Arg(1920)->Unit(benchmark::kMicrosecond);
BENCHMARK(Convert32To565_KulisseGeneral)->Arg(1920)->Unit(benchmark::kMicrosecond);
BENCHMARK(Convert32To565_YardstickPixman)->Arg(1920)->Unit(benchmark::kMicrosecond);

} // namespace
