// What a multimedia stream reads its frames from: a synthetic test stream or
// a decoded file. Frame i of a source is due at i / framesPerSecond seconds.
// A file's sound plays on a stream voice of the sound device; a source
// without sound keeps the sound calls' defaults.
#pragma once

#include <platform/DirectShow.h>

#include <memory>
#include <string>

namespace platform::detail {

constexpr int64_t kMediaUnitsPerSecond = 10'000'000;

class FrameSource {
public:
    virtual ~FrameSource() = default;

    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // The format the source delivers without conversion.
    virtual DDPIXELFORMAT nativeFormat() const = 0;
    virtual bool accepts(const DDPIXELFORMAT& format) const = 0;
    // Known exactly once the whole source was read, estimated before.
    virtual int32_t frameCount() const = 0;
    virtual int32_t framesPerSecond() const = 0;
    // Frames are delivered in `format` from now on (one of the accepted or
    // the native format).
    virtual void start(const DDPIXELFORMAT& format) = 0;
    // Delivers from frame `index` on, and the sound from the media time
    // `position` on.
    virtual void seek(int32_t index, int64_t position) = 0;
    // Writes the newest available frame up to `due` and after `after` into
    // `pixels` (rows `pitch` bytes apart); its index, or -1 when there is none.
    virtual int32_t take(int32_t due, int32_t after, uint8_t* pixels, int32_t pitch) = 0;

    // The sound plays while the stream runs.
    virtual void setRunning(bool) {}
    // Hundredths of a decibel, -10000 (silent) to 0.
    virtual void setVolume(int32_t) {}
    // No sound beyond the media time `position` (-1: the sound's own end).
    virtual void setSoundEnd(int64_t) {}
    // Everything of the sound up to its end has played.
    virtual bool soundDrained() { return true; }
    // Under the manual clock, waits (within a real-time bound) until the
    // sound is decoded beyond the media time `position`, or to its end.
    virtual void awaitSound(int64_t) {}
};

// The test stream registered under exactly `name`, or null.
std::unique_ptr<FrameSource> openTestStream(const std::string& name);

// A video file at the Linux path `path`, or null with `error` set to the
// stream code of the failure (which is logged).
// With `sound`, its sound is played too.
std::unique_ptr<FrameSource> openFileSource(const std::string& path, bool sound, HRESULT& error);

bool sameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b);

} // namespace platform::detail
