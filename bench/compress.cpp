// The bit-stream compressor beside zlib (compress2 at level 1, uncompress) on
// the same buffers: 1 MiB of image-like 16-bit pixels (smooth gradients with
// a little seeded noise, as a 512x1024 RGB565 picture) and 1 MiB of seeded
// random bytes.

#include <corelib/Compressor.h>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Takes one of two fixed 1 MiB buffers from input(), chosen by the benchmark's argument, and times
// packing or unpacking it with Compressor or zlib. The unpacking benchmarks pack once before their
// loop, so only the reverse direction is timed. All of them finish in setLabel, which counts
// throughput in unpacked bytes and shows the packed share as a label, so both libraries read on
// one scale.
constexpr size_t kSize = 1 << 20;

// Steps each channel slowly, so neighbouring pixels mostly repeat. Pixel 8232 has x = 40 and y =
// 16, giving r = 2 (3 when the noise hits), g = 1 and b = 1: 0x1021 without noise, stored low byte
// first as 0x21, 0x10.
std::vector<unsigned char> imageLike()
{
    std::mt19937 random(42);
    std::vector<unsigned char> out(kSize);
    for (size_t i = 0; i < kSize / 2; ++i) {
        const unsigned x = i % 512, y = static_cast<unsigned>(i / 512);
        // In the last 16 columns x / 16 is already 31, so a noise hit there wraps red to 0.
        const unsigned r = (x / 16 + (random() % 3 == 0)) & 31;
        const unsigned g = (y / 16) & 63;
        const unsigned b = ((x + y) / 32) & 31;
        const auto pixel = static_cast<uint16_t>(r << 11 | g << 5 | b);
        out[2 * i] = static_cast<unsigned char>(pixel);
        out[2 * i + 1] = static_cast<unsigned char>(pixel >> 8);
    }
    return out;
}

std::vector<unsigned char> randomBytes()
{
    std::mt19937 random(7);
    std::vector<unsigned char> out(kSize);
    for (auto& b : out)
        b = static_cast<unsigned char>(random());
    return out;
}

const std::vector<unsigned char>& input(int which)
{
    // Both buffers are built on the first call, whichever is asked for, and reused afterwards.
    // Callers fetch their input before the loop, so this cost is not timed.
    static const std::vector<unsigned char> image = imageLike();
    static const std::vector<unsigned char> noise = randomBytes();
    return which == 0 ? image : noise;
}

void setLabel(benchmark::State& state, size_t packed)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
    // A packed size of 524288 gives 0.5; a value above 1 means the data grew.
    state.SetLabel((state.range(0) == 0 ? "image16 ratio " : "random ratio ")
                   + std::to_string(static_cast<double>(packed) / kSize));
}

void Compress_KulisseZnBit(benchmark::State& state)
{
    const auto& data = input(static_cast<int>(state.range(0)));
    int32_t packed = 0;
    for (auto _ : state) {
        // A new object per iteration puts its construction and destruction inside the timing.
        Compressor c;
        c.compressZnBit(data.data(), static_cast<int32_t>(data.size()));
        packed = c.getLen();
        benchmark::DoNotOptimize(c.getMemPtr());
    }
    setLabel(state, static_cast<size_t>(packed));
}

void Compress_KulisseZnBitDiff2(benchmark::State& state)
{
    const auto& data = input(static_cast<int>(state.range(0)));
    int32_t packed = 0;
    for (auto _ : state) {
        Compressor c;
        c.compressZnBitDiff2(data.data(), static_cast<int32_t>(data.size()));
        packed = c.getLen();
        benchmark::DoNotOptimize(c.getMemPtr());
    }
    setLabel(state, static_cast<size_t>(packed));
}

void Compress_YardstickZlib(benchmark::State& state)
{
    const auto& data = input(static_cast<int>(state.range(0)));
    std::vector<unsigned char> out(compressBound(data.size()));
    uLongf packed = 0;
    for (auto _ : state) {
        // compress2 reads the buffer's capacity from packed and overwrites it with the result's
        // length, so it must be reset before each call.
        packed = out.size();
        compress2(out.data(), &packed, data.data(), data.size(), 1);
        benchmark::DoNotOptimize(out.data());
    }
    setLabel(state, packed);
}

void Decompress_KulisseZnBit(benchmark::State& state)
{
    const auto& data = input(static_cast<int>(state.range(0)));
    Compressor packer;
    packer.compressZnBit(data.data(), static_cast<int32_t>(data.size()));
    for (auto _ : state) {
        Compressor c;
        if (!c.decompressZnBit(packer.getMemPtr(), packer.getLen()))
            state.SkipWithError("corrupt");
        benchmark::DoNotOptimize(c.getMemPtr());
    }
    setLabel(state, static_cast<size_t>(packer.getLen()));
}

void Decompress_YardstickZlib(benchmark::State& state)
{
    const auto& data = input(static_cast<int>(state.range(0)));
    std::vector<unsigned char> packed(compressBound(data.size()));
    uLongf packedLen = packed.size();
    compress2(packed.data(), &packedLen, data.data(), data.size(), 1);
    std::vector<unsigned char> out(data.size());
    for (auto _ : state) {
        // Capacity going in, unpacked length coming out, hence set anew each time.
        uLongf outLen = out.size();
        if (uncompress(out.data(), &outLen, packed.data(), packedLen) != Z_OK)
            state.SkipWithError("corrupt");
        benchmark::DoNotOptimize(out.data());
    }
    setLabel(state, packedLen);
}

} // namespace

BENCHMARK(Compress_KulisseZnBit)->Arg(0)->Arg(1);
BENCHMARK(Compress_KulisseZnBitDiff2)->Arg(0)->Arg(1);
BENCHMARK(Compress_YardstickZlib)->Arg(0)->Arg(1);
BENCHMARK(Decompress_KulisseZnBit)->Arg(0)->Arg(1);
BENCHMARK(Decompress_YardstickZlib)->Arg(0)->Arg(1);
