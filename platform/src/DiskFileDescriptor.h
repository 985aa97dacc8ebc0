// The descriptor behind a file handle of CreateFile, for platform code that
// works on the open file itself (mappings).
#pragma once

#include <platform/WinTypes.h>

namespace platform::detail {

// The descriptor of the disk file `handle` when it was opened with every
// right in `access` (GENERIC_READ, GENERIC_WRITE); else -1 with the last
// error set. The handle keeps owning it.
int descriptorOf(HANDLE handle, DWORD access);

} // namespace platform::detail
