/*
 * Turns lstat results into Win32 attributes, sizes and times, and converts between Unix times and
 * FILETIME, which counts 100 ns ticks from 1601. describeEntry leaves times as timespec, and
 * fileTimeFromTimespec converts them separately. Both directions of conversion rest on the same
 * two constants.
 */
#include "EntryInfo.h"

#include <sys/stat.h>

namespace platform::detail {
namespace {

// Seconds from 1 January 1601 to 1 January 1970, and FILETIME ticks per second.
constexpr int64_t kEpochDifference = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;

FILETIME fileTimeFromTicks(uint64_t ticks)
{
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

} // namespace

FILETIME fileTimeFromTimespec(const timespec& time)
{
    if (time.tv_sec < -kEpochDifference)
        return FILETIME{0, 0};
    const auto seconds = static_cast<uint64_t>(time.tv_sec + kEpochDifference);
    // Unix time 0 gives 116444736000000000 ticks; 250 ns more add 2, the remainder being cut off.
    return fileTimeFromTicks(seconds * kTicksPerSecond + static_cast<uint64_t>(time.tv_nsec / 100));
}

bool describeEntry(const std::string& linuxPath, std::string_view name, EntryInfo& info)
{
    struct stat entry;
    if (lstat(linuxPath.c_str(), &entry) != 0)
        return false;
    // Taken before `entry` can be replaced by the link's target; otherwise a link to a folder
    // would be marked as a directory.
    const bool folder = S_ISDIR(entry.st_mode);
    struct stat target;
    // For a dangling link stat fails and the link's own data stays, with size 0 because it is no
    // regular file.
    if (S_ISLNK(entry.st_mode) && stat(linuxPath.c_str(), &target) == 0)
        entry = target;
    info = EntryInfo();
    if (folder)
        info.attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((entry.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        info.attributes |= FILE_ATTRIBUTE_READONLY;
    if (name.starts_with('.') && name != "." && name != "..")
        info.attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (info.attributes == 0)
        info.attributes = FILE_ATTRIBUTE_NORMAL;
    info.size = folder || !S_ISREG(entry.st_mode) ? 0 : static_cast<uint64_t>(entry.st_size);
    info.lastWrite = entry.st_mtim;
    info.lastAccess = entry.st_atim;
    return true;
}

} // namespace platform::detail

namespace platform {

FILETIME fileTimeFromTimeT(time_t seconds) { return detail::fileTimeFromTimespec(timespec{seconds, 0}); }

time_t timeTFromFileTime(const FILETIME& fileTime)
{
    const uint64_t ticks = (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    // The quotient turns signed before the subtraction, so ticks before 1970 give a negative time.
    return static_cast<time_t>(static_cast<int64_t>(ticks / detail::kTicksPerSecond) - detail::kEpochDifference);
}

} // namespace platform
