#include <platform/CTime.h>

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    m_time = std::mktime(&fields);
}

CTime CTime::GetCurrentTime() { return CTime(std::time(nullptr)); }

std::tm CTime::localTime() const
{
    std::tm fields{};
    if (localtime_r(&m_time, &fields) == nullptr)
        return std::tm{};
    return fields;
}

int CTime::GetYear() const { return localTime().tm_year + 1900; }
int CTime::GetMonth() const { return localTime().tm_mon + 1; }
int CTime::GetDay() const { return localTime().tm_mday; }
int CTime::GetHour() const { return localTime().tm_hour; }
int CTime::GetMinute() const { return localTime().tm_min; }
int CTime::GetSecond() const { return localTime().tm_sec; }
int CTime::GetDayOfWeek() const { return localTime().tm_wday + 1; }
