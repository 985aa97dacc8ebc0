/*
 * Runs a StreamAnimControl with sound and clip tracks against a manual clock and manual fetches,
 * so that positions and fetch times can be worked out beforehand. The tests build control files in
 * memory, load them, and move time by a step that advances the clock and sends a time message
 * through the animation's producer. A playing sound becomes the control's synchronizer and sets
 * its pace; with none playing the control counts by itself. Clip tracks open fetches for the
 * frames they will show and hold back the build until these have arrived.
 */
#include <mediacore/StreamAnimControl.h>
#include <mediacore/StreamAnimation.h>

#include "AnimControlFixtures.h"
#include "FetchTestSupport.h"
#include "RunProgram.h"
#include "SoundFixtures.h"
#include "StreamFixtures.h"

#include <mediacore/DisplayNotify.h>

#include <platform/Clock.h>

#include <gtest/gtest.h>
#include <testsupport/IdleStep.h>
#include <testsupport/TempTree.h>

#include <vorbis/vorbisfile.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace animtest;
using fetchtest::FetchMode;
using Mode = FetchScheduler::Mode;

namespace {

// 8 kHz mono 8-bit PCM of `ms` milliseconds, its "fmt " chunk 16 bytes.
std::vector<uint8_t> wave(int32_t ms)
{
    soundtest::WaveSpec spec;
    spec.rate = 8000;
    spec.bits = 8;
    // At 8000 one-byte samples a second a millisecond takes 8 bytes, so wave(500) holds 4000; 0x80
    // is the silent middle of unsigned 8-bit PCM.
    spec.data.assign(static_cast<size_t>(8 * ms), 0x80);
    return soundtest::waveBytes(spec);
}

PRBasic<RMemFile> fileOf(const Bytes& bytes)
{
    return streamtest::memoryFile(bytes.data);
}

// The manual clock at 10000, manual fetches, an empty streamed animation.
class StreamTracksTest : public testing::Test {
protected:
    StreamTracksTest() : mode(Mode::kManual) { platform::enableManualClock(10000); }
    ~StreamTracksTest() override
    {
        // The control is stopped and idle events are delivered while the manual clock is still on.
        // After this body the members go in reverse order: control, animation, then the fetch
        // mode.
        control.stop(true);
        deliverIdleStepEvents();
        platform::disableManualClock();
    }

    void load(const Bytes& tracks)
    {
        // The animation has to be set first, because loading a clip track already opens fetches on
        // its images. The ASSERT leaves just this helper, so a test goes on after a failed load.
        control.setAnim(&animation);
        ASSERT_TRUE(control.loadAnimControl(static_cast<IFile*>(fileOf(controlFile(tracks))), false));
    }
    void step(DWORD ms)
    {
        // The clock moves before the message is made, so the message carries the new tick as both
        // its times.
        platform::advanceClock(ms);
        const auto t = static_cast<int32_t>(GetTickCount());
        int32_t result = 0;
        animation.getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t, t));
    }
    template <class T>
    T* track(int index = 0)
    {
        AnimTrack* t = control.getTracks().getFirst();
        for (int i = 0; i < index && t; ++i)
            t = static_cast<AnimTrack*>(t->getNext());
        return static_cast<T*>(t);
    }

    FetchMode mode;
    StRBasic<StreamAnimation> animation;
    StRBasic<StreamAnimControl> control;
};

} // namespace

TEST(StreamSoundOpen, TakesTheLengthFromTheDataAndTheByteRate)
{
    struct Case {
        const char* what;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        uint32_t formatLength;
        size_t dataBytes;
        bool ok;
        int32_t length;
    };
    // Length is data bytes * 1000 / (rate * channels * bytes per sample), cut to whole
    // milliseconds: 44100 * 1000 / (22050 * 2 * 2) = 500, and 10 * 1000 / 3 = 3333. Twelve bits
    // round up to 2 bytes, so 1000 bytes at rate 1000 last 500. No channels or rate 0 would make
    // the divisor zero and are refused, as is a format chunk of 14 bytes.
    constexpr Case kCases[] = {
        {"16-byte fmt", 1, 8000, 8, 16, 4000, true, 500},
        {"18-byte fmt, stereo 16-bit", 2, 22050, 16, 18, 44100, true, 500},
        {"truncated milliseconds", 1, 3, 8, 16, 10, true, 3333},
        {"12-bit samples take two bytes", 1, 1000, 12, 16, 1000, true, 500},
        {"no channels", 0, 8000, 8, 16, 100, false, 0},
        {"rate 0", 1, 0, 8, 16, 100, false, 0},
        {"fmt too short", 1, 8000, 8, 14, 100, false, 0},
    };
    StRBasic<StreamAnimControl> control;
    SoundTrackStream track(&control);
    for (const Case& c : kCases) {
        soundtest::WaveSpec spec;
        spec.channels = c.channels;
        spec.rate = c.rate;
        spec.bits = c.bits;
        spec.formatLength = c.formatLength;
        spec.data.assign(c.dataBytes, 0);
        PRBasic<StreamSoundTrackElem> elem = new StreamSoundTrackElem(&track);
        EXPECT_EQ(elem->openSound(static_cast<IFile*>(streamtest::memoryFile(soundtest::waveBytes(spec)))), c.ok)
            << c.what;
        EXPECT_EQ(elem->getLength(), c.length) << c.what;
    }
    PRBasic<StreamSoundTrackElem> elem = new StreamSoundTrackElem(&track);
    EXPECT_FALSE(elem->openSound(static_cast<IFile*>(streamtest::memoryFile({'R', 'I', 'F', 'X', 0, 0, 0, 0}))));
    EXPECT_FALSE(elem->openSound(nullptr));
}

TEST(StreamSoundOpen, AnOggSoundHasTheStreamsOwnLength)
{
    const std::string path = "/usr/share/sounds/freedesktop/stereo/bell.oga";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (std::getenv("CI"))
            FAIL() << "sound-theme-freedesktop is not installed";
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
    const int64_t expected = ov_pcm_total(&vf, 0) * 1000 / ov_info(&vf, 0)->rate;
    ov_clear(&vf);
    StRBasic<StreamAnimControl> control;
    ASSERT_TRUE(control.loadAnimControl(
        static_cast<IFile*>(fileOf(controlFile(soundTrack("voice", {{250, "bell.oga", bytes}})))), false));
    auto* sound = static_cast<SoundTrackStream*>(control.getTracks().getFirst());
    ASSERT_NE(sound->getElems().getFirst(), nullptr);
    EXPECT_EQ(sound->getElems().getFirst()->getLength(), expected);
    EXPECT_GT(expected, 0);
    EXPECT_EQ(sound->getMinTime(), 250);
    EXPECT_EQ(sound->getMaxTime(), 250 + expected);
    EXPECT_GT(sound->getElems().getFirst()->getSound()->getLength(), 0);
}

// ffmpeg writes the comment "Length:1234 ms=x" into a half-second sound.
TEST(StreamSoundOpen, AnOggLengthCommentGivesTheMilliseconds)
{
    TempTree tree;
    const std::string path = tree.path("length.ogg");
    // ffmpeg splits the metadata argument at the first equals sign, so the key is "Length:1234 ms"
    // and the value x. The tone lasts 500 ms, so a length of 1234 can come from the comment alone.
    if (!runProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-c:a",
                     "libvorbis", "-metadata", "Length:1234 ms=x", "-y", path})) {
        if (std::getenv("CI"))
            FAIL() << "ffmpeg could not make an Ogg Vorbis sound";
        GTEST_SKIP() << "ffmpeg with libvorbis is not installed";
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    StRBasic<StreamAnimControl> control;
    SoundTrackStream track(&control);
    PRBasic<StreamSoundTrackElem> elem = new StreamSoundTrackElem(&track);
    ASSERT_TRUE(elem->openSound(static_cast<IFile*>(streamtest::memoryFile(bytes))));
    EXPECT_EQ(elem->getLength(), 1234);
}

TEST_F(StreamTracksTest, ALaggingSoundSlowsTheControlToTenMillisecondsAStep)
{
    load(soundTrack("voice", {{0, "a.wav", wave(10000)}}));
    control.setPos(2000);
    control.play();
    step(40);  // the play waiting for the first complete build starts here
    for (int i = 1; i <= 5; ++i) {
        // Five steps move the clock by 200 but the position by 50, from 2000 to 2050, since the
        // control holds back for the sound that leads it.
        step(40);
        EXPECT_EQ(control.getPos(), 2000 + 10 * i) << i;
    }
    EXPECT_EQ(control.getSynchronizer(), track<AnimTrack>());
}

TEST_F(StreamTracksTest, ASoundThreeStepsAheadAdvancesTheControlFourSteps)
{
    load(soundTrack("voice", {{0, "a.wav", wave(10000)}}));
    control.play();
    step(40);
    for (int i = 1; i <= 50; ++i)
        step(40);
    // The sound's millisecond position may lag the ticks by one.
    EXPECT_NEAR(control.getPos(), 2000, 1);
    // Putting the control a second back leaves the sound far ahead of it, and the next step covers
    // 4 * 40 = 160 in place of 40.
    control.setPos(1000);
    step(40);
    EXPECT_EQ(control.getPos(), 1000 + 160);
    EXPECT_EQ(control.getSynchronizer(), track<AnimTrack>());
}

TEST_F(StreamTracksTest, WithoutAPlayingSoundTheControlRunsOnItsOwnClock)
{
    load(soundTrack("voice", {{5000, "a.wav", wave(500)}}));
    control.play();
    step(40);
    for (int i = 1; i <= 3; ++i)
        step(40);
    EXPECT_EQ(control.getPos(), 120);
    EXPECT_EQ(control.getSynchronizer(), nullptr);
    EXPECT_FALSE(track<SoundTrackStream>()->isSynchronizer());
}

TEST_F(StreamTracksTest, ASoundThatEndedStaysDoneUntilPlayOrRestart)
{
    load(soundTrack("voice", {{0, "a.wav", wave(100)}}));
    auto* sound = track<SoundTrackStream>();
    StreamSoundTrackElem* elem = sound->getElems().getFirst();
    sound->play();
    EXPECT_EQ(elem->getState(), StreamSoundTrackElem::kPlaying);
    platform::advanceClock(150);
    EXPECT_FALSE(sound->isSynchronizer());
    EXPECT_EQ(elem->getState(), StreamSoundTrackElem::kDone);
    // Position 50 lies inside the 100 ms sound, yet a finished element is not started again by a
    // move. The count stays 1 until restart raises it to 2, and play after a stop makes it 3.
    sound->setPos(50);
    EXPECT_EQ(elem->getState(), StreamSoundTrackElem::kDone);
    EXPECT_EQ(elem->getPlayCount(), 1);
    sound->restart(20);
    EXPECT_EQ(elem->getState(), StreamSoundTrackElem::kPlaying);
    EXPECT_EQ(elem->getPlayCount(), 2);
    EXPECT_TRUE(elem->getSound()->isPlaying());
    platform::advanceClock(150);
    sound->getPos();
    EXPECT_EQ(elem->getState(), StreamSoundTrackElem::kDone);
    sound->stop(true, true);
    sound->setPos(10);
    sound->play();
    EXPECT_EQ(elem->getState(), StreamSoundTrackElem::kPlaying);
    EXPECT_EQ(elem->getPlayCount(), 3);
}

namespace {

// Six images 10..60; the object rests on 60; "walk" runs over 10..50.
std::vector<uint8_t> walkAnimation()
{
    std::vector<streamtest::ImageRecord> images;
    for (int32_t i = 1; i <= 6; ++i)
        images.push_back({10 * i, streamtest::imageFile(1, 1, 0)});
    // Image 60 stays out of the walk, so an object showing it is at rest, and fetching the resting
    // image does not bring in a walk image.
    return streamtest::aniFile(images, 60, {10, 20, 30, 40, 50});
}

} // namespace

TEST_F(StreamTracksTest, TheClipTrackRequestsItsFramesAheadAndWaitsForThem)
{
    struct Case {
        const char* what;
        int32_t firstFrame, lastFrame;
        // The image and its expected window start after the control's start
        // tick (9990: now - 10 - position 0), per frame.
        std::vector<std::pair<int32_t, int32_t>> expected;
    };
    // The five frames share the 500 ms move, 100 each. An inner frame is expected at its start in
    // the move plus 200, so image 30 gets 200 + 200 = 400 and a tick of 10390; the first and last
    // frames get 0. Running backwards mirrors the images and keeps the times.
    const Case cases[] = {
        {"forwards", 0, 4, {{10, 0}, {20, 100 + 200}, {30, 200 + 200}, {40, 300 + 200}, {50, 0}}},
        {"backwards", 4, 0, {{50, 0}, {40, 100 + 200}, {30, 200 + 200}, {20, 300 + 200}, {10, 0}}},
        {"equal frames", 2, 2, {{30, 0}}},
    };
    for (const Case& c : cases) {
        // Only the new track requests: the control lets go of the animation.
        control.setAnim(nullptr);
        ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(streamtest::memoryFile(walkAnimation()))));
        globalFetchScheduler->runPending();
        load(clipTrack("clips", {{0, 1000, 0, 500, c.firstFrame, c.lastFrame, "", "", "walk", ""}}));
        auto* clips = track<StreamNormTrack>();
        EXPECT_EQ(clips->getMaxTime(), 1000);
        for (const auto& [id, lead] : c.expected) {
            StreamAnimImage* image = animation.getStreamImage(id);
            ASSERT_NE(image->getFileObject(), nullptr) << c.what << " image " << id;
            EXPECT_EQ(image->getOpenedFrom(), 9990 + lead) << c.what << " image " << id;
        }
        EXPECT_FALSE(control.checkBuild()) << c.what;
        globalFetchScheduler->runPending();
        // Arrived bytes suffice for the build; taking the images afterwards must not turn the
        // answer back.
        EXPECT_TRUE(control.checkBuild()) << c.what;
        animation.takeImages();
        EXPECT_TRUE(control.checkBuild()) << c.what;
    }
}

TEST_F(StreamTracksTest, AMoveOfNoTimeRequestsTheEndFrames)
{
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(streamtest::memoryFile(walkAnimation()))));
    // A move from 300 to 300 has no time to divide among frames, but its first and last frames,
    // images 10 and 50, must still be requested.
    load(clipTrack("clips", {{0, 1000, 300, 300, 0, 4, "", "", "walk", ""}}));
    EXPECT_NE(animation.getStreamImage(10)->getFileObject(), nullptr);
    EXPECT_NE(animation.getStreamImage(50)->getFileObject(), nullptr);
}

TEST_F(StreamTracksTest, TheClipTrackBuildsTheElementsFrameAtThePosition)
{
    struct Case {
        const char* what;
        ClipRecord element;
        int32_t pos;
        uint32_t image;  // the object's picture; the resting 60 outside the element
    };
    // Apart from the case without move time, the move runs from 200 to 700, so five frames take
    // 100 each: position 300 gives (300 - 200) / 100 = 1, image 20. At 550 the step is 3, and
    // backwards from frame 4 that is frame 1, again image 20. Before the move the first frame
    // holds, after it the last; with no move time the last frame is shown at 300.
    const Case cases[] = {
        {"before the move", {100, 900, 200, 700, 0, 4, "", "", "walk", ""}, 150, 10},
        {"forwards, second fifth", {100, 900, 200, 700, 0, 4, "", "", "walk", ""}, 300, 20},
        {"forwards, after the move", {100, 900, 200, 700, 0, 4, "", "", "walk", ""}, 800, 50},
        {"backwards, fourth fifth", {100, 900, 200, 700, 4, 0, "", "", "walk", ""}, 550, 20},
        {"equal frames", {100, 900, 200, 700, 3, 3, "", "", "walk", ""}, 400, 40},
        {"no move time", {100, 900, 300, 300, 1, 3, "", "", "walk", ""}, 300, 40},
        {"outside the element", {100, 900, 200, 700, 0, 4, "", "", "walk", ""}, 950, 60},
    };
    ASSERT_TRUE(animation.loadAnimation(static_cast<IFile*>(streamtest::memoryFile(walkAnimation()))));
    for (const Case& c : cases) {
        load(clipTrack("clips", {c.element}));
        track<StreamNormTrack>()->setPos(c.pos);
        // The build is checked by image number, which needs no image bytes, so no fetch is run
        // here.
        control.doBuild();
        EXPECT_EQ(animation.getObjects()->getFirst()->getCurrentFrame(0)->getImageno(), c.image) << c.what;
    }
}
