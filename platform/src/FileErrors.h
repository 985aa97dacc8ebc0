// Win32 error numbers for the errno values of the POSIX file calls.
#pragma once

#include <platform/WinTypes.h>

#include <string>

namespace platform::detail {

DWORD errorFromErrno(int error);

// Sets the last error and answers FALSE, as a failing BOOL call does.
inline BOOL failed(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// For a path that does not exist: ERROR_FILE_NOT_FOUND when its folder
// exists, else ERROR_PATH_NOT_FOUND.
DWORD missingEntryError(const std::string& linuxPath);

} // namespace platform::detail
