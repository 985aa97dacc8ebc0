// The sound library's global sound system: it hands out the process's sound
// device, knows every live sound object and watches the playing ones for
// their end. While any sound plays it keeps one event queued on its own
// producer with postDelayCallback; the event's handler runs once per idle
// step, lets every sound check whether it ended by itself (which posts the
// sound's end) and queues the event again while a sound still plays.
// gSSystem creates the system on its first use. Used on the thread that runs
// the idle step.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/RBasic.h>
#include <corelib/Singleton.h>

#include <platform/DirectSound.h>

#include <vector>

class SoundObj;

class GlobalSoundSystem : public RBasic, public Linkable {
public:
    GlobalSoundSystem();
    ~GlobalSoundSystem() override;

    // The process's sound device; null when there is none.
    IDirectSound* getDSound();
    // True while a sound plays and is not paused.
    bool isAnySoundPlayingAndNotPaused();

    // The sound objects' own calls.
    void addSound(SoundObj* sound);
    void removeSound(SoundObj* sound);
    // Keeps the watch event queued; a sound calls it when it starts playing.
    void watch();

private:
    bool onWatch(int32_t& result, uint32_t message, RBasic* param, void* user);

    CBProducer m_producer;
    std::vector<SoundObj*> m_sounds;  // not referenced: each sound removes itself
    bool m_watchQueued = false;
};

class Singleton_GlobalSoundSystem : public Singleton<GlobalSoundSystem, Singleton_GlobalSoundSystem> {};
extern Singleton_GlobalSoundSystem gSSystem;
