/*
 * Plays 100 ms sounds from memory files on the manual clock and checks position, playing state and
 * the messages posted at the end. A test opens a sound, attaches a PlayRecorder, moves the clock
 * and then calls deliverIdleStepEvents, since a posted message reaches the recorder only in that
 * step. The clock and gSSystem are shared by the whole process, so the fixture delivers pending
 * events before and after each of its tests. The last two tests do without the fixture and never
 * move the clock.
 */
#include "SoundFixtures.h"

#include <mediacore/GlobalSoundSystem.h>
#include <mediacore/RSoundStatic.h>
#include <mediacore/SoundObj.h>

#include <vaultfs/RiffFile.h>

#include <platform/Audio.h>
#include <platform/Clock.h>

#include <testsupport/IdleStep.h>

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

// 100 ms of a 44100 Hz mono 16-bit sound.
std::vector<uint8_t> shortSound()
{
    // 4410 samples at 44100 per second are 100 ms, the length the position checks below count on.
    return waveBytes({.rate = 44100, .data = bytesOf(std::vector<int16_t>(4410, 1000))});
}

// The result of open is ignored on purpose of use with broken bytes too: the sound is returned
// either way. memFile hands out a file without a reference, so the local holder keeps it alive
// during the call.
PRBasic<SoundObj> openedSound(const std::vector<uint8_t>& bytes)
{
    PRBasic<SoundObj> sound = new SoundObj;
    PRBasic<RMemFile> file = memFile(bytes);
    sound->open(static_cast<IFile*>(file), nullptr, false);
    return sound;
}

class SoundObject : public testing::Test {
protected:
    void SetUp() override
    {
        platform::enableManualClock(20000);
        deliverIdleStepEvents();
    }
    void TearDown() override
    {
        // Delivered while the manual clock is still on, so that no event of this test is left for
        // the next one.
        deliverIdleStepEvents();
        platform::disableManualClock();
    }
};

TEST_F(SoundObject, EndIsPostedOnceInTheIdleStepAfterIt)
{
    PRBasic<SoundObj> sound = openedSound(shortSound());
    PlayRecorder recorder(*sound);
    EXPECT_EQ(sound->getLength(), 100);
    sound->play();
    EXPECT_TRUE(gSSystem->isAnySoundPlayingAndNotPaused());
    // Nine steps of 10 ms stop at 90 ms, one step short of the end, so a message posted too early
    // would be caught here.
    for (int step = 0; step < 9; ++step) {
        platform::advanceClock(10);
        deliverIdleStepEvents();
    }
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(sound->getPos(), 90);
    platform::advanceClock(10);
    deliverIdleStepEvents();
    ASSERT_EQ(recorder.messages, std::vector<uint32_t>{kMsgPlayEnded});
    EXPECT_EQ(recorder.senders[0], static_cast<RBasic*>(sound));
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getPos(), 0);
    EXPECT_FALSE(gSSystem->isAnySoundPlayingAndNotPaused());
    // Later idle steps must not report the same end again.
    platform::advanceClock(10);
    deliverIdleStepEvents();
    deliverIdleStepEvents();
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST_F(SoundObject, EndNoticedByIsPlayingIsPostedOnlyOnce)
{
    PRBasic<SoundObj> sound = openedSound(shortSound());
    PlayRecorder recorder(*sound);
    sound->play();
    // Passes the end with no idle step between, so isPlaying is the first to notice it. The idle
    // steps after it must then deliver one message, not a second one of their own.
    platform::advanceClock(150);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(sound->getPos(), 0);
    deliverIdleStepEvents();
    deliverIdleStepEvents();
    EXPECT_EQ(recorder.messages, std::vector<uint32_t>{kMsgPlayEnded});

    // Played again, it starts from 0 and ends again.
    sound->play();
    EXPECT_TRUE(sound->isPlaying());
    platform::advanceClock(150);
    deliverIdleStepEvents();
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST_F(SoundObject, StopPauseAndResumePostNothing)
{
    PRBasic<SoundObj> sound = openedSound(shortSound());
    PlayRecorder recorder(*sound);
    sound->play();
    platform::advanceClock(30);
    sound->pause();
    // A paused sound still counts as playing for itself, but not for the system's query.
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(gSSystem->isAnySoundPlayingAndNotPaused());
    // Five times the sound's length: the position stays at 30 only if paused time is not counted,
    // and 20 ms after resume it is 50.
    platform::advanceClock(500);
    deliverIdleStepEvents();
    EXPECT_EQ(sound->getPos(), 30);
    sound->resume();
    platform::advanceClock(20);
    EXPECT_EQ(sound->getPos(), 50);
    sound->stop(false);
    EXPECT_EQ(sound->getPos(), 0);
    EXPECT_FALSE(sound->isPlaying());
    // Long enough for the sound to have ended had it gone on, so a late end message would show.
    platform::advanceClock(500);
    deliverIdleStepEvents();
    EXPECT_TRUE(recorder.messages.empty());

    // setPos on a stopped sound is where play starts.
    sound->setPos(60);
    sound->play();
    platform::advanceClock(20);
    EXPECT_EQ(sound->getPos(), 80);
    sound->stop(false);
}

TEST_F(SoundObject, LoopNeverEndsByItself)
{
    PRBasic<SoundObj> sound = openedSound(shortSound());
    PlayRecorder recorder(*sound);
    sound->playLoop();
    // Ten steps of 45 ms make 450 ms, four full passes and 50 ms of the fifth. No step lands
    // exactly on the end of a pass.
    for (int step = 0; step < 10; ++step) {
        platform::advanceClock(45);
        deliverIdleStepEvents();
    }
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->getPos(), 450 % 100);
    EXPECT_TRUE(recorder.messages.empty());
    sound->stop(false);
}

TEST_F(SoundObject, SoundThatCouldNotBeOpenedEndsAtOnce)
{
    // Four bytes that are no WAVE file, then an empty file. Play still posts the end message, so
    // whoever waits for the end is not left waiting.
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{'J', 'U', 'N', 'K'}, std::vector<uint8_t>{}}) {
        PRBasic<SoundObj> sound = openedSound(bytes);
        PlayRecorder recorder(*sound);
        sound->play();
        EXPECT_FALSE(sound->isPlaying());
        deliverIdleStepEvents();
        EXPECT_EQ(recorder.messages, std::vector<uint32_t>{kMsgPlayEnded});
    }
    PRBasic<SoundObj> unnamed = new SoundObj;
    PlayRecorder recorder(*unnamed);
    // Opens and plays in one call; the missing file gives the same end message without a separate
    // play.
    unnamed->openPlay("Sounds\\missing.wav", nullptr, 0xFFFFFFFF, true);
    deliverIdleStepEvents();
    EXPECT_EQ(recorder.messages, std::vector<uint32_t>{kMsgPlayEnded});
}

TEST_F(SoundObject, OpensMuLawAndAChunkOfAnotherFile)
{
    // A WAVE file stored as the "FILE" chunk of a container chunk file.
    const std::vector<uint8_t> inner = waveBytes({.tag = 7, .rate = 44100, .bits = 8, .data = {0, 128, 255, 1}});
    std::vector<uint8_t> outer;
    putId(outer, "RIFF");
    // The size covers the 4 bytes of the ANC2 id, the 8 bytes of the FILE chunk's header and the
    // 48 bytes of the inner file: 60. As 48 is even, no padding byte is needed.
    put32(outer, static_cast<uint32_t>(4 + 8 + inner.size()));
    putId(outer, "ANC2");
    putId(outer, "FILE");
    put32(outer, static_cast<uint32_t>(inner.size()));
    outer.insert(outer.end(), inner.begin(), inner.end());
    PRBasic<RMemFile> file = memFile(outer);
    PRBasic<RiffFile> riff = new RiffFile;
    ASSERT_TRUE(riff->readRiff(file));
    ASSERT_TRUE(riff->goDown());
    ASSERT_TRUE(riff->goHead("FILE"));
    riff->goPos(6, IFile::kFromStart);  // the sound is read from the chunk's start

    PRBasic<SoundObj> sound = new SoundObj;
    sound->open(static_cast<IFile*>(riff), nullptr, false);
    // Started before play, so the first samples are part of the recording.
    platform::startAudioRecording();
    sound->play();
    platform::advanceClock(1);
    const std::vector<int16_t> played = platform::recordedAudio();
    // Format tag 7 is mu-law: the bytes 0, 128, 255 and 1 decode to -32124, 32124, 0 and -31100.
    // Each value is recorded twice in a row, and silence follows the last one.
    const std::vector<int16_t> expected{-32124, -32124, 32124, 32124, 0, 0, -31100, -31100, 0, 0};
    // Must stop the test when too little was recorded, because std::equal reads expected.size()
    // values from played without a check.
    ASSERT_GE(played.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()));
}

TEST_F(SoundObject, ReleasingTheLastHolderTellsTheAttachedCallbacks)
{
    // Declared outside the block so that it outlives the sound and can receive the message sent as
    // the sound goes.
    std::unique_ptr<PlayRecorder> recorder;
    {
        PRBasic<SoundObj> sound = openedSound(shortSound());
        recorder = std::make_unique<PlayRecorder>(*sound);
        sound->play();
    }
    // Only the destruction is told: a sound released while playing gives no end message.
    EXPECT_EQ(recorder->messages, std::vector<uint32_t>{kMsgProducerDestroyed});
    EXPECT_FALSE(gSSystem->isAnySoundPlayingAndNotPaused());
}

TEST(Playable, DefaultsLoadNothingAndAnswerFalse)
{
    RSoundStatic sound;
    // The calls go through the interface, so they show what IPlayable answers for a class such as
    // RSoundStatic.
    IPlayable& playable = sound;
    PRBasic<RMemFile> file = memFile(waveBytes({.data = {1, 2}}));
    EXPECT_FALSE(playable.setData(static_cast<IFile*>(file)));
    EXPECT_FALSE(playable.setData(MCString("C:\\sound.wav")));
    EXPECT_FALSE(playable.extension1(1));
    EXPECT_FALSE(playable.extension2(0));
    EXPECT_TRUE(sound.getData().empty());
    PRBasic<SoundObj> object = new SoundObj;
    EXPECT_FALSE(object->setData(static_cast<IFile*>(file)));
    EXPECT_FALSE(object->extension1(0));
    EXPECT_FALSE(object->extension2(0));
}

TEST(SoundObjectWithoutDevice, HasNoDeviceAndEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so the environment variable does not reach the other
    // tests. Failed expectations there would not count in the parent, hence the results are
    // gathered in ok and handed back as the exit code.
    EXPECT_EXIT(
        {
            setenv("KULISSE_AUDIO", "none", 1);
            bool ok = gSSystem->getDSound() == nullptr;
            PRBasic<SoundObj> sound = openedSound(shortSound());
            PlayRecorder recorder(*sound);
            sound->play();
            deliverIdleStepEvents();
            ok = ok && recorder.messages == std::vector<uint32_t>{kMsgPlayEnded} && !sound->isPlaying();
            RSoundStatic still;
            PRBasic<RMemFile> file = memFile(shortSound());
            ok = ok && still.loadSound(static_cast<IFile*>(file)) && still.getBuffer() == nullptr &&
                 still.getLength() == 100;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
