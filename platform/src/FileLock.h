// Advisory locks (flock) on a lock file beside the files they guard. The lock
// file is created when missing and never removed, so every process locks the
// same file. Closing the descriptor releases the lock; it is not inherited by
// child programs.
#pragma once

#include "UniqueFd.h"

#include <string>

namespace platform::detail {

// Waits for the lock shared with other holders; an invalid descriptor when
// the lock file cannot be opened or created.
UniqueFd lockShared(const std::string& path);
// Takes the lock alone, without waiting; an invalid descriptor while anyone
// holds it (or it cannot be opened).
UniqueFd tryLockExclusive(const std::string& path);

} // namespace platform::detail
