#include <platform/SystemCaps.h>

#include "WindowBackend.h"
#include "audio/AudioDevice.h"

#include <atomic>
#include <cstring>

namespace platform {

namespace {

std::atomic<bool> headlessLibraries{true};
std::atomic<bool> headlessSound{true};

bool headless()
{
    return std::strcmp(detail::windowBackend().name(), "headless") == 0;
}

} // namespace

bool directXLibrariesPresent()
{
    return !headless() || headlessLibraries.load();
}

bool soundDevicePresent()
{
    switch (detail::audioDeviceKind()) {
    case detail::AudioDeviceKind::None:
        return false;
#ifdef KULISSE_HAVE_SDL
    case detail::AudioDeviceKind::Sdl:
        return detail::probeSdlAudioDevice();
#endif
    default:
        return !headless() || headlessSound.load();
    }
}

void setHeadlessCapabilities(const HeadlessCapabilities& capabilities)
{
    headlessLibraries = capabilities.directXLibraries;
    headlessSound = capabilities.soundDevice;
}

} // namespace platform
