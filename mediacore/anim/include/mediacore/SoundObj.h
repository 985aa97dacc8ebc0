// A sound of the sound library: an engine object (held in PRBasic) and a
// playable. open() decodes the whole sound (WAVE PCM, mu-law, Ogg Vorbis)
// into one buffer of the sound device, in the sound's own rate and channels.
// Positions are milliseconds; play() starts at the current position. stop
// ends at once, sets the position to 0 and posts nothing; pause keeps the
// position and resume continues, neither posts. Reaching the end sets the
// position to 0 and posts kMsgPlayEnded once, with PlayNotify(sound, 0, 0,
// 0, 0), on the playable's producer. play() on a sound without a buffer (not
// opened, or no device) posts that end at once, so nobody waits for it
// forever. The add-on data, the flags and the 32-bit argument are unused.
// Used on the thread that runs the idle step.
#pragma once

#include <mediacore/IPlayable.h>

#include <corelib/IFile.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>

#include <platform/DirectSound.h>

#include <cstdint>

struct CAddonData {};

class SoundObj : public RBasic, public IPlayable {
public:
    SoundObj();
    ~SoundObj() override;

    // By a logical path of the file manager.
    void open(MString const& path, CAddonData* addon, bool flag);
    void open(MTempString const& path, CAddonData* addon, bool flag);
    void open(char const* path, CAddonData* addon, bool flag);
    // From the file's start; the file may be a chunk of another file.
    void open(IFile* file, CAddonData* addon, bool flag);
    void openPlay(char const* path, CAddonData* addon, uint32_t start, bool flag);
    void openPlay(IFile* file, CAddonData* addon, uint32_t start, bool flag);

    // Plays in a loop until stopped; it never ends by itself.
    void playLoop();

    int32_t getPos() override;
    int32_t getLength() override;
    void setPos(int32_t ms) override;
    bool isPlaying() override;
    void play() override;
    void stop(bool silent) override;
    void pause() override;
    void resume() override;

    // The sound system's calls: whether the sound plays and is not paused,
    // and the end check, which posts the end of a sound that stopped by
    // itself since it was started.
    bool isPlayingAndNotPaused() const { return m_started && !m_paused; }
    void checkEnd();

private:
    void close();
    void start(DWORD flags);
    DWORD offsetOf(int32_t ms) const;
    int32_t msOf(DWORD offset) const;
    void postEnd();

    PCom<IDirectSoundBuffer> m_buffer;
    WAVEFORMATEX m_format{};
    DWORD m_bytes = 0;
    int32_t m_pos = 0;
    DWORD m_playFlags = 0;
    bool m_started = false;  // played and not yet stopped or ended
    bool m_paused = false;
};
