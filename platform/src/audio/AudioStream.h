// A stream voice of the process's sound device, for a producer that decodes
// sound on its own thread (a video's decode worker). The producer calls
// write, finish and queued; the owner's thread controls the voice, each
// control call first letting the device catch up (the null device mixes
// what is due). Destroying it takes the voice out of the mixer.
#pragma once

#include "AudioDevice.h"
#include "StreamVoice.h"

#include <memory>

namespace platform::detail {

class AudioStream {
public:
    // Null when the process has no sound device.
    static std::unique_ptr<AudioStream> open();

    explicit AudioStream(AudioDevice& device);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Frames per second the voice is played at.
    uint32_t rate() const { return m_device.mixer().deviceRate(); }

    // The producer's thread.
    void write(const int16_t* samples, size_t frames) { m_voice.write(samples, frames); }
    void finish() { m_voice.finish(); }
    size_t queued() const { return m_voice.queued(); }

    // The owner's thread.
    void setPlaying(bool playing);
    // Hundredths of a decibel, -10000 (silent) to 0.
    void setVolume(int32_t centibels);
    void flush();
    bool drained();

private:
    AudioDevice& m_device;
    StreamVoice m_voice;
};

} // namespace platform::detail
