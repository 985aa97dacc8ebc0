/*
 * Keeps a stream voice registered with the device's mixer for as long as the object lives, and
 * passes the owner's controls to the voice under the lock that enter() returns.
 */
#include "AudioStream.h"

namespace platform::detail {

std::unique_ptr<AudioStream> AudioStream::open()
{
    AudioDevice* device = processAudioDevice();
    if (device == nullptr)
        return nullptr;
    return std::make_unique<AudioStream>(*device);
}

AudioStream::AudioStream(AudioDevice& device) : m_device(device), m_voice(device.mixer().deviceRate())
{
    const auto lock = m_device.enter();
    m_device.mixer().add(&m_voice);
}

AudioStream::~AudioStream()
{
    const auto lock = m_device.enter();
    // The mixer holds a bare pointer to the voice, so it has to go before the member is destroyed.
    m_device.mixer().remove(&m_voice);
}

void AudioStream::setPlaying(bool playing)
{
    const auto lock = m_device.enter();
    m_voice.playing = playing;
}

void AudioStream::setVolume(int32_t centibels)
{
    const auto lock = m_device.enter();
    m_voice.gain = gainOfVolume(centibels);
}

void AudioStream::flush()
{
    const auto lock = m_device.enter();
    m_voice.flush();
}

bool AudioStream::drained()
{
    const auto lock = m_device.enter();
    return m_voice.drained();
}

} // namespace platform::detail
