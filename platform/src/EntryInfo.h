// What a search or an attribute query reports about one entry on disk.
#pragma once

#include <platform/FileApi.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform::detail {

struct EntryInfo {
    DWORD attributes = 0;
    uint64_t size = 0;
    timespec lastWrite = {};
    timespec lastAccess = {};
};

// Describes the entry at `linuxPath` whose name is `name` (its last
// component, for the hidden attribute). A symbolic link is described by
// its target's permissions, size and times but never as a folder. False
// (errno set) when the entry does not exist.
bool describeEntry(const std::string& linuxPath, std::string_view name, EntryInfo& info);

FILETIME fileTimeFromTimespec(const timespec& time);

} // namespace platform::detail
