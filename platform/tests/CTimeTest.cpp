/*
 * Checks CTime in both directions between calendar fields and time_t, under a fixed Central
 * European zone. The fixture sets that zone before each of its tests, so the expected UTC values
 * hold on a machine in any zone. The last test stands outside the fixture because it compares raw
 * times only.
 */
#include <platform/CTime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Central European time, written as a POSIX rule so no zone database is needed.
class CentralEuropeanTime : public testing::Test {
protected:
    void SetUp() override
    {
        // The 1 replaces a TZ that is already set, and tzset makes the C library read the new
        // value.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
};

TEST_F(CentralEuropeanTime, ComponentsAreLocalTimeWithDaylightSavingDecidedByTheCLibrary)
{
    struct Case { int year, month, day, hour, minute, second; time_t utc; int dayOfWeek; };
    // dayOfWeek counts from Sunday as 1. In the first row 13:45:30 at UTC+1 is 12:45:30 UTC; in
    // the last, 01:00 local time is exactly time 0.
    constexpr Case kCases[] = {
        {2024, 2, 29, 13, 45, 30, 1709210730, 5},   // winter: UTC+1, a Thursday
        {2024, 7, 1, 12, 0, 0, 1719828000, 2},      // summer: UTC+2, a Monday
        {1970, 1, 1, 1, 0, 0, 0, 5},
    };
    for (const Case& c : kCases) {
        const CTime time(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(time.GetTime(), c.utc) << c.year << "-" << c.month;
        const CTime back(c.utc);
        EXPECT_EQ(back.GetYear(), c.year);
        EXPECT_EQ(back.GetMonth(), c.month);
        EXPECT_EQ(back.GetDay(), c.day);
        EXPECT_EQ(back.GetHour(), c.hour);
        EXPECT_EQ(back.GetMinute(), c.minute);
        EXPECT_EQ(back.GetSecond(), c.second);
        EXPECT_EQ(back.GetDayOfWeek(), c.dayOfWeek);
    }
}

TEST_F(CentralEuropeanTime, ForcedStandardTimeInSummerIsAnHourLater)
{
    const CTime decided(2024, 7, 1, 12, 0, 0);
    // The seventh argument 0 forces standard time: noon is then 11:00 UTC instead of 10:00, hence
    // 3600 seconds more. In February it changes nothing.
    const CTime standard(2024, 7, 1, 12, 0, 0, 0);
    EXPECT_EQ(standard.GetTime() - decided.GetTime(), 3600);
    EXPECT_EQ(CTime(2024, 2, 29, 13, 45, 30, 0).GetTime(), 1709210730);
}

TEST_F(CentralEuropeanTime, OutOfRangeFieldsAreNormalised)
{
    // Month 13 of 2023 is January 2024, day 32 of that is 1 February, and hour 25 carries on to
    // 01:00 on 2 February.
    const CTime time(2023, 13, 32, 25, 0, 0);
    EXPECT_EQ(time.GetYear(), 2024);
    EXPECT_EQ(time.GetMonth(), 2);
    EXPECT_EQ(time.GetDay(), 2);
    EXPECT_EQ(time.GetHour(), 1);
}

TEST(CTime, ComparesByTimeAndReadsTheCurrentTime)
{
    const CTime early(100);
    const CTime late(200);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(late >= early);
    EXPECT_TRUE(early != late);
    EXPECT_EQ(early, CTime(100));
    EXPECT_EQ(CTime().GetTime(), 0);

    // The clock is read before and after, so a second that ends in between does not fail the test.
    const time_t before = std::time(nullptr);
    const time_t now = CTime::GetCurrentTime().GetTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
}

} // namespace
