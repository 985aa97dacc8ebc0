// The video sprites on synthetic test streams, with the manual clock pacing
// the frames and the display's DirectDraw object hosting the video surface.
#include "display/tests/SpriteTestSupport.h"

#include <mediacore/AviSprite.h>
#include <mediacore/DisplayError.h>
#include <mediacore/MpegSprite.h>
#include <mediacore/RDisplayDDraw.h>

#include <corelib/RCallback.h>

#include <platform/Clock.h>
#include <platform/DirectShow.h>
#include <platform/VirtualScreen.h>

#include <testsupport/IdleStep.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In the test colours each channel is either full or empty, so conversion from 24 to 16 bits loses
// nothing and the words can be compared exactly.
constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kGreen565 = 0x07E0;
constexpr uint16_t kBlue565 = 0x001F;

DDPIXELFORMAT format16(DWORD red, DWORD green, DWORD blue)
{
    return DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, red, green, blue, 0};
}

const DDPIXELFORMAT k565 = format16(0xF800, 0x07E0, 0x001F);
const DDPIXELFORMAT k555 = format16(0x7C00, 0x03E0, 0x001F);
// The red mask is the lowest byte here. That is why the frame value 0x0000FF is red and 0xFF0000
// is blue in the test streams.
const DDPIXELFORMAT k24 = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 24, 0xFF, 0xFF00, 0xFF0000, 0};

// Records the end notifications of a producer.
class EndRecorder : public Linkable {
public:
    explicit EndRecorder(CBProducer& producer)
    {
        producer.addCallback(RMemberCallback<EndRecorder>::create(this, &EndRecorder::onEvent));
    }
    std::vector<int32_t> playIds;
    std::vector<DWORD> ticks;

private:
    bool onEvent(int32_t&, uint32_t message, RBasic* param, void*)
    {
        if (message == kMsgPlayEnded) {
            // The play id of the playback that ended travels in value3. A sprite played without an
            // id reports 0.
            playIds.push_back(static_cast<PlayNotify*>(param)->value3);
            ticks.push_back(GetTickCount());
        }
        // Returning false leaves the message unclaimed, so that recording does not keep it from
        // other callbacks.
        return false;
    }
};

class VideoSpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::enableManualClock(10000);
        display = new RDisplayDDraw();
        // The sprites get their DirectDraw object through this global, so it has to be set before
        // the first load.
        globalVideoDisplay = display;
        // Five 10 fps frames of 8 x 4, delivered as 24 bits and converted.
        platform::TestVideoStream colours;
        colours.width = 8;
        colours.height = 4;
        colours.native = k24;
        colours.accepted = {k565, k555};
        // At 10 frames a second these are red, green, blue, white and black, for 500 ms in all.
        // Since each neighbour differs, a frame shown too early or too late is noticed.
        colours.frames = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000};
        platform::addTestVideoStream("C:\\FILM\\COLOURS.AVI", colours);
        deliverIdleStepEvents();
    }
    void TearDown() override
    {
        // Events still waiting are delivered while the display is there. The global is cleared
        // before the display is let go, so nothing can reach a display that is gone.
        deliverIdleStepEvents();
        globalVideoDisplay = nullptr;
        display = nullptr;
        platform::clearTestVideoStreams();
        platform::disableManualClock();
    }

    // One time step at the current tick to `layer`.
    static void timeStep(RLayer& layer)
    {
        PRBasic<TimeNotify> step(new TimeNotify(nullptr, static_cast<int32_t>(GetTickCount()),
                                                static_cast<int32_t>(GetTickCount())));
        int32_t result = 0;
        layer.getProducer().sendCallback(result, kMsgTime, step);
    }

    // The colour at (1, 1) of a scene of the sprite drawn with precopy.
    static uint16_t shown(RLayer& layer)
    {
        // The draw is also what brings the video to its current frame. Tests that drop the result
        // call this for that effect. The bitmap is new on each call, so a 0 means that nothing was
        // drawn there, or black.
        PRBasic<RBitmap> frame(makeBitmap(6, 16, 8).release());
        layer.renderToBitmap(MSRect(0, 0, 16, 8), frame, MSPoint(0, 0), true);
        return word(*frame, 1, 1);
    }

    PRBasic<RDisplayDDraw> display;
};

TEST_F(VideoSpriteTest, PixelFormatIsChosenFromWhatTheStreamAccepts)
{
    struct Case {
        const char* name;
        DDPIXELFORMAT native;
        std::vector<DDPIXELFORMAT> accepted;
        bool loads;
        uint16_t format;
    };
    // A native format that can be used is kept, even if the stream accepts no other. From 24 bits
    // the stream must convert to 5-6-5, which is format 6, or to 5-5-5, which is format 18. If it
    // accepts neither, the load fails.
    const Case kCases[] = {
        {"native565.avi", k565, {}, true, 6},  // used unchanged
        {"to565.avi", k24, {k565}, true, 6},
        {"to555.avi", k24, {k555}, true, 18},
        {"neither.avi", k24, {}, false, 0},
    };
    for (const Case& c : kCases) {
        platform::TestVideoStream stream;
        stream.width = 6;
        stream.height = 2;
        stream.native = c.native;
        stream.accepted = c.accepted;
        stream.frames = {0x0000FF};
        platform::addTestVideoStream(c.name, stream);
        PRBasic<AviSprite> sprite = new AviSprite;
        EXPECT_EQ(sprite->loadAvi(c.name, true), c.loads) << c.name;
        EXPECT_EQ(sprite->isLoaded(), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(sprite->getBitmap()->getFormat(), stdFormat(c.format)) << c.name;
            EXPECT_EQ(sprite->getBitmap()->getBaseSize(), MSPoint(6, 2)) << c.name;
        }
    }
}

TEST_F(VideoSpriteTest, FailedLoadsLeaveNothingLoaded)
{
    PRBasic<AviSprite> sprite = new AviSprite;
    // The good load comes first so that the failing ones have something to clear. Position,
    // current frame and duration must not survive from the earlier video.
    ASSERT_TRUE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", false));
    // A name that does not fit the wide buffer is never cut short to
    // another file's name.
    const std::string longName = "C:\\FILM\\COLOURS.AVI" + std::string(520, 'x');
    EXPECT_FALSE(sprite->loadAvi(longName.c_str(), false));
    EXPECT_FALSE(sprite->isLoaded());
    EXPECT_EQ(sprite->getCurrentPosition(), 0);
    EXPECT_EQ(sprite->getCurrentFrame(), nullptr);
    EXPECT_FALSE(sprite->loadAvi("C:\\FILM\\MISSING.AVI", false));
    EXPECT_EQ(sprite->getDuration(), 0);
    // Without a display there is no DirectDraw object for the surface.
    sprite->setDDrawDisplay(nullptr);
    EXPECT_FALSE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", false));
    EXPECT_STREQ(getDXErr(MS_E_INCOMPATIBLE).getStr(), "DShow: The stream formats are not compatible.");
}

TEST_F(VideoSpriteTest, FrameKIsShownAfterKTimes100Ms)
{
    PRBasic<AviSprite> sprite = new AviSprite;
    ASSERT_TRUE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", true));
    // DirectShow counts in units of 100 ns. Five frames of 100 ms are 500 ms, or 5,000,000 units,
    // and one frame is 1,000,000.
    EXPECT_EQ(sprite->getDuration(), 5'000'000);
    EXPECT_EQ(shown(*sprite), 0) << "a stopped video shows nothing yet";
    sprite->play();
    const uint16_t expected[] = {kRed565, kGreen565, kBlue565, 0xFFFF, 0x0000};
    for (int k = 0; k < 5; ++k) {
        // The clock moves after the checks, so frame k is drawn at exactly k times 100 ms. For k =
        // 2 that is position 2,000,000 and blue.
        EXPECT_EQ(shown(*sprite), expected[k]) << k;
        EXPECT_EQ(sprite->getCurrentPosition(), k * 1'000'000) << k;
        platform::advanceClock(100);
    }
}

TEST_F(VideoSpriteTest, SeekWhileStoppedShowsOneFrameAndStopsWhilePlayingOnlyMoves)
{
    PRBasic<AviSprite> sprite = new AviSprite;
    ASSERT_TRUE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", true));
    // 2,000,000 units are 200 ms, the start of the third frame. A stopped stream delivers no
    // frames, so the sprite has to run it for this one and stop it again.
    sprite->seekPositions(2'000'000, -1);
    EXPECT_EQ(shown(*sprite), kBlue565);
    // Starting from the running state shows that GetState really wrote the stopped one.
    STREAM_STATE state = STREAMSTATE_RUN;
    sprite->getStream()->GetState(&state);
    EXPECT_EQ(state, STREAMSTATE_STOP);
    EXPECT_FALSE(sprite->isPlaying());
    platform::advanceClock(300);
    EXPECT_EQ(sprite->getCurrentPosition(), 2'000'000) << "stopped again after the one frame";

    sprite->play();
    // During playback the same call just moves the position. Green shows at 100 ms, blue follows
    // 100 ms later, and the stream runs on throughout.
    sprite->seekPositions(1'000'000, -1);
    EXPECT_EQ(shown(*sprite), kGreen565);
    platform::advanceClock(100);
    EXPECT_EQ(shown(*sprite), kBlue565);
    sprite->getStream()->GetState(&state);
    EXPECT_EQ(state, STREAMSTATE_RUN);
    EXPECT_TRUE(sprite->isPlaying());
}

TEST_F(VideoSpriteTest, EndOfAPlayingVideoIsSentOnceAndAStoppedOneSendsNothing)
{
    PRBasic<AviSprite> sprite = new AviSprite;
    ASSERT_TRUE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", true));
    EndRecorder recorder(sprite->getProducer());
    sprite->play();
    // Eight rounds of 100 ms go well past the 500 ms of the video. The rounds after the end would
    // record further notifications if it were sent more than once.
    for (int k = 0; k < 8; ++k) {
        shown(*sprite);
        timeStep(*sprite);
        platform::advanceClock(100);
    }
    EXPECT_EQ(recorder.playIds, std::vector<int32_t>{0});
    EXPECT_FALSE(sprite->isPlaying());

    PRBasic<AviSprite> stopped = new AviSprite;
    ASSERT_TRUE(stopped->loadAvi("C:\\FILM\\COLOURS.AVI", true));
    EndRecorder none(stopped->getProducer());
    stopped->play();
    // The video is stopped at 200 ms, before its end. The 1000 ms after that would cover the rest
    // if time still counted, but a stopped video does not reach its end.
    platform::advanceClock(200);
    shown(*stopped);
    stopped->stop();
    platform::advanceClock(1000);
    shown(*stopped);
    timeStep(*stopped);
    EXPECT_TRUE(none.playIds.empty());
}

TEST_F(VideoSpriteTest, CurrentFrameIsAnOwnedCopy)
{
    PRBasic<AviSprite> sprite = new AviSprite;
    ASSERT_TRUE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", true));
    sprite->play();
    shown(*sprite);
    // The pointer takes over the bitmap that the call made, so it is released with the test.
    PRBasic<RBitmap> frame(sprite->getCurrentFrame());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isCreated());
    EXPECT_EQ(frame->getBaseSize(), MSPoint(8, 4));
    platform::advanceClock(100);
    EXPECT_EQ(shown(*sprite), kGreen565);
    // The corner (7, 3) is the last pixel of the 8 x 4 frame, so the whole frame was copied. The
    // video itself has gone on to green by now.
    EXPECT_EQ(word(*frame, 7, 3), kRed565) << "the copy keeps the frame it was taken from";
    // Closing the video must not take the copy's pixels with it.
    sprite->freeAvi();
    EXPECT_EQ(word(*frame, 0, 0), kRed565);
}

TEST_F(VideoSpriteTest, LostVideoSurfaceLeavesTheVideoOutOfTheFrame)
{
    PRBasic<AviSprite> sprite = new AviSprite;
    ASSERT_TRUE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", true));
    sprite->play();
    EXPECT_EQ(shown(*sprite), kRed565);
    platform::loseSurfaces();
    platform::advanceClock(100);
    // The second frame would be green. With its surface lost, the sprite draws nothing instead of
    // an old picture and has no current frame to give out.
    EXPECT_EQ(shown(*sprite), 0);
    EXPECT_EQ(sprite->getCurrentFrame(), nullptr);
}

// The blit path: the walk's target is a locked 5-6-5 surface lent to the
// target bitmap, as the display hands it out.
class VideoBlitTest : public VideoSpriteTest {
protected:
    void SetUp() override
    {
        VideoSpriteTest::SetUp();
        DDSURFACEDESC2 desc{};
        // DirectDraw rejects a description whose size field is not filled in, and it reads just
        // the fields named in the flags.
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = 40;
        desc.dwHeight = 20;
        desc.ddpfPixelFormat = k565;
        IDirectDrawSurface7* made = nullptr;
        ASSERT_EQ(display->getDirectDraw()->CreateSurface(&desc, &made, nullptr), DD_OK);
        // CreateSurface returns a surface that already carries a reference. The smart pointer
        // takes that one over instead of adding another.
        targetSurface.attach(made);
        target = new RBitmap();
        target->setFormat(stdFormat(6));
        target->setBaseSize(MSPoint(40, 20));
        ASSERT_TRUE(lockTarget());
    }
    void TearDown() override
    {
        // Between walks the surface stays locked, first by SetUp and then by the sprite's own
        // relock. It is unlocked before the base class lets the display go.
        targetSurface->Unlock(nullptr);
        VideoSpriteTest::TearDown();
    }
    bool lockTarget()
    {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        if (targetSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
            return false;
        // The row length comes from the lock's pitch and not from width times two, because a
        // surface may have padding at the end of its rows.
        return target->setExternalMemory(static_cast<uint8_t*>(desc.lpSurface), static_cast<uint32_t>(desc.lPitch),
                                         nullptr, 0, nullptr, 0);
    }
    // One frame walk over `region` at `offset`.
    void walk(AviSprite& sprite, const MSPoint& offset, const MSRect& region)
    {
        // A locked surface cannot be blitted to. The sprite therefore has to unlock the target,
        // blit, lock it again and lend the bitmap its new memory. The region is on the stack,
        // which is enough since the data is used within this walk alone.
        RRegion dirty(region);
        LayerCopyData data;
        data.target = target;
        data.surface = targetSurface;
        data.dirty = &dirty;
        data.offset = offset;
        sprite.precopy(&data);
        sprite.copy(&data);
        sprite.postcopy(&data);
    }

    PCom<IDirectDrawSurface7> targetSurface;
    PRBasic<RBitmap> target;
};

TEST_F(VideoBlitTest, DoubleSizeBlitsAtZoomTwoInsideTheDirtyRegion)
{
    PRBasic<AviSprite> sprite = new AviSprite;
    ASSERT_TRUE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", true));
    sprite->setDoubleSize(true);
    PRBasic<MpegSprite> group = new MpegSprite;
    ASSERT_TRUE(group->open("C:\\FILM\\COLOURS.AVI", true));
    group->getVideo()->setDoubleSize(true);
    // The group reports the doubled size of its video, 16 x 8 instead of 8 x 4.
    EXPECT_EQ(group->getSize(), MSPoint(16, 8));

    sprite->play();
    walk(*sprite, MSPoint(2, 3), MSRect(0, 0, 30, 20));
    ASSERT_TRUE(target->isCreated()) << "the target gets its memory back";
    // floor(8 x 2 + 0.5) = 16 columns from x = 2, 8 rows from y = 3.
    EXPECT_EQ(word(*target, 2, 3), kRed565);
    EXPECT_EQ(word(*target, 17, 10), kRed565);
    EXPECT_EQ(word(*target, 18, 10), 0);
    EXPECT_EQ(word(*target, 17, 11), 0);
    EXPECT_EQ(word(*target, 1, 3), 0);

    // Only the dirty part is drawn.
    platform::advanceClock(100);
    // The dirty region starts at x = 10. Column 9 keeps the red of the first walk, and column 10
    // already has the green of the second frame.
    walk(*sprite, MSPoint(2, 3), MSRect(10, 0, 40, 20));
    EXPECT_EQ(word(*target, 9, 5), kRed565);
    EXPECT_EQ(word(*target, 10, 5), kGreen565);
}

TEST_F(VideoBlitTest, TargetThatCannotBeLockedAgainIsLeftWithoutMemory)
{
    PRBasic<AviSprite> sprite = new AviSprite;
    ASSERT_TRUE(sprite->loadAvi("C:\\FILM\\COLOURS.AVI", true));
    sprite->play();
    // This loses the target as well as the video surface. The sprite cannot lock the target again,
    // so the bitmap must end up without memory; a pointer from the old lock would no longer be
    // valid.
    platform::loseSurfaces();
    walk(*sprite, MSPoint(0, 0), MSRect(0, 0, 40, 20));
    EXPECT_FALSE(target->isCreated());
}

TEST_F(VideoSpriteTest, MpegSpriteStartsAfter200MsAndPostsItsEndWithThePlayId)
{
    PRBasic<MpegSprite> group = new MpegSprite;
    ASSERT_TRUE(group->open("C:\\FILM\\COLOURS.AVI", true));
    EndRecorder recorder(group->getProducer());
    // play just starts the wait. The step to playing is made by a time step that finds more than
    // 200 ms gone, so 200 still waits and 201 starts the video.
    group->play(7);
    const DWORD start = GetTickCount();
    platform::advanceClock(200);
    timeStep(*group);
    EXPECT_EQ(group->getState(), MpegSprite::kWaiting) << "200 ms is not yet past the delay";
    platform::advanceClock(1);
    timeStep(*group);
    EXPECT_EQ(group->getState(), MpegSprite::kPlaying);
    // Seven rounds cover the 500 ms of the video and its end. The end is posted and not sent
    // directly, so it arrives when the idle step delivers events.
    for (int k = 0; k < 7; ++k) {
        shown(*group);
        timeStep(*group);
        deliverIdleStepEvents();
        platform::advanceClock(100);
    }
    EXPECT_EQ(group->getState(), MpegSprite::kEnded);
    EXPECT_EQ(recorder.playIds, std::vector<int32_t>{7});
    EXPECT_GT(recorder.ticks[0] - start, 200u);
}

TEST_F(VideoSpriteTest, MpegSpriteOnAFailedLoadPostsTheEndAfterTheDelay)
{
    PRBasic<MpegSprite> group = new MpegSprite;
    ASSERT_TRUE(group->open("C:\\FILM\\COLOURS.AVI", true));
    // The group has a good video at first. The failed second open must count, or play would show
    // the old one.
    EXPECT_FALSE(group->open("C:\\FILM\\MISSING.AVI", true)) << "an earlier success does not count";
    EndRecorder recorder(group->getProducer());
    group->play(3);
    const DWORD start = GetTickCount();
    // The steps fall at 50, 100, 150, 200 and 250 ms. The last is the first one past the delay, so
    // the end comes there, with the id given to play. Whoever waits for the end is thus not left
    // hanging when there is no video.
    for (int k = 0; k < 5; ++k) {
        platform::advanceClock(50);
        timeStep(*group);
        deliverIdleStepEvents();
    }
    ASSERT_EQ(recorder.playIds, std::vector<int32_t>{3});
    EXPECT_GT(recorder.ticks[0] - start, 200u);
    EXPECT_EQ(group->getState(), MpegSprite::kEnded);
}

} // namespace
