// The sound mixer and the Vorbis decoder beside their yardsticks, named
// <Work>_Kulisse<Variant> and <Work>_Yardstick<Tool>.
//
// Mix16Voices: 16 looping buffers of 44.1 kHz stereo 16-bit on the null
// device; each iteration advances the manual clock by one second and makes
// one call into the device, which mixes the 44100 frames due. Argument 0
// plays all at unity gain; argument 1 gives every voice its own volume and
// one of them 48 kHz (resampled). Rates count input samples (16 voices x 2
// channels x 44100 frames per iteration). The scalar variant switches the
// vector kernels off. Beside it: a plain loop summing the same 16 voices with
// saturation, and memcpy of the bytes the mix reads and writes, the bound
// that memory bandwidth sets.
//
// VorbisDecode: alarm-clock-elapsed.oga of sound-theme-freedesktop (6 s,
// 48 kHz stereo), decoded through the sound object's decoder over a disk
// file, beside libvorbisfile's ov_fopen and ov_read on the same file.

#include <mediacore/SoundDecoder.h>

#include <vaultfs/RDiskFile.h>

#include <platform/Audio.h>
#include <platform/Clock.h>
#include <platform/Drives.h>

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kVoices = 16;
constexpr uint32_t kFrames = 44100;
constexpr size_t kSamples = 2 * size_t{kFrames};
constexpr int64_t kInputSamples = int64_t{kVoices} * kSamples;

const std::vector<std::vector<int16_t>>& voiceSamples()
{
    static const std::vector<std::vector<int16_t>> voices = [] {
        std::mt19937 random(16);
        std::uniform_int_distribution<int> sample(-6000, 6000);
        std::vector<std::vector<int16_t>> made(kVoices, std::vector<int16_t>(kSamples));
        for (auto& voice : made)
            for (int16_t& s : voice)
                s = static_cast<int16_t>(sample(random));
        return made;
    }();
    return voices;
}

struct BufferRelease {
    void operator()(IDirectSoundBuffer* b) const { b->Release(); }
};
using Buffer = std::unique_ptr<IDirectSoundBuffer, BufferRelease>;

// The 16 playing voices; with `varied` each its own volume and the last at 48 kHz.
std::vector<Buffer> startVoices(bool varied)
{
    std::vector<Buffer> buffers;
    for (int v = 0; v < kVoices; ++v) {
        const DWORD rate = varied && v == kVoices - 1 ? 48000 : 44100;
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
        const std::vector<int16_t>& samples = voiceSamples()[v];
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0, static_cast<DWORD>(samples.size() * 2), 0, &format};
        IDirectSoundBuffer* raw = nullptr;
        if (FAILED(platform::audioDevice()->CreateSoundBuffer(&desc, &raw, nullptr)))
            std::abort();
        Buffer buffer(raw);
        LPVOID region = nullptr;
        DWORD bytes = 0;
        buffer->Lock(0, desc.dwBufferBytes, &region, &bytes, nullptr, nullptr, 0);
        std::memcpy(region, samples.data(), bytes);
        buffer->Unlock(region, bytes, nullptr, 0);
        if (varied)
            buffer->SetVolume(-150 * v);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        buffers.push_back(std::move(buffer));
    }
    return buffers;
}

void mixThroughTheDevice(benchmark::State& state)
{
    setenv("KULISSE_AUDIO", "null", 1);
    platform::enableManualClock(0);
    const std::vector<Buffer> buffers = startVoices(state.range(0) != 0);
    DWORD status = 0;
    for (auto _ : state) {
        platform::advanceClock(1000);
        buffers[0]->GetStatus(&status);
        benchmark::DoNotOptimize(status);
    }
    state.SetItemsProcessed(state.iterations() * kInputSamples);
    platform::disableManualClock();
}

void Mix16Voices_Kulisse(benchmark::State& state)
{
    unsetenv("KULISSE_SIMD");
    mixThroughTheDevice(state);
}
BENCHMARK(Mix16Voices_Kulisse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Mix16Voices_KulisseScalar(benchmark::State& state)
{
    setenv("KULISSE_SIMD", "off", 1);
    mixThroughTheDevice(state);
    unsetenv("KULISSE_SIMD");
}
BENCHMARK(Mix16Voices_KulisseScalar)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Mix16Voices_YardstickScalarLoop(benchmark::State& state)
{
    const auto& voices = voiceSamples();
    std::vector<int16_t> out(kSamples);
    for (auto _ : state) {
        for (size_t i = 0; i < kSamples; ++i) {
            int32_t sum = 0;
            for (int v = 0; v < kVoices; ++v)
                sum += voices[v][i];
            out[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kInputSamples);
}
BENCHMARK(Mix16Voices_YardstickScalarLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Mix16Voices_YardstickMemcpy(benchmark::State& state)
{
    const auto& voices = voiceSamples();
    std::vector<int16_t> out(kSamples);
    for (auto _ : state) {
        for (int v = 0; v < kVoices; ++v) {
            std::memcpy(out.data(), voices[v].data(), kSamples * sizeof(int16_t));
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kInputSamples);
}
BENCHMARK(Mix16Voices_YardstickMemcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

constexpr const char* kSoundFolder = "/usr/share/sounds/freedesktop/stereo";
constexpr const char* kSound = "alarm-clock-elapsed.oga";

void VorbisDecode_Kulisse(benchmark::State& state)
{
    if (!platform::addDrive('S', kSoundFolder, DRIVE_FIXED)) {
        state.SkipWithError("no drive for the sound folder");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        PRBasic<RDiskFile> file = new RDiskFile;
        DecodedSound sound;
        if (!file->open(MCString("S:\\alarm-clock-elapsed.oga"), RDiskFile::kModeRead) ||
            !decodeSound(file, sound)) {
            state.SkipWithError("sound-theme-freedesktop is not installed");
            return;
        }
        bytes = sound.samples.size();
        benchmark::DoNotOptimize(sound.samples.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(VorbisDecode_Kulisse)->Unit(benchmark::kMillisecond);

void VorbisDecode_YardstickVorbisfile(benchmark::State& state)
{
    const std::string path = std::string(kSoundFolder) + "/" + kSound;
    size_t bytes = 0;
    for (auto _ : state) {
        OggVorbis_File vf;
        if (ov_fopen(path.c_str(), &vf) != 0) {
            state.SkipWithError("sound-theme-freedesktop is not installed");
            return;
        }
        std::vector<char> samples(static_cast<size_t>(ov_pcm_total(&vf, 0)) * 2 * ov_info(&vf, 0)->channels);
        size_t filled = 0;
        int link = 0;
        while (filled < samples.size()) {
            const int room = static_cast<int>(std::min<size_t>(samples.size() - filled, 1 << 16));
            const long got = ov_read(&vf, samples.data() + filled, room, 0, 2, 1, &link);
            if (got <= 0)
                break;
            filled += static_cast<size_t>(got);
        }
        ov_clear(&vf);
        bytes = filled;
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(VorbisDecode_YardstickVorbisfile)->Unit(benchmark::kMillisecond);

} // namespace
