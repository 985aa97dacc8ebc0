// The device of the headless back-end: no thread and no sound card. The
// platform clock drives it: every call into it first mixes exactly the
// frames due since the previous call, elapsed ms * 44100 / 1000 with the
// remainder carried, so on the manual clock what has played at a tick is
// exactly determined. While recording, the mixed frames are kept.
#pragma once

#include "AudioDevice.h"

#include <cstdint>
#include <vector>

namespace platform::detail {

class NullAudioDevice final : public AudioDevice {
public:
    static constexpr uint32_t kRate = 44100;

    NullAudioDevice();

    std::unique_lock<std::mutex> enter() override;

    void startRecording();
    std::vector<int16_t> recorded();

private:
    // Under the lock.
    void catchUp();

    uint32_t m_lastTick;
    uint64_t m_remainder = 0;  // of elapsed ms * 44100, below 1000
    bool m_recording = false;
    std::vector<int16_t> m_record;
    std::vector<int16_t> m_scratch;
};

} // namespace platform::detail
