// The platform's folder search as an RAII object: the search handle is
// closed when the object goes.
#pragma once

#include <platform/FileApi.h>

#include <cstring>

class DiskSearch {
public:
    explicit DiskSearch(char const* pattern) : handle(FindFirstFile(pattern, &data)) {}
    DiskSearch(DiskSearch const&) = delete;
    DiskSearch& operator=(DiskSearch const&) = delete;
    ~DiskSearch()
    {
        if (handle != INVALID_HANDLE_VALUE)
            FindClose(handle);
    }

    // Whether the search found an entry that `entry` now describes.
    bool found() const { return handle != INVALID_HANDLE_VALUE; }
    WIN32_FIND_DATA const& entry() const { return data; }
    // Moves to the next entry; false after the last one.
    bool next() { return FindNextFile(handle, &data) != FALSE; }

    bool isFolder() const { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool isDots() const { return std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0; }

private:
    WIN32_FIND_DATA data{};
    HANDLE handle;
};
