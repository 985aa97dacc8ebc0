#include "Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::detail {

namespace {

// One sample of a frame as 16-bit signed.
int32_t sampleAt(const Voice& voice, uint32_t frame, uint32_t channel)
{
    const uint8_t* p = voice.data.data() + size_t{frame} * voice.blockAlign() + size_t{channel} * voice.bytesPerSample;
    if (voice.bytesPerSample == 1)
        return (int32_t{p[0]} - 128) * 256;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t interpolate(int32_t a, int32_t b, uint32_t fraction)
{
    return a + static_cast<int32_t>((int64_t{b - a} * fraction) >> 16);
}

// Adds one output frame of the voice at its position.
void addFrame(const Voice& voice, int32_t* acc)
{
    uint32_t next = voice.frame + 1;
    if (next >= voice.frames)
        next = voice.looping ? 0 : voice.frame;
    const uint32_t right = voice.channels == 2 ? 1 : 0;
    const int32_t left = interpolate(sampleAt(voice, voice.frame, 0), sampleAt(voice, next, 0), voice.fraction);
    const int32_t other =
        interpolate(sampleAt(voice, voice.frame, right), sampleAt(voice, next, right), voice.fraction);
    acc[0] += applyGain(left, voice.gain);
    acc[1] += applyGain(other, voice.gain);
}

} // namespace

int32_t gainOfVolume(int32_t centibels)
{
    if (centibels >= 0)
        return kUnityGain;
    if (centibels <= -10000)
        return 0;
    return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, centibels / 2000.0)));
}

void Mixer::add(Voice* voice)
{
    voice->step = static_cast<uint32_t>((uint64_t{voice->rate} << 16) / m_deviceRate);
    m_voices.push_back(voice);
}

void Mixer::remove(Voice* voice) { std::erase(m_voices, voice); }

bool Mixer::anyPlaying() const
{
    return std::any_of(m_voices.begin(), m_voices.end(), [](const Voice* v) { return v->playing; });
}

void Mixer::mix(int16_t* out, uint32_t frames, const MixKernels& kernels)
{
    while (frames > 0) {
        const uint32_t n = std::min(frames, kChunkFrames);
        std::fill_n(m_acc.data(), 2 * n, 0);
        for (Voice* voice : m_voices) {
            if (voice->playing)
                mixVoice(*voice, m_acc.data(), n, kernels);
        }
        kernels.saturate(m_acc.data(), out, 2 * size_t{n});
        out += 2 * size_t{n};
        frames -= n;
    }
}

void Mixer::mixVoice(Voice& voice, int32_t* acc, uint32_t frames, const MixKernels& kernels)
{
    uint32_t done = 0;
    while (done < frames && voice.playing) {
        if (voice.frames == 0) {
            voice.playing = false;
            break;
        }
        if (voice.step == kUnitStep && voice.fraction == 0) {
            // At the device rate: a straight run up to the buffer's end.
            const uint32_t run = std::min(frames - done, voice.frames - voice.frame);
            if (voice.channels == 2 && voice.bytesPerSample == 2) {
                int16_t samples[2 * kChunkFrames];
                std::memcpy(samples, voice.data.data() + size_t{voice.frame} * 4, size_t{run} * 4);
                kernels.addSamples(samples, acc + 2 * size_t{done}, 2 * size_t{run}, voice.gain);
                voice.frame += run;
            } else {
                for (uint32_t i = 0; i < run; ++i, ++voice.frame)
                    addFrame(voice, acc + 2 * size_t{done + i});
            }
            done += run;
        } else {
            for (; done < frames && voice.frame < voice.frames; ++done) {
                addFrame(voice, acc + 2 * size_t{done});
                const uint32_t position = voice.fraction + voice.step;
                voice.frame += position >> 16;
                voice.fraction = position & 0xFFFF;
            }
        }
        if (voice.frame >= voice.frames) {
            if (voice.looping) {
                voice.frame %= voice.frames;
            } else {
                voice.playing = false;
                voice.frame = 0;
                voice.fraction = 0;
            }
        }
    }
}

} // namespace platform::detail
