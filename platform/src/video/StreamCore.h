// The state a multimedia stream shares with its video stream and sample:
// the source, the format set, the media clock, the sound's volume and the
// end-of-stream event. The sound runs and stops, seeks and ends with the
// picture.
#pragma once

#include "FrameSource.h"

#include <platform/DirectShow.h>

#include <memory>

namespace platform::detail {

class StreamCore {
public:
    StreamCore();
    ~StreamCore();
    StreamCore(const StreamCore&) = delete;
    StreamCore& operator=(const StreamCore&) = delete;

    std::unique_ptr<FrameSource> source;
    PCom<IDirectDraw7> directDraw;  // hosts the sample's surface
    DDPIXELFORMAT format{};         // what the sample's surface holds
    bool sound = false;             // the sound is wanted (an audio stream was added)

    HANDLE endEvent() const { return m_endEvent; }
    bool running() const { return m_running; }
    void run();
    void stop();

    // The media time: frozen while stopped, else the position at RUN plus
    // the ticks since; never beyond the stop position.
    int64_t mediaTime() const;
    int64_t duration() const;
    int64_t stopPosition() const { return m_stop < 0 ? duration() : m_stop; }
    void seek(int64_t position);
    void setStop(int64_t position);
    // Hundredths of a decibel; kept for a source opened later.
    void setVolume(int32_t centibels);
    // Gives a newly opened source its volume.
    void adopt(std::unique_ptr<FrameSource> opened);

    // Under the manual clock, waits until the sound due now is decoded.
    void awaitSound() { source->awaitSound(mediaTime()); }
    // Copies the newest frame due now and not yet taken into the surface's
    // pixels; false when there is none.
    bool takeDueFrame(uint8_t* pixels, int32_t pitch);
    // Signals the end once the last frame before the stop position was
    // taken and the sound has drained.
    void signalEndWhenDone();
    // A frame is due that was not taken yet.
    bool frameDue() const { return dueFrame() > m_taken; }

private:
    int64_t clamp(int64_t position) const;
    int32_t lastFrame() const;
    int32_t dueFrame() const;

    HANDLE m_endEvent = nullptr;
    bool m_running = false;
    int64_t m_position = 0;
    DWORD m_runTick = 0;
    int64_t m_stop = -1;  // -1: the end of the stream
    int32_t m_taken = -1;
    int32_t m_volume = 0;
};

} // namespace platform::detail
