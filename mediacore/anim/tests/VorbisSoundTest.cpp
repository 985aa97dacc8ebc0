/*
 * Checks the engine's Ogg Vorbis decoding and playback against real sound files. The fixture lists
 * the files and mounts their folder as drive S, so the engine reads them through RDiskFile while
 * the reference decoder opens the same files by their host path. One test compares format and
 * samples byte for byte with libvorbisfile. The other plays each sound under a manually advanced
 * clock and checks its position, its end and the messages it sent.
 */
#include "SoundFixtures.h"

#include <mediacore/SoundDecoder.h>
#include <mediacore/SoundObj.h>

#include <vaultfs/RDiskFile.h>

#include <platform/Clock.h>
#include <platform/Drives.h>

#include <testsupport/IdleStep.h>

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <filesystem>
#include <set>

using namespace soundtest;

namespace {

// Ogg Vorbis sounds of sound-theme-freedesktop: mono and stereo, 8 to 96 kHz.
constexpr const char* kSoundFolder = "/usr/share/sounds/freedesktop/stereo";

// A folder that cannot be opened sets error and yields an empty list instead of throwing, which
// SetUp turns into a skip or a failure. Sorting gives a stable order, since directory iteration
// has none.
std::vector<std::string> freedesktopSounds()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kSoundFolder, error)) {
        if (entry.path().extension() == ".oga")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// libvorbisfile reading the file itself: the first link, 16-bit little-endian.
bool referenceDecode(const std::string& path, std::vector<uint8_t>& out, long& rate, int& channels)
{
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        return false;
    rate = ov_info(&vf, 0)->rate;
    channels = ov_info(&vf, 0)->channels;
    char block[4096];
    int link = 0;
    // ov_read may return less than a full block, so it is called until it gives 0 at the end or an
    // error. OV_HOLE only reports a gap in the data, and reading goes on after it. Data from a
    // second link is dropped, as it may have another rate or channel count.
    for (;;) {
        const long got = ov_read(&vf, block, sizeof block, 0, 2, 1, &link);
        if (got == OV_HOLE)
            continue;
        if (got <= 0 || link != 0)
            break;
        out.insert(out.end(), block, block + got);
    }
    ov_clear(&vf);
    return true;
}

class VorbisSounds : public testing::Test {
protected:
    void SetUp() override
    {
        m_names = freedesktopSounds();
        // With CI set, missing sounds fail the run, so the tests cannot drop out there unnoticed;
        // elsewhere they are skipped.
        if (m_names.empty()) {
            if (std::getenv("CI"))
                FAIL() << "sound-theme-freedesktop is not installed";
            GTEST_SKIP() << "sound-theme-freedesktop is not installed";
        }
        ASSERT_TRUE(platform::addDrive('S', kSoundFolder, DRIVE_FIXED));
    }

    PRBasic<RDiskFile> openDisk(const std::string& name)
    {
        PRBasic<RDiskFile> file = new RDiskFile;
        EXPECT_TRUE(file->open(MCString(("S:\\" + name).c_str()), RDiskFile::kModeRead)) << name;
        return file;
    }

    std::vector<std::string> m_names;
};

TEST_F(VorbisSounds, DecodeThroughAFileToTheSamplesOfLibvorbisfile)
{
    std::set<long> rates;
    for (const std::string& name : m_names) {
        PRBasic<RDiskFile> file = openDisk(name);
        DecodedSound sound;
        ASSERT_TRUE(decodeSound(file, sound)) << name;
        std::vector<uint8_t> expected;
        long rate = 0;
        int channels = 0;
        ASSERT_TRUE(referenceDecode(std::string(kSoundFolder) + "/" + name, expected, rate, channels)) << name;
        EXPECT_EQ(sound.format.wFormatTag, WAVE_FORMAT_PCM) << name;
        EXPECT_EQ(sound.format.nChannels, channels) << name;
        EXPECT_EQ(sound.format.wBitsPerSample, 16) << name;
        EXPECT_EQ(sound.format.nSamplesPerSec, static_cast<DWORD>(rate)) << name;
        EXPECT_EQ(sound.samples.size(), expected.size()) << name;
        // Compared as a bool, so a mismatch reports the file name rather than sample bytes.
        EXPECT_TRUE(sound.samples == expected) << name;
        rates.insert(rate);
    }
    // Rates besides the device's go through the resampler when played.
    EXPECT_TRUE(rates.count(44100) && rates.count(48000));
}

TEST_F(VorbisSounds, PlayToTheirEndOnTheNullDevice)
{
    platform::enableManualClock(100);
    deliverIdleStepEvents();
    for (const std::string& name : m_names) {
        PRBasic<RDiskFile> file = openDisk(name);
        PRBasic<SoundObj> sound = new SoundObj;
        sound->open(static_cast<IFile*>(file), nullptr, false);
        PlayRecorder recorder(*sound);
        const int32_t length = sound->getLength();
        ASSERT_GT(length, 0) << name;
        sound->play();
        // Integer halves still add up: a length of 101 advances by 50, then by 101 - 50 + 2 = 53,
        // ending 2 past the length.
        platform::advanceClock(static_cast<DWORD>(length / 2));
        deliverIdleStepEvents();
        EXPECT_TRUE(sound->isPlaying()) << name;
        EXPECT_NEAR(sound->getPos(), length / 2, 1) << name;
        // The resampler may need a little more than the length for the last frame.
        platform::advanceClock(static_cast<DWORD>(length - length / 2 + 2));
        deliverIdleStepEvents();
        EXPECT_FALSE(sound->isPlaying()) << name;
        // Equality with a one-element list also rejects a repeated end message or any other
        // recorded one.
        EXPECT_EQ(recorder.messages, std::vector<uint32_t>{kMsgPlayEnded}) << name;
    }
    platform::disableManualClock();
}

} // namespace
