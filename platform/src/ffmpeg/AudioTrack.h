// The sound of a video file: its audio decoder, a libswresample converter
// to 16-bit stereo at the sound device's rate, and the stream voice it plays
// on. Only the decode worker decodes; the voice belongs to the stream's
// owner (AudioStream.h says who calls what).
//
// Converted sound is placed in media time, counted in device frames from the
// video's frame 0. After a restart at a position, the first decoded frame's
// time stamp fixes where its samples lie: samples before the position are
// cut, and a gap up to them of at most one second is filled with silence
// (a longer one is taken for a damaged stamp and closed). Later frames follow
// on without gaps.
#pragma once

#include "../audio/AudioStream.h"
#include "Owners.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::detail {

class AudioTrack {
public:
    // The file's best audio stream beside the video stream `videoIndex`
    // whose frame 0 has the stamp `videoOrigin`; null when the file has no
    // sound, its sound does not decode (logged), or there is no sound device.
    static std::unique_ptr<AudioTrack> open(AVFormatContext* input, int videoIndex, int64_t videoOrigin,
                                            const std::string& path);

    AudioTrack(std::unique_ptr<AudioStream> voice, Codec codec, Resampler resampler, int streamIndex,
               AVRational timeBase, int64_t origin);

    int streamIndex() const { return m_streamIndex; }
    AudioStream& voice() { return *m_voice; }
    // The device frame at the media time `position` (100 ns units).
    int64_t frameAt(int64_t position) const;

    // Forgets what the decoder and the converter hold; the sound from now on
    // starts at the media time `position`.
    void restart(int64_t position);
    // Decodes `packet` into ready(); null drains the decoder and the
    // converter at the end of the file. A damaged packet gives nothing.
    void decode(const AVPacket* packet);
    // Interleaved stereo samples that the last decode placed, in order
    // from where the one before ended.
    const std::vector<int16_t>& ready() const { return m_ready; }

private:
    void convert(const AVFrame* frame);
    int64_t startOf(const AVFrame* frame) const;
    void place(int32_t frames);

    std::unique_ptr<AudioStream> m_voice;
    Codec m_codec;
    Resampler m_resampler;
    Frame m_frame;
    const int m_streamIndex;
    const AVRational m_timeBase;
    const int64_t m_origin;  // device frames before media time 0
    // What the converter was made for; frames of another shape are skipped.
    const AVSampleFormat m_inFormat;
    const int m_inRate;
    const int m_inChannels;

    bool m_placed = false;  // the first frame since the restart fixed m_at
    int64_t m_at = 0;       // device frame of the next converted sample
    int64_t m_next = 0;     // device frame of the next ready sample
    std::vector<int16_t> m_converted;
    std::vector<int16_t> m_ready;
};

} // namespace platform::detail
