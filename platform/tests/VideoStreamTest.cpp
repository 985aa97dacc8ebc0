/*
 * Tests the multimedia stream interfaces on synthetic streams of solid colours, so no decoder or
 * video file is involved. The fixture registers a five-frame stream under a fixed name, and tests
 * open it with openStream, move the manual clock and check what Update puts on the sample's
 * surface. Times from the seeking interface are in 100 ns units while the clock steps are in
 * milliseconds, so 100 ms equals 1,000,000. A separate test at the end covers text conversion with
 * MultiByteToWideChar.
 */
#include "VideoStreamSupport.h"

#include <platform/Clock.h>
#include <platform/DirectShow.h>
#include <platform/Event.h>
#include <platform/VirtualScreen.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A COLORREF holds red in its lowest byte and blue in its third, the reverse of the usual RRGGBB
// notation.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kWhite = 0xFFFFFF;

DDPIXELFORMAT rgb555()
{
    // Five bits for each colour; the top bit of the 16 is unused.
    return DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0};
}

DDPIXELFORMAT rgb24()
{
    // The masks put red in the low byte, matching the COLORREF values of the frames.
    return DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_RGB, 0, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0};
}

class VideoStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::enableManualClock(1000);
        directDraw = openDirectDraw();
        ASSERT_TRUE(directDraw);
        platform::TestVideoStream colours;
        colours.width = 8;
        colours.height = 4;
        colours.native = rgb24();
        // The native 24-bit format is not in this list, so a stream opened without a format
        // differs from what SetFormat is offered here.
        colours.accepted = {rgb565(), rgb555()};
        colours.framesPerSecond = 10;
        // Five different positions at 100 ms each give 500 ms. Neighbouring frames differ in
        // colour, so a frame shown too early or too late is noticed.
        colours.frames = {kRed, kGreen, kBlue, kWhite, kRed};
        platform::addTestVideoStream("C:\\VIDEO\\COLOURS.AVI", colours);
    }
    void TearDown() override
    {
        // Also drops the streams that single tests add, so none carries over to the next test.
        platform::clearTestVideoStreams();
        platform::disableManualClock();
    }

    PCom<IDirectDraw7> directDraw;
};

TEST_F(VideoStreamTest, FormatIsNativeUntilSetAndOnlyAcceptedFormatsAreSet)
{
    OpenedStream s = openStream(directDraw, "C:\\VIDEO\\COLOURS.AVI");
    ASSERT_EQ(s.result, S_OK);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(s.video->GetFormat(&desc, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(desc.dwWidth, 8u);
    EXPECT_EQ(desc.dwHeight, 4u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 24u);

    DDSURFACEDESC wrongSize = desc;
    // The size field is checked before anything else is used: the rest of the description is
    // valid, yet both calls refuse it.
    wrongSize.dwSize = 108;
    EXPECT_EQ(s.video->GetFormat(&wrongSize, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(s.video->SetFormat(&wrongSize, nullptr), E_INVALIDARG);

    DDSURFACEDESC eight = desc;
    // An 8-bit palette format is well formed but not among the accepted ones, hence a different
    // error from the wrong size.
    eight.ddpfPixelFormat = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0};
    EXPECT_EQ(s.video->SetFormat(&eight, nullptr), MS_E_INCOMPATIBLE);
    desc.ddpfPixelFormat = rgb555();
    EXPECT_EQ(s.video->SetFormat(&desc, nullptr), S_OK);
    DDSURFACEDESC now{};
    now.dwSize = sizeof now;
    s.video->GetFormat(&now, nullptr, nullptr, nullptr);
    EXPECT_EQ(now.ddpfPixelFormat.dwRBitMask, 0x7C00u);
}

TEST_F(VideoStreamTest, OpeningFailsCleanly)
{
    platform::TestVideoStream huge;
    huge.width = 4097;
    huge.height = 16;
    huge.native = rgb565();
    huge.frames = {kRed};
    platform::addTestVideoStream("huge.avi", huge);
    // Copies huge and changes the width alone, so the zero width is what sets this stream apart.
    platform::TestVideoStream empty = huge;
    empty.width = 0;
    platform::addTestVideoStream("empty.avi", empty);

    EXPECT_EQ(openStream(directDraw, "huge.avi").result, VFW_E_INVALID_FILE_FORMAT);
    EXPECT_EQ(openStream(directDraw, "empty.avi").result, VFW_E_INVALID_FILE_FORMAT);
    // Names match exactly: another case is another file.
    EXPECT_NE(openStream(directDraw, "c:\\video\\colours.avi").result, S_OK);

    void* object = nullptr;
    // A class context other than CLSCTX_INPROC_SERVER is refused, and object must still be null
    // afterwards.
    EXPECT_EQ(CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, 4, IID_IAMMultiMediaStream, &object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);
}

TEST_F(VideoStreamTest, ManualClockPacesTheFramesAndTheLastFrameSignalsTheEnd)
{
    const DDPIXELFORMAT format = rgb565();
    OpenedStream s = openStream(directDraw, "C:\\VIDEO\\COLOURS.AVI", &format);
    ASSERT_EQ(s.result, S_OK);
    int64_t duration = 0;
    ASSERT_EQ(s.seeking->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 5'000'000);
    HANDLE end = nullptr;
    ASSERT_EQ(s.stream->GetEndOfStreamEventHandle(&end), S_OK);

    // Stopped: nothing is due.
    EXPECT_EQ(s.sample->Update(0, nullptr, nullptr, 0), MS_S_NOUPDATE);
    ASSERT_EQ(s.stream->SetState(STREAMSTATE_RUN), S_OK);
    // The frame colours in 5-6-5: red fills the top five bits, green the middle six, blue the low
    // five.
    const uint16_t expected[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0xF800};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK) << k;
        EXPECT_EQ(pixelAt(s.surface, 0, 0), expected[k]) << k;
        // The clock has not moved since the frame was taken, so the same frame is not delivered
        // twice.
        EXPECT_EQ(s.sample->Update(0, nullptr, nullptr, 0), MS_S_NOUPDATE) << k;
        // The end is signalled as soon as the last frame is taken, at 400 ms, not when its 100 ms
        // have passed.
        EXPECT_EQ(WaitForSingleObject(end, 0), k == 4 ? WAIT_OBJECT_0 : WAIT_TIMEOUT) << k;
        platform::advanceClock(100);
    }
    // Frames missed are dropped: after a seek to 0 and 250 ms only frame 2.
    int64_t start = 0;
    ASSERT_EQ(s.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    EXPECT_EQ(WaitForSingleObject(end, 0), WAIT_TIMEOUT);
    // Frame 2 covers 200 to 300 ms, so at 250 ms frames 0 and 1 are skipped and blue is shown.
    platform::advanceClock(250);
    EXPECT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(pixelAt(s.surface, 0, 0), 0x001F);
    int64_t position = 0;
    s.seeking->GetCurrentPosition(&position);
    // The position follows the clock, 250 ms, not the start of the frame shown, which would be
    // 2,000,000.
    EXPECT_EQ(position, 2'500'000);
}

TEST_F(VideoStreamTest, StopFreezesTheClockAndAStopPositionEndsEarly)
{
    OpenedStream s = openStream(directDraw, "C:\\VIDEO\\COLOURS.AVI", nullptr);
    ASSERT_EQ(s.result, S_OK);
    HANDLE end = nullptr;
    s.stream->GetEndOfStreamEventHandle(&end);
    int64_t stop = 2'000'000;
    // A null start with AM_SEEKING_NoPositioning leaves the current position alone and sets just
    // the stop, at 200 ms.
    ASSERT_EQ(s.seeking->SetPositions(nullptr, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_AbsolutePositioning),
              S_OK);
    s.stream->SetState(STREAMSTATE_RUN);
    platform::advanceClock(150);
    s.stream->SetState(STREAMSTATE_STOP);
    // Time that passes while stopped must not count, so the position stays at 150 ms.
    platform::advanceClock(1000);
    int64_t position = 0;
    s.seeking->GetCurrentPosition(&position);
    EXPECT_EQ(position, 1'500'000);
    STREAM_STATE state = STREAMSTATE_RUN;
    s.stream->GetState(&state);
    EXPECT_EQ(state, STREAMSTATE_STOP);

    s.stream->SetState(STREAMSTATE_RUN);
    // 150 ms plus 1000 ms would run past the stop position, so the position is held at 200 ms.
    platform::advanceClock(1000);
    s.seeking->GetCurrentPosition(&position);
    EXPECT_EQ(position, 2'000'000);
    // Frame 1 is the last that starts before the stop position.
    EXPECT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(WaitForSingleObject(end, 0), WAIT_OBJECT_0);
    int64_t stopNow = 0;
    s.seeking->GetStopPosition(&stopNow);
    EXPECT_EQ(stopNow, 2'000'000);
}

TEST_F(VideoStreamTest, UpdateOnALostSurfaceTakesNoFrame)
{
    const DDPIXELFORMAT format = rgb565();
    OpenedStream s = openStream(directDraw, "C:\\VIDEO\\COLOURS.AVI", &format);
    ASSERT_EQ(s.result, S_OK);
    s.stream->SetState(STREAMSTATE_RUN);
    // The clock stands still throughout, so frame 0 stays due. Its red after Restore shows that
    // the failed update did not use it up.
    platform::loseSurfaces();
    EXPECT_EQ(s.sample->Update(0, nullptr, nullptr, 0), DDERR_SURFACELOST);
    ASSERT_EQ(s.surface->Restore(), DD_OK);
    EXPECT_EQ(s.sample->Update(0, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(pixelAt(s.surface, 0, 0), 0xF800);
}

} // namespace

TEST(MultiByteToWideCharTest, ConvertsWindows1252AndNeverCutsShort)
{
    WCHAR buffer[4] = {};
    // A length of -1 reads up to the terminating zero and counts it, so three characters give 4.
    // In Windows-1252 the byte 0x80 is the euro sign, which shows that bytes are not simply
    // widened.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\xE4z", -1, buffer, 4), 4);
    EXPECT_EQ(buffer[0], u'\u20AC');
    EXPECT_EQ(buffer[1], u'\u00E4');
    EXPECT_EQ(buffer[2], u'z');
    EXPECT_EQ(buffer[3], 0);
    // A buffer size of 0 asks for the space needed: four characters and the terminator.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", -1, nullptr, 0), 5);

    // A marker that shows whether the failing call writes anything. The text needs 5 units and the
    // buffer has 4, so the call returns 0 and leaves the marker in place.
    buffer[0] = u'x';
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", -1, buffer, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(buffer[0], u'x');
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "a", -1, buffer, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
