/*
 * Picks the process's sound device and hands it to the engine as an IDirectSound. The environment
 * and the window back-end decide the kind on the first request, and device() keeps the result from
 * then on, a null one included.
 */
#include "../WindowBackend.h"
#include "AudioDevice.h"
#include "NullAudioDevice.h"

#include <platform/Audio.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace detail {

AudioDeviceKind audioDeviceKind()
{
    const char* choice = std::getenv("KULISSE_AUDIO");
    if (choice != nullptr && std::strcmp(choice, "none") == 0)
        return AudioDeviceKind::None;
    const bool forceNull = choice != nullptr && std::strcmp(choice, "null") == 0;
#ifdef KULISSE_HAVE_SDL
    // A KULISSE_AUDIO value other than "none" or "null" counts as unset, so the window back-end
    // decides.
    if (!forceNull && std::strcmp(windowBackend().name(), "sdl") == 0)
        return AudioDeviceKind::Sdl;
#else
    (void)forceNull;
#endif
    return AudioDeviceKind::Null;
}

} // namespace detail

namespace {

detail::AudioDevice* openDevice()
{
    switch (detail::audioDeviceKind()) {
    case detail::AudioDeviceKind::None:
        return nullptr;
#ifdef KULISSE_HAVE_SDL
    case detail::AudioDeviceKind::Sdl:
        return detail::openSdlAudioDevice();
#endif
    default:
        return new detail::NullAudioDevice;
    }
}

detail::AudioDevice* device()
{
    // Never destroyed: sound buffers may be released during static destruction.
    static detail::AudioDevice* const opened = openDevice();
    return opened;
}

} // namespace

IDirectSound* audioDevice() { return device(); }

void startAudioRecording()
{
    // The cast gives null both for a missing device and for one of another kind, so recording is
    // then quietly skipped.
    if (auto* null = dynamic_cast<detail::NullAudioDevice*>(device()))
        null->startRecording();
}

std::vector<int16_t> recordedAudio()
{
    if (auto* null = dynamic_cast<detail::NullAudioDevice*>(device()))
        return null->recorded();
    return {};
}

void loseNextSoundBufferLock()
{
    if (detail::AudioDevice* d = device())
        d->loseLocks(1);
}

} // namespace platform
