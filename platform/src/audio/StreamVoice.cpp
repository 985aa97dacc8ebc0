/*
 * Queues interleaved stereo samples from a producer and adds them to the mixer's accumulator.
 * mixInto() advances m_read and counts the frames it lacked in m_owed; the next write() pays that
 * debt first and then appends what fits.
 */
#include "StreamVoice.h"

#include <algorithm>

namespace platform::detail {

void StreamVoice::write(const int16_t* samples, size_t frames)
{
    const std::lock_guard guard(m_lock);
    const size_t owed = static_cast<size_t>(std::min<uint64_t>(m_owed, frames));
    m_owed -= owed;
    samples += 2 * owed;
    frames -= owed;
    // The inner min() keeps the unsigned subtraction from wrapping. With room for 100 frames, a
    // write of 150 keeps the first 100.
    frames = std::min(frames, m_capacity - std::min(m_capacity, queuedFrames()));
    // Waiting until half is taken means an erase moves no more samples than it drops.
    if (m_read > 0 && m_read >= m_samples.size() / 2) {
        // The taken half goes before the vector grows again.
        m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<ptrdiff_t>(m_read));
        m_read = 0;
    }
    m_samples.insert(m_samples.end(), samples, samples + 2 * frames);
}

void StreamVoice::finish()
{
    const std::lock_guard guard(m_lock);
    m_finished = true;
}

size_t StreamVoice::queued() const
{
    const std::lock_guard guard(m_lock);
    return queuedFrames();
}

void StreamVoice::flush()
{
    const std::lock_guard guard(m_lock);
    m_samples.clear();
    m_read = 0;
    m_owed = 0;
    m_finished = false;
}

bool StreamVoice::drained() const
{
    const std::lock_guard guard(m_lock);
    return m_finished && queuedFrames() == 0;
}

void StreamVoice::mixInto(int32_t* acc, uint32_t frames, const MixKernels& kernels)
{
    const std::lock_guard guard(m_lock);
    const size_t run = std::min<size_t>(frames, queuedFrames());
    kernels.addSamples(m_samples.data() + m_read, acc, 2 * run, gain);
    m_read += 2 * run;
    // After finish() a shortfall is the end of the stream, so no later frames have to be dropped
    // for it.
    if (!m_finished)
        m_owed += frames - run;
}

} // namespace platform::detail
