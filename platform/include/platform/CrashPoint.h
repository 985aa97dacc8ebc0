// Crash injection for the save tests. With KULISSE_CRASH_AT=N in the
// environment, the process ends with _exit(crashExitStatus) just before its
// N-th mutating file call: every write, truncation, file or folder creation,
// rename, removal and fsync the platform makes (the registry's own saves
// included). A test runs a save in a child with N = 1, 2, … until the child
// no longer crashes, and checks after each kill that the old or the new
// state is there whole. Without the variable the hook costs one load.
#pragma once

namespace platform {

inline constexpr int crashExitStatus = 86;

// Counts one mutating call and ends the process when it is the chosen one.
// Safe on any thread.
void crashPoint();

} // namespace platform
