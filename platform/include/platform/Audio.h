// The process's sound device. It follows the window back-end: with SDL an
// SDL2 playback device, headless the null device that the platform clock
// drives. KULISSE_AUDIO=null forces the null device and KULISSE_AUDIO=none
// gives no device at all.
#pragma once

#include <platform/DirectSound.h>

#include <cstdint>
#include <vector>

namespace platform {

// Opened on the first call and never destroyed; null when there is none.
IDirectSound* audioDevice();

// Test hooks of the null device (nothing on other devices). Recording keeps
// every frame mixed from now on; recordedAudio() first mixes up to now and
// answers them as interleaved 16-bit stereo at 44100 Hz.
void startAudioRecording();
std::vector<int16_t> recordedAudio();

// The next Lock of a sound buffer answers DSERR_BUFFERLOST; calls add up.
void loseNextSoundBufferLock();

} // namespace platform
