// The registry of synthetic test streams and the source that plays one.

#include "FrameSource.h"

#include <map>
#include <mutex>

namespace platform::detail {
namespace {

// The streams by name. Whoever touches the map holds the lock for as long as an iterator or
// reference into it is in use.
struct Registry {
    std::mutex lock;
    std::map<std::string, TestVideoStream> streams;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// A colour 0x00BBGGRR in a 16-bit format given by its masks (5-6-5 or 5-5-5).
uint16_t pack16(COLORREF colour, const DDPIXELFORMAT& format)
{
    const uint32_t r = colour & 0xFF;
    const uint32_t g = (colour >> 8) & 0xFF;
    const uint32_t b = (colour >> 16) & 0xFF;
    // Only the red mask tells the two layouts apart; any other mask is packed as 5-5-5. Colour
    // 0x000080FF (red 255, green 128, blue 0) becomes 0xFC00 in 5-6-5 and 0x7E00 in 5-5-5.
    if (format.dwRBitMask == 0xF800)
        return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// Plays a stream whose frames are single colours. It owns its copy of the description, and start()
// has to set the format before take() packs a colour with it.
class TestSource final : public FrameSource {
public:
    explicit TestSource(TestVideoStream stream) : m_stream(std::move(stream)) {}

    int32_t width() const override { return m_stream.width; }
    int32_t height() const override { return m_stream.height; }
    DDPIXELFORMAT nativeFormat() const override { return m_stream.native; }
    bool accepts(const DDPIXELFORMAT& format) const override
    {
        for (const DDPIXELFORMAT& accepted : m_stream.accepted) {
            if (sameFormat(accepted, format))
                return true;
        }
        return false;
    }
    int32_t frameCount() const override { return static_cast<int32_t>(m_stream.frames.size()); }
    int32_t framesPerSecond() const override { return m_stream.framesPerSecond; }
    void start(const DDPIXELFORMAT& format) override { m_format = format; }
    // Every frame is at hand at once: seeking needs nothing.
    void seek(int32_t, int64_t) override {}
    int32_t take(int32_t due, int32_t, uint8_t* pixels, int32_t pitch) override
    {
        // The index is not checked here. StreamCore asks only for frames above the last one taken,
        // which is at least -1, and not beyond lastFrame(), so it stays within the list.
        const uint16_t value = pack16(m_stream.frames[static_cast<size_t>(due)], m_format);
        for (int32_t y = 0; y < m_stream.height; ++y) {
            // The pitch counts bytes, so the row is found in bytes before the cast to 16-bit
            // pixels.
            auto* row = reinterpret_cast<uint16_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
            std::fill(row, row + m_stream.width, value);
        }
        return due;
    }

private:
    TestVideoStream m_stream;
    DDPIXELFORMAT m_format{};
};

} // namespace

std::unique_ptr<FrameSource> openTestStream(const std::string& name)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const auto found = r.streams.find(name);
    if (found == r.streams.end())
        return nullptr;
    // Copies the description while the lock is held, so clearing or replacing the entry later does
    // not disturb a source already open.
    return std::make_unique<TestSource>(found->second);
}

bool sameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b)
{
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
           a.dwBBitMask == b.dwBBitMask;
}

} // namespace platform::detail

namespace platform {

void addTestVideoStream(const std::string& name, TestVideoStream stream)
{
    detail::Registry& r = detail::registry();
    std::lock_guard guard(r.lock);
    // A name already registered gets the new stream in place of the old one.
    r.streams[name] = std::move(stream);
}

void clearTestVideoStreams()
{
    detail::Registry& r = detail::registry();
    std::lock_guard guard(r.lock);
    r.streams.clear();
}

} // namespace platform
