// What a multimedia stream reads its frames from: a synthetic test stream or
// a decoded file. Frame i of a source is due at i / framesPerSecond seconds.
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
    // Delivers from frame `index` on.
    virtual void seek(int32_t index) = 0;
    // Writes the newest available frame up to `due` and after `after` into
    // `pixels` (rows `pitch` bytes apart); its index, or -1 when there is none.
    virtual int32_t take(int32_t due, int32_t after, uint8_t* pixels, int32_t pitch) = 0;
};

// The test stream registered under exactly `name`, or null.
std::unique_ptr<FrameSource> openTestStream(const std::string& name);

// A video file at the Linux path `path`, or null with `error` set to the
// stream code of the failure (which is logged).
std::unique_ptr<FrameSource> openFileSource(const std::string& path, HRESULT& error);

bool sameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b);

} // namespace platform::detail
