// The blit on a 1920x1080 frame beside pixman (and memcpy) in the same run:
// copy of a 32-bit frame, the 32-bit pixel-alpha blends onto 5-6-5 and onto
// 24-bit, and the common sprite blit (5-6-5 with an alpha plane onto 5-6-5),
// each on the scalar and the AVX2 path. Throughput counts source bytes.

#include <mediacore/BlitPath.h>
#include <mediacore/RBitmap.h>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Two runners carry most of the comparisons: runBlit repeats RBitmap's blit between two bitmaps on
// a chosen path, and runPixman does the like with pixman images. Both fill their frames from fixed
// seeds before the timed loop, so repeated runs work on the same data. The width comes from the
// benchmark argument, while the height is fixed here. The memcpy yardstick has a loop of its own.
constexpr int32_t kHeight = 1080;

// Alphas of a sprite: mostly transparent or opaque, some edges between.
uint8_t spriteAlpha(std::mt19937& rng)
{
    // Of eight equally likely values, 0 to 2 give alpha 0, 3 to 5 give 255, and 6 or 7 draw
    // another random byte, so about a quarter of the pixels spread over the whole range.
    const uint32_t v = rng() % 8;
    return v < 3 ? 0 : v < 6 ? 255 : static_cast<uint8_t>(rng());
}

std::unique_ptr<RBitmap> frame(uint16_t id, int32_t w, uint32_t seed)
{
    auto b = std::make_unique<RBitmap>();
    GfxFormat f;
    f.setStdGfxFormat(id);
    b->setFormat(f);
    b->setBaseSize(MSPoint(w, kHeight));
    b->createMem();
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* line = b->getLineAdr(static_cast<uint32_t>(y), kChannelColor, 0);
        for (uint32_t i = 0; i < b->getLayout(kChannelColor).lineBytes; ++i)
            line[i] = static_cast<uint8_t>(rng());
        // The fourth byte of a 32-bit pixel is its alpha. The random fill would leave nearly every
        // pixel partly transparent, so the sprite mix overwrites it.
        if (id == 5) {
            for (int32_t x = 0; x < w; ++x)
                line[4 * x + 3] = spriteAlpha(rng);
        }
        if (b->getLayout(kChannelAlpha).planes) {
            uint8_t* alpha = b->getLineAdr(static_cast<uint32_t>(y), kChannelAlpha, 0);
            for (int32_t x = 0; x < w; ++x)
                alpha[x] = spriteAlpha(rng);
        }
    }
    return b;
}

// On false the error is already reported and the caller must return without entering the timed
// loop. Scalar runs set their path too, so that no run depends on the one chosen before it.
bool usePath(benchmark::State& state, BlitPath path)
{
    if (!setBlitPath(path)) {
        state.SkipWithError("no AVX2 on this CPU");
        return false;
    }
    return true;
}

void runBlit(benchmark::State& state, uint16_t from, uint16_t to, BlitPath path, uint32_t sourceBytes)
{
    if (!usePath(state, path))
        return;
    const auto w = static_cast<int32_t>(state.range(0));
    auto source = frame(from, w, 1);
    auto target = frame(to, w, 2);
    const MSRect all(0, 0, w, kHeight);
    for (auto _ : state) {
        target->blit(all, source.get(), all, 255, 0.0f);
        benchmark::DoNotOptimize(target->getMemPtr());
        benchmark::ClobberMemory();
    }
    // The 64-bit factor comes first to keep the product from overflowing: a 32-bit frame 1920 wide
    // has 8,294,400 bytes, and 259 of them exceed the range of int32_t.
    state.SetBytesProcessed(int64_t(state.iterations()) * w * kHeight * sourceBytes);
}

// A pixman image over separate pixel memory of the given bits per pixel.
struct PixmanFrame {
    std::vector<uint32_t> pixels;
    pixman_image_t* image = nullptr;
    PixmanFrame(pixman_format_code_t format, int32_t w, int32_t bpp, uint32_t seed)
    {
        // Rounds a line up to whole 32-bit words, as pixman needs the stride: 5 pixels of 24 bits
        // take 15 bytes and get 16.
        const int32_t stride = (w * bpp / 8 + 3) / 4 * 4;
        pixels.resize(size_t(stride / 4) * kHeight);
        std::mt19937 rng(seed);
        for (uint32_t& p : pixels)
            p = rng();
        image = pixman_image_create_bits(format, w, kHeight, pixels.data(), stride);
    }
    // The pixman image points into pixels without copying them, so pixels must not be resized
    // afterwards. A copied frame would share the image and release it twice.
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;
    ~PixmanFrame() { pixman_image_unref(image); }
};

void runPixman(benchmark::State& state, pixman_format_code_t source, int32_t sourceBpp, pixman_format_code_t target,
               int32_t targetBpp, bool mask)
{
    const auto w = static_cast<int32_t>(state.range(0));
    PixmanFrame src(source, w, sourceBpp, 1);
    PixmanFrame dst(target, w, targetBpp, 2);
    std::unique_ptr<PixmanFrame> alpha;
    // A 5-6-5 source has no alpha and counts as opaque, so the mask alone decides how much of it
    // shows. The sprite mix replaces the mask's first random fill.
    if (mask) {
        alpha = std::make_unique<PixmanFrame>(PIXMAN_a8, w, 8, 3);
        std::mt19937 rng(4);
        auto* bytes = reinterpret_cast<uint8_t*>(alpha->pixels.data());
        for (size_t i = 0; i < alpha->pixels.size() * 4; ++i)
            bytes[i] = spriteAlpha(rng);
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, alpha ? alpha->image : nullptr, dst.image, 0, 0, 0, 0, 0,
                                 0, w, kHeight);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * kHeight * (sourceBpp / 8));
}

void CopyFrame32_Kulisse(benchmark::State& state)
{
    runBlit(state, 5, 5, BlitPath::Scalar, 4);
}
BENCHMARK(CopyFrame32_Kulisse)->Arg(1920);

void CopyFrame32_YardstickMemcpy(benchmark::State& state)
{
    const auto w = static_cast<int32_t>(state.range(0));
    const size_t bytes = size_t(w) * kHeight * 4;
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(CopyFrame32_YardstickMemcpy)->Arg(1920);

void BlendOnto565_KulisseScalar(benchmark::State& state)
{
    runBlit(state, 5, 6, BlitPath::Scalar, 4);
}
BENCHMARK(BlendOnto565_KulisseScalar)->Arg(1920);

void BlendOnto565_KulisseAvx2(benchmark::State& state)
{
    runBlit(state, 5, 6, BlitPath::Avx2, 4);
}
BENCHMARK(BlendOnto565_KulisseAvx2)->Arg(1920);

void BlendOnto565_YardstickPixman(benchmark::State& state)
{
    // pixman names channels from the highest bits down, so on a little-endian machine these bytes
    // lie red, green, blue, alpha, with alpha fourth as in frame().
    runPixman(state, PIXMAN_a8b8g8r8, 32, PIXMAN_r5g6b5, 16, false);
}
BENCHMARK(BlendOnto565_YardstickPixman)->Arg(1920);

void BlendOnto24_KulisseScalar(benchmark::State& state)
{
    runBlit(state, 5, 4, BlitPath::Scalar, 4);
}
BENCHMARK(BlendOnto24_KulisseScalar)->Arg(1920);

void BlendOnto24_KulisseAvx2(benchmark::State& state)
{
    runBlit(state, 5, 4, BlitPath::Avx2, 4);
}
BENCHMARK(BlendOnto24_KulisseAvx2)->Arg(1920);

void BlendOnto24_YardstickPixman(benchmark::State& state)
{
    runPixman(state, PIXMAN_a8b8g8r8, 32, PIXMAN_b8g8r8, 24, false);
}
BENCHMARK(BlendOnto24_YardstickPixman)->Arg(1920);

void SpriteOnto565_KulisseScalar(benchmark::State& state)
{
    // The 2 counts colour bytes only. The alpha plane's byte per pixel is left out, just as
    // runPixman leaves out its mask, so the two throughputs compare.
    runBlit(state, 7, 6, BlitPath::Scalar, 2);
}
BENCHMARK(SpriteOnto565_KulisseScalar)->Arg(1920);

void SpriteOnto565_KulisseAvx2(benchmark::State& state)
{
    runBlit(state, 7, 6, BlitPath::Avx2, 2);
}
BENCHMARK(SpriteOnto565_KulisseAvx2)->Arg(1920);

void SpriteOnto565_YardstickPixman(benchmark::State& state)
{
    runPixman(state, PIXMAN_r5g6b5, 16, PIXMAN_r5g6b5, 16, true);
}
BENCHMARK(SpriteOnto565_YardstickPixman)->Arg(1920);

} // namespace
