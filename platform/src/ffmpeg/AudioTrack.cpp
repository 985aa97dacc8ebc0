/*
 * Turns a file's audio packets into stereo samples laid out on the device's time line. open()
 * builds voice, decoder and converter; after that restart() sets the position and each decode()
 * refills ready(). Within a decode, convert() resamples a frame and place() appends the result,
 * using two cursors: m_at, where the converted sound lies, and m_next, where the output has got
 * to. The caller must take ready() before the next decode, which clears it.
 */
#include "AudioTrack.h"

#include <platform/Diagnostics.h>

#include <algorithm>

namespace platform::detail {
namespace {

// Beyond these rates and channel counts a file's sound is not played: they
// bound the converter's output for one decoded frame.
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;
// A seek lands on the key frame before its target; sound that starts further
// back than this is taken for a damaged stamp.
constexpr int64_t kMaxCutSeconds = 60;

// Returns null so that a failed step can log and leave in one statement; the video then plays
// without sound.
std::unique_ptr<AudioTrack> silent(const std::string& path, const char* why)
{
    printWarning("video: \"%s\": sound not played: %s", path.c_str(), why);
    return nullptr;
}

bool playableShape(int rate, int channels)
{
    return rate >= kMinRate && rate <= kMaxRate && channels >= 1 && channels <= kMaxChannels;
}

} // namespace

std::unique_ptr<AudioTrack> AudioTrack::open(AVFormatContext* input, int videoIndex, int64_t videoOrigin,
                                             const std::string& path)
{
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &decoder, 0);
    if (index < 0 || decoder == nullptr)
        return nullptr;
    // Opened before the checks below, so a machine without a sound device gets no warnings about
    // the file.
    std::unique_ptr<AudioStream> voice = AudioStream::open();
    if (!voice)
        return nullptr;
    const AVStream* stream = input->streams[index];
    if (!playableShape(stream->codecpar->sample_rate, stream->codecpar->ch_layout.nb_channels))
        return silent(path, "unusual rate or channels");
    Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
        return silent(path, "no decoder context");
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return silent(path, "the decoder does not open");
    // Checked again because opening the decoder can replace the rate and channels that the
    // container stated.
    if (!playableShape(codec->sample_rate, codec->ch_layout.nb_channels))
        return silent(path, "unusual rate or channels");

    AVChannelLayout in{};
    // An unspecified layout carries only a channel count, so the usual layout for that count
    // stands in, such as mono for 1.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, codec->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &codec->ch_layout) < 0)
        return silent(path, "no channel layout");
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, 2);
    const int rate = static_cast<int>(voice->rate());
    SwrContext* made = nullptr;
    const int configured = swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, rate, &in, codec->sample_fmt,
                                               codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    // Takes ownership before the result is checked, so a converter that fails to initialise is
    // still freed.
    Resampler resampler(made);
    if (configured < 0 || swr_init(resampler.get()) < 0)
        return silent(path, "no converter");
    // The video's first stamp in device frames: 90000 in a 1/90000 time base is one second, so
    // 48000 at a 48000 Hz device.
    const int64_t origin =
        av_rescale_q(videoOrigin, input->streams[videoIndex]->time_base, AVRational{1, rate});
    return std::make_unique<AudioTrack>(std::move(voice), std::move(codec), std::move(resampler), index,
                                        stream->time_base, origin);
}

// The input shape is read from m_codec, not from the moved-from parameter; this relies on m_codec
// being declared before those members.
AudioTrack::AudioTrack(std::unique_ptr<AudioStream> voice, Codec codec, Resampler resampler, int streamIndex,
                       AVRational timeBase, int64_t origin)
    : m_voice(std::move(voice)), m_codec(std::move(codec)), m_resampler(std::move(resampler)),
      m_frame(av_frame_alloc()), m_streamIndex(streamIndex), m_timeBase(timeBase), m_origin(origin),
      m_inFormat(m_codec->sample_fmt), m_inRate(m_codec->sample_rate), m_inChannels(m_codec->ch_layout.nb_channels)
{
}

int64_t AudioTrack::frameAt(int64_t position) const
{
    // 10,000,000 units make one second: position 5,000,000 at 48000 Hz gives frame 24000.
    // av_rescale keeps the intermediate product from overflowing.
    return av_rescale(position, m_voice->rate(), 10'000'000);
}

void AudioTrack::restart(int64_t position)
{
    avcodec_flush_buffers(m_codec.get());
    swr_init(m_resampler.get());  // drops what the converter holds
    m_placed = false;
    // Both cursors start at the position; the first frame's stamp may then move m_at to either
    // side of m_next.
    m_next = m_at = frameAt(position);
}

void AudioTrack::decode(const AVPacket* packet)
{
    // Cleared before any early return, so a refused packet cannot hand out the previous samples
    // again.
    m_ready.clear();
    // An error on the null packet is passed over, so the converter is still drained below.
    if (!m_frame || (avcodec_send_packet(m_codec.get(), packet) < 0 && packet != nullptr))
        return;
    while (avcodec_receive_frame(m_codec.get(), m_frame.get()) == 0) {
        convert(m_frame.get());
        av_frame_unref(m_frame.get());
    }
    if (packet == nullptr)
        convert(nullptr);
}

void AudioTrack::convert(const AVFrame* frame)
{
    if (frame != nullptr && (frame->format != m_inFormat || frame->sample_rate != m_inRate ||
                             frame->ch_layout.nb_channels != m_inChannels || frame->nb_samples <= 0))
        return;
    if (frame != nullptr && !m_placed) {
        m_placed = true;
        const int64_t start = startOf(frame);
        const int64_t rate = m_voice->rate();
        // With m_next at 96000 and a rate of 48000, a start of 120000 is kept and leaves half a
        // second of silence, while 150000 is over a second ahead and is replaced by m_next.
        m_at = start > m_next + rate || start < m_next - kMaxCutSeconds * rate ? m_next : start;
    }
    const int inputs = frame != nullptr ? frame->nb_samples : 0;
    const auto** in = frame != nullptr ? const_cast<const uint8_t**>(frame->extended_data) : nullptr;
    // Draining may take several rounds; a frame gives all its samples at once.
    for (;;) {
        // An upper bound that includes samples the converter still holds, so the buffer fits
        // whatever comes out.
        const int capacity = swr_get_out_samples(m_resampler.get(), inputs);
        if (capacity <= 0)
            return;
        m_converted.resize(2 * static_cast<size_t>(capacity));
        uint8_t* out[] = {reinterpret_cast<uint8_t*>(m_converted.data())};
        const int got = swr_convert(m_resampler.get(), out, capacity, in, inputs);
        if (got <= 0)
            return;
        place(got);
        if (frame != nullptr)
            return;
    }
}

int64_t AudioTrack::startOf(const AVFrame* frame) const
{
    const int64_t stamp = frame->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE)
        return m_next;
    const int64_t at = av_rescale_q(stamp, m_timeBase, AVRational{1, static_cast<int>(m_voice->rate())});
    int64_t start = 0;
    // av_rescale_q reports overflow as INT64_MIN. Such a stamp, like a missing one, makes the
    // sound follow on at m_next.
    if (at == INT64_MIN || __builtin_sub_overflow(at, m_origin, &start))
        return m_next;
    return start;
}

void AudioTrack::place(int32_t frames)
{
    // A gap: zeros fill it, two samples per frame, and the cursors meet, so nothing is cut below.
    if (m_at > m_next) {
        m_ready.insert(m_ready.end(), 2 * static_cast<size_t>(m_at - m_next), 0);
        m_next = m_at;
    }
    // Frames that lie before m_next are dropped. With m_at 400, m_next 1000 and 1024 frames, 600
    // are cut, 424 are appended and both cursors end at 1424. With 500 frames all are cut, m_at
    // becomes 900 and m_next stays.
    const int64_t cut = std::min<int64_t>(frames, m_next - m_at);
    m_ready.insert(m_ready.end(), m_converted.begin() + 2 * cut, m_converted.begin() + 2 * int64_t{frames});
    m_at += frames;
    m_next = std::max(m_next, m_at);
}

} // namespace platform::detail
