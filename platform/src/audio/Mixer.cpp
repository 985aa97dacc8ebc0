/*
 * Sums the playing voices into a 32-bit block and saturates it into the output, chunk by chunk.
 * Sound buffers go through mixVoice, which copies straight when the formats agree and otherwise
 * interpolates in addFrames; stream voices mix themselves. Positions are kept in the voices, so
 * each call carries on where the last one stopped. The caller holds the mixer's lock throughout.
 */
#include "Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {

template <int Bytes>
int32_t sampleAt(const Voice& voice, uint32_t index)
{
    // Maps 128 to 0, 0 to -32768 and 255 to 32512.
    if constexpr (Bytes == 1)
        return (int32_t{voice.bytes()[index]} - 128) * 256;
    else
        return voice.storage.data()[index];
}

int32_t interpolate(int32_t a, int32_t b, uint32_t fraction)
{
    // The product needs 64 bits, as the difference and the fraction can each reach 65535. Halfway
    // from 100 to 200, fraction 0x8000 gives 150.
    return a + static_cast<int32_t>((int64_t{b - a} * fraction) >> 16);
}

// Output frames from the voice's position until `frames` are done or the
// buffer ends, by the interpolation rule of the header.
template <int Bytes, int Channels>
uint32_t addFrames(Voice& voice, int32_t* acc, uint32_t frames)
{
    // The position lives in locals: the stores into acc could otherwise
    // alias the voice's fields and force a reload on every frame.
    uint32_t frame = voice.frame;
    uint32_t fraction = voice.fraction;
    const uint32_t count = voice.frames;
    const uint32_t step = voice.step;
    const int32_t gain = voice.gain;
    const bool looping = voice.looping;
    uint32_t done = 0;
    for (; done < frames && frame < count; ++done) {
        uint32_t next = frame + 1;
        if (next >= count)
            next = looping ? 0 : frame;
        const uint32_t a = frame * Channels;
        const uint32_t b = next * Channels;
        const int32_t left = interpolate(sampleAt<Bytes>(voice, a), sampleAt<Bytes>(voice, b), fraction);
        const int32_t right = Channels == 1 ? left
                                            : interpolate(sampleAt<Bytes>(voice, a + Channels - 1),
                                                          sampleAt<Bytes>(voice, b + Channels - 1), fraction);
        acc[2 * done] += applyGain(left, gain);
        acc[2 * done + 1] += applyGain(right, gain);
        // The whole part of the sum moves the frame and the rest is kept: with step 0x8000, each
        // source frame serves two output frames.
        const uint32_t position = fraction + step;
        frame += position >> 16;
        fraction = position & 0xFFFF;
    }
    voice.frame = frame;
    voice.fraction = fraction;
    // Fewer than asked for when the buffer ended first; mixVoice then wraps or stops the voice.
    return done;
}

// Chooses the format once per run, so the loop has no format tests per sample.
uint32_t addFramesOfAnyFormat(Voice& voice, int32_t* acc, uint32_t frames)
{
    if (voice.bytesPerSample == 1)
        return voice.channels == 1 ? addFrames<1, 1>(voice, acc, frames) : addFrames<1, 2>(voice, acc, frames);
    return voice.channels == 1 ? addFrames<2, 1>(voice, acc, frames) : addFrames<2, 2>(voice, acc, frames);
}

} // namespace

int32_t gainOfVolume(int32_t centibels)
{
    if (centibels >= 0)
        return kUnityGain;
    if (centibels <= -10000)
        return 0;
    // For example, -600 gives 65536 * 10^-0.3, rounded to 32846, about half the amplitude.
    return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, centibels / 2000.0)));
}

void Mixer::add(Voice* voice)
{
    // Widened to 64 bits because rates from 65536 up would overflow in the shift. A 22050 Hz voice
    // on a 44100 Hz device gets step 0x8000.
    voice->step = static_cast<uint32_t>((uint64_t{voice->rate} << 16) / m_deviceRate);
    m_voices.push_back(voice);
}

void Mixer::remove(Voice* voice) { std::erase(m_voices, voice); }

void Mixer::remove(StreamVoice* voice) { std::erase(m_streams, voice); }

bool Mixer::anyPlaying() const
{
    return std::any_of(m_voices.begin(), m_voices.end(), [](const Voice* v) { return v->playing; }) ||
           std::any_of(m_streams.begin(), m_streams.end(), [](const StreamVoice* v) { return v->playing; });
}

void Mixer::mix(int16_t* out, uint32_t frames, const MixKernels& kernels)
{
    while (frames > 0) {
        // The sum block holds 1024 stereo frames, so 2500 frames are mixed as 1024, 1024 and 452.
        const uint32_t n = std::min(frames, kChunkFrames);
        std::fill_n(m_acc.data(), 2 * n, 0);
        for (Voice* voice : m_voices) {
            if (voice->playing)
                mixVoice(*voice, m_acc.data(), n, kernels);
        }
        for (StreamVoice* voice : m_streams) {
            if (voice->playing)
                voice->mixInto(m_acc.data(), n, kernels);
        }
        // Clamping waits until the voices are summed, so a loud voice can still be offset by
        // another of opposite sign.
        kernels.saturate(m_acc.data(), out, 2 * size_t{n});
        out += 2 * size_t{n};
        frames -= n;
    }
}

void Mixer::mixVoice(Voice& voice, int32_t* acc, uint32_t frames, const MixKernels& kernels)
{
    uint32_t done = 0;
    // A looping voice shorter than the chunk passes through here several times.
    while (done < frames && voice.playing) {
        // A buffer smaller than one frame has nothing to play, and the modulo below would divide
        // by zero.
        if (voice.frames == 0) {
            voice.playing = false;
            break;
        }
        if (voice.step == kUnitStep && voice.fraction == 0 && voice.channels == 2 && voice.bytesPerSample == 2) {
            // Stereo 16-bit at the device rate: one straight run of samples.
            const uint32_t run = std::min(frames - done, voice.frames - voice.frame);
            kernels.addSamples(voice.storage.data() + 2 * size_t{voice.frame}, acc + 2 * size_t{done}, 2 * size_t{run},
                               voice.gain);
            voice.frame += run;
            done += run;
        } else {
            done += addFramesOfAnyFormat(voice, acc + 2 * size_t{done}, frames - done);
        }
        if (voice.frame >= voice.frames) {
            if (voice.looping) {
                // A step above one frame can overshoot the end; the modulo keeps the excess, so
                // frame 103 of 100 continues at 3.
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
