/*
 * Prints a small test display's frame through printScreen and judges the result by what the
 * display recorded as presented and by the platform's log of print calls. SetUp empties that log
 * before each test, so a test sees just the calls it caused.
 */
#include "FrameTestSupport.h"

#include <mediacore/ScreenPrint.h>

#include <platform/Printing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

class ScreenPrinting : public testing::Test {
protected:
    void SetUp() override
    {
        platform::setHeadlessPrinters({}, "");
        platform::clearRecordedPrintCalls();
    }
};

TEST_F(ScreenPrinting, PrintsACopyOfTheFrameAndReleasesTheFrameOnce)
{
    TestDisplay display(6, 64, 48);
    display.frame->setPixel(MSPoint(3, 4), RGB(0xFF, 0x00, 0x00), 0, 0.0f);
    ASSERT_TRUE(printScreen(&display));
    ASSERT_EQ(display.presented.size(), 1u);
    EXPECT_EQ(display.presented[0].kind, Presented::Rect);
    EXPECT_TRUE(display.presented[0].rect.isEmpty()) << "nothing drawn, nothing presented";
    EXPECT_EQ(display.frame->getFormat().getColorDepth(), 16) << "the frame keeps its format";
    EXPECT_EQ(display.frame->getPixel(MSPoint(3, 4)), RGB(0xFF, 0x00, 0x00));
    const auto calls = platform::recordedPrintCalls();
    const auto stretch = std::find_if(calls.begin(), calls.end(),
                                      [](const platform::PrintCall& c) { return c.call == "StretchDIBits"; });
    // The iterator is dereferenced right below, so a missing call has to end the test here. The
    // source width of 64 is the full width of the frame.
    ASSERT_NE(stretch, calls.end());
    EXPECT_EQ(stretch->source.right - stretch->source.left, 64);
    const auto saved =
        std::find_if(calls.begin(), calls.end(), [](const platform::PrintCall& c) { return c.call == "saved"; });
    ASSERT_NE(saved, calls.end());
    // rfind with position 0 can match at the very start alone, which makes this a prefix test on
    // the file name.
    EXPECT_EQ(std::filesystem::path(saved->text).stem().string().rfind("Bildschirm", 0), 0u);
}

TEST_F(ScreenPrinting, NothingToPrintAnswersFalse)
{
    EXPECT_FALSE(printScreen(nullptr));
    TestDisplay display(6, 64, 48);
    display.available = false;
    EXPECT_FALSE(printScreen(&display));
    // No frame was handed out, so there is none to release.
    EXPECT_TRUE(display.presented.empty());
    EXPECT_TRUE(platform::recordedPrintCalls().empty());
}

} // namespace
