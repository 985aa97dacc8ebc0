// The SDL audio device for real: SDL's disk driver writes what the device
// plays to a file, where a voice at the device's rate must appear bit-exact.
#include "XvfbSupport.h"

#include "src/audio/AudioDevice.h"

#include <platform/Audio.h>
#include <platform/Gdi.h>
#include <platform/SystemCaps.h>
#include <platform/Window.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

namespace {

struct BufferRelease {
    void operator()(IDirectSoundBuffer* b) const { b->Release(); }
};

std::vector<int16_t> readSamples(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Whether `played` holds `voice` right after its leading silence.
bool holdsAfterSilence(const std::vector<int16_t>& played, const std::vector<int16_t>& voice)
{
    const auto first = std::find_if(played.begin(), played.end(), [](int16_t s) { return s != 0; });
    return played.end() - first >= static_cast<std::ptrdiff_t>(voice.size()) &&
           std::equal(voice.begin(), voice.end(), first);
}

class SdlAudio : public XvfbTest {};

// Before the disk driver's test, which keeps its device open.
TEST_F(SdlAudio, SystemCheckProbesFindTheDummyDeviceTheLibrariesAndTheDesktop)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(platform::soundDevicePresent());
    EXPECT_TRUE(platform::soundDevicePresent()) << "the probe closed what it opened";
    EXPECT_TRUE(platform::directXLibrariesPresent());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    HDC screen = GetDC(nullptr);
    EXPECT_GE(GetDeviceCaps(screen, BITSPIXEL), 24);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SdlAudio, DiskDriverWritesAVoiceAtTheDeviceRateBitExact)
{
    std::remove(KULISSE_SDL_AUDIO_FILE);
    // Read when the device opens, on the first call below.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", KULISSE_SDL_AUDIO_FILE, 1);
    IDirectSound* device = platform::audioDevice();
    ASSERT_NE(device, nullptr) << "SDL opened no audio device";
    const uint32_t rate = static_cast<platform::detail::AudioDevice*>(device)->mixer().deviceRate();

    std::mt19937 random(7);
    std::vector<int16_t> voice(2 * size_t{rate} / 4);  // a quarter second of stereo
    for (int16_t& s : voice)
        s = static_cast<int16_t>(random());
    voice[0] = 1234;  // marks the voice's start after the silence
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0, static_cast<DWORD>(voice.size() * 2), 0, &format};
    IDirectSoundBuffer* raw = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &raw, nullptr), DS_OK);
    const std::unique_ptr<IDirectSoundBuffer, BufferRelease> buffer(raw);
    LPVOID region1 = nullptr;
    DWORD bytes1 = 0;
    ASSERT_EQ(buffer->Lock(0, desc.dwBufferBytes, &region1, &bytes1, nullptr, nullptr, 0), DS_OK);
    std::memcpy(region1, voice.data(), bytes1);
    ASSERT_EQ(buffer->Unlock(region1, bytes1, nullptr, 0), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    // The driver writes in real time; the file's buffering may hold the last
    // block back until more silence follows.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    bool found = false;
    while (!found && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        found = holdsAfterSilence(readSamples(KULISSE_SDL_AUDIO_FILE), voice);
    }
    EXPECT_TRUE(found);
    DWORD status = 1;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
}

} // namespace
