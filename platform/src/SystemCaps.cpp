/*
 * Reports which system features the program should find. Outside the headless backend the
 * libraries count as present; under it, atomic flags decide, which are true until
 * setHeadlessCapabilities changes them.
 */
#include <platform/SystemCaps.h>
#include <platform/VirtualScreen.h>

#include "audio/AudioDevice.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> headlessLibraries{true};
std::atomic<bool> headlessSound{true};

} // namespace

bool directXLibrariesPresent()
{
    return !headlessBackend() || headlessLibraries.load();
}

bool soundDevicePresent()
{
    // The audio device kind is asked first: None means no sound whatever the flags say, and an SDL
    // device is probed on each call.
    switch (detail::audioDeviceKind()) {
    case detail::AudioDeviceKind::None:
        return false;
#ifdef KULISSE_HAVE_SDL
    case detail::AudioDeviceKind::Sdl:
        return detail::probeSdlAudioDevice();
#endif
    default:
        return !headlessBackend() || headlessSound.load();
    }
}

void setHeadlessCapabilities(const HeadlessCapabilities& capabilities)
{
    headlessLibraries = capabilities.directXLibraries;
    headlessSound = capabilities.soundDevice;
}

} // namespace platform
