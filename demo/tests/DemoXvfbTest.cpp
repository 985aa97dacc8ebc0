// The demo on the SDL back-end under a real X server, with a frame count:
// what the X server shows when the demo holds after its frames, in 5-6-5
// bits, equals the headless run's frame of the same number; a real click on
// the door runs the further frames, and the window then shows the frame of a
// headless run that scripted the same move and click at that frame; closing
// the window as a window manager does ends the demo with exit status 0.
#include "DemoProcess.h"
#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr char kTitle[] = "Kulisse Demo";
constexpr int32_t kHoldFrame = 40;
constexpr int32_t kAfterClick = 20;
constexpr int32_t kClickX = 480;
constexpr int32_t kClickY = 341;
constexpr auto kRunPatience = std::chrono::seconds(120);

// The frame a headless run wrote as its last one.
Frame565 headlessFrame(const std::vector<std::string>& options, int32_t last, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::vector<std::string> all{"--frames=" + std::to_string(last), "--out=" + folder};
    all.insert(all.end(), options.begin(), options.end());
    DemoProcess demo;
    Frame565 frame;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%04d.bmp", static_cast<int>(last));
    if (demo.start("headless", all) && demo.finish(kRunPatience) == 0)
        readFrame(folder + name, frame);
    return frame;
}

bool showsFrame(std::string& xWindow, const Frame565& expected)
{
    return waitForCapture565(xWindow, kTitle, expected.width, expected.height,
                             [&](const std::vector<uint16_t>& shown) { return shown == expected.pixels; });
}

class DemoOnX : public XvfbTest {};

TEST_F(DemoOnX, ShowsTheHeadlessFramesBeforeAndAfterARealClickAndEndsOnClose)
{
    if (IsSkipped() || HasFailure())
        return;
    const std::string click =
        "--click=" + std::to_string(kHoldFrame + 1) + ":" + std::to_string(kClickX) + "," + std::to_string(kClickY);
    const std::string home = std::getenv("HOME");
    const Frame565 held = headlessFrame({}, kHoldFrame, home + "/demo-held");
    const Frame565 afterClick = headlessFrame({click}, kHoldFrame + kAfterClick, home + "/demo-after");
    ASSERT_EQ(held.width, 640);
    ASSERT_EQ(afterClick.width, 640);

    // Xvfb's pointer starts at the screen's centre, inside the window.
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "1023", "767"}), 0);
    DemoProcess demo;
    ASSERT_TRUE(demo.start("sdl", {"--frames=" + std::to_string(kHoldFrame),
                                   "--after-click=" + std::to_string(kAfterClick)}));
    ASSERT_TRUE(demo.waitForOutput("holding after frame " + std::to_string(kHoldFrame), kRunPatience))
        << demo.output();
    std::string xWindow = findVisibleWindow(kTitle);
    ASSERT_FALSE(xWindow.empty());
    EXPECT_TRUE(showsFrame(xWindow, held)) << "the window does not show headless frame " << kHoldFrame;

    ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", xWindow, std::to_string(kClickX),
                          std::to_string(kClickY), "click", "1"}),
              0);
    ASSERT_TRUE(demo.waitForOutput("holding after frame " + std::to_string(kHoldFrame + kAfterClick), kRunPatience))
        << demo.output();
    EXPECT_TRUE(showsFrame(xWindow, afterClick))
        << "the window does not show the clicked headless frame " << kHoldFrame + kAfterClick;

    ASSERT_EQ(runProgram({KULISSE_X11_PROBE, "close", xWindow}), 0);
    EXPECT_EQ(demo.finish(kRunPatience), 0) << demo.output();
}

} // namespace
