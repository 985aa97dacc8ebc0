// Ogg Vorbis through libvorbisfile, reading the IFile through callbacks.
#include <mediacore/SoundDecoder.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Decoded bytes per stored byte assumed before decoding.
constexpr uint64_t kGuessedRatio = 16;

// Serves whole items only, cut to the end of the file and to the 32-bit size of an IFile read.
// With 10 bytes left, size 4 and count 5, 20 bytes are wanted, 8 are read and 2 items are
// reported. The end of the file and a failed read both answer 0.
size_t readFile(void* out, size_t size, size_t count, void* source)
{
    auto* file = static_cast<IFile*>(source);
    if (size == 0)
        return 0;
    const int64_t left = int64_t{file->getLength()} - file->getPos();
    const auto wanted = static_cast<int64_t>(std::min<size_t>(count, size_t{INT32_MAX} / size) * size);
    const int64_t n = std::max<int64_t>(0, std::min(left, wanted)) / static_cast<int64_t>(size) *
                      static_cast<int64_t>(size);
    if (n == 0 || !file->read(out, static_cast<int32_t>(n)))
        return 0;
    return static_cast<size_t>(n) / size;
}

int seekFile(void* source, ogg_int64_t offset, int whence)
{
    uint16_t origin = 0;
    switch (whence) {
    case SEEK_SET: origin = IFile::kFromStart; break;
    case SEEK_CUR: origin = IFile::kFromCurrent; break;
    case SEEK_END: origin = IFile::kFromEnd; break;
    default: return -1;
    }
    // IFile positions are 32-bit; a larger offset is refused here, since the cast below would turn
    // it into a different position.
    if (offset < std::numeric_limits<int32_t>::min() || offset > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<IFile*>(source)->goPos(static_cast<int32_t>(offset), origin) ? 0 : -1;
}

long tellFile(void* source) { return static_cast<IFile*>(source)->getPos(); }

struct VorbisClose {
    void operator()(OggVorbis_File* vf) const
    {
        // ov_clear frees what the library hangs on the struct, not the struct itself, which
        // openVorbis made with new.
        ov_clear(vf);
        delete vf;
    }
};

using VorbisFile = std::unique_ptr<OggVorbis_File, VorbisClose>;

// The stream from the file's start; empty when libvorbisfile refuses it.
VorbisFile openVorbis(IFile* file)
{
    if (!file || !file->goStart())
        return {};
    // The null close callback leaves the IFile open and in the caller's hands when the stream is
    // cleared.
    const ov_callbacks callbacks{readFile, seekFile, nullptr, tellFile};
    auto* raw = new OggVorbis_File;
    // A failed open has already released the library's own state, so only the struct is deleted,
    // without ov_clear.
    if (ov_open_callbacks(file, raw, nullptr, 0, callbacks) != 0) {
        delete raw;
        return {};
    }
    return VorbisFile(raw);
}

// The decimal milliseconds of a "Length:" comment (blanks before the digits
// allowed), at most the largest 32-bit value.
bool lengthComment(const char* comment, int length, int32_t& out)
{
    constexpr char kKey[] = "Length:";
    constexpr int kKeyLength = sizeof kKey - 1;
    if (!comment || length < kKeyLength || std::memcmp(comment, kKey, kKeyLength) != 0)
        return false;
    int i = kKeyLength;
    while (i < length && comment[i] == ' ')
        ++i;
    int64_t value = 0;
    const int digits = i;
    // Capping at every digit keeps the product far inside 64 bits, however many digits the comment
    // has.
    for (; i < length && comment[i] >= '0' && comment[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (comment[i] - '0'), std::numeric_limits<int32_t>::max());
    // A key without digits is no length, so the caller goes on to the next comment and `out` stays
    // untouched.
    if (i == digits)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

} // namespace

bool vorbisLengthMs(IFile* file, int32_t& out)
{
    // A usable "Length:" comment wins over the stream's real length; the frame count is asked only
    // when no comment has one.
    const VorbisFile vf = openVorbis(file);
    if (!vf)
        return false;
    // libvorbisfile has bounded every comment by the packet it came in.
    if (const vorbis_comment* comments = ov_comment(vf.get(), 0))
        for (int i = 0; i < comments->comments; ++i)
            if (lengthComment(comments->user_comments[i], comments->comment_lengths[i], out))
                return true;
    const vorbis_info* info = ov_info(vf.get(), 0);
    const ogg_int64_t frames = ov_pcm_total(vf.get(), 0);
    if (!info || info->rate < 1 || frames < 0)
        return false;
    // Whole seconds and the rest are converted apart, so that the frame count is never multiplied
    // by 1000 as a whole. 66150 frames at 44100 give 1000 + 22050 * 1000 / 44100 = 1500 ms.
    out = static_cast<int32_t>(std::min<int64_t>(frames / info->rate * 1000 + frames % info->rate * 1000 / info->rate,
                                                 std::numeric_limits<int32_t>::max()));
    return true;
}

bool decodeVorbis(IFile* file, DecodedSound& out)
{
    const VorbisFile vf = openVorbis(file);
    if (!vf)
        return false;
    const vorbis_info* info = ov_info(vf.get(), 0);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 || info->rate > 192000)
        return false;
    const ogg_int64_t frames = ov_pcm_total(vf.get(), 0);
    const auto channels = static_cast<uint64_t>(info->channels);
    // The limit is divided instead of the frames multiplied, so the computation of `total` below
    // cannot overflow.
    if (frames < 0 || uint64_t(frames) > kMaxDecodedSoundBytes / (2 * channels))
        return false;
    // The block grows with what is decoded, from a guess that the file's own
    // size backs, so a false length in the stream allocates nothing.
    const uint64_t total = uint64_t(frames) * 2 * channels;
    std::vector<uint8_t> samples(std::min(total, uint64_t(std::max(file->getLength(), 0)) * kGuessedRatio));
    size_t filled = 0;
    int link = 0;
    while (filled < total) {
        if (filled == samples.size())
            samples.resize(std::min<uint64_t>(total, 2 * samples.size() + (1 << 16)));
        // The file size times 16, the growth step and `total` are all multiples of a frame's 2 or
        // 4 bytes, so the room never ends inside a frame.
        const int room = static_cast<int>(std::min<size_t>(samples.size() - filled, 1 << 16));
        const long got = ov_read(vf.get(), reinterpret_cast<char*>(samples.data() + filled), room, 0, 2, 1, &link);
        // A hole is a gap in the data after which decoding can go on, so it does not end the loop.
        if (got == OV_HOLE)
            continue;
        // Format and total were taken from link 0, and a later link of a chained stream may differ
        // in rate or channels. The end and a decoding error stop here too, keeping what was
        // decoded.
        if (got <= 0 || link != 0)
            break;
        filled += static_cast<size_t>(got);
    }
    // Drops the unfilled tail; a stream that breaks off early still succeeds with a shorter block.
    samples.resize(filled);
    const auto align = static_cast<WORD>(2 * info->channels);
    const auto rate = static_cast<DWORD>(info->rate);
    // For stereo at 44100 the block align is 4 and the byte rate 176400.
    out.format = {WAVE_FORMAT_PCM, static_cast<WORD>(info->channels), rate, rate * align, align, 16, 0};
    out.samples = std::move(samples);
    return true;
}
