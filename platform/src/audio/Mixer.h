// The mixer both audio devices share: every sound buffer is a voice, every
// video's sound a stream voice (StreamVoice.h), and mix() adds the playing
// voices into interleaved 16-bit stereo at the device's rate. The device owns the mixer; its lock guards every voice, so
// the engine's buffer calls and a device's audio thread never meet inside one.
//
// A voice's play position is a frame index with a 16-bit fraction. Each
// output frame takes the voice's frame at the index and the next one (the
// first frame again for a looping voice, the same frame at the end of a
// one-shot voice) and interpolates a + (((b - a) * fraction) >> 16), then
// advances by step = floor(voice rate * 65536 / device rate). At the device
// rate the step is exactly one frame and the fraction stays 0, so the voice is
// copied exactly. Mono goes to both channels; 8-bit samples are centred at
// 128 and widened by 8 bits. Gains are applied per sample (MixKernels.h),
// the voices summed in 32 bits and the sum saturated to 16 bits. A one-shot
// voice stops at its end with its position back at 0; a looping one wraps.
#pragma once

#include "MixKernels.h"
#include "StreamVoice.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform::detail {

struct Voice {
    // The buffer's bytes. 16-bit samples are read in place, so the block is
    // kept as 16-bit words; 8-bit voices read it as bytes.
    std::vector<int16_t> storage;
    uint32_t size = 0;           // bytes
    uint16_t channels = 1;       // 1 or 2
    uint16_t bytesPerSample = 2; // 1 (unsigned) or 2 (signed little-endian)
    uint32_t rate = 0;
    uint32_t frames = 0;         // whole frames in data
    uint32_t frame = 0;          // play position
    uint32_t fraction = 0;       // of a frame, in 1/65536
    uint32_t step = 0;           // frames per output frame, 16.16; set by the mixer
    int32_t gain = kUnityGain;
    bool playing = false;
    bool looping = false;

    uint32_t blockAlign() const { return uint32_t{channels} * bytesPerSample; }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(storage.data()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(storage.data()); }
    // `n` bytes, each set to `fill`.
    void allocate(uint32_t n, uint8_t fill)
    {
        storage.assign((size_t{n} + 1) / 2, 0);
        size = n;
        std::memset(storage.data(), fill, storage.size() * 2);
    }
};

// The 16.16 gain of a volume in hundredths of a decibel, 10^(cB / 2000):
// exactly unity at 0 and silence at -10000.
int32_t gainOfVolume(int32_t centibels);

class Mixer {
public:
    static constexpr uint32_t kUnitStep = 0x10000;

    explicit Mixer(uint32_t deviceRate) : m_deviceRate(deviceRate) {}

    uint32_t deviceRate() const { return m_deviceRate; }
    std::mutex& mutex() { return m_mutex; }

    // Under the lock. The voice stays the caller's; remove it before it goes.
    void add(Voice* voice);
    void remove(Voice* voice);
    void add(StreamVoice* voice) { m_streams.push_back(voice); }
    void remove(StreamVoice* voice);
    bool anyPlaying() const;

    // Under the lock: mixes `frames` frames into `out` (2 samples a frame).
    void mix(int16_t* out, uint32_t frames) { mix(out, frames, mixKernels()); }
    void mix(int16_t* out, uint32_t frames, const MixKernels& kernels);

private:
    static constexpr uint32_t kChunkFrames = 1024;

    void mixVoice(Voice& voice, int32_t* acc, uint32_t frames, const MixKernels& kernels);

    const uint32_t m_deviceRate;
    std::mutex m_mutex;
    std::vector<Voice*> m_voices;
    std::vector<StreamVoice*> m_streams;
    std::vector<int32_t> m_acc = std::vector<int32_t>(2 * kChunkFrames);
};

} // namespace platform::detail
