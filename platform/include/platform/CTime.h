// MFC's CTime: a point in time in whole seconds (a time_t), read and built in
// local time through the C library, so the TZ environment variable decides
// the zone. A plain value; any thread may use it.
#pragma once

#include <compare>
#include <ctime>

class CTime {
public:
    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    // Local time. dst -1 lets the C library decide whether daylight saving
    // applies; 0 and 1 force standard or daylight time. Out-of-range fields
    // are normalised as mktime does (month 13 is January of the next year).
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    static CTime GetCurrentTime();

    time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;      // 1 to 12
    int GetDay() const;        // 1 to 31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday to 7 = Saturday

    friend bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }
    friend auto operator<=>(CTime a, CTime b) { return a.m_time <=> b.m_time; }

private:
    // The broken-down local time; a zeroed tm if the C library cannot represent it.
    std::tm localTime() const;

    time_t m_time = 0;
};
