// Video files through FFmpeg: the file is opened and checked on the calling
// thread; then one worker demuxes and decodes ahead: the pictures into a
// ring of four frames, each converted by libswscale to the stream's 16-bit
// format, and, when the sound is wanted, the sound into its stream voice
// (AudioTrack.h). The worker sleeps while the ring is full and the voice
// holds half a second ahead of what has played; as the device drains the
// voice without telling anyone, the worker then looks again every few
// milliseconds. Video packets read for the sound while the ring is full
// wait in a bounded queue. A seek flushes the ring and the voice and
// restarts both from the key frame before the target, dropping what lies
// before it.

#include "../video/FrameSource.h"
#include "AudioTrack.h"
#include "Owners.h"

#include <platform/Clock.h>
#include <platform/Diagnostics.h>

extern "C" {
#include <libavutil/log.h>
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
// Video packets held while the sound is read ahead: at most this many, and
// no further packet once they pass this many bytes.
constexpr size_t kMaxHeldPackets = 256;
constexpr size_t kMaxHeldBytes = size_t{64} << 20;
constexpr int32_t kMaxSide = 4096;
// Under the manual clock a frame or sound due is waited for, at most this long.
constexpr auto kManualWait = std::chrono::seconds(5);
constexpr auto kSoundPoll = std::chrono::milliseconds(10);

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
               int32_t frameCount, std::unique_ptr<AudioTrack> audio)
        : m_input(std::move(input)), m_codec(std::move(codec)), m_streamIndex(streamIndex), m_origin(origin),
          m_framesPerSecond(framesPerSecond), m_frameCount(frameCount), m_audio(std::move(audio))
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

    void seek(int32_t index, int64_t position) override
    {
        {
            std::lock_guard guard(m_lock);
            m_seekTo = index;
            m_seekPosition = position;
            ++m_generation;
            recycleRing();
            m_ended = false;
            if (m_audio) {
                m_audio->voice().flush();
                m_soundTo = m_audio->frameAt(position);
                m_soundWanted = -1;
                m_soundDone = false;
            }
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

    void setRunning(bool running) override
    {
        if (m_audio)
            m_audio->voice().setPlaying(running);
    }

    void setVolume(int32_t centibels) override
    {
        if (m_audio)
            m_audio->voice().setVolume(centibels);
    }

    void setSoundEnd(int64_t position) override
    {
        std::lock_guard guard(m_lock);
        m_soundEnd = position;
    }

    bool soundDrained() override { return !m_audio || m_audio->voice().drained(); }

    // Waits for a frame beyond the position, or the end: then the voice,
    // mixed up to the position, is drained exactly when the sound has ended,
    // however far the worker has got.
    void awaitSound(int64_t position) override
    {
        if (!m_audio || !manualClockEnabled())
            return;
        std::unique_lock guard(m_lock);
        m_soundWanted = m_audio->frameAt(position);
        m_wake.notify_all();
        m_wake.wait_for(guard, kManualWait, [&] { return m_soundDone || m_soundTo > m_soundWanted; });
    }

private:
    enum class Work { None, Picture, Sound };

    // Under the lock.
    void recycleRing()
    {
        for (Decoded& frame : m_ring)
            m_spare.push_back(std::move(frame.pixels));
        m_ring.clear();
    }

    // Under the lock.
    bool soundOpen() const { return m_audio && !m_soundDone; }

    // Under the lock: a picture while the ring has room, else more sound
    // while the voice runs short or a manual-clock Update waits for it.
    Work nextWork() const
    {
        if (!m_ended && m_ring.size() < kRingFrames)
            return Work::Picture;
        if (soundOpen() && !m_demuxEnded && m_held.size() < kMaxHeldPackets && m_heldBytes < kMaxHeldBytes &&
            (m_audio->voice().queued() < m_audio->voice().rate() / 2 || m_soundTo <= m_soundWanted))
            return Work::Sound;
        return Work::None;
    }

    // Reads the next packet. A video packet is left in `packet` (true), or
    // held for later when `holdPicture`; a sound packet is decoded and
    // queued. At the end of the file the sound is drained.
    bool readPacket(AVPacket* packet, uint64_t generation, bool sound, bool holdPicture)
    {
        if (av_read_frame(m_input.get(), packet) < 0) {
            m_demuxEnded = true;
            if (sound) {
                m_audio->decode(nullptr);
                queueSound(generation, true);
            }
            return false;
        }
        if (packet->stream_index == m_streamIndex) {
            if (!holdPicture)
                return true;
            Packet held(av_packet_alloc());
            if (held) {
                av_packet_move_ref(held.get(), packet);
                m_heldBytes += static_cast<size_t>(held->size);
                m_held.push_back(std::move(held));
            }
        } else if (sound && packet->stream_index == m_audio->streamIndex()) {
            m_audio->decode(packet);
            queueSound(generation, false);
        }
        av_packet_unref(packet);
        return false;
    }

    // Queues what the sound's last decode gave, up to the sound's end.
    void queueSound(uint64_t generation, bool last)
    {
        std::lock_guard guard(m_lock);
        if (generation != m_generation || m_soundDone)
            return;
        const std::vector<int16_t>& samples = m_audio->ready();
        auto frames = static_cast<int64_t>(samples.size() / 2);
        bool done = last;
        if (m_soundEnd >= 0) {
            const int64_t room = std::max<int64_t>(0, m_audio->frameAt(m_soundEnd) - m_soundTo);
            if (frames >= room) {
                frames = room;
                done = true;
            }
        }
        m_audio->voice().write(samples.data(), static_cast<size_t>(frames));
        m_soundTo += frames;
        if (done) {
            m_audio->voice().finish();
            m_soundDone = true;
        }
        m_wake.notify_all();
    }

    // The next decoded picture; false at the end of the file.
    bool nextPicture(AVPacket* packet, AVFrame* frame, uint64_t generation, bool sound)
    {
        for (;;) {
            const int received = avcodec_receive_frame(m_codec.get(), frame);
            if (received == 0)
                return true;
            if (received != AVERROR(EAGAIN))
                return false;
            // A damaged packet is skipped; the decoder carries on with the next.
            if (!m_held.empty()) {
                avcodec_send_packet(m_codec.get(), m_held.front().get());
                m_heldBytes -= static_cast<size_t>(m_held.front()->size);
                m_held.pop_front();
            } else if (m_demuxEnded) {
                avcodec_send_packet(m_codec.get(), nullptr);  // drain what the decoder holds
            } else if (readPacket(packet, generation, sound, false)) {
                avcodec_send_packet(m_codec.get(), packet);
                av_packet_unref(packet);
            }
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

    void seekFile(int32_t index, int64_t position)
    {
        const AVStream* stream = m_input->streams[m_streamIndex];
        const int64_t target = m_origin + av_rescale_q(index, AVRational{1, m_framesPerSecond}, stream->time_base);
        rewindTo(m_input.get(), m_streamIndex, target, m_origin);
        avcodec_flush_buffers(m_codec.get());
        m_held.clear();
        m_heldBytes = 0;
        m_demuxEnded = false;
        if (m_audio)
            m_audio->restart(position);
    }

    void decodeAhead()
    {
        Packet packet(av_packet_alloc());
        Frame frame(av_frame_alloc());
        Scaler scaler;
        uint64_t generation = 0;
        int32_t target = 0;
        int32_t last = -1;
        for (;;) {
            std::vector<uint8_t> buffer;
            bool seekPending = false;
            int64_t position = 0;
            bool sound = false;
            Work work = Work::None;
            {
                std::unique_lock guard(m_lock);
                while (!m_quit && m_generation == generation && (work = nextWork()) == Work::None) {
                    if (soundOpen())
                        m_wake.wait_for(guard, kSoundPoll);
                    else
                        m_wake.wait(guard);
                }
                if (m_quit)
                    return;
                if (m_generation != generation) {
                    generation = m_generation;
                    target = m_seekTo;
                    position = m_seekPosition;
                    seekPending = true;
                    work = Work::Picture;
                }
                sound = soundOpen();
                if (work == Work::Picture && !m_spare.empty()) {
                    buffer = std::move(m_spare.back());
                    m_spare.pop_back();
                }
            }
            if (seekPending) {
                seekFile(target, position);
                last = target - 1;
            }
            if (!packet || !frame) {
                std::lock_guard guard(m_lock);
                m_ended = true;
                if (soundOpen())
                    m_audio->voice().finish();
                m_soundDone = true;
                m_wake.notify_all();
                continue;
            }
            if (work == Work::Sound) {
                readPacket(packet.get(), generation, sound, true);
                continue;
            }
            if (!nextPicture(packet.get(), frame.get(), generation, sound)) {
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
    const std::unique_ptr<AudioTrack> m_audio;  // null without sound

    // The worker's alone.
    std::deque<Packet> m_held;  // video packets read for the sound, not yet decoded
    size_t m_heldBytes = 0;
    bool m_demuxEnded = false;

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Decoded> m_ring;
    std::vector<std::vector<uint8_t>> m_spare;
    uint64_t m_generation = 1;  // the worker starts at 0: its first round seeks to m_seekTo
    int32_t m_seekTo = 0;
    int64_t m_seekPosition = 0;
    bool m_ended = false;
    bool m_quit = false;
    // The sound, in device frames from media time 0.
    int64_t m_soundTo = 0;      // queued up to here
    int64_t m_soundWanted = -1;  // a manual-clock Update waits until it is queued beyond here
    int64_t m_soundEnd = -1;    // the stop position (media time), -1 for none
    bool m_soundDone = false;   // queued to its end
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
    Packet packet(av_packet_alloc());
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

std::unique_ptr<FrameSource> openFileSource(const std::string& path, bool sound, HRESULT& error)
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
    std::unique_ptr<AudioTrack> audio = sound ? AudioTrack::open(input.get(), streamIndex, extent.first, path) : nullptr;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        if (static_cast<int>(i) != streamIndex && !(audio && static_cast<int>(i) == audio->streamIndex()))
            input->streams[i]->discard = AVDISCARD_ALL;
    }
    return std::make_unique<FileSource>(std::move(input), std::move(codec), streamIndex, extent.first,
                                        framesPerSecond, static_cast<int32_t>(frames), std::move(audio));
}

} // namespace platform::detail
