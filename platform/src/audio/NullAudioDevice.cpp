/*
 * Turns elapsed platform-clock milliseconds into mixed frames. startRecording() and recorded()
 * both go through enter(), which takes the mixer's mutex and catches up before the caller changes
 * or reads state.
 */
#include "NullAudioDevice.h"

#include <platform/Clock.h>

#include <algorithm>

namespace platform::detail {

NullAudioDevice::NullAudioDevice() : AudioDevice(kRate), m_lastTick(GetTickCount()) {}

std::unique_lock<std::mutex> NullAudioDevice::enter()
{
    std::unique_lock lock(mixer().mutex());
    catchUp();
    return lock;
}

void NullAudioDevice::catchUp()
{
    const uint32_t now = GetTickCount();
    const int32_t elapsed = static_cast<int32_t>(now - m_lastTick);
    m_lastTick = now;
    if (elapsed <= 0)
        return;  // a clock set back (a test restarting the manual clock) mixes nothing
    // 1 ms gives 44100: 44 frames and a remainder of 100, so ten such calls mix 441 frames, not
    // 440.
    const uint64_t due = uint64_t(elapsed) * kRate + m_remainder;
    m_remainder = due % 1000;
    uint64_t frames = due / 1000;
    // The elapsed time is already used up here, so a voice started later is not mixed for the idle
    // span.
    if (!m_recording && !mixer().anyPlaying())
        return;
    constexpr uint64_t kStep = 4096;
    m_scratch.resize(2 * kStep);
    while (frames > 0) {
        const auto n = static_cast<uint32_t>(std::min(frames, kStep));
        mixer().mix(m_scratch.data(), n);
        if (m_recording)
            m_record.insert(m_record.end(), m_scratch.begin(), m_scratch.begin() + 2 * size_t{n});
        frames -= n;
    }
}

void NullAudioDevice::startRecording()
{
    const auto lock = enter();
    m_record.clear();
    m_recording = true;
}

std::vector<int16_t> NullAudioDevice::recorded()
{
    const auto lock = enter();
    return m_record;
}

} // namespace platform::detail
