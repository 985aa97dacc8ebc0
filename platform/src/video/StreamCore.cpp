/*
 * Turns the system tick count into a media clock, and lets that clock decide which frame is due
 * and when the end event may be set. The position is a stored base plus the ticks since the last
 * run or seek, and the base alone while stopped. A source has to be adopted before running,
 * seeking or asking for frames, because the stream's length and frame rate come from it.
 */
#include "StreamCore.h"

#include <platform/Clock.h>
#include <platform/Event.h>

#include <algorithm>

namespace platform::detail {

StreamCore::StreamCore() : m_endEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}

StreamCore::~StreamCore()
{
    if (m_endEvent != nullptr)
        CloseHandle(m_endEvent);
}

void StreamCore::run()
{
    if (m_running)
        return;
    m_runTick = GetTickCount();
    m_running = true;
    source->setRunning(true);
}

void StreamCore::stop()
{
    // Must come before m_running is cleared: after that mediaTime() returns the old base, and the
    // time played since run() would be lost.
    m_position = mediaTime();
    m_running = false;
    source->setRunning(false);
}

int64_t StreamCore::mediaTime() const
{
    if (!m_running)
        return m_position;
    const DWORD elapsed = GetTickCount() - m_runTick;  // wraps with the clock
    return std::min(m_position + static_cast<int64_t>(elapsed) * 10'000, stopPosition());
}

int64_t StreamCore::duration() const
{
    return static_cast<int64_t>(source->frameCount()) * kMediaUnitsPerSecond / source->framesPerSecond();
}

int64_t StreamCore::clamp(int64_t position) const
{
    return std::clamp<int64_t>(position, 0, duration());
}

void StreamCore::seek(int64_t position)
{
    m_position = std::min(clamp(position), stopPosition());
    m_runTick = GetTickCount();
    // Forgets the frame taken, so a seek backwards or to the same frame delivers a picture again.
    m_taken = -1;
    source->seek(static_cast<int32_t>(m_position * source->framesPerSecond() / kMediaUnitsPerSecond), m_position);
    ResetEvent(m_endEvent);
}

void StreamCore::setStop(int64_t position)
{
    m_stop = clamp(position);
    m_position = std::min(m_position, m_stop);
    source->setSoundEnd(m_stop);
    ResetEvent(m_endEvent);
}

void StreamCore::setVolume(int32_t centibels)
{
    m_volume = centibels;
    if (source)
        source->setVolume(centibels);
}

void StreamCore::adopt(std::unique_ptr<FrameSource> opened)
{
    source = std::move(opened);
    source->setVolume(m_volume);
}

// Rounds up: at 25 frames per second a stop at 100 ms gives 2.5, hence 3 frames and last frame 2.
// A stop at 0 gives -1.
int32_t StreamCore::lastFrame() const
{
    const int64_t fps = source->framesPerSecond();
    // The frames that start before the stop position.
    const int64_t before = (stopPosition() * fps + kMediaUnitsPerSecond - 1) / kMediaUnitsPerSecond;
    return static_cast<int32_t>(std::min<int64_t>(before, source->frameCount())) - 1;
}

int32_t StreamCore::dueFrame() const
{
    const int32_t last = lastFrame();
    if (last < 0)
        return -1;
    const int64_t due = mediaTime() * source->framesPerSecond() / kMediaUnitsPerSecond;
    return static_cast<int32_t>(std::min<int64_t>(due, last));
}

bool StreamCore::takeDueFrame(uint8_t* pixels, int32_t pitch)
{
    const int32_t due = dueFrame();
    if (due <= m_taken)
        return false;
    const int32_t taken = source->take(due, m_taken, pixels, pitch);
    if (taken < 0)
        return false;
    m_taken = taken;
    return true;
}

void StreamCore::signalEndWhenDone()
{
    // The first test keeps the event unset while no frame was taken, even when lastFrame() is -1.
    if (m_taken >= 0 && m_taken >= lastFrame() && source->soundDrained())
        SetEvent(m_endEvent);
}

} // namespace platform::detail
