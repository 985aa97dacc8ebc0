// What a multimedia stream reads its frames from: a synthetic test stream
// today. Times are media time in 100 ns units.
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
    virtual int32_t frameCount() const = 0;
    virtual int32_t framesPerSecond() const = 0;
    // Writes frame `index` in `format` into `pixels` (rows `pitch` bytes apart).
    virtual void render(int32_t index, const DDPIXELFORMAT& format, uint8_t* pixels, int32_t pitch) = 0;
};

// The test stream registered under exactly `name`, or null.
std::unique_ptr<FrameSource> openTestStream(const std::string& name);

bool sameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b);

} // namespace platform::detail
