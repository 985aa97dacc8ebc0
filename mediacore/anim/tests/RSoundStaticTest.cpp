/*
 * Covers a sound held completely in memory: loading from WAVE and Ogg bytes, creating from raw
 * samples, playing, mixing into another buffer and saving. A load keeps a copy of the file, parses
 * format and data, and fills a device buffer, each of which can be absent on its own, so the tests
 * check them separately. Playback runs on a manual clock, which makes positions and recorded
 * samples exact. Failures are provoked with lost buffer locks, refused formats and a missing
 * device.
 */
#include "SoundFixtures.h"
#include "src/MuLaw.h"

#include <mediacore/RSoundStatic.h>

#include <vaultfs/RDiskFile.h>

#include <platform/Audio.h>
#include <platform/Clock.h>
#include <platform/MessageBox.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

using namespace soundtest;

namespace {

// Sample 0 is -5000 and each next one is 37 higher. Beyond 32767 the cast wraps: sample 1020 is
// 32740 and sample 1021 is -32759, so long ramps are repeating but still varied data.
std::vector<int16_t> ramp(size_t n)
{
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i)
        samples[i] = static_cast<int16_t>(i * 37 - 5000);
    return samples;
}

bool load(RSoundStatic& sound, const std::vector<uint8_t>& bytes)
{
    PRBasic<RMemFile> file = memFile(bytes);
    // The cast picks the overload that reads from an open file; another one takes a path.
    return sound.loadSound(static_cast<IFile*>(file));
}

// Gives the play cursor in bytes straight from the device buffer, as a check independent of
// getPos, which answers in milliseconds. The sound must have a buffer.
DWORD cursorOf(RSoundStatic& sound)
{
    DWORD cursor = 0;
    sound.getBuffer()->GetCurrentPosition(&cursor, nullptr);
    return cursor;
}

class StaticSound : public testing::Test {
protected:
    void SetUp() override
    {
        // From here on playback moves only with advanceClock, so a test can expect a position to
        // the millisecond.
        platform::enableManualClock(5000);
        platform::clearRecordedMessageBoxes();
    }
    void TearDown() override { platform::disableManualClock(); }
};

TEST_F(StaticSound, SixteenByteFormatChunkBecomesAnEighteenByteBlock)
{
    RSoundStatic sound;
    const std::vector<uint8_t> file = waveBytes({.data = bytesOf(ramp(100))});
    ASSERT_TRUE(load(sound, file));
    ASSERT_EQ(sound.getFormat().size(), 18u);
    // The file's 16 bytes lack the final size field of WAVEFORMATEX. The block is extended by
    // these two zero bytes so that it can be read as that structure.
    EXPECT_EQ(sound.getFormat()[16], 0);
    EXPECT_EQ(sound.getFormat()[17], 0);
    EXPECT_EQ(std::string(sound.getType().getStr()), "WAVE");
    EXPECT_EQ(sound.getRate(), 22050);
    EXPECT_EQ(sound.getChannels(), 1);
    EXPECT_EQ(sound.getBytesPerSample(), 2);
    EXPECT_EQ(sound.getData(), bytesOf(ramp(100)));
    ASSERT_NE(sound.getBuffer(), nullptr);

    // A "fmt " chunk shorter than a PCM header is refused.
    RSoundStatic shortFormat;
    EXPECT_FALSE(load(shortFormat, waveBytes({.formatLength = 14, .data = {1, 2}})));
}

TEST_F(StaticSound, MuLawIsExpandedIntoADoubledBuffer)
{
    // The four corners of the table: codes 0 and 128 are the extremes of either sign, and 127 and
    // 255 are both silence.
    EXPECT_EQ(mulaw::kTable[0], -32124);
    EXPECT_EQ(mulaw::kTable[127], 0);
    EXPECT_EQ(mulaw::kTable[128], 32124);
    EXPECT_EQ(mulaw::kTable[255], 0);
    std::vector<uint8_t> data(441);
    // The step of 7 shares no factor with 256, so the 441 bytes run through every code and the
    // comparison below tests the whole table.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    RSoundStatic sound;
    ASSERT_TRUE(load(sound, waveBytes({.tag = 7, .channels = 1, .rate = 44100, .bits = 8, .data = data})));
    EXPECT_EQ(std::string(sound.getType().getStr()), "MLAW");
    EXPECT_TRUE(sound.isMuLaw());
    EXPECT_EQ(sound.getBytesPerSample(), 1);
    EXPECT_EQ(sound.getData(), data);  // kept compressed
    // One byte is one sample here, so 441 bytes at 44100 Hz last 10 ms. Counting the expanded size
    // would give 20.
    EXPECT_EQ(sound.getLength(), 441 * 1000 / 44100);

    LPVOID r1 = nullptr;
    DWORD n1 = 0;
    LPVOID r2 = nullptr;
    DWORD n2 = 0;
    // Each byte becomes a 16-bit sample, 441 * 2 = 882 bytes. One byte more is refused and 882 are
    // granted, which fixes the buffer's size exactly.
    EXPECT_EQ(sound.getBuffer()->Lock(0, 883, &r1, &n1, &r2, &n2, 0), DSERR_INVALIDPARAM);
    ASSERT_EQ(sound.getBuffer()->Lock(0, 882, &r1, &n1, &r2, &n2, 0), DS_OK);
    sound.getBuffer()->Unlock(r1, 0, nullptr, 0);

    // The buffer plays the expansion, sample by sample.
    RSoundStatic fresh;
    ASSERT_TRUE(load(fresh, waveBytes({.tag = 7, .channels = 1, .rate = 44100, .bits = 8, .data = data})));
    platform::startAudioRecording();
    fresh.play();
    platform::advanceClock(10);
    const std::vector<int16_t> played = platform::recordedAudio();
    // The recording is interleaved stereo at 44100 Hz, so 10 ms are 441 pairs, and index 2 * i
    // picks the first channel of pair i.
    ASSERT_EQ(played.size(), 2u * 441);
    for (size_t i = 0; i < data.size(); ++i)
        ASSERT_EQ(played[2 * i], mulaw::kTable[data[i]]) << i;
}

TEST_F(StaticSound, SetPosOnAStoppedSoundLeavesTheCursorAndPlayStartsThere)
{
    RSoundStatic sound;
    ASSERT_TRUE(load(sound, waveBytes({.data = bytesOf(ramp(2 * 22050))})));
    // On a stopped sound the position is just remembered; play applies it to the buffer.
    sound.setPos(500);
    EXPECT_EQ(sound.getPos(), 0);  // the buffer's cursor, not 500
    sound.play();
    EXPECT_EQ(cursorOf(sound), 22050u);  // 11025 samples of 1 channel, 2 bytes
    EXPECT_EQ(sound.getPos(), 500);
    platform::advanceClock(100);
    EXPECT_EQ(sound.getPos(), 600);
    EXPECT_TRUE(sound.isPlaying());
    sound.stop(false);
}

TEST_F(StaticSound, StopTrueAndStopFalseBehaveAlike)
{
    for (const bool silent : {true, false}) {
        RSoundStatic sound;
        ASSERT_TRUE(load(sound, waveBytes({.data = bytesOf(ramp(22050))})));
        sound.play();
        platform::advanceClock(200);
        sound.stop(silent);
        EXPECT_FALSE(sound.isPlaying()) << silent;
        EXPECT_EQ(sound.getPos(), 200) << silent;
        sound.play();  // continues from where it stopped
        // 200 ms at 22050 Hz are 4410 samples, or 8820 bytes. A stop that rewound would leave the
        // cursor at 0.
        EXPECT_EQ(cursorOf(sound), 200u * 22050 / 1000 * 2) << silent;
        sound.stop(silent);
    }
}

TEST_F(StaticSound, CreateSoundBuildsAPcmBlockAndRefusesZeroArguments)
{
    RSoundStatic sound;
    std::vector<uint8_t> samples = bytesOf(ramp(64));
    // The length is in bytes: 64 samples of 2 bytes. Rate, channels and bytes per sample follow.
    ASSERT_TRUE(sound.createSound(samples.data(), 128, 11025, 2, 2));
    WAVEFORMATEX format{};
    ASSERT_EQ(sound.getFormat().size(), sizeof format);
    // Copied out instead of cast, because the format is held as plain bytes with no promise of
    // alignment.
    std::memcpy(&format, sound.getFormat().data(), sizeof format);
    EXPECT_EQ(format.wFormatTag, 1);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 11025u);
    EXPECT_EQ(format.nAvgBytesPerSec, 2u * 2 * 11025);
    EXPECT_EQ(format.nBlockAlign, 4);
    EXPECT_EQ(format.wBitsPerSample, 16);
    EXPECT_EQ(format.cbSize, 0);
    EXPECT_NE(sound.getBuffer(), nullptr);

    struct Case {
        bool samples;
        int32_t length, rate, channels, bytes;
    };
    // Each row has exactly one argument missing or zero, so every check is tested alone.
    const Case zeros[] = {{false, 4, 8000, 1, 1}, {true, 0, 8000, 1, 1}, {true, 4, 0, 1, 1},
                          {true, 4, 8000, 0, 1},  {true, 4, 8000, 1, 0}};
    uint8_t other[4] = {9, 9, 9, 9};
    for (const Case& c : zeros) {
        EXPECT_FALSE(sound.createSound(c.samples ? other : nullptr, c.length, c.rate, c.channels, c.bytes));
        // The refusal comes before anything is replaced: the earlier samples and rate are still
        // there after each case.
        EXPECT_EQ(sound.getData(), samples);
        EXPECT_EQ(sound.getRate(), 11025);
    }

    // A lock that fails twice makes the creation fail and leaves it empty.
    platform::loseNextSoundBufferLock();
    platform::loseNextSoundBufferLock();
    // The arguments are valid this time, so the old sound is already given up when the locks fail,
    // unlike in the refusals above.
    EXPECT_FALSE(sound.createSound(other, 4, 8000, 1, 1));
    EXPECT_TRUE(sound.getData().empty());
    EXPECT_EQ(sound.getBuffer(), nullptr);
}

TEST_F(StaticSound, MixExportSoundChecksTheShapeAndMixes)
{
    RSoundStatic sound;
    std::vector<int16_t> source{1000, -1000, 32767, -32768};
    ASSERT_TRUE(sound.createSound(bytesOf(source).data(), 8, 22050, 1, 2));

    // Six samples against a source of four; the two sevens at the end must survive the mix.
    std::vector<uint8_t> target = bytesOf({100, 100, 100, 100, 7, 7});
    const std::vector<uint8_t> before = target;
    // The rates differ and there is no resampling, so the call reports the two formats in a
    // message box and leaves the target alone.
    EXPECT_FALSE(sound.mixExportSound(target.data(), 12, 44100, 1, 2, 1));
    std::vector<platform::MessageBoxRecord> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "RSoundStatic::exportSound\nCannot convert from 22050/16/1\nto 44100/16/1.");
    EXPECT_EQ(boxes[0].caption, "Error in SoundStatic");
    EXPECT_EQ(target, before);

    // A target of 3 bytes per sample is answered with true, but nothing is mixed.
    EXPECT_TRUE(sound.mixExportSound(target.data(), 12, 22050, 1, 3, 1));
    EXPECT_EQ(target, before);
    // The last argument is the divisor applied to each source sample, so 0 is refused.
    EXPECT_FALSE(sound.mixExportSound(target.data(), 12, 22050, 1, 2, 0));

    // Into 16 bits, divided toward zero, wrapping; limited to the 4 samples.
    ASSERT_TRUE(sound.mixExportSound(target.data(), 12, 22050, 1, 2, 2));
    // With divisor 2, 1000 adds 500 to 100 and gives 600, and -1000 gives -400. 32767 / 2 is cut
    // to 16383, while -32768 / 2 is exactly -16384.
    EXPECT_EQ(target, bytesOf({600, -400, static_cast<int16_t>(100 + 16383), static_cast<int16_t>(100 - 16384), 7, 7}));

    // 16-bit samples into 8 bits, and 8-bit samples into 16, are refused.
    platform::clearRecordedMessageBoxes();
    EXPECT_FALSE(sound.mixExportSound(target.data(), 12, 22050, 1, 1, 1));
    RSoundStatic eight;
    uint8_t pcm8[3] = {128, 255, 0};
    ASSERT_TRUE(eight.createSound(pcm8, 3, 8000, 1, 1));
    EXPECT_FALSE(eight.mixExportSound(target.data(), 12, 8000, 1, 2, 1));
    boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "RSoundStatic::exportSound\nCannot convert from 22050/16/1\nto 22050/8/1.");
    EXPECT_EQ(boxes[1].text, "RSoundStatic::exportSound\nCannot convert from 8000/8/1\nto 8000/16/1.");

    // 8-bit samples mix around their centre: 128 adds nothing.
    uint8_t mixed[4] = {128, 128, 128, 128};
    ASSERT_TRUE(eight.mixExportSound(mixed, 4, 8000, 1, 1, 1));
    EXPECT_EQ(mixed[0], 128);
    // The distance from 128 is what gets added: 255 contributes 127 and 0 contributes -128. The
    // fourth target byte has no source sample and stays as it was.
    EXPECT_EQ(mixed[1], 255);
    EXPECT_EQ(mixed[2], 0);
    EXPECT_EQ(mixed[3], 128);

    // Mu-law mixes its expansion into 16 bits.
    RSoundStatic law;
    ASSERT_TRUE(load(law, waveBytes({.tag = 7, .rate = 8000, .bits = 8, .data = {0, 128}})));
    std::vector<uint8_t> wide(4, 0);
    ASSERT_TRUE(law.mixExportSound(wide.data(), 4, 8000, 1, 2, 4));
    // The codes 0 and 128 expand to -32124 and 32124, and a quarter of each lands in the zeroed
    // target as -8031 and 8031.
    EXPECT_EQ(wide, bytesOf({-32124 / 4, 32124 / 4}));
}

TEST_F(StaticSound, VolumeIsAskedInHundredthsOfADecibel)
{
    struct Case {
        float decibels;
        int32_t gain;  // what 10^(cB / 2000) gives in 16.16
    };
    // -100 dB is silence, and -0.004 dB is less than one hundredth, so it counts as full volume.
    // -6 dB becomes -600 hundredths and a gain of 32846 out of 65536.
    const Case cases[] = {{-100.0f, 0}, {-0.004f, 0x10000}, {0.0f, 0x10000}, {-6.0f, static_cast<int32_t>(std::lround(65536 * std::pow(10.0, -600 / 2000.0)))}, {5.0f, 0x10000}};
    const std::vector<int16_t> samples{20000, -20000, 1234, -1};
    for (const Case& c : cases) {
        RSoundStatic sound;
        // Created in the recording's own form, 44100 Hz stereo, so the played values can be
        // compared one by one without conversion.
        ASSERT_TRUE(sound.createSound(bytesOf(samples).data(), 8, 44100, 2, 2));
        sound.setVolume(c.decibels);  // +5 dB is refused: the volume stays
        platform::startAudioRecording();
        sound.play();
        platform::advanceClock(1);
        const std::vector<int16_t> played = platform::recordedAudio();
        ASSERT_GE(played.size(), 4u);
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ(played[i], (samples[i] * c.gain + 0x8000) >> 16) << c.decibels;
    }
}

TEST_F(StaticSound, KeptCopyIsWrittenBackByteForByte)
{
    // An odd data length and an extra chunk that the sound does not read.
    std::vector<uint8_t> file = waveBytes({.rate = 8000, .bits = 8, .data = {1, 2, 3}});
    putId(file, "LIST");
    put32(file, 4);
    putId(file, "INFO");
    // Corrects the RIFF length for the appended chunk. The field is little-endian, and writing its
    // lowest byte is enough while the length stays below 256.
    file[4] = static_cast<uint8_t>(file.size() - 8);
    RSoundStatic sound;
    ASSERT_TRUE(load(sound, file));
    PRBasic<RMemFile> out = new RMemFile;
    ASSERT_TRUE(sound.saveSound(static_cast<IFile*>(out)));
    // The comparison includes the LIST chunk, which could not be rebuilt from the format and data
    // alone.
    EXPECT_EQ(contentOf(*out), file);

    ASSERT_TRUE(sound.saveSound(MCString("C:\\kept.wav")));
    // The emulated drive C is the home directory, so the result can be read back with the standard
    // library, independently of the file manager.
    std::ifstream disk(std::string(std::getenv("HOME")) + "/kept.wav", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(disk), {}), file);
    RSoundStatic again;
    EXPECT_TRUE(again.loadSound(MCString("C:\\kept.wav")));
    EXPECT_EQ(again.getData(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(again.loadSound(MCString("C:\\missing.wav")));
    EXPECT_FALSE(sound.saveSound(MCString("C:\\no such folder\\kept.wav")));

    // Without a kept copy the format and data are written as a new file.
    RSoundStatic made;
    uint8_t pcm8[3] = {4, 5, 6};
    ASSERT_TRUE(made.createSound(pcm8, 3, 8000, 1, 1));
    PRBasic<RMemFile> written = new RMemFile;
    ASSERT_TRUE(made.saveSound(static_cast<IFile*>(written)));
    RSoundStatic reread;
    ASSERT_TRUE(load(reread, contentOf(*written)));
    // The format block of a created sound survives the round trip through a written file
    // unchanged.
    EXPECT_EQ(reread.getFormat(), made.getFormat());
    EXPECT_EQ(reread.getData(), made.getData());
}

TEST_F(StaticSound, FailedLoadKeepsThePreviousCopy)
{
    const std::vector<uint8_t> good = waveBytes({.data = bytesOf(ramp(50))});
    RSoundStatic sound;
    ASSERT_TRUE(load(sound, good));

    // Neither RIFF nor Ogg: everything stays.
    EXPECT_FALSE(load(sound, {'J', 'U', 'N', 'K', 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sound.getData(), bytesOf(ramp(50)));
    EXPECT_EQ(contentOf(*sound.getKeptCopy()), good);

    // A "WAVE" without "data": the sound is emptied, the copy stays the old file.
    std::vector<uint8_t> noData = waveBytes({.data = {}});
    // Cuts off the 8-byte header of the empty data chunk, and the next line adjusts the RIFF
    // length to match.
    noData.resize(noData.size() - 8);
    noData[4] = static_cast<uint8_t>(noData.size() - 8);
    EXPECT_FALSE(load(sound, noData));
    EXPECT_TRUE(sound.getData().empty());
    EXPECT_EQ(sound.getBuffer(), nullptr);
    // The kept copy is replaced only after a successful load, so here it no longer matches the
    // emptied sound.
    EXPECT_EQ(contentOf(*sound.getKeptCopy()), good);

    // An Ogg file loads as true, but nothing of the old sound plays.
    ASSERT_TRUE(load(sound, good));
    const std::vector<uint8_t> ogg{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0};
    // A true result does not mean that the sound can play: there is no buffer, the length is 0 and
    // the position is -1. The copy does change to the new file.
    EXPECT_TRUE(load(sound, ogg));
    EXPECT_EQ(sound.getBuffer(), nullptr);
    EXPECT_EQ(sound.getLength(), 0);
    EXPECT_EQ(sound.getPos(), -1);
    EXPECT_EQ(contentOf(*sound.getKeptCopy()), ogg);
}

TEST_F(StaticSound, LostLockIsRestoredOnceAndASecondLossFailsTheLoad)
{
    const std::vector<uint8_t> file = waveBytes({.data = bytesOf(ramp(50))});
    RSoundStatic sound;
    // A single lost lock is absorbed by restoring the buffer and locking again, so the load still
    // succeeds.
    platform::loseNextSoundBufferLock();
    ASSERT_TRUE(load(sound, file));
    platform::startAudioRecording();
    ASSERT_TRUE(sound.createSound(bytesOf(ramp(50)).data(), 100, 44100, 1, 2));
    platform::loseNextSoundBufferLock();
    platform::loseNextSoundBufferLock();
    EXPECT_FALSE(load(sound, file));
    // The second loss empties the sound, and the position of -1 is the answer of a sound without a
    // buffer.
    EXPECT_TRUE(sound.getFormat().empty());
    EXPECT_EQ(sound.getPos(), -1);
}

TEST_F(StaticSound, FormatTheDeviceRefusesLoadsWithoutABuffer)
{
    RSoundStatic sound;
    ASSERT_TRUE(load(sound, waveBytes({.tag = 3, .channels = 1, .rate = 8000, .bits = 32, .data = {0, 0, 0, 0}})));
    // The load itself succeeds; only the device declined the format, so format and data can be
    // present without a buffer.
    EXPECT_EQ(sound.getBuffer(), nullptr);
    // One sample lasts an eighth of a millisecond, and integer division makes that 0.
    EXPECT_EQ(sound.getLength(), 0);  // 1 sample of 4 bytes at 8000 Hz
    EXPECT_EQ(sound.getPos(), -1);
    EXPECT_FALSE(sound.isPlaying());
    // Both calls have to cope with the absent buffer and do nothing that makes the sound count as
    // playing.
    sound.play();
    sound.setVolume(-10);
    EXPECT_FALSE(sound.isPlaying());
}

TEST(StaticSoundWithoutDevice, LoadsAndCreatesWithoutABuffer)
{
    // This style runs the test program anew for the child, so the variable is set in a process
    // that has not opened an audio device yet, and the other tests keep theirs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations inside the child would not reach the parent, so all conditions are folded into
    // the exit code. The length of 1000 ms comes from the 8000 samples at 8000 Hz and needs no
    // buffer.
    EXPECT_EXIT(
        {
            setenv("KULISSE_AUDIO", "none", 1);
            RSoundStatic sound;
            uint8_t pcm8[8000] = {};
            const bool created = sound.createSound(pcm8, 8000, 8000, 1, 1);
            const bool ok = created && sound.getBuffer() == nullptr && sound.getLength() == 1000 &&
                            sound.getPos() == -1 && !sound.isPlaying();
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
