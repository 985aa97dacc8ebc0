// A voice fed by a producer: 16-bit stereo frames at the device's rate that
// one thread queues and the mixer takes in order. The queue has its own
// lock, so the producer never takes the mixer's; the mixer takes it inside
// its own. `playing` and `gain` belong to the mixer's lock like a buffer
// voice's fields.
//
// A frame the mixer wants while the queue is empty and the producer has not
// finished plays as silence and is owed: as many of the next queued frames
// are dropped, so the voice keeps to the device's clock. Once the producer
// has finished and the queue is empty the voice is drained.
#pragma once

#include "MixKernels.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::detail {

class StreamVoice {
public:
    // The queue holds at most this much; frames beyond it are dropped.
    static constexpr uint32_t kMaxQueuedSeconds = 20;

    explicit StreamVoice(uint32_t rate) : m_capacity(size_t{rate} * kMaxQueuedSeconds) {}

    // The producer's side.
    void write(const int16_t* samples, size_t frames);
    void finish();
    size_t queued() const;

    // Under the mixer's lock.
    bool playing = false;
    int32_t gain = kUnityGain;
    // Forgets the queue, what is owed and the finish.
    void flush();
    bool drained() const;
    // acc[i] += the next 2 x `frames` samples at the gain.
    void mixInto(int32_t* acc, uint32_t frames, const MixKernels& kernels);

private:
    size_t queuedFrames() const { return (m_samples.size() - m_read) / 2; }

    const size_t m_capacity;  // frames
    mutable std::mutex m_lock;
    std::vector<int16_t> m_samples;  // interleaved; the queue starts at m_read
    size_t m_read = 0;
    uint64_t m_owed = 0;  // frames
    bool m_finished = false;
};

} // namespace platform::detail
