// The SDL2 audio device: opened on the SDL thread (16-bit stereo at the
// device's own rate, 1024-frame buffers) and closed there before SDL_Quit.
// SDL's audio thread calls the callback, which touches only the mixer, under
// its lock, and posts nothing.
#include "../audio/AudioDevice.h"
#include "SdlBackend.h"
#include "SdlThread.h"

#include <SDL.h>

namespace platform::detail {

namespace {

// What the callback mixes for: set while the device is still paused.
struct CallbackTarget {
    AudioDevice* device = nullptr;
};

void SDLCALL fillStream(void* user, Uint8* stream, int length)
{
    AudioDevice* device = static_cast<CallbackTarget*>(user)->device;
    const std::lock_guard lock(device->mixer().mutex());
    device->mixer().mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
}

// 16-bit stereo at 44100 Hz in 1024-frame buffers.
SDL_AudioSpec playbackSpec()
{
    SDL_AudioSpec spec{};
    spec.freq = 44100;
    spec.format = AUDIO_S16SYS;
    spec.channels = 2;
    spec.samples = 1024;
    return spec;
}

} // namespace

AudioDevice* openSdlAudioDevice()
{
    SdlThread* thread = sdlThread();
    if (thread == nullptr)
        return nullptr;
    static CallbackTarget target;
    thread->run([thread] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        SDL_AudioSpec wanted = playbackSpec();
        wanted.callback = fillStream;
        wanted.userdata = &target;
        SDL_AudioSpec obtained{};
        const SDL_AudioDeviceID id =
            SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (id == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        target.device = new AudioDevice(static_cast<uint32_t>(obtained.freq));
        thread->atStop([id] { SDL_CloseAudioDevice(id); });
        SDL_PauseAudioDevice(id, 0);
    });
    return target.device;
}

bool probeSdlAudioDevice()
{
    SdlThread* thread = sdlThread();
    if (thread == nullptr)
        return false;
    bool opened = false;
    thread->run([&opened] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        const SDL_AudioSpec wanted = playbackSpec();
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (id != 0) {
            opened = true;
            SDL_CloseAudioDevice(id);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
    return opened;
}

} // namespace platform::detail
