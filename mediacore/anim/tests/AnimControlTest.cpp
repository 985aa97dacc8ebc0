/*
 * Drives an AnimControl with a hand-moved clock and checks what it does to its animation and
 * tracks. A test attaches an animation with setAnim, then moves the clock and sends kMsgTime
 * through that animation's producer; the control works out its position from this and calls the
 * tracks, which log the calls. Play ends come back through posted events that a listener counts
 * once the test delivers them. The load tests feed the same control with files built in memory,
 * and its track factories return the logging tracks there too.
 */
#include <mediacore/AnimControl.h>

#include <mediacore/DisplayNotify.h>
#include <mediacore/MemAnimation.h>
#include <mediacore/RLayer.h>

#include "AnimControlFixtures.h"
#include "AnimTestSupport.h"

#include <corelib/RPostEvent.h>
#include <platform/Clock.h>
#include <vaultfs/RMemFile.h>
#include <vaultfs/RiffFile.h>

#include <gtest/gtest.h>
#include <testsupport/IdleStep.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Counts builds and answers its readiness as told.
class RecordingAnim : public MemAnimation {
public:
    // Counts and then runs the real build, unlike startRequest below, which counts without passing
    // the call on.
    void finishBuild() override
    {
        ++builds;
        MemAnimation::finishBuild();
    }
    void startRequest(bool) override { ++requests; }
    // While this is false the control holds its build back, which lets a test play the part of
    // image data that has not arrived.
    bool checkBaseState() override { return baseReady; }
    int builds = 0;
    int requests = 0;
    bool baseReady = true;
};

// A track with only the abstract operations.
class BareTrack : public AnimTrack {
public:
    using AnimTrack::AnimTrack;
    int32_t getMinTime() override { return 0; }
    int32_t getMaxTime() override { return 500; }
    bool isSynchronizer() override { return false; }
    bool isSynchronizable() override { return true; }
    bool loadRiff(RiffFile*) override { return false; }
    void setPos(int32_t p) override { lastSetPos = p; }
    // Starts at -1 so that a setPos(0) can be told from no call.
    int32_t lastSetPos = -1;
};

// Records every call the control makes.
class RecordingTrack : public AnimTrack {
public:
    RecordingTrack(AnimControl* owner, int32_t length) : AnimTrack(owner), maxTime(length) {}
    int32_t getMinTime() override { return 0; }
    int32_t getMaxTime() override { return maxTime; }
    bool isSynchronizer() override { return synchronizer; }
    bool isSynchronizable() override { return synchronizable; }
    bool useRealTime() override { return realTime; }
    bool checkBuild(Animation*) override { return ready; }
    void doBuild(Animation*) override { log("build"); }
    // The unnamed number is left out of the log; the entry holds the start of the window and its
    // length, as in "request -100 5000".
    void requestInterval(Animation*, int32_t, int32_t from, int32_t length) override
    {
        log("request " + std::to_string(from) + " " + std::to_string(length));
    }
    // The base restart calls setPos, so one restart(10) logs "restart 10" and then "setPos 10".
    void restart(int32_t p) override
    {
        log("restart " + std::to_string(p));
        AnimTrack::restart(p);
    }
    void clearLinks() override { log("clearLinks"); }
    // The two flags become digits, silent first: "stop 10" is silent but not immediate.
    void stop(bool silent, bool immediate) override
    {
        log(std::string("stop ") + (silent ? "1" : "0") + (immediate ? "1" : "0"));
    }
    void play() override { log("play"); }
    int32_t getPos() override { return ownPos; }
    // Keeps the position in shownPos and leaves ownPos alone. A test can therefore let a
    // synchronizer report a place other than the one the control last set.
    void setPos(int32_t p) override
    {
        shownPos = p;
        log("setPos " + std::to_string(p));
    }
    // A track list holds at least its header chunk.
    bool loadRiff(RiffFile* riff) override { return riff->goHead(MCString("TRKH")); }

    // Hands out the log and empties it, so a check sees the calls made since the one before.
    Calls take()
    {
        Calls out;
        out.swap(calls);
        return out;
    }
    // Empties the whole log, including entries that do not match. To look at two kinds of call
    // from the same step, use take() once instead.
    Calls takeMatching(const std::string& prefix)
    {
        Calls out;
        // rfind with position 0 can match at the very start only, which makes it a test for the
        // prefix.
        for (const std::string& c : take())
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }

    int32_t maxTime;
    bool synchronizer = false;
    bool synchronizable = true;
    bool realTime = false;
    bool ready = true;
    int32_t ownPos = 0;
    int32_t shownPos = -1;

private:
    void log(std::string c) { calls.push_back(std::move(c)); }
    Calls calls;
};

class TestControl : public AnimControl {
public:
    // The two factories give different lengths, so after a load getLength tells which kind of
    // track was made: 1000 with clip tracks alone, 2000 as soon as a sound track is there.
    AnimTrack* newNormTrack() override { return new RecordingTrack(this, 1000); }
    AnimTrack* newSoundTrack() override { return new RecordingTrack(this, 2000); }
    // Puts the control into the state after a load without needing a file.
    void markLoaded(const MSPoint& at)
    {
        loaded = true;
        offset = at;
    }
};

class EndListener : public Linkable {
public:
    explicit EndListener(CBProducer& producer)
    {
        producer.addCallback(RMemberCallback<EndListener>::create(this, &EndListener::cb));
    }
    int ends = 0;

private:
    bool cb(int32_t&, uint32_t message, RBasic*, void*)
    {
        if (message == kMsgPlayEnded)
            ++ends;
        return false;
    }
};

class AnimControlTest : public testing::Test {
protected:
    AnimControlTest() { platform::enableManualClock(10000); }
    // The body runs before the members are destroyed, so events still waiting are delivered while
    // the control and the listener exist and do not leak into the next test.
    ~AnimControlTest() override
    {
        deliverIdleStepEvents();
        platform::disableManualClock();
    }

    // The control takes the track over; the returned pointer is for reading the log and setting
    // the track's answers, and is good as long as the control keeps the track.
    RecordingTrack* addTrack(int32_t length)
    {
        auto* track = new RecordingTrack(&control, length);
        control.addTrack(track);
        return track;
    }
    // Moves the clock by ms and sends the new time as the real one; ahead is how far the shown
    // time lies beyond it.
    void step(DWORD ms, int32_t ahead = 0)
    {
        platform::advanceClock(ms);
        const int32_t t = static_cast<int32_t>(GetTickCount());
        sendStep(anim, t, t + ahead);
    }
    static void sendStep(Animation& to, int32_t t1, int32_t t2)
    {
        int32_t result = 0;
        to.getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, t1, t2));
    }
    // Immediate posts only, then the whole idle step (delayed posts too).
    int postedEnds()
    {
        globalPostEvents.processAll();
        // Reading the counter also resets it, so each call reports the ends since the last one.
        return std::exchange(listener.ends, 0);
    }
    int idleEnds()
    {
        deliverIdleStepEvents();
        return std::exchange(listener.ends, 0);
    }

    StRBasic<RecordingAnim> anim;
    StRBasic<TestControl> control;
    // Has to stay below control: members are built in the order of declaration, and this one
    // registers with the control's producer.
    EndListener listener{control.producer};
};

TEST(AnimTrackBase, BuildsNothingIsReadyStandsAtZeroAndRestartIsSetPos)
{
    StRBasic<TestControl> control;
    PRBasic<BareTrack> held(new BareTrack(&control));
    BareTrack& track = *held;
    StRBasic<RecordingAnim> anim;
    track.doBuild(&anim);
    EXPECT_EQ(anim.builds, 0);
    EXPECT_TRUE(track.checkBuild(&anim));
    EXPECT_EQ(track.getPos(), 0);
    EXPECT_EQ(track.getLength(), 500);
    EXPECT_FALSE(track.isPlaying());
    EXPECT_FALSE(track.useRealTime());
    EXPECT_EQ(track.getCID(), 4103);
    // The base class has no position of its own to restart from and passes the value on to setPos.
    track.restart(321);
    EXPECT_EQ(track.lastSetPos, 321);
}

TEST_F(AnimControlTest, WithoutTracksTheLengthIsZeroAndPlayOnceEndsInTheFirstStepDelayed)
{
    control.setAnim(&anim);
    EXPECT_EQ(control.getLength(), 0);
    // With a length of 0 there is one valid position, so values below and above it both end at 0.
    for (int32_t p : {-5, 0, 7, 100000}) {
        control.setPos(p);
        EXPECT_EQ(control.getPos(), 0) << p;
    }
    control.play();
    EXPECT_TRUE(control.isPlaying());
    step(40);
    EXPECT_FALSE(control.isPlaying());
    EXPECT_EQ(control.getPos(), 0);
    // The order matters: postedEnds delivers immediate posts alone, so 0 here and 1 from the idle
    // step show that an end reached by playing is posted with a delay.
    EXPECT_EQ(postedEnds(), 0);
    EXPECT_EQ(idleEnds(), 1);
}

TEST_F(AnimControlTest, LoopingWithoutTracksStaysAtZero)
{
    control.setAnim(&anim);
    control.setPlayMode(1);
    control.play();
    step(40);
    step(40);
    // A length of 0 leaves nothing to wrap round, yet a looping control must neither end nor leave
    // 0.
    EXPECT_TRUE(control.isPlaying());
    EXPECT_EQ(control.getPos(), 0);
    EXPECT_EQ(idleEnds(), 0);
}

TEST_F(AnimControlTest, ALaggingSynchronizerSlowsEachStepToAQuarter)
{
    RecordingTrack* sound = addTrack(10000);
    sound->synchronizer = true;
    sound->synchronizable = false;
    control.setAnim(&anim);
    control.setPos(2000);
    // The sound now lies 1000 ms behind the control. The control does not jump back; a step of 40
    // ms moves it by 10, so five steps lead from 2000 to 2050.
    sound->ownPos = 1000;
    control.play();
    for (int i = 1; i <= 5; ++i) {
        step(40);
        EXPECT_EQ(control.getPos(), 2000 + 10 * i) << i;
    }
    EXPECT_EQ(control.getSynchronizer(), sound);
    // Within a step: the sound's position is taken over.
    sound->ownPos = 2060;
    // A full step would lead from 2050 to 2090. The sound at 2060 is 30 ms off, less than the step
    // of 40, so its position is used as it is.
    step(40);
    EXPECT_EQ(control.getPos(), 2060);
}

TEST_F(AnimControlTest, ASynchronizerThreeStepsAheadAdvancesFourSteps)
{
    RecordingTrack* sound = addTrack(10000);
    sound->synchronizer = true;
    // A second synchronizer that stands at 0. Were it chosen instead of the first in the list, the
    // control would lag and slow down rather than reach 1160.
    RecordingTrack* later = addTrack(10000);
    later->synchronizer = true;
    later->ownPos = 0;
    control.setAnim(&anim);
    control.setPos(1000);
    control.play();
    // The step alone leads to 1040, and the sound is a further 120 ms on, three steps of 40. The
    // control catches up in one go: 1040 + 120 = 1160.
    sound->ownPos = 1000 + 40 + 120;
    step(40);
    EXPECT_EQ(control.getPos(), 1000 + 160);
    EXPECT_EQ(control.getSynchronizer(), sound);
}

TEST_F(AnimControlTest, LoopingPastTheEndContinuesAndRestartsEveryTrack)
{
    RecordingTrack* a = addTrack(3000);
    RecordingTrack* b = addTrack(1000);
    control.setAnim(&anim);
    control.setPlayMode(1);
    control.setPos(2970);
    control.play();
    a->take();
    b->take();
    // The longest track sets the length, 3000. From 2970 the step leads to 3010, which wraps to
    // 10, and the shorter track is restarted at 10 as well although its own end passed long ago.
    step(40);
    EXPECT_EQ(control.getPos(), 10);
    EXPECT_EQ(a->takeMatching("restart"), Calls{"restart 10"});
    EXPECT_EQ(b->takeMatching("restart"), Calls{"restart 10"});
    EXPECT_EQ(idleEnds(), 0);
}

TEST_F(AnimControlTest, TracksFollowTheRealOrTheShownPosition)
{
    RecordingTrack* real = addTrack(3000);
    real->realTime = true;
    RecordingTrack* shown = addTrack(3000);
    RecordingTrack* free = addTrack(3000);
    free->synchronizable = false;
    control.setAnim(&anim);
    control.play();
    free->take();
    platform::advanceClock(100);
    const int32_t t = static_cast<int32_t>(GetTickCount());
    // 100 ms have passed and the shown time is 30 ms ahead: a track on real time gets 100, the
    // others 130. A track that is not synchronizable gets no position.
    sendStep(anim, t, t + 30);
    EXPECT_EQ(real->shownPos, 100);
    EXPECT_EQ(shown->shownPos, 130);
    EXPECT_TRUE(free->takeMatching("setPos").empty());
    // The shown position is held below the length.
    sendStep(anim, t, t + 5000);
    EXPECT_EQ(shown->shownPos, 2999);
}

TEST_F(AnimControlTest, PlayAfterALoadWaitsForTheCompleteBuildOfAtMostTwoSeconds)
{
    RecordingTrack* track = addTrack(3000);
    // This track does not become ready during the test, so the wait has to run to its limit.
    track->ready = false;
    control.markLoaded(MSPoint(3, 4));
    control.setAnim(&anim);
    control.requestCompleteDraw();
    control.play();
    EXPECT_TRUE(control.isPlaying());
    // Throws away what play() itself logged, so the "play" found below must come from the step:
    // the tracks start after the build, not before.
    track->take();
    const DWORD before = GetTickCount();
    sendStep(anim, static_cast<int32_t>(before), static_cast<int32_t>(before));
    // 40 sleeps of 50 ms, then a build with what is there.
    EXPECT_EQ(GetTickCount() - before, 2000u);
    EXPECT_EQ(anim.builds, 1);
    EXPECT_EQ(track->takeMatching("play"), Calls{"play"});
    EXPECT_EQ(anim.getOffset().x, 3);
    EXPECT_EQ(anim.getOffset().y, 4);
}

TEST_F(AnimControlTest, ACompleteBuildStopsWaitingOnceTheDataIsThere)
{
    addTrack(3000);
    control.markLoaded(MSPoint());
    control.setAnim(&anim);
    control.requestCompleteDraw();
    // The data is there from the start, so the step must build without a single wait and leave the
    // clock where it was.
    const DWORD before = GetTickCount();
    step(0);
    EXPECT_EQ(GetTickCount(), before);
    EXPECT_EQ(anim.builds, 1);
    // Not moved: nothing is built again; missing data skips the build.
    step(0);
    EXPECT_EQ(anim.builds, 1);
    // The position has changed and a build is due, but the base state is missing. The build is put
    // off, not dropped: the step after the data arrives makes it the second one.
    anim.baseReady = false;
    control.setPos(500);
    step(0);
    EXPECT_EQ(anim.builds, 1);
    anim.baseReady = true;
    step(0);
    EXPECT_EQ(anim.builds, 2);
}

TEST_F(AnimControlTest, PausePostsAtOnceAndResumeContinuesWithoutAStart)
{
    RecordingTrack* track = addTrack(5000);
    control.setAnim(&anim);
    control.play();
    step(100);
    track->take();
    control.pause();
    // A paused control still counts as playing. The tracks are stopped silently and at once, while
    // the control itself posts one end immediately.
    EXPECT_TRUE(control.isPlaying());
    EXPECT_EQ(track->takeMatching("stop"), Calls{"stop 11"});
    EXPECT_EQ(postedEnds(), 1);
    // The 300 ms of the pause must not count: the position stays at 100 and goes on to 140 with
    // the first step after resume.
    step(300);
    EXPECT_EQ(control.getPos(), 100);
    control.resume();
    EXPECT_EQ(track->takeMatching("play"), Calls{"play"});
    step(40);
    EXPECT_EQ(control.getPos(), 140);
    EXPECT_EQ(idleEnds(), 0);
}

TEST_F(AnimControlTest, SilentStopsAndStoppingWhenIdlePostNothing)
{
    addTrack(5000);
    control.setAnim(&anim);
    // Nothing is playing yet, so even this stop that is not silent posts no end. The check after
    // the next two stops covers all three.
    control.stop(false, true);
    control.play();
    control.stop(true, true);
    EXPECT_FALSE(control.isPlaying());
    control.play();
    control.stop(true, false);
    EXPECT_EQ(idleEnds(), 0);
    control.play();
    // Neither silent nor immediate: the end is posted, but it arrives with the idle step and not
    // before.
    control.stop(false, false);
    EXPECT_EQ(postedEnds(), 0);
    EXPECT_EQ(idleEnds(), 1);
}

TEST_F(AnimControlTest, OnlyTheNewestAnimationDrivesTheControl)
{
    RecordingTrack* track = addTrack(5000);
    StRBasic<RecordingAnim> first;
    control.setAnim(&first);
    control.setAnim(&anim);
    EXPECT_EQ(track->takeMatching("clearLinks"), (Calls{"clearLinks", "clearLinks"}));
    control.play();
    platform::advanceClock(100);
    // The replaced animation still sends, but the control has to ignore its time and its change
    // message. The 100 ms are not lost: the first step from the newest animation takes the
    // position to 100.
    sendStep(first, static_cast<int32_t>(GetTickCount()), static_cast<int32_t>(GetTickCount()));
    EXPECT_EQ(control.getPos(), 0);
    EXPECT_EQ(first.requests, 0);
    int32_t result = 0;
    first.getProducer().sendCallback(result, kMsgAnimationChanged, nullptr);
    EXPECT_TRUE(track->takeMatching("clearLinks").empty());
    step(0);
    EXPECT_EQ(control.getPos(), 100);
    anim.getProducer().sendCallback(result, kMsgAnimationChanged, nullptr);
    EXPECT_EQ(track->takeMatching("clearLinks"), Calls{"clearLinks"});
}

TEST_F(AnimControlTest, RequestWindowsStartBeforeThePositionAndAddTheStartNearTheEnd)
{
    RecordingTrack* track = addTrack(6000);
    control.setAnim(&anim);
    // A window starts 100 ms before the position, so position 0 asks from -100.
    step(0);
    EXPECT_EQ(track->takeMatching("request"), Calls{"request -100 5000"});
    // setPos asks again whenever the position is not the window's start.
    control.setPos(0);
    EXPECT_EQ(track->takeMatching("request"), Calls{"request -100 5000"});
    // Inside [requestedFrom, requestedFrom + 500]: no new request.
    control.play();
    // Position 400 is exactly the last one covered, -100 + 500, and asks for nothing. One
    // millisecond more is outside, and the new window starts at 401 - 100 = 301.
    step(400);
    EXPECT_TRUE(track->takeMatching("request").empty());
    step(1);
    EXPECT_EQ(track->takeMatching("request"), Calls{"request 301 5000"});
    // A window starting within 1000 ms of the end also asks for the start.
    control.setPos(5500);
    EXPECT_EQ(track->takeMatching("request"), (Calls{"request 5400 5000", "request -100 1100"}));
}

TEST_F(AnimControlTest, WithoutAnAnimationNothingIsBuiltOrRequested)
{
    RecordingTrack* track = addTrack(5000);
    control.setPos(100);
    control.doBuild();
    // Without an animation there is nothing to wait for; the call must come back and leave the
    // tracks alone.
    control.waitBuild(2000, 50);
    EXPECT_FALSE(control.checkBuild());
    EXPECT_TRUE(track->takeMatching("request").empty());
    EXPECT_TRUE(track->takeMatching("build").empty());
}

using animtest::ancHeader;
using animtest::Bytes;

// A track list with nothing but its header, which is as much as RecordingTrack::loadRiff looks
// for. The type decides which factory of the control is used.
Bytes track(const char* type)
{
    Bytes body;
    body.chunk("TRKH", Bytes().be16(1).text("t"));
    return Bytes().list(type, body);
}

class AnimControlLoad : public AnimControlTest {
protected:
    bool load(const Bytes& bytes)
    {
        StRBasic<RMemFile> file;
        file.write(bytes.data.data(), static_cast<int32_t>(bytes.data.size()));
        // Writing leaves the position behind the data, so it goes back before loading.
        file.goPos(0, 0);
        return control.loadAnimControl(&file, true);
    }
    int trackCount() { return animtest::countOf(control.getTracks()); }
};

TEST_F(AnimControlLoad, TheHeaderMayFollowTheTracksAndOtherChunksAreSkipped)
{
    Bytes body;
    body.raw(track("TRKN").data).chunk("XTRA", Bytes().be32(1)).raw(track("TRKS").data);
    body.raw(ancHeader(2, 3, -4, "first", "second").data);
    control.setAnim(&anim);
    ASSERT_TRUE(load(Bytes::riff("ANC2", body)));
    EXPECT_TRUE(control.isLoaded());
    EXPECT_TRUE(control.getSoundFlag());
    EXPECT_EQ(trackCount(), 2);
    // 2000 is the length of a sound track, so "TRKS" went through newSoundTrack; two clip tracks
    // would give 1000.
    EXPECT_EQ(control.getLength(), 2000);
    EXPECT_EQ(control.getOffset().x, 3);
    EXPECT_EQ(control.getOffset().y, -4);
    EXPECT_STREQ(control.getHeaderText1().getStr(), "first");
    EXPECT_STREQ(control.getHeaderText2().getStr(), "second");
    // The first step builds completely before playing starts.
    control.play();
    EXPECT_TRUE(control.isPlaying());
    step(0);
    EXPECT_EQ(anim.builds, 1);
    EXPECT_EQ(anim.getOffset().x, 3);
}

TEST_F(AnimControlLoad, VersionOneKeepsTheSecondTextAndAnEmptyLevelLoads)
{
    ASSERT_TRUE(load(Bytes::riff("ANC2", ancHeader(2, 0, 0, "a", "kept"))));
    EXPECT_EQ(trackCount(), 0);
    // ancHeader writes the second text from version 2 on. A version 1 header has none to read, so
    // the control keeps the text of the load before.
    ASSERT_TRUE(load(Bytes::riff("ANC2", ancHeader(1, 5, 6, "b", ""))));
    EXPECT_STREQ(control.getHeaderText1().getStr(), "b");
    EXPECT_STREQ(control.getHeaderText2().getStr(), "kept");
    EXPECT_EQ(control.getOffset().x, 5);
}

TEST_F(AnimControlLoad, DamagedFilesFailAndKeepTheTracksReadBefore)
{
    Bytes unterminated;
    unterminated.chunk("ANCH", Bytes().be16(2).be32(0).be32(0).raw("open"));
    Bytes badTrack;
    // The header and the first track are good. The second track lacks "TRKH", so the load fails
    // there and one track remains.
    badTrack.raw(ancHeader(2, 0, 0, "", "").data).raw(track("TRKN").data);
    badTrack.list("TRKS", Bytes().chunk("XXXX", Bytes().be16(1)));
    struct Case {
        const char* what;
        Bytes bytes;
        int tracks;
    } cases[] = {
        {"other form", Bytes::riff("ANI2", ancHeader(2, 0, 0, "", "")), 0},
        {"no header", Bytes::riff("ANC2", track("TRKN")), 0},
        {"header version 3", Bytes::riff("ANC2", ancHeader(3, 0, 0, "", "")), 0},
        {"header version 0", Bytes::riff("ANC2", ancHeader(0, 0, 0, "", "")), 0},
        {"text past the chunk", Bytes::riff("ANC2", unterminated), 0},
        {"second track damaged", Bytes::riff("ANC2", badTrack), 1},
    };
    // The cases share one control. The counts hold because a load drops the tracks of the one
    // before, even when it then fails.
    for (const Case& c : cases) {
        EXPECT_FALSE(load(c.bytes)) << c.what;
        EXPECT_FALSE(control.isLoaded()) << c.what;
        EXPECT_EQ(trackCount(), c.tracks) << c.what;
    }
    // The cast picks the overload for a file over the one for a path.
    EXPECT_FALSE(control.loadAnimControl(static_cast<IFile*>(nullptr), false));
    EXPECT_FALSE(control.loadAnimControl(MCString("C:\\missing\\none.anc"), false));
    // The last case left one track behind, so 0 shows that a load which cannot open its file drops
    // the old tracks too.
    EXPECT_EQ(trackCount(), 0);
}

TEST_F(AnimControlLoad, LoadingStopsSilentlyAndDropsTheOldTracks)
{
    Bytes body;
    body.raw(ancHeader(2, 0, 0, "", "").data).raw(track("TRKN").data);
    control.setAnim(&anim);
    ASSERT_TRUE(load(Bytes::riff("ANC2", body)));
    // Gets the build that follows a load out of the way before playing starts.
    step(0);
    control.play();
    step(100);
    EXPECT_EQ(control.getPos(), 100);
    // Loads again in the middle of playing: the control stops, goes back to 0 and holds one track
    // instead of two, and no end reaches the listener.
    ASSERT_TRUE(load(Bytes::riff("ANC2", body)));
    EXPECT_FALSE(control.isPlaying());
    EXPECT_EQ(control.getPos(), 0);
    EXPECT_EQ(trackCount(), 1);
    EXPECT_EQ(idleEnds(), 0);
}

} // namespace
