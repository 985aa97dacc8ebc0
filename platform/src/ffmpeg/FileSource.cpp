// Video files through FFmpeg: the file is opened and checked on the calling
// thread; then one worker demuxes and decodes ahead into a ring of four
// frames, each converted by libswscale to the stream's 16-bit format. The
// worker sleeps while the ring is full; a seek flushes the ring and restarts
// it from the key frame before the target, dropping the frames before it.

#include "../video/FrameSource.h"

#include <platform/Clock.h>
#include <platform/Diagnostics.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::detail {
namespace {

constexpr size_t kRingFrames = 4;
constexpr int32_t kMaxSide = 4096;
// Under the manual clock a frame due is waited for, at most this long.
constexpr auto kManualWait = std::chrono::seconds(5);

struct InputCloser {
    void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct CodecFreer {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;

constexpr DDPIXELFORMAT kRgb565{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
constexpr DDPIXELFORMAT kRgb555{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0};
constexpr DDPIXELFORMAT kRgb24{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0};

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

std::unique_ptr<FrameSource> fail(HRESULT code, const std::string& path, const std::string& why, HRESULT& error)
{
    printWarning("video: \"%s\": %s", path.c_str(), why.c_str());
    error = code;
    return nullptr;
}

// Moves the demuxer to a key frame at or before `target` (stream time). In
// program streams and streams without an index a search by time may land on
// a later key frame, so their start is sought by byte.
void rewindTo(AVFormatContext* input, int streamIndex, int64_t target, int64_t start)
{
    const bool inexact = (input->iformat->flags & AVFMT_TS_DISCONT) != 0 ||
                         avformat_index_get_entries_count(input->streams[streamIndex]) == 0;
    if (target <= start && inexact && avformat_seek_file(input, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE) >= 0)
        return;
    avformat_seek_file(input, streamIndex, INT64_MIN, target, target, 0);
}

struct Decoded {
    int32_t index = -1;
    std::vector<uint8_t> pixels;  // rows of width x 2 bytes
};

class FileSource final : public FrameSource {
public:
    FileSource(Input input, Codec codec, int streamIndex, int64_t origin, int32_t framesPerSecond,
               int32_t frameCount)
        : m_input(std::move(input)), m_codec(std::move(codec)), m_streamIndex(streamIndex), m_origin(origin),
          m_framesPerSecond(framesPerSecond), m_frameCount(frameCount)
    {
    }

    ~FileSource() override
    {
        {
            std::lock_guard guard(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable())
            m_worker.join();
    }

    int32_t width() const override { return m_codec->width; }
    int32_t height() const override { return m_codec->height; }
    DDPIXELFORMAT nativeFormat() const override
    {
        if (m_codec->pix_fmt == AV_PIX_FMT_RGB565LE)
            return kRgb565;
        if (m_codec->pix_fmt == AV_PIX_FMT_RGB555LE)
            return kRgb555;
        return kRgb24;
    }
    bool accepts(const DDPIXELFORMAT& format) const override
    {
        return sameFormat(format, kRgb565) || sameFormat(format, kRgb555);
    }
    int32_t frameCount() const override { return m_frameCount.load(); }
    int32_t framesPerSecond() const override { return m_framesPerSecond; }

    void start(const DDPIXELFORMAT& format) override
    {
        if (m_worker.joinable())
            return;
        m_output = sameFormat(format, kRgb555) ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB565LE;
        m_worker = std::thread([this] { decodeAhead(); });
    }

    void seek(int32_t index) override
    {
        {
            std::lock_guard guard(m_lock);
            m_seekTo = index;
            ++m_generation;
            recycleRing();
            m_ended = false;
        }
        m_wake.notify_all();
    }

    int32_t take(int32_t due, int32_t after, uint8_t* pixels, int32_t pitch) override
    {
        Decoded newest;
        {
            std::unique_lock guard(m_lock);
            const auto deadline = std::chrono::steady_clock::now() + kManualWait;
            for (;;) {
                while (!m_ring.empty() && m_ring.front().index <= due) {
                    if (newest.index >= 0)
                        m_spare.push_back(std::move(newest.pixels));
                    newest = std::move(m_ring.front());
                    m_ring.pop_front();
                }
                m_wake.notify_all();
                // Only the manual clock waits, so that a tick shows one exact frame.
                if (newest.index == due || m_ended || !m_ring.empty() || !manualClockEnabled() ||
                    m_wake.wait_until(guard, deadline) == std::cv_status::timeout)
                    break;
            }
        }
        if (newest.index <= after) {
            std::lock_guard guard(m_lock);
            m_spare.push_back(std::move(newest.pixels));
            return -1;
        }
        const size_t rowBytes = static_cast<size_t>(width()) * 2;
        for (int32_t y = 0; y < height(); ++y)
            std::memcpy(pixels + static_cast<ptrdiff_t>(y) * pitch, newest.pixels.data() + y * rowBytes, rowBytes);
        std::lock_guard guard(m_lock);
        m_spare.push_back(std::move(newest.pixels));
        return newest.index;
    }

private:
    // Under the lock.
    void recycleRing()
    {
        for (Decoded& frame : m_ring)
            m_spare.push_back(std::move(frame.pixels));
        m_ring.clear();
    }

    // The next decoded frame; false at the end of the file.
    bool decodeNext(AVPacket* packet, AVFrame* frame)
    {
        for (;;) {
            const int received = avcodec_receive_frame(m_codec.get(), frame);
            if (received == 0)
                return true;
            if (received != AVERROR(EAGAIN))
                return false;
            if (av_read_frame(m_input.get(), packet) < 0) {
                avcodec_send_packet(m_codec.get(), nullptr);  // drain what the decoder holds
                continue;
            }
            // A damaged packet is skipped; the decoder carries on with the next.
            if (packet->stream_index == m_streamIndex)
                avcodec_send_packet(m_codec.get(), packet);
            av_packet_unref(packet);
        }
    }

    int32_t frameIndex(const AVFrame* frame, int32_t previous) const
    {
        const int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return previous + 1;
        const AVStream* stream = m_input->streams[m_streamIndex];
        return static_cast<int32_t>(av_rescale_q_rnd(pts - m_origin, stream->time_base,
                                                     AVRational{1, m_framesPerSecond}, AV_ROUND_NEAR_INF));
    }

    void seekFile(int32_t index)
    {
        const AVStream* stream = m_input->streams[m_streamIndex];
        const int64_t target = m_origin + av_rescale_q(index, AVRational{1, m_framesPerSecond}, stream->time_base);
        rewindTo(m_input.get(), m_streamIndex, target, m_origin);
        avcodec_flush_buffers(m_codec.get());
    }

    void decodeAhead()
    {
        std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
        std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
        std::unique_ptr<SwsContext, ScalerFreer> scaler;
        uint64_t generation = 0;
        int32_t target = 0;
        int32_t last = -1;
        bool seekPending = false;
        for (;;) {
            std::vector<uint8_t> buffer;
            {
                std::unique_lock guard(m_lock);
                m_wake.wait(guard, [&] {
                    return m_quit || m_generation != generation || (m_ring.size() < kRingFrames && !m_ended);
                });
                if (m_quit)
                    return;
                if (m_generation != generation) {
                    generation = m_generation;
                    target = m_seekTo;
                    seekPending = true;
                }
                if (!m_spare.empty()) {
                    buffer = std::move(m_spare.back());
                    m_spare.pop_back();
                }
            }
            if (seekPending) {
                seekFile(target);
                last = target - 1;
                seekPending = false;
            }
            if (!packet || !frame || !decodeNext(packet.get(), frame.get())) {
                std::lock_guard guard(m_lock);
                if (generation == m_generation) {
                    m_ended = true;
                    if (last >= 0)
                        m_frameCount = last + 1;
                }
                m_wake.notify_all();
                continue;
            }
            const int32_t index = frameIndex(frame.get(), last);
            if (index < target) {
                av_frame_unref(frame.get());
                continue;
            }
            scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                              static_cast<AVPixelFormat>(frame->format), width(), height(),
                                              m_output, SWS_POINT, nullptr, nullptr, nullptr));
            const int rowBytes = width() * 2;
            buffer.resize(static_cast<size_t>(rowBytes) * static_cast<size_t>(height()));
            uint8_t* planes[4] = {buffer.data(), nullptr, nullptr, nullptr};
            int pitches[4] = {rowBytes, 0, 0, 0};
            if (scaler)
                sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, pitches);
            av_frame_unref(frame.get());
            last = index;
            std::lock_guard guard(m_lock);
            if (generation != m_generation) {
                m_spare.push_back(std::move(buffer));
                continue;
            }
            m_ring.push_back(Decoded{index, std::move(buffer)});
            m_wake.notify_all();
        }
    }

    Input m_input;
    Codec m_codec;
    const int m_streamIndex;
    const int64_t m_origin;  // the time of frame 0
    const int32_t m_framesPerSecond;
    std::atomic<int32_t> m_frameCount;
    AVPixelFormat m_output = AV_PIX_FMT_RGB565LE;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Decoded> m_ring;
    std::vector<std::vector<uint8_t>> m_spare;
    uint64_t m_generation = 1;  // the worker starts at 0: its first round seeks to m_seekTo
    int32_t m_seekTo = 0;
    bool m_ended = false;
    bool m_quit = false;
    std::thread m_worker;
};

// Where the video packets of a file begin and end (stream time), read
// without decoding; the file is rewound after. The first picture is frame 0
// even where the stream's start time is that of an earlier decoding stamp.
struct Extent {
    int64_t first = AV_NOPTS_VALUE;
    int64_t end = AV_NOPTS_VALUE;
};

Extent scanVideo(AVFormatContext* input, int streamIndex, int32_t framesPerSecond)
{
    const AVStream* stream = input->streams[streamIndex];
    const int64_t oneFrame = std::max<int64_t>(1, av_rescale_q(1, AVRational{1, framesPerSecond}, stream->time_base));
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    Extent extent;
    while (packet && av_read_frame(input, packet.get()) >= 0) {
        if (packet->stream_index == streamIndex && packet->pts != AV_NOPTS_VALUE) {
            extent.first = extent.first == AV_NOPTS_VALUE ? packet->pts : std::min(extent.first, packet->pts);
            extent.end = std::max(extent.end, packet->pts + (packet->duration > 0 ? packet->duration : oneFrame));
        }
        av_packet_unref(packet.get());
    }
    rewindTo(input, streamIndex, INT64_MIN, INT64_MIN);
    return extent;
}

} // namespace

std::unique_ptr<FrameSource> openFileSource(const std::string& path, HRESULT& error)
{
    // The results are checked and logged here; FFmpeg's own chatter is not wanted.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    AVFormatContext* opened = nullptr;
    int result = avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
    if (result < 0)
        return fail(result == AVERROR(ENOENT) ? HRESULT_FILE_NOT_FOUND : VFW_E_UNKNOWN_FILE_TYPE, path,
                    errorText(result), error);
    Input input(opened);
    if ((result = avformat_find_stream_info(input.get(), nullptr)) < 0)
        return fail(VFW_E_INVALID_FILE_FORMAT, path, errorText(result), error);
    const AVCodec* decoder = nullptr;
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (streamIndex < 0 || decoder == nullptr)
        return fail(VFW_E_NOT_FOUND, path, "no decodable video stream", error);
    AVStream* stream = input->streams[streamIndex];
    const AVCodecParameters* parameters = stream->codecpar;
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxSide ||
        parameters->height > kMaxSide)
        return fail(VFW_E_INVALID_FILE_FORMAT, path, "picture size out of range", error);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (static_cast<int>(i) != streamIndex)
            input->streams[i]->discard = AVDISCARD_ALL;
    }
    Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), parameters) < 0)
        return fail(E_OUTOFMEMORY, path, "no decoder context", error);
    codec->thread_count = 1;
    if ((result = avcodec_open2(codec.get(), decoder, nullptr)) < 0)
        return fail(VFW_E_UNSUPPORTED_STREAM, path, errorText(result), error);
    if (codec->width != parameters->width || codec->height != parameters->height)
        return fail(VFW_E_INVALID_FILE_FORMAT, path, "picture size changed", error);

    const AVRational rate = av_guess_frame_rate(input.get(), stream, nullptr);
    const int32_t framesPerSecond = rate.den > 0 ? static_cast<int32_t>((rate.num + rate.den / 2) / rate.den) : 0;
    if (framesPerSecond <= 0 || framesPerSecond > 1000)
        return fail(VFW_E_INVALID_FILE_FORMAT, path, "no frame rate", error);
    // The count the container states, else the packets' extent (stated
    // lengths often end at the last frame's start, or guess from the bit rate).
    int64_t frames = stream->nb_frames;
    Extent extent{stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time, AV_NOPTS_VALUE};
    if (frames <= 0) {
        extent = scanVideo(input.get(), streamIndex, framesPerSecond);
        if (extent.first == AV_NOPTS_VALUE)
            return fail(VFW_E_INVALID_FILE_FORMAT, path, "no video packets", error);
        frames = av_rescale_q_rnd(extent.end - extent.first, stream->time_base, AVRational{1, framesPerSecond},
                                  AV_ROUND_NEAR_INF);
    }
    if (frames <= 0 || frames > INT32_MAX)
        return fail(VFW_E_INVALID_FILE_FORMAT, path, "no length", error);
    return std::make_unique<FileSource>(std::move(input), std::move(codec), streamIndex, extent.first,
                                        framesPerSecond, static_cast<int32_t>(frames));
}

} // namespace platform::detail
