// The demo on the headless back-end: a run with a scripted move and click
// ends by itself with exit status 0 and the recorded last frame, and the
// click changes the frames exactly where the ring and the ghost's glide are,
// compared with a run that makes the same move without the click.
#include "DemoProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int32_t kClickFrame = 30;
constexpr int32_t kLastFrame = 60;
// The door's centre, which the click hits.
constexpr int32_t kClickX = 480;
constexpr int32_t kClickY = 341;
// The last frame of the run with the click, as recorded.
constexpr char kRecordedChecksum[] = "789aa5b7";

struct Box {
    int32_t x1, y1, x2, y2;
    bool contains(int32_t x, int32_t y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};
// The ring around the door with its width and shadow, and the ghost's way
// from its place to the click.
constexpr Box kRingBox{440, 292, 524, 390};
constexpr Box kGlideBox{60, 160, 514, 334};

class DemoHeadless : public testing::Test {
protected:
    // Runs the demo to its end, writing frames kClickFrame - 1 and kLastFrame.
    void run(const std::string& mouse, const std::string& folder, std::string& output)
    {
        std::filesystem::create_directories(folder);
        DemoProcess demo;
        ASSERT_TRUE(demo.start("headless", {"--frames=" + std::to_string(kLastFrame), mouse, "--out=" + folder,
                                            "--save=" + std::to_string(kClickFrame - 1) + "," +
                                                std::to_string(kLastFrame)}));
        EXPECT_EQ(demo.finish(std::chrono::seconds(120)), 0) << demo.output();
        output = demo.output();
    }
    static std::string framePath(const std::string& folder, int32_t frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%04d.bmp", static_cast<int>(frame));
        return folder + name;
    }

    const std::string clicked = std::string(std::getenv("HOME")) + "/demo-clicked";
    const std::string moved = std::string(std::getenv("HOME")) + "/demo-moved";
};

TEST_F(DemoHeadless, ScriptedClickShowsTheRingAndTheGlideAndEndsWithTheRecordedFrame)
{
    const std::string at = std::to_string(kClickFrame) + ":" + std::to_string(kClickX) + "," + std::to_string(kClickY);
    std::string withClick;
    std::string withMove;
    run("--click=" + at, clicked, withClick);
    run("--move=" + at, moved, withMove);

    Frame565 last;
    ASSERT_TRUE(readFrame(framePath(clicked, kLastFrame), last));
    ASSERT_EQ(last.width, 640);
    ASSERT_EQ(last.height, 480);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", frameCrc(last));
    EXPECT_EQ(printedChecksum(withClick, kLastFrame), crc) << withClick;
    EXPECT_EQ(printedChecksum(withClick, kLastFrame), kRecordedChecksum);

    // Before the click both runs show the same.
    Frame565 clickedBefore;
    Frame565 movedBefore;
    ASSERT_TRUE(readFrame(framePath(clicked, kClickFrame - 1), clickedBefore));
    ASSERT_TRUE(readFrame(framePath(moved, kClickFrame - 1), movedBefore));
    EXPECT_TRUE(clickedBefore.pixels == movedBefore.pixels);

    // After it they differ at the ring and along the glide, nowhere else.
    Frame565 movedLast;
    ASSERT_TRUE(readFrame(framePath(moved, kLastFrame), movedLast));
    int ring = 0;
    int glide = 0;
    int elsewhere = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            if (last.at(x, y) == movedLast.at(x, y))
                continue;
            if (kRingBox.contains(x, y))
                ++ring;
            else if (kGlideBox.contains(x, y))
                ++glide;
            else
                ++elsewhere;
        }
    }
    EXPECT_GT(ring, 100);
    EXPECT_GT(glide, 100);
    EXPECT_EQ(elsewhere, 0);
}

} // namespace
