/*
 * Checks the function that gives the frame a clip element shows at a position in time. A table
 * covers single positions around each boundary, and a second test steps through whole elements to
 * check direction, range and final frame. The rules that emerge: the start is included and the end
 * is not, the first frame holds until the move begins, the last one holds after it, and the frames
 * between share the time of the move evenly.
 */
#include <mediacore/ClipElementFrame.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Values are start, end, start and end of the move, first and last frame. At 200 the move is 100
// ms in, one full frame time, so frame 2 + 1 = 3 shows.
constexpr ClipElementTiming kForwards{0, 1000, 100, 500, 2, 5};
constexpr ClipElementTiming kBackwards{0, 1000, 100, 500, 5, 2};
constexpr ClipElementTiming kEqual{0, 1000, 100, 500, 3, 3};
constexpr ClipElementTiming kNoMove{0, 1000, 300, 300, 1, 9};
// The move ends before it starts. The move's start then decides alone: 300 still shows the first
// frame, 500 the last.
constexpr ClipElementTiming kInverted{0, 1000, 500, 100, 1, 9};
// Positions and frames are up to 2^32 - 1 apart, more than int32_t holds, so differences taken in
// 32 bits would overflow.
constexpr ClipElementTiming kWhole{kMin, kMax, kMin, kMax, kMin, kMax};

struct FrameCase {
    const char* what;
    ClipElementTiming timing;
    int32_t pos;
    bool shown;
    // Compared only where shown is true; the 0 in the hidden rows is a filler.
    int32_t frame;
};

// Four frames over 400 ms: each frame holds for 100 ms.
constexpr FrameCase kCases[] = {
    {"before start", kForwards, -1, false, 0},
    {"at end", kForwards, 1000, false, 0},
    {"at start, before the move", kForwards, 0, true, 2},
    {"move begins", kForwards, 100, true, 2},
    {"first step rounds down", kForwards, 199, true, 2},
    {"second frame", kForwards, 200, true, 3},
    {"last moment of the move", kForwards, 499, true, 5},
    {"move ended", kForwards, 500, true, 5},
    {"last moment shown", kForwards, 999, true, 5},
    {"backwards before the move", kBackwards, 50, true, 5},
    {"backwards second frame", kBackwards, 200, true, 4},
    {"backwards last moment of the move", kBackwards, 499, true, 2},
    {"backwards move ended", kBackwards, 500, true, 2},
    {"equal frames in the move", kEqual, 300, true, 3},
    {"equal frames after the move", kEqual, 700, true, 3},
    {"moveStart = moveEnd before", kNoMove, 299, true, 1},
    {"moveStart = moveEnd at the moment", kNoMove, 300, true, 9},
    {"moveEnd before moveStart, between", kInverted, 300, true, 1},
    {"moveEnd before moveStart, after", kInverted, 500, true, 9},
    {"whole 32-bit range, middle", kWhole, 0, true, 0},
    {"whole 32-bit range, near the end", kWhole, kMax - 1, true, kMax - 1},
    {"whole 32-bit range, first moment", kWhole, kMin, true, kMin},
};

TEST(ClipElementFrame, FrameForEachPosition)
{
    for (const FrameCase& c : kCases) {
        // A value no row expects, so that any write to the frame of a hidden element is noticed.
        int32_t frame = -12345;
        const bool shown = clipElementFrame(c.timing, c.pos, frame);
        EXPECT_EQ(shown, c.shown) << c.what;
        if (c.shown)
            EXPECT_EQ(frame, c.frame) << c.what;
        else
            EXPECT_EQ(frame, -12345) << c.what << ": frame left as it was";
    }
}

// Over a whole element the frame moves one way only, stays between the two
// frames and ends on the last, whether the run is slower or faster than 1 ms.
TEST(ClipElementFrame, RunStaysBetweenItsFrames)
{
    // The first two runs spread 7 frames over 70 ms, upwards and downwards. The third squeezes 41
    // frames into 7 ms, so frames are skipped and the last must still be reached.
    for (const ClipElementTiming& t : {ClipElementTiming{0, 90, 10, 80, 0, 6}, ClipElementTiming{0, 90, 10, 80, 6, 0},
                                       ClipElementTiming{0, 90, 10, 17, 0, 40}}) {
        int32_t previous = t.firstFrame;
        // Stops before the end, where the element is no longer shown.
        for (int32_t pos = t.start; pos < t.end; ++pos) {
            int32_t frame = 0;
            ASSERT_TRUE(clipElementFrame(t, pos, frame));
            EXPECT_GE(frame, std::min(t.firstFrame, t.lastFrame)) << pos;
            EXPECT_LE(frame, std::max(t.firstFrame, t.lastFrame)) << pos;
            EXPECT_TRUE(t.lastFrame >= t.firstFrame ? frame >= previous : frame <= previous) << pos;
            previous = frame;
        }
        // Holds the frame of the last shown moment, which lies after the move in all three runs.
        EXPECT_EQ(previous, t.lastFrame);
    }
}

} // namespace
