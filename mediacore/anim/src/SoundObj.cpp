/*
 * Plays one decoded sound from a static DirectSound buffer and posts a message when it has run
 * out. Opening decodes the whole file and fills the buffer; after that m_started, m_paused and
 * m_pos describe the playback. The end is found by polling: checkEnd compares these flags with the
 * buffer's status, and several methods call it before they rely on the flags.
 */
#include "SoundBuffers.h"

#include <mediacore/GlobalSoundSystem.h>
#include <mediacore/PlayNotify.h>
#include <mediacore/SoundDecoder.h>
#include <mediacore/SoundObj.h>

#include <vaultfs/FileManager.h>

#include <algorithm>
#include <cstring>

SoundObj::SoundObj() { gSSystem->addSound(this); }

SoundObj::~SoundObj()
{
    close();
    gSSystem->removeSound(this);
}

void SoundObj::close()
{
    if (m_buffer)
        m_buffer->Stop();
    m_buffer = nullptr;
    m_format = {};
    m_bytes = 0;
    m_pos = 0;
    m_started = false;
    m_paused = false;
}

void SoundObj::open(MString const& path, CAddonData* addon, bool flag) { open(path.getStr(), addon, flag); }

void SoundObj::open(MTempString const& path, CAddonData* addon, bool flag) { open(path.getStr(), addon, flag); }

void SoundObj::open(char const* path, CAddonData* addon, bool flag)
{
    PRBasic<IFile> file;
    if (globalFileManagement && path)
        file = globalFileManagement->openFile(path);
    open(static_cast<IFile*>(file), addon, flag);
}

void SoundObj::open(IFile* file, CAddonData*, bool)
{
    // The old sound goes first, so a failed open leaves the object empty.
    close();
    DecodedSound sound;
    if (!decodeSound(file, sound) || sound.samples.empty() || sound.samples.size() > DSBSIZE_MAX)
        return;
    const auto bytes = static_cast<DWORD>(sound.samples.size());
    PCom<IDirectSoundBuffer> buffer;
    if (FAILED(soundbuffers::create(gSSystem->getDSound(), sound.format, bytes, buffer)))
        return;
    const bool filled = soundbuffers::fill(buffer, bytes, [&](uint8_t* region, DWORD n, DWORD offset) {
        std::memcpy(region, sound.samples.data() + offset, n);
    });
    if (!filled)
        return;
    // Set only once the buffer is filled, so a held buffer always has a format and a nonzero size.
    m_buffer = buffer;
    m_format = sound.format;
    m_bytes = bytes;
}

void SoundObj::openPlay(char const* path, CAddonData* addon, uint32_t, bool flag)
{
    open(path, addon, flag);
    play();
}

void SoundObj::openPlay(IFile* file, CAddonData* addon, uint32_t, bool flag)
{
    open(file, addon, flag);
    play();
}

// Rounds down to a whole frame: 250 ms at 44100 Hz with 4-byte frames is frame 11025, byte 44100.
// The cap at m_bytes - 1 needs a nonzero size, hence an open sound.
DWORD SoundObj::offsetOf(int32_t ms) const
{
    const uint64_t frame = uint64_t(std::max(ms, 0)) * m_format.nSamplesPerSec / 1000;
    return static_cast<DWORD>(std::min<uint64_t>(frame * m_format.nBlockAlign, m_bytes - 1));
}

int32_t SoundObj::msOf(DWORD offset) const
{
    // Without a sound the format is zeroed; this avoids dividing by zero.
    if (m_format.nBlockAlign == 0 || m_format.nSamplesPerSec == 0)
        return 0;
    return static_cast<int32_t>(uint64_t(offset / m_format.nBlockAlign) * 1000 / m_format.nSamplesPerSec);
}

void SoundObj::postEnd() { producer.postCallback(kMsgPlayEnded, new PlayNotify(this, 0, 0, 0, 0)); }

void SoundObj::checkEnd()
{
    // A paused buffer is not playing either, so it must not count as ended.
    if (!m_started || m_paused || !m_buffer)
        return;
    DWORD status = 0;
    if (FAILED(m_buffer->GetStatus(&status)) || (status & DSBSTATUS_PLAYING) != 0)
        return;
    // Cleared before posting, so one run reports its end once.
    m_started = false;
    m_pos = 0;
    m_buffer->SetCurrentPosition(0);
    postEnd();
}

void SoundObj::start(DWORD flags)
{
    // Clears a stale m_started first; otherwise a sound that has run out would look busy and not
    // restart.
    checkEnd();
    if (!m_buffer) {
        // With nothing to play the end is posted at once, so a listener is not left waiting.
        postEnd();
        return;
    }
    if (m_started && !m_paused)
        return;
    // Kept so that resume continues a looping sound as looping.
    m_playFlags = flags;
    m_buffer->SetCurrentPosition(offsetOf(m_pos));
    m_buffer->Play(0, 0, flags);
    m_started = true;
    m_paused = false;
    gSSystem->watch();
}

void SoundObj::play() { start(0); }

void SoundObj::playLoop() { start(DSBPLAY_LOOPING); }

void SoundObj::stop(bool)
{
    if (m_buffer) {
        m_buffer->Stop();
        m_buffer->SetCurrentPosition(0);
    }
    m_started = false;
    m_paused = false;
    m_pos = 0;
}

void SoundObj::pause()
{
    checkEnd();
    if (!m_started || m_paused)
        return;
    // Read before m_paused is set, because getPos gives the live cursor only while playing.
    m_pos = getPos();
    m_buffer->Stop();
    m_paused = true;
}

void SoundObj::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_buffer->SetCurrentPosition(offsetOf(m_pos));
    m_buffer->Play(0, 0, m_playFlags);
    gSSystem->watch();
}

int32_t SoundObj::getPos()
{
    checkEnd();
    if (!isPlayingAndNotPaused())
        return m_pos;
    DWORD cursor = 0;
    m_buffer->GetCurrentPosition(&cursor, nullptr);
    return msOf(cursor);
}

int32_t SoundObj::getLength() { return msOf(m_bytes); }

void SoundObj::setPos(int32_t ms)
{
    // When stopped or paused only m_pos changes, and the next start or resume begins there.
    m_pos = std::clamp(ms, 0, getLength());
    if (isPlayingAndNotPaused())
        m_buffer->SetCurrentPosition(offsetOf(m_pos));
}

bool SoundObj::isPlaying()
{
    checkEnd();
    // Stays true while paused.
    return m_started;
}
