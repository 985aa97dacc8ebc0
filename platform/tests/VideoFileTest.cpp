// Video files decoded by FFmpeg, made at test time by the ffmpeg command in
// the test's folder. Every frame is a solid grey that encodes its number.
#include <platform/Audio.h>
#include <platform/Clock.h>
#include <platform/DirectShow.h>
#include <platform/Event.h>

#include <testsupport/TempTree.h>

#include "VideoStreamSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to the spawned program, so it gets this process's environment.
extern char** environ;

namespace {

// Runs a program with an argument vector (never a shell); true on exit 0.
bool run(const std::vector<std::string>& arguments)
{
    // The pointers refer to the strings in arguments, which outlive the spawn. posix_spawnp takes
    // char* without const but does not write through them.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument vector must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and errors go to /dev/null, which keeps the child's text out of the test log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // Looks the program up in PATH and returns an error number, not -1, on failure.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: child is valid only if the spawn succeeded, and status only after waitpid
    // has returned that child. A child killed by a signal fails WIFEXITED and so counts as a
    // failure.
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// 2 s of 32 x 16 frames at `rate`, frame n a grey of n x `step` in each of
// red, green and blue, written by ffmpeg with the given output arguments;
// with `toneRate`, beside them 2 s of a 1 kHz tone sampled at that rate.
bool makeVideo(const std::string& path, int rate, int step, const std::vector<std::string>& output,
               int toneRate = 0)
{
    // N is ffmpeg's frame number, so with a step of 8 frame 3 has red, green and blue of 24. The
    // greys stay exact as long as the last frame's value is at most 255: 20 frames at step 8 end
    // at 152.
    std::vector<std::string> arguments = {
        "ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
        "color=c=black:s=32x16:r=" + std::to_string(rate) + ":d=2,format=rgb24,geq=r='N*" + std::to_string(step) +
            "':g='N*" + std::to_string(step) + "':b='N*" + std::to_string(step) + "'"};
    // The tone is a second input and has to come before the output arguments, since ffmpeg applies
    // options to the next file named.
    if (toneRate > 0) {
        for (const std::string& a :
             {std::string("-f"), std::string("lavfi"), std::string("-i"),
              "sine=frequency=1000:sample_rate=" + std::to_string(toneRate) + ":duration=2"})
            arguments.push_back(a);
    }
    arguments.insert(arguments.end(), output.begin(), output.end());
    arguments.push_back(path);
    return run(arguments);
}

uint16_t grey565(int value)
{
    // Keeps the top 5, 6 and 5 bits: 200 gives 25, 50 and 25, packed as 0xCE59.
    return static_cast<uint16_t>(((value >> 3) << 11) | ((value >> 2) << 5) | (value >> 3));
}

// Each 5-6-5 channel of `value` within `tolerance` steps of `expected`'s.
::testing::AssertionResult near565(uint16_t value, uint16_t expected, int tolerance)
{
    const int shifts[] = {11, 5, 0};
    const int masks[] = {0x1F, 0x3F, 0x1F};
    for (int c = 0; c < 3; ++c) {
        const int got = (value >> shifts[c]) & masks[c];
        const int want = (expected >> shifts[c]) & masks[c];
        // Green has 6 bits, so two of its steps equal one step of red or blue. A tolerance of 1
        // thus allows about 8 of 256 levels in each channel.
        if (std::abs(got - want) > tolerance * (c == 1 ? 2 : 1))
            return ::testing::AssertionFailure() << std::hex << value << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

// The amplitude of the `frequency` in `frames` frames of one channel of the
// null device's record from frame `first` on (a Goertzel filter).
double toneLevel(const std::vector<int16_t>& stereo, size_t first, size_t frames, int channel,
                 double frequency = 1000)
{
    // The null device's record is taken to run at 44100 frames a second. 1000 Hz then completes
    // 100 whole cycles in 4410 frames, so windows of that length or its multiples measure the tone
    // without leakage from cut cycles.
    const double coefficient = 2 * std::cos(2 * M_PI * frequency / 44100);
    double s1 = 0;
    double s2 = 0;
    // Samples are interleaved, left at 2 * i and right at 2 * i + 1. The loop stops at the end of
    // a short record, but the division below still uses the full count, so missing sound lowers
    // the level.
    for (size_t i = first; i < first + frames && 2 * i + 1 < stereo.size(); ++i) {
        const double s = stereo[2 * i + channel] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // Rounding can push the power slightly below zero, and the square root would then be NaN; the
    // max prevents that. Scaling by 2 / frames turns the filter's magnitude into the amplitude of
    // a sine.
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / static_cast<double>(frames);
}

bool silentFrom(const std::vector<int16_t>& stereo, size_t first)
{
    // first counts frames, so it is doubled to index samples. A position at or past the end leaves
    // an empty range, which counts as silent.
    return std::all_of(stereo.begin() + static_cast<ptrdiff_t>(std::min(2 * first, stereo.size())), stereo.end(),
                       [](int16_t s) { return s == 0; });
}

// The tone of ffmpeg's sine source, an eighth of full scale in mono, in each
// channel of stereo: a mono centre goes to both sides 3 dB down.
const double kToneLevel = 4096 / std::sqrt(2.0);

// Opens generated files through the multimedia stream interfaces and steps a manual clock, so
// frames and sound advance by exact amounts rather than in real time. Each test makes its own
// files in tree, opens them against directDraw and alternates clock steps with Update calls.
class VideoFile : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef KULISSE_HAVE_FFMPEG
        const bool decoder = true;
#else
        const bool decoder = false;
#endif
        // Both the decoder built into the platform and the command that makes the files are
        // needed. The command is not tried when the decoder was left out of the build.
        if (!decoder || !run({"ffmpeg", "-version"})) {
            // A missing tool fails the run where CI is set, so the tests cannot drop out there
            // unnoticed; elsewhere they are skipped.
            if (std::getenv("CI") != nullptr)
                FAIL() << "FFmpeg and the ffmpeg command are needed";
            GTEST_SKIP() << "no FFmpeg or no ffmpeg command";
        }
        directDraw = openDirectDraw();
        ASSERT_TRUE(directDraw);
        platform::enableManualClock(1000);
    }
    // GoogleTest calls this even after SetUp has skipped or failed, so it also runs when the
    // manual clock was never enabled.
    void TearDown() override { platform::disableManualClock(); }

    // Plays the stream and checks that after k steps of `stepMs` frame k
    // (grey k x `grey`) is shown, within `tolerance` steps.
    void checkPacing(OpenedStream& s, int frames, DWORD stepMs, int grey, int tolerance)
    {
        ASSERT_EQ(s.stream->SetState(STREAMSTATE_RUN), S_OK);
        for (int k = 0; k < frames; ++k) {
            // The update precedes the clock step, so frame 0 is checked at time 0 and frame k at k
            // * stepMs. stepMs must therefore be one frame's duration.
            ASSERT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK) << k;
            EXPECT_TRUE(near565(pixelAt(s.surface, 5, 5), grey565(k * grey), tolerance)) << "frame " << k;
            platform::advanceClock(stepMs);
        }
    }

    // Steps the manual clock `ms` at a time, `steps` times, updating after each.
    static void playFor(OpenedStream& s, int steps, DWORD ms)
    {
        for (int k = 0; k < steps; ++k) {
            platform::advanceClock(ms);
            // The result is ignored, because after the last frame there may be nothing left to
            // take.
            s.sample->Update(0, nullptr, nullptr, 0);
        }
    }

    static bool ended(OpenedStream& s)
    {
        HANDLE end = nullptr;
        s.stream->GetEndOfStreamEventHandle(&end);
        // A timeout of 0 polls the event without blocking, which matters because the manual clock
        // moves only when a test advances it.
        return WaitForSingleObject(end, 0) == WAIT_OBJECT_0;
    }

    TempTree tree;
    PCom<IDirectDraw7> directDraw;
};

TEST_F(VideoFile, RawRgb565IsUsedUnchangedAndPacedByTheClock)
{
    ASSERT_TRUE(makeVideo(tree.path("grey.nut"), 10, 8, {"-c:v", "rawvideo", "-pix_fmt", "rgb565le", "-f", "nut"}));
    const DDPIXELFORMAT format = rgb565();
    // The file was written as grey.nut, so opening it also depends on the name being matched
    // without regard to case.
    OpenedStream s = openStream(directDraw, tree.windows("GREY.NUT"), &format);
    ASSERT_EQ(s.result, S_OK);
    EXPECT_EQ(s.format.dwWidth, 32u);
    EXPECT_EQ(s.format.dwHeight, 16u);
    EXPECT_EQ(s.format.ddpfPixelFormat.dwRBitMask, 0xF800u) << "reported as 5-6-5 already";
    int64_t duration = 0;
    s.seeking->GetDuration(&duration);
    // Times are in units of 100 ns, so 2 s is 20,000,000.
    EXPECT_EQ(duration, 20'000'000);
    // The exact pixels are those ffmpeg itself reads from the file.
    ASSERT_TRUE(run({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", tree.path("grey.nut"), "-f", "rawvideo",
                     "-pix_fmt", "rgb565le", tree.path("grey.raw")}));
    const std::string raw = tree.read("grey.raw");
    ASSERT_EQ(raw.size(), 20u * 32 * 16 * 2);
    ASSERT_EQ(s.stream->SetState(STREAMSTATE_RUN), S_OK);
    for (int k = 0; k < 20; ++k) {
        ASSERT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK) << k;
        uint16_t expected = 0;
        // Skips k whole frames, 5 rows of 32 pixels and 7 pixels, at 2 bytes each: for frame 1
        // that is (512 + 160 + 7) * 2 = 1358.
        std::memcpy(&expected, raw.data() + (k * 32 * 16 + 5 * 32 + 7) * 2, 2);
        EXPECT_EQ(pixelAt(s.surface, 7, 5), expected) << "frame " << k;
        // Checks the reference itself, so a badly generated file cannot pass merely because both
        // readers agree on it.
        EXPECT_TRUE(near565(expected, grey565(k * 8), 1)) << "frame " << k;
        platform::advanceClock(100);
    }
    HANDLE end = nullptr;
    s.stream->GetEndOfStreamEventHandle(&end);
    EXPECT_EQ(WaitForSingleObject(end, 0), WAIT_OBJECT_0);

    // Back to frame 5 through the key frames before it.
    int64_t position = 5'000'000;
    // 5,000,000 units are 500 ms, the start of frame 5 at 10 frames a second. The stream is still
    // running, so the next update shows that frame without a clock step.
    s.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    // The seek must clear the end signal on the same event handle that was signalled above.
    EXPECT_EQ(WaitForSingleObject(end, 0), WAIT_TIMEOUT);
    ASSERT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK);
    uint16_t fifth = 0;
    std::memcpy(&fifth, raw.data() + 5 * 32 * 16 * 2, 2);
    EXPECT_EQ(pixelAt(s.surface, 0, 0), fifth);
}

TEST_F(VideoFile, CodedStreamsDecodeNearTheirGreys)
{
    struct Case {
        const char* file;
        int rate;
        int grey;
        std::vector<std::string> output;
    };
    // MPEG-1 has no rate of 10 frames a second, so that case uses 25. Its smaller step keeps all
    // 50 frames within a byte, the last being 49 * 4 = 196.
    const Case kCases[] = {
        {"rgb555.avi", 10, 8, {"-c:v", "rawvideo", "-pix_fmt", "rgb555le"}},
        {"mjpeg.avi", 10, 8, {"-c:v", "mjpeg", "-q:v", "2", "-pix_fmt", "yuvj444p"}},
        {"mpeg1.mpg", 25, 4, {"-c:v", "mpeg1video", "-q:v", "2", "-f", "mpeg"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(makeVideo(tree.path(c.file), c.rate, c.grey, c.output)) << c.file;
        const DDPIXELFORMAT format = rgb565();
        OpenedStream s = openStream(directDraw, tree.windows(c.file), &format);
        ASSERT_EQ(s.result, S_OK) << c.file;
        EXPECT_EQ(s.format.dwWidth, 32u) << c.file;
        EXPECT_EQ(s.format.dwHeight, 16u) << c.file;
        int64_t duration = 0;
        s.seeking->GetDuration(&duration);
        EXPECT_EQ(duration, 20'000'000) << c.file;
        // 1000 / rate is exact for both rates, 100 ms and 40 ms, so no error builds up over the
        // ten frames.
        checkPacing(s, 10, 1000 / c.rate, c.grey, 1);
    }
}

TEST_F(VideoFile, ToneReachesTheSoundDeviceUnlessLeftOutOrMuted)
{
    struct Case {
        const char* file;
        int rate;
        int toneRate;
        std::vector<std::string> output;
    };
    const Case kCases[] = {
        {"tone.avi", 10, 22050, {"-c:v", "mjpeg", "-c:a", "pcm_s16le", "-ac", "1"}},
        {"tone.mpg", 25, 44100, {"-c:v", "mpeg1video", "-c:a", "mp2", "-ac", "2", "-f", "mpeg"}},
    };
    enum Sound { Played, LeftOut, Muted };
    for (const Case& c : kCases) {
        ASSERT_TRUE(makeVideo(tree.path(c.file), c.rate, 8, c.output, c.toneRate)) << c.file;
        // One file serves all three modes, but each opens a new stream, so no volume or position
        // carries over.
        for (Sound sound : {Played, LeftOut, Muted}) {
            SCOPED_TRACE(std::string(c.file) + " sound " + std::to_string(sound));
            const DDPIXELFORMAT format = rgb565();
            OpenedStream s = openStream(directDraw, tree.windows(c.file), &format, sound != LeftOut);
            ASSERT_EQ(s.result, S_OK);
            ASSERT_EQ(bool(s.audio), sound != LeftOut) << "the audio control comes with the audio stream";
            if (sound == Muted) {
                // -10000 is the lowest volume and means silence; one below it is out of range. It
                // is set before the stream runs, so no sound plays at full volume first.
                EXPECT_EQ(s.audio->put_Volume(-10001), E_INVALIDARG);
                EXPECT_EQ(s.audio->put_Volume(-10000), S_OK);
            }
            platform::startAudioRecording();
            ASSERT_EQ(s.stream->SetState(STREAMSTATE_RUN), S_OK);
            // Plays exactly 1 s, as 10 steps of 100 ms or 25 of 40 ms.
            playFor(s, c.rate, 1000 / c.rate);
            const std::vector<int16_t> played = platform::recordedAudio();
            // One second is 44100 frames of two samples, and the record has that length even when
            // there is no sound to play.
            ASSERT_EQ(played.size(), 2u * 44100);
            if (sound == Played) {
                for (int channel : {0, 1}) {
                    EXPECT_NEAR(toneLevel(played, 0, 44100, channel), kToneLevel, kToneLevel / 8);
                    // 1500 Hz also fits whole cycles into the second, so a pure 1000 Hz tone
                    // measures near zero there. Distortion or noise from resampling would raise
                    // it.
                    EXPECT_LT(toneLevel(played, 0, 44100, channel, 1500), kToneLevel / 100);
                }
            } else {
                EXPECT_TRUE(silentFrom(played, 0));
            }
        }
    }
}

TEST_F(VideoFile, EndWaitsUntilTheSoundHasPlayed)
{
    ASSERT_TRUE(makeVideo(tree.path("tone.avi"), 10, 8, {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}, 44100));
    const DDPIXELFORMAT format = rgb565();
    OpenedStream s = openStream(directDraw, tree.windows("tone.avi"), &format, true);
    ASSERT_EQ(s.result, S_OK);
    platform::startAudioRecording();
    ASSERT_EQ(s.stream->SetState(STREAMSTATE_RUN), S_OK);
    ASSERT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK);
    // Brings the clock to 1900 ms, where frame 19, the last of 20, becomes due.
    playFor(s, 19, 100);
    EXPECT_FALSE(ended(s)) << "the last frame is taken, its 100 ms of sound are still to play";
    playFor(s, 1, 100);
    EXPECT_TRUE(ended(s));
    // Records 200 ms past the end, which gives the silence check below something to examine.
    playFor(s, 2, 100);
    const std::vector<int16_t> played = platform::recordedAudio();
    // Starts at frame 83790, which is 1.9 s, and covers 4410 frames up to the 2 s mark.
    EXPECT_NEAR(toneLevel(played, 44100 * 19 / 10, 4410, 0), kToneLevel, kToneLevel / 8) << "the last 100 ms";
    EXPECT_TRUE(silentFrom(played, 2 * 44100));
}

TEST_F(VideoFile, SeekDropsTheSoundQueuedBeforeIt)
{
    ASSERT_TRUE(makeVideo(tree.path("tone.avi"), 10, 8, {"-c:v", "mjpeg", "-c:a", "pcm_s16le"}, 22050));
    const DDPIXELFORMAT format = rgb565();
    OpenedStream s = openStream(directDraw, tree.windows("tone.avi"), &format, true);
    ASSERT_EQ(s.result, S_OK);
    platform::startAudioRecording();
    ASSERT_EQ(s.stream->SetState(STREAMSTATE_RUN), S_OK);
    // Records 500 ms before the seek, which is 22050 frames.
    playFor(s, 5, 100);
    // 100 ms before the end: what was decoded ahead of 0.5 s must not play.
    int64_t position = 19'000'000;
    ASSERT_EQ(s.seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    // Takes the last frame, but the sound from 1.9 s to 2 s has yet to play, so the end is not
    // signalled.
    ASSERT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_FALSE(ended(s));
    playFor(s, 1, 100);
    EXPECT_TRUE(ended(s));
    playFor(s, 3, 100);
    const std::vector<int16_t> played = platform::recordedAudio();
    EXPECT_NEAR(toneLevel(played, 0, 22050, 0), kToneLevel, kToneLevel / 8);
    EXPECT_NEAR(toneLevel(played, 22050, 4410, 0), kToneLevel, kToneLevel / 8) << "the 100 ms after the seek";
    // The record should hold 500 ms from before the seek and 100 ms after it, so silence begins at
    // frame 26460. Sound left queued from before the seek would play on past that point.
    EXPECT_TRUE(silentFrom(played, 22050 + 4410));
}

TEST_F(VideoFile, DamagedAndMissingFilesFailToOpen)
{
    ASSERT_TRUE(makeVideo(tree.path("whole.avi"), 10, 8, {"-c:v", "mjpeg"}));
    // The first 100 bytes keep the start of a real AVI file, so this one begins correctly and then
    // breaks off.
    tree.file("cut.avi", tree.read("whole.avi").substr(0, 100));
    tree.file("text.avi", "this is no video\r\n");
    EXPECT_NE(openStream(directDraw, tree.windows("cut.avi")).result, S_OK);
    EXPECT_NE(openStream(directDraw, tree.windows("text.avi")).result, S_OK);
    // A missing file must give this exact code; for the damaged ones any failure will do.
    EXPECT_EQ(openStream(directDraw, tree.windows("missing.avi")).result, HRESULT_FILE_NOT_FOUND);
}

} // namespace
