// The IDirectSound of both audio devices: it makes the sound buffers, each a
// voice of the device's mixer. A device is made once per process and never
// destroyed, so buffers may outlive every other owner. Every call into the
// device or one of its buffers runs under the mixer's lock, after enter()
// gave the device the chance to catch up (the null device mixes there).
#pragma once

#include "Mixer.h"

#include <platform/DirectSound.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace platform::detail {

class AudioDevice : public IDirectSound {
public:
    explicit AudioDevice(uint32_t rate) : m_mixer(rate) {}

    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer) override;

    Mixer& mixer() { return m_mixer; }

    // Takes the mixer's lock; a device that mixes on the caller's thread
    // first mixes what is due.
    virtual std::unique_lock<std::mutex> enter() { return std::unique_lock(m_mixer.mutex()); }

    // The next `count` Locks of any buffer answer DSERR_BUFFERLOST.
    void loseLocks(int count) { m_lostLocks.fetch_add(count); }
    bool takeLostLock();

protected:
    ~AudioDevice() override = default;

private:
    Mixer m_mixer;
    std::atomic<int> m_lostLocks{0};
};

// Which device the process gets: none with KULISSE_AUDIO=none, the null
// device with KULISSE_AUDIO=null or on the headless back-end, else SDL's.
enum class AudioDeviceKind { None, Null, Sdl };
AudioDeviceKind audioDeviceKind();

#ifdef KULISSE_HAVE_SDL
// The SDL device, opened on the SDL thread; null when SDL has no device.
AudioDevice* openSdlAudioDevice();
// Opens and closes a default 16-bit stereo playback device on the SDL
// thread: whether SDL has one.
bool probeSdlAudioDevice();
#endif

} // namespace platform::detail
