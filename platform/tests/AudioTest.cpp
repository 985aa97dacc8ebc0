/*
 * Checks mixing, the DirectSound buffer calls and the queued stream voice against samples worked
 * out in the tests or taken from a scalar reference. The NullAudio tests run on a manual clock:
 * they fill a buffer, restart the recording, play, advance the clock and compare the recorded
 * interleaved stereo samples, so the results do not depend on real time. The thread tests run the
 * same calls against a device that mixes on its own thread, and the last two tests drive mixers
 * directly without a device.
 */
#include "src/audio/AudioDevice.h"
#include "src/audio/AudioStream.h"

#include <platform/Audio.h>
#include <platform/Clock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

// A COM object is given up through Release(), so unique_ptr's default delete must not be used on
// it.
struct BufferRelease {
    void operator()(IDirectSoundBuffer* b) const { b->Release(); }
};
using Buffer = std::unique_ptr<IDirectSoundBuffer, BufferRelease>;

// Checks nothing, so the format test can also build shapes that have to be refused. Stereo 16-bit
// at 44100 gives a block of 4 bytes and 176400 bytes per second.
WAVEFORMATEX pcm(WORD channels, WORD bits, DWORD rate)
{
    const WORD align = static_cast<WORD>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * align, align, bits, 0};
}

HRESULT create(WAVEFORMATEX format, DWORD bytes, Buffer& out)
{
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME, bytes, 0, &format};
    // Starts as null, so `out` ends up empty unless CreateSoundBuffer hands a buffer back; the
    // format test relies on this to see that a refusal yields none.
    IDirectSoundBuffer* buffer = nullptr;
    const HRESULT hr = platform::audioDevice()->CreateSoundBuffer(&desc, &buffer, nullptr);
    out.reset(buffer);
    return hr;
}

// Writes from offset 0 and expects the whole size in the first region, as a lock that does not
// pass the buffer's end gives. A failed ASSERT leaves only this function, not the test that called
// it.
void fill(IDirectSoundBuffer* buffer, const void* bytes, DWORD size)
{
    LPVOID region1 = nullptr;
    DWORD bytes1 = 0;
    LPVOID region2 = nullptr;
    DWORD bytes2 = 0;
    ASSERT_EQ(buffer->Lock(0, size, &region1, &bytes1, &region2, &bytes2, 0), DS_OK);
    ASSERT_EQ(bytes1, size);
    std::memcpy(region1, bytes, size);
    ASSERT_EQ(buffer->Unlock(region1, bytes1, region2, bytes2), DS_OK);
}

// Here n counts single samples, not frames, so stereo callers pass twice the frame count. The
// fixed seed repeats the same data on each run, and the full 16-bit range reaches both extremes.
std::vector<int16_t> randomSamples(size_t n, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<int16_t> samples(n);
    for (int16_t& s : samples)
        s = static_cast<int16_t>(sample(random));
    return samples;
}

// A stereo 16-bit buffer at the null device's rate holding `samples`.
Buffer stereoBuffer(const std::vector<int16_t>& samples)
{
    Buffer buffer;
    const auto bytes = static_cast<DWORD>(samples.size() * sizeof(int16_t));
    // EXPECT rather than ASSERT, because a function that returns a value cannot use gtest's ASSERT
    // macros.
    EXPECT_EQ(create(pcm(2, 16, 44100), bytes, buffer), DS_OK);
    fill(buffer.get(), samples.data(), bytes);
    return buffer;
}

// Puts each test on a manual clock with a recording already running. Tests that start the
// recording again do so to drop what was mixed before, so that index 0 of the result is the first
// frame of their own voice.
class NullAudio : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(platform::audioDevice(), nullptr);
        platform::enableManualClock(1000);
        platform::startAudioRecording();
    }
    void TearDown() override { platform::disableManualClock(); }
};

TEST_F(NullAudio, VoiceAtTheDeviceRateIsCopiedExactly)
{
    const std::vector<int16_t> samples = randomSamples(2 * 44100, 1);
    Buffer buffer = stereoBuffer(samples);
    platform::startAudioRecording();
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    platform::advanceClock(250);
    std::vector<int16_t> played = platform::recordedAudio();
    // 250 ms at 44100 frames per second is exactly 11025 frames, with two samples to a frame.
    ASSERT_EQ(played.size(), 2u * 11025);
    EXPECT_TRUE(std::equal(played.begin(), played.end(), samples.begin()));

    // A second later the one-shot voice has ended and its cursor is back at 0.
    platform::advanceClock(1000);
    played = platform::recordedAudio();
    // The recording goes on growing: it now holds 1250 ms, or 55125 frames, of which the voice
    // supplied the first 44100.
    ASSERT_EQ(played.size(), 2u * (11025 + 44100));
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), played.begin()));
    // Both start at 99, so the zeros expected below can only come from the calls themselves.
    DWORD status = 99;
    DWORD cursor = 99;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(buffer->GetCurrentPosition(&cursor, nullptr), DS_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(cursor, 0u);
}

TEST_F(NullAudio, FramesDueCarryTheirRemainder)
{
    // 7 ms is 308.7 frames: three steps of 7 ms mix 308, 617 - 308 and 926 - 617.
    const size_t expected[] = {308, 617, 926};
    // The totals are 308.7, 617.4 and 926.1 rounded down. Dropping the fraction at each step would
    // give 924 after the third one instead of 926.
    for (size_t total : expected) {
        platform::advanceClock(7);
        EXPECT_EQ(platform::recordedAudio().size(), 2 * total);
    }
}

TEST_F(NullAudio, TwoVoicesSumWithSaturation)
{
    // The pairs cover both limits and plain sums: 30000 + 30000 is held at 32767 and -32768 - 1
    // stays at -32768, while 100 - 50 gives 50. A sum that wrapped round would change its sign.
    const std::vector<int16_t> a{30000, -30000, 100, -100, 32767, -32768, 0, 1};
    const std::vector<int16_t> b{30000, -30000, -50, 50, 1, -1, 0, -1};
    Buffer first = stereoBuffer(a);
    Buffer second = stereoBuffer(b);
    platform::startAudioRecording();
    first->Play(0, 0, 0);
    second->Play(0, 0, 0);
    platform::advanceClock(1);  // 44 frames: the 4 of the voices, then silence
    const std::vector<int16_t> played = platform::recordedAudio();
    const std::vector<int16_t> expected{32767, -32768, 50, -50, 32767, -32768, 0, 0};
    ASSERT_EQ(played.size(), 88u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()));
    EXPECT_TRUE(std::all_of(played.begin() + 8, played.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(NullAudio, VolumeScalesByTenToTheCentibelsOver2000)
{
    struct Case {
        LONG volume;
        HRESULT result;
        // The factor 0x10000 is 1.0. At -2000 the formula gives 6553.6, rounded to 6554. At -10000
        // it would round to 1, yet 0 is expected, so the lowest volume is true silence. A refused
        // volume leaves the gain at 1.0.
        int32_t gain;  // 16.16
    };
    const Case cases[] = {
        {0, DS_OK, 0x10000},   {-600, DS_OK, static_cast<int32_t>(std::lround(65536 * std::pow(10.0, -0.3)))},
        {-2000, DS_OK, 6554},  {-10000, DS_OK, 0},
        {1, DSERR_INVALIDPARAM, 0x10000}, {-10001, DSERR_INVALIDPARAM, 0x10000},
    };
    const std::vector<int16_t> samples{32767, -32768, 1000, -1000, 1, -1};
    for (const Case& c : cases) {
        // A new buffer for each case, so a refused volume is seen against the initial gain and not
        // against that of the case before.
        Buffer buffer = stereoBuffer(samples);
        EXPECT_EQ(buffer->SetVolume(c.volume), c.result) << c.volume;
        platform::startAudioRecording();
        buffer->Play(0, 0, 0);
        platform::advanceClock(1);
        const std::vector<int16_t> played = platform::recordedAudio();
        ASSERT_GE(played.size(), samples.size());
        // Adding 0x8000 before the shift rounds to nearest: at gain 6554 the sample 1000 becomes
        // 100 and -1000 becomes -100. Even -32768 times 0x10000 still fits in 32 bits.
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ(played[i], (samples[i] * c.gain + 0x8000) >> 16) << c.volume << " sample " << i;
    }
}

TEST_F(NullAudio, LoopingVoiceWrapsAtTheBufferEnd)
{
    const std::vector<int16_t> samples = randomSamples(2 * 100, 2);
    Buffer buffer = stereoBuffer(samples);
    platform::startAudioRecording();
    // Positions are in bytes: frame 90 of 100, at 4 bytes a frame, so the loop point is crossed
    // early in the mix.
    ASSERT_EQ(buffer->SetCurrentPosition(90 * 4), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    platform::advanceClock(10);  // 441 frames: 10 to the end, then 4 whole loops and 31 frames
    const std::vector<int16_t> played = platform::recordedAudio();
    ASSERT_EQ(played.size(), 2u * 441);
    for (size_t frame = 0; frame < 441; ++frame) {
        const size_t source = (90 + frame) % 100;
        ASSERT_EQ(played[2 * frame], samples[2 * source]) << frame;
        ASSERT_EQ(played[2 * frame + 1], samples[2 * source + 1]) << frame;
    }
    DWORD status = 0;
    DWORD cursor = 0;
    buffer->GetStatus(&status);
    buffer->GetCurrentPosition(&cursor, nullptr);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // The last frame played is (90 + 440) % 100 = 30, so the cursor stands at frame 31, byte 124.
    EXPECT_EQ(cursor, 31u * 4);
    buffer->Stop();
}

TEST_F(NullAudio, MonoVoiceAtHalfTheRateReachesByte44100AfterOneSecond)
{
    // Two seconds of sound, so the voice is still playing after one. Had it ended, its cursor
    // would be back at 0.
    const std::vector<int16_t> mono = randomSamples(2 * 22050, 3);
    Buffer buffer;
    ASSERT_EQ(create(pcm(1, 16, 22050), static_cast<DWORD>(mono.size() * 2), buffer), DS_OK);
    fill(buffer.get(), mono.data(), static_cast<DWORD>(mono.size() * 2));
    platform::startAudioRecording();
    buffer->Play(0, 0, 0);
    platform::advanceClock(1000);
    DWORD cursor = 0;
    buffer->GetCurrentPosition(&cursor, nullptr);
    // 22050 source frames of 2 bytes each were consumed, although 44100 frames were put out.
    EXPECT_EQ(cursor, 44100u);
    // Every other output frame is a source frame; the ones between lie halfway.
    const std::vector<int16_t> played = platform::recordedAudio();
    ASSERT_EQ(played.size(), 2u * 44100);
    for (size_t frame = 0; frame + 2 < 44100; frame += 2) {
        const int32_t a = mono[frame / 2];
        const int32_t b = mono[frame / 2 + 1];
        ASSERT_EQ(played[2 * frame], a) << frame;
        ASSERT_EQ(played[2 * frame + 1], a) << frame;
        // Index 2 * frame + 2 is the left sample of the next output frame. The shift rounds down:
        // from 0 to 1 the halfway value is 0, from 0 to -1 it is -1. The widest step, 65535 times
        // 32768, still fits in 32 bits.
        ASSERT_EQ(played[2 * frame + 2], a + ((b - a) * 32768 >> 16)) << frame;
    }
    buffer->Stop();
}

TEST_F(NullAudio, EightBitSamplesAreCentredAt128)
{
    const std::vector<uint8_t> bytes{128, 0, 255, 129};
    Buffer buffer;
    ASSERT_EQ(create(pcm(1, 8, 44100), 4, buffer), DS_OK);
    fill(buffer.get(), bytes.data(), 4);
    platform::startAudioRecording();
    buffer->Play(0, 0, 0);
    platform::advanceClock(1);
    const std::vector<int16_t> played = platform::recordedAudio();
    // Each byte becomes (byte - 128) * 256 and goes to both channels: 0 gives -32768, 255 gives
    // 32512 and 129 gives 256. The last pair is the silence after the fourth frame.
    const std::vector<int16_t> expected{0, 0, -32768, -32768, 32512, 32512, 256, 256, 0, 0};
    ASSERT_GE(played.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()));
}

TEST_F(NullAudio, OnlyPcmOfTheAcceptedShapesMakesABuffer)
{
    struct Case {
        WAVEFORMATEX format;
        HRESULT result;
    };
    // Channels, sample size and rate are all within the accepted ranges, so the format tag alone
    // has to cause the refusal.
    WAVEFORMATEX mulaw = pcm(1, 8, 8000);
    mulaw.wFormatTag = 7;
    // The rates 1 and 192000 are accepted and their neighbours 0 and 192001 refused, which pins
    // both ends of the range.
    const Case cases[] = {
        {pcm(1, 8, 1), DS_OK},          {pcm(2, 16, 192000), DS_OK},          {mulaw, DSERR_BADFORMAT},
        {pcm(3, 16, 44100), DSERR_BADFORMAT}, {pcm(0, 16, 44100), DSERR_BADFORMAT},
        {pcm(2, 24, 44100), DSERR_BADFORMAT}, {pcm(2, 16, 0), DSERR_BADFORMAT},
        {pcm(2, 16, 192001), DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        Buffer buffer;
        EXPECT_EQ(create(c.format, 64, buffer), c.result) << c.format.wFormatTag << " " << c.format.nChannels << " "
                                                          << c.format.wBitsPerSample << " " << c.format.nSamplesPerSec;
        EXPECT_EQ(buffer != nullptr, c.result == DS_OK);
    }

    WAVEFORMATEX format = pcm(2, 16, 44100);
    IDirectSoundBuffer* raw = nullptr;
    // The format and the 64 bytes would do, so the refusal must come from the structure size in
    // the first field. The next description has the right size but asks for an empty buffer.
    DSBUFFERDESC windowsSized{36, 0, 64, 0, &format};
    EXPECT_EQ(platform::audioDevice()->CreateSoundBuffer(&windowsSized, &raw, nullptr), DSERR_INVALIDPARAM);
    DSBUFFERDESC empty{sizeof(DSBUFFERDESC), 0, 0, 0, &format};
    EXPECT_EQ(platform::audioDevice()->CreateSoundBuffer(&empty, &raw, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(raw, nullptr);
}

TEST_F(NullAudio, LockHandsOutAStagingBlockThatUnlockCopiesInAcrossTheEnd)
{
    Buffer buffer;
    ASSERT_EQ(create(pcm(1, 16, 44100), 8, buffer), DS_OK);
    LPVOID region1 = nullptr;
    DWORD bytes1 = 0;
    LPVOID region2 = nullptr;
    DWORD bytes2 = 0;
    // Four bytes from offset 6 of an 8-byte buffer: bytes 6 and 7 come back as the first region,
    // bytes 0 and 1 as the second.
    ASSERT_EQ(buffer->Lock(6, 4, &region1, &bytes1, &region2, &bytes2, 0), DS_OK);
    EXPECT_EQ(bytes1, 2u);
    EXPECT_EQ(bytes2, 2u);
    const int16_t end = 1234;
    const int16_t start = -4321;
    std::memcpy(region1, &end, 2);
    std::memcpy(region2, &start, 2);
    ASSERT_EQ(buffer->Unlock(region1, bytes1, region2, bytes2), DS_OK);
    platform::startAudioRecording();
    buffer->Play(0, 0, 0);
    platform::advanceClock(1);
    const std::vector<int16_t> played = platform::recordedAudio();
    // The second region went to the first sample and the first region to the fourth. The two
    // samples between were not written and play as silence.
    const std::vector<int16_t> expected{-4321, -4321, 0, 0, 0, 0, 1234, 1234};
    ASSERT_GE(played.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()));

    // A lost lock is answered once per request; Restore has nothing to do.
    platform::loseNextSoundBufferLock();
    EXPECT_EQ(buffer->Lock(0, 8, &region1, &bytes1, &region2, &bytes2, 0), DSERR_BUFFERLOST);
    EXPECT_EQ(buffer->Restore(), DS_OK);
    // Succeeds without an Unlock in between, so the lost lock above left nothing locked.
    EXPECT_EQ(buffer->Lock(0, 8, &region1, &bytes1, &region2, &bytes2, 0), DS_OK);
    EXPECT_EQ(buffer->Unlock(region1, bytes1, region2, bytes2), DS_OK);
    // One byte more than the buffer holds is refused, and so is a cursor equal to its size: the
    // last valid position is 7.
    EXPECT_EQ(buffer->Lock(0, 9, &region1, &bytes1, &region2, &bytes2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(8), DSERR_INVALIDPARAM);
}

TEST(AudioDeviceChoice, NoneGivesNoDeviceAndNullForcesTheNullDevice)
{
    // This style runs the test binary afresh for each child, so a device opened by an earlier test
    // is not carried over. The environment is changed in the child alone, and its exit code brings
    // the answer back.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KULISSE_AUDIO", "none", 1);
            std::exit(platform::audioDevice() == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            setenv("KULISSE_AUDIO", "null", 1);
            platform::enableManualClock(0);
            platform::startAudioRecording();
            platform::advanceClock(1000);
            std::exit(platform::recordedAudio().size() == 2 * 44100 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A device whose mixer its own thread drives, as SDL's audio thread does.
class ThreadDevice final : public platform::detail::AudioDevice {
public:
    ThreadDevice() : AudioDevice(44100)
    {
        // Started in the constructor's body, when the base class's mixer and m_stop already exist;
        // the thread uses both at once. The lock is taken anew for each block of 256 frames, which
        // lets other threads in between.
        m_thread = std::thread([this] {
            std::vector<int16_t> out(2 * 256);
            while (!m_stop.load()) {
                const std::lock_guard lock(mixer().mutex());
                mixer().mix(out.data(), 256);
            }
        });
    }
    ~ThreadDevice() override
    {
        m_stop.store(true);
        // The join has to finish here, because the members and the base class's mixer are
        // destroyed right after this body.
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The engine's buffer calls and the device's audio thread meet only under
// the mixer's lock.
TEST(AudioDeviceThreads, BufferCallsAndAnAudioThreadShareOnlyTheMixerLock)
{
    // Declared before the buffers, so each buffer is released while the device and its mixer still
    // exist.
    ThreadDevice device;
    const std::vector<int16_t> samples = randomSamples(2 * 2000, 4);
    WAVEFORMATEX format = pcm(2, 16, 44100);
    for (int round = 0; round < 200; ++round) {
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0, static_cast<DWORD>(samples.size() * 2), 0, &format};
        IDirectSoundBuffer* raw = nullptr;
        ASSERT_EQ(device.CreateSoundBuffer(&desc, &raw, nullptr), DS_OK);
        Buffer buffer(raw);
        fill(buffer.get(), samples.data(), desc.dwBufferBytes);
        buffer->SetVolume(-round);
        buffer->Play(0, 0, round % 2 == 0 ? DSBPLAY_LOOPING : 0);
        DWORD cursor = 0;
        buffer->GetCurrentPosition(&cursor, nullptr);
        // At most byte 396 of 8000, so the position is always within the buffer.
        buffer->SetCurrentPosition(4 * (round % 100));
        // In the other rounds the buffer can be released while its voice is still playing, so the
        // voice has to leave the mixer under the audio thread's eyes.
        if (round % 3 == 0)
            buffer->Stop();
    }
}

// A stream voice with its three threads: a producer queueing, the device's
// audio thread mixing and the owner controlling it.
TEST(AudioDeviceThreads, StreamProducerOwnerAndAudioThreadMeetOnlyUnderTheLocks)
{
    ThreadDevice device;
    std::atomic<bool> stop{false};
    platform::detail::AudioStream stream(device);
    std::thread producer([&] {
        const std::vector<int16_t> samples = randomSamples(2 * 500, 8);
        while (!stop.load()) {
            // Stops queueing at 4000 frames. Without a limit the queue could grow for as long as
            // the owner's loop runs, since the producer may outpace the mixing.
            if (stream.queued() < 4000)
                stream.write(samples.data(), 500);
            else
                std::this_thread::yield();
        }
        stream.finish();
    });
    for (int round = 0; round < 500; ++round) {
        stream.setPlaying(round % 5 != 0);
        stream.setVolume(-(round % 10000));
        if (round % 7 == 0)
            stream.flush();
        // The answer is dropped on purpose: the call is here to read the stream's state while the
        // other two threads change it.
        stream.drained();
    }
    stop.store(true);
    // The producer uses the stream until it returns, so it must be joined before the stream is
    // destroyed.
    producer.join();
}

// A stream voice plays what its producer queued, in order and at its gain;
// what it lacked is owed and dropped from what comes next, so it keeps to
// the device's clock; once finished it only drains, and a flush forgets all.
TEST(StreamVoice, PlaysTheQueueOwesWhatItLackedAndDrains)
{
    using namespace platform::detail;
    Mixer mixer(44100);
    StreamVoice voice(44100);
    mixer.add(&voice);
    voice.playing = true;
    const std::vector<int16_t> first = randomSamples(2 * 100, 5);
    voice.write(first.data(), 100);
    std::vector<int16_t> out(2 * 150);
    mixer.mix(out.data(), 150);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 200, out.end(), [](int16_t v) { return v == 0; })) << "the lack is silence";
    // The queue is empty, but finish() was not called, so the producer may still bring more and
    // the voice does not count as drained.
    EXPECT_FALSE(voice.drained());

    const std::vector<int16_t> second = randomSamples(2 * 80, 6);
    voice.write(second.data(), 80);
    // The mix wanted 150 frames and found 100, so 50 are owed. They are taken off the 80 written
    // here, leaving 30.
    EXPECT_EQ(voice.queued(), 30u) << "50 frames were owed";
    voice.gain = gainOfVolume(-600);
    voice.finish();
    mixer.mix(out.data(), 150);
    for (size_t i = 0; i < 60; ++i)
        EXPECT_EQ(out[i], applyGain(second[100 + i], voice.gain)) << i;
    EXPECT_TRUE(voice.drained());
    voice.write(second.data(), 10);
    // The last mix lacked 120 frames, but after finish() a lack is not counted, so all 10 are
    // kept.
    EXPECT_EQ(voice.queued(), 10u) << "a finished voice owes nothing";

    voice.flush();
    EXPECT_EQ(voice.queued(), 0u);
    // The flush cleared the finished state as well; otherwise an empty queue would count as
    // drained.
    EXPECT_FALSE(voice.drained());
    mixer.remove(&voice);
}

// The vector kernels against the scalar reference: random voices of every
// format, rate, gain, start and loop mode, and a stream voice, mixed in
// random lengths.
TEST(MixerKernels, VectorPathGivesTheReferenceSamples)
{
    using namespace platform::detail;
    std::mt19937 random(19);
    for (int round = 0; round < 40; ++round) {
        Mixer scalar(44100);
        Mixer vector(44100);
        std::vector<Voice> scalarVoices(1 + random() % 16);
        for (Voice& voice : scalarVoices) {
            voice.channels = static_cast<uint16_t>(1 + random() % 2);
            voice.bytesPerSample = static_cast<uint16_t>(1 + random() % 2);
            // The device rate stands twice in the list, so a third of the voices on average need
            // no resampling.
            const uint32_t rates[] = {44100, 44100, 22050, 48000, 8000, 192000};
            voice.rate = rates[random() % 6];
            // Lengths go down to a single frame, so a looping voice can wrap many times within one
            // mix.
            voice.frames = 1 + random() % 3000;
            voice.allocate(voice.frames * voice.blockAlign(), 0);
            for (uint32_t i = 0; i < voice.size; ++i)
                voice.bytes()[i] = static_cast<uint8_t>(random());
            voice.frame = random() % voice.frames;
            voice.gain = random() % 3 == 0 ? kUnityGain : gainOfVolume(-static_cast<int32_t>(random() % 10001));
            voice.playing = true;
            voice.looping = random() % 2 == 0;
        }
        // Copied once all voices are set up, so both mixers start from equal positions and data.
        // The mixers are given the elements' addresses, so neither vector may grow after this.
        std::vector<Voice> vectorVoices = scalarVoices;
        for (size_t i = 0; i < scalarVoices.size(); ++i) {
            scalar.add(&scalarVoices[i]);
            vector.add(&vectorVoices[i]);
        }
        StreamVoice scalarStream(44100);
        StreamVoice vectorStream(44100);
        // Up to 12000 frames, while the four calls can ask for almost 20000, so the queue runs dry
        // in some rounds and the debt is compared too.
        const std::vector<int16_t> streamed = randomSamples(2 * (1 + random() % 12000), random());
        for (StreamVoice* stream : {&scalarStream, &vectorStream}) {
            stream->write(streamed.data(), streamed.size() / 2);
            stream->gain = scalarVoices.front().gain;
            stream->playing = true;
        }
        scalar.add(&scalarStream);
        vector.add(&vectorStream);
        for (int call = 0; call < 4; ++call) {
            // Can be 0, so an empty mix is covered. The voices carry their positions from call to
            // call, and a difference in that state shows up in a later one.
            const uint32_t frames = random() % 5000;
            std::vector<int16_t> a(2 * size_t{frames});
            std::vector<int16_t> b(2 * size_t{frames});
            scalar.mix(a.data(), frames, scalarMixKernels());
            vector.mix(b.data(), frames, vectorMixKernels());
            // Compares exactly, with no tolerance: the vector kernels must round and saturate just
            // as the scalar ones do.
            ASSERT_EQ(a, b) << "round " << round << " call " << call;
        }
    }
}

} // namespace
