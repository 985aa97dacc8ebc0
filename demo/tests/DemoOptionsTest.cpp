// The demo's command line: each flag's value is taken whole or the flag is
// refused, and which frames are written.
#include "DemoOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoOptions, FlagsAreTakenWholeOrRefused)
{
    // The flag is written without its leading dashes, and the second member is the answer parse()
    // must give for it.
    struct Case {
        const char* flag;
        bool accepted;
    };
    // Zero, a sign, trailing text and a missing value are all refused for frames, and 99999999999
    // is refused too, being more than the 2147483647 an int32_t holds. A mouse flag needs
    // frame:x,y with a frame of at least 1.
    constexpr Case kCases[] = {
        {"frames=300", true},        {"frames=0", false},         {"frames=-1", false},
        {"frames=12x", false},       {"frames=", false},          {"frames", false},
        {"frames=99999999999", false}, {"after-click=0", true},   {"click=30:480,341", true},
        {"move=1:0,0", true},        {"click=0:1,1", false},      {"click=30:480", false},
        {"click=30,480:341", false}, {"move=3:1,2,3", false},     {"save=1,2,3", true},
        {"save=1,,2", false},        {"save=", false},            {"save=4,", false},
        {"out=", false},             {"data=/a/b", true},         {"speed=2", false},
    };
    for (const Case& c : kCases) {
        // A fresh object for each row keeps an accepted flag from affecting the rows after it.
        DemoOptions options;
        EXPECT_EQ(options.parse(c.flag), c.accepted) << c.flag;
    }
}

TEST(DemoOptions, ValuesLandInTheirFields)
{
    DemoOptions options;
    ASSERT_TRUE(options.parse("frames=60"));
    ASSERT_TRUE(options.parse("click=30:480,341"));
    ASSERT_TRUE(options.parse("move=31:7,8"));
    ASSERT_TRUE(options.parse("save=29,60"));
    ASSERT_TRUE(options.parse("out=/tmp/frames"));
    EXPECT_EQ(options.frames, 60);
    // An ASSERT, because the lines below index both entries, which stand in the order they were
    // parsed.
    ASSERT_EQ(options.mouse.size(), 2u);
    EXPECT_TRUE(options.mouse[0].click);
    EXPECT_EQ(options.mouse[0].frame, 30);
    EXPECT_EQ(options.mouse[0].x, 480);
    EXPECT_EQ(options.mouse[0].y, 341);
    EXPECT_FALSE(options.mouse[1].click);
    EXPECT_EQ(options.mouse[1].y, 8);
    EXPECT_EQ(options.save, (std::vector<int32_t>{29, 60}));
    EXPECT_EQ(options.out, "/tmp/frames");
}

TEST(DemoOptions, FramesAreWrittenOnlyIntoAFolderAndByDefaultOnlyTheLast)
{
    DemoOptions options;
    // Without a folder even the last frame, 60 of 60, is not written.
    EXPECT_FALSE(options.saves(60, 60));
    ASSERT_TRUE(options.parse("out=/tmp/frames"));
    EXPECT_TRUE(options.saves(60, 60));
    EXPECT_FALSE(options.saves(59, 60));
    // A save list replaces the default: frame 10 is now written and the last one no longer is.
    ASSERT_TRUE(options.parse("save=10"));
    EXPECT_TRUE(options.saves(10, 60));
    EXPECT_FALSE(options.saves(60, 60));
}

} // namespace
