// What the SDL back-end's tests share: the check that the back-end runs on
// an X server, and the outside programs (xdotool, kulisse_x11_probe) that
// look at and act on its windows.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Only a guard against hanging when a step never happens; nothing is timed.
constexpr auto kPatience = std::chrono::seconds(20);

// Skips the test without an X server for the SDL back-end; fails then when
// CI is set.
class XvfbTest : public testing::Test {
protected:
    void SetUp() override;
};

// Runs a program with its arguments (no shell); answers its exit status and
// its standard output.
int runProgram(const std::vector<std::string>& arguments, std::string* output = nullptr);

// The X window id of the visible window with this title, waiting until there
// is one; empty when xdotool fails.
std::string findVisibleWindow(const std::string& title);

// The X window id of a viewable top-level window whose UTF-8 title is
// `title`, waiting until there is one (at most kPatience); empty if none came.
std::string waitForTitledWindow(const std::string& title);

// Every pixel of an X window (0xRRGGBB, row by row); false when it cannot
// be read.
bool captureWindow(const std::string& xWindow, int& width, int& height, std::vector<uint32_t>& pixels);

// Waits (at most kPatience) until the X window shows a picture of this size
// whose pixels, taken to 5-6-5 and row by row, satisfy `matches`; `step`
// runs before each capture (a test's message pump). SDL may make a new X
// window for the renderer: the window is looked up again by `title` when it
// cannot be read. False when the picture never came.
bool waitForCapture565(std::string& xWindow, const std::string& title, int width, int height,
                       const std::function<bool(const std::vector<uint16_t>&)>& matches,
                       const std::function<void()>& step = {});

// The colour (RRGGBB) at a point of an X window; empty when it cannot be read.
std::string pixelAt(const std::string& xWindow, int x, int y);
