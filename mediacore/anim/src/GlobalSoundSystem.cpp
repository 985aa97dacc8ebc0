/*
 * Keeps the list of sound objects and watches for their ends with a delayed event that posts
 * itself again while something plays. watch starts the cycle, and onWatch checks each sound and
 * decides whether to go on. The list holds plain pointers, so a sound must be removed before it is
 * destroyed.
 */
#include <mediacore/GlobalSoundSystem.h>
#include <mediacore/SoundObj.h>

#include <platform/Audio.h>

#include <algorithm>

Singleton_GlobalSoundSystem gSSystem;

namespace {

// The watch event, on the system's own producer.
constexpr uint32_t kMsgWatchSounds = 0x05000100;

} // namespace

GlobalSoundSystem::GlobalSoundSystem()
{
    m_producer.addCallback(RMemberCallback<GlobalSoundSystem>::create(this, &GlobalSoundSystem::onWatch));
}

GlobalSoundSystem::~GlobalSoundSystem() = default;

IDirectSound* GlobalSoundSystem::getDSound() { return platform::audioDevice(); }

bool GlobalSoundSystem::isAnySoundPlayingAndNotPaused()
{
    return std::any_of(m_sounds.begin(), m_sounds.end(), [](SoundObj* s) { return s->isPlayingAndNotPaused(); });
}

void GlobalSoundSystem::addSound(SoundObj* sound) { m_sounds.push_back(sound); }

void GlobalSoundSystem::removeSound(SoundObj* sound) { std::erase(m_sounds, sound); }

void GlobalSoundSystem::watch()
{
    // At most one watch event is outstanding, however many sounds ask for it.
    if (m_watchQueued)
        return;
    m_watchQueued = true;
    m_producer.postDelayCallback(kMsgWatchSounds, nullptr);
}

bool GlobalSoundSystem::onWatch(int32_t&, uint32_t message, RBasic*, void*)
{
    if (message != kMsgWatchSounds)
        return false;
    // Must be cleared before watch is called below, which would otherwise return at once and end
    // the cycle.
    m_watchQueued = false;
    // Ends are posted, not sent, so no callback changes the list meanwhile.
    for (SoundObj* sound : m_sounds)
        sound->checkEnd();
    if (isAnySoundPlayingAndNotPaused())
        watch();
    return true;
}
