/*
 * Loads a wave sound, or takes raw samples, and plays it from one DirectSound buffer; it can also
 * save the sound or mix it into a caller's block. Loading and creating both fill m_format and
 * m_data and then call makeBuffer, which copies the data into the buffer. Mu-law data stays one
 * byte per sample in m_data but takes two in the buffer, so code that deals in buffer positions
 * doubles or halves accordingly. Positions are in milliseconds, and m_pos holds where the next
 * start begins.
 */
#include "MuLaw.h"
#include "SoundBuffers.h"
#include "WaveReader.h"

#include <mediacore/GlobalSoundSystem.h>
#include <mediacore/RSoundStatic.h>

#include <vaultfs/RDiskFile.h>
#include <vaultfs/RSaveFile.h>

#include <platform/MessageBox.h>
#include <platform/CWnd.h>
#include <platform/WinApp.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The device every static sound plays on, taken again by each new sound.
PCom<IDirectSound> sharedDevice;

// The fifth byte is the version in an Ogg page header, which is 0.
constexpr char kOggMagic[5] = {'O', 'g', 'g', 'S', '\0'};

// Low byte first; only the low 16 bits are kept, so 40000 reads back as -25536.
void writeSample16(unsigned char* at, int32_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

int32_t readSample16(const unsigned char* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

} // namespace

RSoundStatic::RSoundStatic() { sharedDevice = gSSystem->getDSound(); }

RSoundStatic::~RSoundStatic()
{
    close();
    m_keptCopy = nullptr;
    m_buffer = nullptr;
}

// Empties the sound. With rate and channels at 0, getLength gives 0 and getPos -1 until a new
// sound is in place.
void RSoundStatic::close()
{
    m_buffer = nullptr;
    m_format.clear();
    m_data.clear();
    m_rate = 0;
    m_channels = 0;
    m_bytesPerSample = 0;
    m_pos = 0;
}

bool RSoundStatic::loadSound(MCString const& name)
{
    PRBasic<RDiskFile> file = new RDiskFile;
    return file->open(name, RDiskFile::kModeRead) && loadSound(static_cast<IFile*>(file));
}

bool RSoundStatic::loadSound(IFile* file)
{
    if (!file)
        return false;
    // Holds the file's bytes as they are, so that saveSound can write them back unchanged.
    PRBasic<RMemFile> copy = new RMemFile;
    if (!copy->readFromFile(file))
        return false;
    PRBasic<RiffFile> riff = new RiffFile;
    if (!riff->readRiff(file)) {
        char head[10] = {};
        if (!file->goStart() || !file->read(head, sizeof head) || std::memcmp(head, kOggMagic, 5) != 0)
            return false;
        // Accepted, so that anim control files holding it still load, but
        // nothing of an earlier sound stays to be played.
        close();
        m_keptCopy = copy;
        return true;
    }
    // A file refused up to here leaves the earlier sound in place; from loadRiff on, a failure
    // leaves none.
    if (!wave::isWaveForm(*riff) || !riff->goDown())
        return false;
    if (!loadRiff(riff))
        return false;
    if (!riff->close()) {
        close();
        return false;
    }
    m_keptCopy = copy;
    return true;
}

bool RSoundStatic::loadRiff(RiffFile* riff)
{
    close();
    wave::Chunks chunks;
    if (!riff || !wave::readChunks(*riff, chunks)) {
        close();
        return false;
    }
    m_format = std::move(chunks.format);
    m_data = std::move(chunks.data);
    const WAVEFORMATEX stored = wave::headerOf(m_format);
    m_muLaw = stored.wFormatTag == wave::kTagMuLaw;
    if (m_muLaw)
        DMSG("(RSoundStatic::loadRiff) Sound is \xB5Law-compressed\n");
    if (stored.wFormatTag == wave::kTagPcm)
        m_type = "WAVE";
    else if (m_muLaw)
        m_type = "MLAW";
    m_channels = stored.nChannels;
    m_rate = static_cast<int32_t>(std::min<DWORD>(stored.nSamplesPerSec, INT32_MAX));
    // Rounded up to whole bytes: 12 bits give (12 + 7) / 8 = 2.
    m_bytesPerSample = m_muLaw ? 1 : (stored.wBitsPerSample + 7) / 8;
    if (!makeBuffer()) {
        close();
        return false;
    }
    return true;
}

bool RSoundStatic::makeBuffer()
{
    WAVEFORMATEX format = wave::headerOf(m_format);
    uint64_t bytes = m_data.size();
    // The buffer gets plain 16-bit samples: 8000 bytes per second, block 1 and 8 bits become
    // 16000, 2 and 16.
    if (m_muLaw) {
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nAvgBytesPerSec *= 2;
        format.nBlockAlign = static_cast<WORD>(format.nBlockAlign * 2);
        format.wBitsPerSample = static_cast<WORD>(format.wBitsPerSample * 2);
        bytes *= 2;
    }
    // The size is checked before the cast to DWORD, which would cut a larger one.
    const HRESULT created =
        bytes > DSBSIZE_MAX ? DSERR_INVALIDPARAM
                            : soundbuffers::create(sharedDevice, format, static_cast<DWORD>(bytes), m_buffer);
    if (FAILED(created)) {
        EMSG("(RSoundStatic::makeBuffer) can't create soundbuffer");
        // Without a buffer the sound cannot be heard but still counts as loaded: length, saving
        // and mixing do not need one.
        return true;
    }
    const bool muLaw = m_muLaw;
    const std::vector<uint8_t>& data = m_data;
    return soundbuffers::fill(m_buffer, static_cast<DWORD>(bytes), [&](uint8_t* region, DWORD n, DWORD offset) {
        if (!muLaw) {
            std::memcpy(region, data.data() + offset, n);
            return;
        }
        // Two buffer bytes per source byte; a region may start on either half.
        for (DWORD i = 0; i < n; ++i) {
            const DWORD at = offset + i;
            // Buffer byte 5 comes from source byte 2 and, being odd, is the high half.
            const auto linear = static_cast<uint16_t>(mulaw::kTable[data[at / 2]]);
            region[i] = static_cast<uint8_t>((at & 1) == 0 ? linear : linear >> 8);
        }
    });
}

bool RSoundStatic::saveSound(MCString const& name)
{
    PRBasic<RSaveFile> save = new RSaveFile;
    return save->open(name) && saveSound(static_cast<IFile*>(save)) && save->commit();
}

bool RSoundStatic::saveSound(IFile* file)
{
    if (!file)
        return false;
    if (m_keptCopy)
        return m_keptCopy->writeToFile(file);
    PRBasic<RiffFile> riff = new RiffFile;
    if (!riff->createRiff(file, "WAVE"))
        return false;
    // Kept apart from the return so that the RIFF file is closed even after a failed write.
    const bool written = writeRiff(riff);
    return riff->close() && written;
}

// The format chunk goes first, as readers need it to understand the data. An empty sound still
// gets its data chunk.
bool RSoundStatic::writeRiff(RiffFile* riff)
{
    if (!riff || m_format.empty())
        return false;
    const auto formatLength = static_cast<int32_t>(m_format.size());
    const auto dataLength = static_cast<int32_t>(m_data.size());
    return riff->createChunk("fmt ") && riff->write(m_format.data(), formatLength) && riff->createChunk("data") &&
           (dataLength == 0 || riff->write(m_data.data(), dataLength));
}

bool RSoundStatic::createSound(unsigned char* samples, int32_t length, int32_t rate, int32_t channels,
                               int32_t bytesPerSample)
{
    if (!samples || length <= 0 || rate <= 0 || channels <= 0 || bytesPerSample <= 0)
        return false;
    const int64_t align = int64_t{bytesPerSample} * channels;
    // Block size and bits must fit the 16-bit header fields, and the byte rate an int32_t. 44100
    // Hz, 2 channels and 2 bytes give a block of 4 and 176400 bytes per second. The test precedes
    // close(), so a refused call keeps the earlier sound.
    if (align > 0xFFFF || int64_t{bytesPerSample} * 8 > 0xFFFF || align * rate > INT32_MAX)
        return false;
    close();
    m_type = "WAVE";
    m_muLaw = false;
    m_data.assign(samples, samples + length);
    const WAVEFORMATEX format{WAVE_FORMAT_PCM,
                              static_cast<WORD>(channels),
                              static_cast<DWORD>(rate),
                              static_cast<DWORD>(align * rate),
                              static_cast<WORD>(align),
                              static_cast<WORD>(bytesPerSample * 8),
                              0};
    // Held as bytes like a loaded header, so makeBuffer and writeRiff need not know where it came
    // from.
    m_format.resize(sizeof format);
    std::memcpy(m_format.data(), &format, sizeof format);
    m_rate = rate;
    m_channels = channels;
    m_bytesPerSample = bytesPerSample;
    if (!makeBuffer()) {
        close();
        return false;
    }
    return true;
}

void RSoundStatic::showConversionError(int32_t rate, int32_t channels, int32_t bytesPerSample) const
{
    MString text;
    text.printf("RSoundStatic::exportSound\nCannot convert from %d/%d/%d\nto %d/%d/%d.", m_rate,
                m_bytesPerSample * 8, m_channels, rate, bytesPerSample * 8, channels);
    CWinApp* app = AfxGetApp();
    const HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    MessageBox(owner, text.getStr(), "Error in SoundStatic", MB_OK);
}

// Adds the sound, divided by divisor, to what target already holds. Nothing is resampled: rate and
// channels must match, and the width must be that of the sound, with mu-law counting as 16 bits.
// When rate and channels match, widths other than 1 and 2 leave target untouched and still give
// true.
bool RSoundStatic::mixExportSound(unsigned char* target, int32_t count, int32_t rate, int32_t channels,
                                  int32_t bytesPerSample, int divisor)
{
    if (!target || count <= 0 || rate == 0 || channels == 0 || bytesPerSample == 0 || divisor == 0)
        return false;
    if (rate != m_rate || channels != m_channels) {
        showConversionError(rate, channels, bytesPerSample);
        return false;
    }
    if (bytesPerSample != 1 && bytesPerSample != 2)
        return true;
    const bool eightBitPcm = !m_muLaw && m_bytesPerSample == 1;
    const bool sixteenBit = m_muLaw || m_bytesPerSample == 2;
    if ((bytesPerSample == 1 && !eightBitPcm) || (bytesPerSample == 2 && !sixteenBit)) {
        showConversionError(rate, channels, bytesPerSample);
        return false;
    }
    // Bytes of target the sound can fill: 100 mu-law bytes give 200. Whatever lies behind them
    // stays as it was.
    const int64_t filled = int64_t(m_data.size()) / m_bytesPerSample * bytesPerSample;
    const auto n = static_cast<size_t>(std::min<int64_t>(count, filled));
    const uint8_t* source = m_data.data();
    if (bytesPerSample == 1) {
        // 8-bit samples are unsigned around 128, so the source is centred first: 228 with divisor
        // 2 adds 50, and a target of 128 becomes 178.
        for (size_t i = 0; i < n; ++i)
            target[i] = static_cast<unsigned char>(target[i] + (int32_t{source[i]} - 128) / divisor);
        return true;
    }
    for (size_t i = 0; i < n / 2; ++i) {
        const int32_t sample = m_muLaw ? mulaw::kTable[source[i]] : readSample16(source + 2 * i);
        writeSample16(target + 2 * i, readSample16(target + 2 * i) + sample / divisor);
    }
    return true;
}

int64_t RSoundStatic::offsetOf(int32_t ms) const
{
    const int64_t bufferBytesPerSample = int64_t{m_bytesPerSample} * (m_muLaw ? 2 : 1);
    // Divides by 1000 before multiplying by the sample size, so the offset falls on a whole
    // sample: 3 ms at 22050 Hz in 16-bit stereo is 66 samples, byte 264.
    return int64_t{ms} * m_rate / 1000 * m_channels * bufferBytesPerSample;
}

void RSoundStatic::start(DWORD flags)
{
    if (!m_buffer || isPlaying())
        return;
    const int64_t offset = offsetOf(m_pos);
    // An offset that does not fit a DWORD becomes the largest one instead of being cut to its low
    // 32 bits.
    m_buffer->SetCurrentPosition(offset < 0 || offset > UINT32_MAX ? UINT32_MAX : static_cast<DWORD>(offset));
    m_buffer->Play(0, 0, flags);
}

void RSoundStatic::play() { start(0); }

void RSoundStatic::loop() { start(DSBPLAY_LOOPING); }

void RSoundStatic::stop(bool)
{
    if (!m_buffer || !isPlaying())
        return;
    // Read before Stop so that the next start goes on from here.
    m_pos = getPos();
    m_buffer->Stop();
}

void RSoundStatic::setPos(int32_t ms)
{
    m_pos = ms;
    if (m_buffer && isPlaying()) {
        const int64_t offset = offsetOf(ms);
        m_buffer->SetCurrentPosition(offset < 0 || offset > UINT32_MAX ? UINT32_MAX : static_cast<DWORD>(offset));
    }
}

int32_t RSoundStatic::getPos()
{
    if (!m_buffer || m_channels == 0 || m_bytesPerSample == 0 || m_rate == 0)
        return -1;
    DWORD cursor = 0;
    m_buffer->GetCurrentPosition(&cursor, nullptr);
    // Back from buffer bytes to stored bytes: at 8000 Hz mono, cursor 16000 is 8000 samples, or
    // 1000 ms.
    if (m_muLaw)
        cursor /= 2;
    const uint32_t samples = cursor / uint32_t(m_channels) / uint32_t(m_bytesPerSample);
    return static_cast<int32_t>(std::trunc(samples * 1000.0 / m_rate));
}

bool RSoundStatic::isPlaying()
{
    if (!m_buffer)
        return false;
    DWORD status = 0;
    m_buffer->GetStatus(&status);
    return (status & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING)) != 0;
}

int32_t RSoundStatic::getLength()
{
    if (m_channels == 0 || m_rate == 0 || m_bytesPerSample == 0)
        return 0;
    const int64_t samples = int64_t(m_data.size()) / m_channels / m_bytesPerSample;
    return static_cast<int32_t>(std::trunc(samples * 1000.0 / m_rate));
}

void RSoundStatic::setVolume(float decibels)
{
    if (!m_buffer)
        return;
    // DirectSound counts in hundredths of a decibel: -6.5 becomes -650. NaN is taken as 0, and the
    // clamp keeps the cast within range.
    const double centibels = std::floor(double{decibels} * 100 + 0.5);
    const auto volume =
        std::isnan(centibels) ? LONG{0} : static_cast<LONG>(std::clamp(centibels, double{INT32_MIN}, double{INT32_MAX}));
    const HRESULT result = m_buffer->SetVolume(volume);
    if (result == DS_OK)
        return;
    const char* text = "unknown error";
    if (result == DSERR_CONTROLUNAVAIL)
        text = "DSERR_CONTROLUNAVAIL";
    else if (result == DSERR_GENERIC)
        text = "DSERR_GENERIC";
    else if (result == DSERR_INVALIDPARAM)
        text = "DSERR_INVALIDPARAM";
    else if (result == DSERR_PRIOLEVELNEEDED)
        text = "DSERR_PRIOLEVELNEEDED";
    EMSG("(RSoundStatic::setVolume) %s", text);
}
