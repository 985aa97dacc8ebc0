#include "../WindowBackend.h"
#include "AudioDevice.h"
#include "NullAudioDevice.h"

#include <platform/Audio.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

detail::AudioDevice* openDevice()
{
    const char* choice = std::getenv("KULISSE_AUDIO");
    if (choice != nullptr && std::strcmp(choice, "none") == 0)
        return nullptr;
    const bool forceNull = choice != nullptr && std::strcmp(choice, "null") == 0;
#ifdef KULISSE_HAVE_SDL
    if (!forceNull && std::strcmp(detail::windowBackend().name(), "sdl") == 0)
        return detail::openSdlAudioDevice();
#else
    (void)forceNull;
#endif
    return new detail::NullAudioDevice;
}

} // namespace

detail::AudioDevice* detail::processAudioDevice()
{
    // Never destroyed: sound buffers may be released during static destruction.
    static detail::AudioDevice* const opened = openDevice();
    return opened;
}

IDirectSound* audioDevice() { return detail::processAudioDevice(); }

void startAudioRecording()
{
    if (auto* null = dynamic_cast<detail::NullAudioDevice*>(detail::processAudioDevice()))
        null->startRecording();
}

std::vector<int16_t> recordedAudio()
{
    if (auto* null = dynamic_cast<detail::NullAudioDevice*>(detail::processAudioDevice()))
        return null->recorded();
    return {};
}

void loseNextSoundBufferLock()
{
    if (detail::AudioDevice* d = detail::processAudioDevice())
        d->loseLocks(1);
}

} // namespace platform
