/*
 * Implements sound buffers as voices of the device's mixer. CreateSoundBuffer checks the
 * description, fills a voice with silence and wraps it in a SoundBuffer, which stays registered
 * with the mixer for its whole life. Sound data goes through a staging block: Lock hands the block
 * out and Unlock copies it into the voice under the mixer's lock, so mixing cannot meet a
 * half-written region. The playback calls change the voice's fields under that same lock.
 */
#include "AudioDevice.h"

#include "../ComCounted.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::detail {

namespace {

// The format's own block alignment is not consulted; the voice works it out from channels and
// sample size.
bool acceptedFormat(const WAVEFORMATEX& f)
{
    const bool bits = f.wBitsPerSample == 8 || f.wBitsPerSample == 16;
    const bool channels = f.nChannels == 1 || f.nChannels == 2;
    const bool rate = f.nSamplesPerSec >= 1 && f.nSamplesPerSec <= 192000;
    return f.wFormatTag == WAVE_FORMAT_PCM && bits && channels && rate;
}

class SoundBuffer final : public ComCounted<IDirectSoundBuffer> {
public:
    // The mixer stores the address of m_voice, so registration has to wait until the voice sits in
    // its final place.
    SoundBuffer(AudioDevice& device, Voice voice) : m_device(device), m_voice(std::move(voice))
    {
        const auto lock = m_device.enter();
        m_device.mixer().add(&m_voice);
    }

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override
    {
        const auto lock = m_device.enter();
        // Both cursors get the same byte offset, that of a whole frame: frame 100 of 16-bit stereo
        // is 400.
        const DWORD cursor = m_voice.frame * m_voice.blockAlign();
        if (playCursor)
            *playCursor = cursor;
        if (writeCursor)
            *writeCursor = cursor;
        return DS_OK;
    }

    HRESULT GetStatus(DWORD* status) override
    {
        if (!status)
            return DSERR_INVALIDPARAM;
        const auto lock = m_device.enter();
        *status = m_voice.playing ? (DSBSTATUS_PLAYING | (m_voice.looping ? DSBSTATUS_LOOPING : 0)) : 0;
        return DS_OK;
    }

    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* region1, DWORD* bytes1, LPVOID* region2, DWORD* bytes2,
                 DWORD) override
    {
        const DWORD size = m_voice.size;
        // A staging block that is not empty means a Lock is still open, so a second one is
        // refused. Zero bytes are refused too, since an empty block would look unlocked.
        if (!region1 || !bytes1 || offset >= size || bytes == 0 || bytes > size || !m_staging.empty())
            return DSERR_INVALIDPARAM;
        // Comes after the checks above, so a call refused there does not use up a requested loss.
        if (m_device.takeLostLock())
            return DSERR_BUFFERLOST;
        // A region may run past the end and go on at the start: with 1000 bytes, offset 900 and a
        // length of 300, the first part is 100 bytes and the second 200.
        const DWORD first = std::min(bytes, size - offset);
        const DWORD second = bytes - first;
        if (second > 0 && (!region2 || !bytes2))
            return DSERR_INVALIDPARAM;
        // The caller gets zeros rather than the buffer's present sound, so it has to write each
        // byte it later unlocks.
        m_staging.assign(bytes, 0);
        m_lockOffset = offset;
        *region1 = m_staging.data();
        *bytes1 = first;
        if (region2)
            *region2 = second > 0 ? m_staging.data() + first : nullptr;
        if (bytes2)
            *bytes2 = second;
        return DS_OK;
    }

    HRESULT Unlock(LPVOID region1, DWORD bytes1, LPVOID region2, DWORD bytes2) override
    {
        const size_t locked = m_staging.size();
        if (locked == 0 || region1 != m_staging.data() || size_t{bytes1} + bytes2 > locked ||
            (bytes2 > 0 && region2 != m_staging.data() + bytes1))
            return DSERR_INVALIDPARAM;
        {
            const auto lock = m_device.enter();
            // Splits at the buffer's end as Lock did: from offset 900 of 1000, 100 bytes go to the
            // end and the remaining 200 to the start.
            const size_t first = std::min<size_t>(bytes1, m_voice.size - m_lockOffset);
            std::memcpy(m_voice.bytes() + m_lockOffset, m_staging.data(), first);
            std::memcpy(m_voice.bytes(), m_staging.data() + first, size_t{bytes1} + bytes2 - first);
        }
        // Emptying the block is what marks the buffer as unlocked.
        m_staging.clear();
        m_staging.shrink_to_fit();
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override
    {
        const auto lock = m_device.enter();
        // The position is left alone, so play resumes where Stop left it.
        m_voice.playing = true;
        m_voice.looping = (flags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD newPosition) override
    {
        const auto lock = m_device.enter();
        if (newPosition >= m_voice.size)
            return DSERR_INVALIDPARAM;
        // Rounds down to a whole frame: byte 7 with 4-byte frames gives frame 1.
        m_voice.frame = std::min(newPosition / m_voice.blockAlign(), m_voice.frames);
        m_voice.fraction = 0;
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override
    {
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
            return DSERR_INVALIDPARAM;
        const auto lock = m_device.enter();
        m_voice.gain = gainOfVolume(volume);
        return DS_OK;
    }

    HRESULT Stop() override
    {
        const auto lock = m_device.enter();
        m_voice.playing = false;
        return DS_OK;
    }

    HRESULT Restore() override { return DS_OK; }

private:
    ~SoundBuffer() override
    {
        const auto lock = m_device.enter();
        // Once this returns, the mixer no longer holds the voice's address, so the members can be
        // freed after the lock is released.
        m_device.mixer().remove(&m_voice);
    }

    AudioDevice& m_device;
    Voice m_voice;
    std::vector<uint8_t> m_staging;
    DWORD m_lockOffset = 0;
};

} // namespace

bool AudioDevice::takeLostLock()
{
    int lost = m_lostLocks.load();
    // A failed exchange reloads the count, so each requested loss is taken by one caller and the
    // count stops at 0.
    while (lost > 0 && !m_lostLocks.compare_exchange_weak(lost, lost - 1)) {
    }
    return lost > 0;
}

HRESULT AudioDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (!desc || desc->dwSize != sizeof(DSBUFFERDESC) || outer || !desc->lpwfxFormat)
        return DSERR_INVALIDPARAM;
    const WAVEFORMATEX& format = *desc->lpwfxFormat;
    if (!acceptedFormat(format))
        return DSERR_BADFORMAT;
    if (desc->dwBufferBytes == 0 || desc->dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    Voice voice;
    voice.channels = format.nChannels;
    voice.bytesPerSample = format.wBitsPerSample / 8;
    voice.rate = format.nSamplesPerSec;
    try {
        // Unsigned 8-bit samples are silent at 128, 16-bit ones at 0.
        voice.allocate(desc->dwBufferBytes, voice.bytesPerSample == 1 ? 128 : 0);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    // Trailing bytes that fill no whole frame are not played: 1003 bytes at 4 a frame make 250
    // frames.
    voice.frames = desc->dwBufferBytes / voice.blockAlign();
    *buffer = new SoundBuffer(*this, std::move(voice));
    return DS_OK;
}

} // namespace platform::detail
