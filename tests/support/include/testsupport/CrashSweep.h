// Kills a save at every crash point in turn. The test program runs itself
// again as a child, with only `childTest` selected, KULISSE_CRASH_AT=N and
// KULISSE_CRASH_CHILD=1 (so the child keeps this process's home folder, see
// TestMain.cpp); the child's body does the save. After each child the
// caller's `check(point, crashed)` inspects what the child left. The sweep
// runs N = 1, 2, … until a child finishes without being killed, and answers
// how many crash points the save had (-1 when a child failed otherwise).
//
// A child test starts with `if (!isCrashChild()) GTEST_SKIP();`, so it runs
// only when the sweep starts it.
#pragma once

#include <platform/CrashPoint.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

inline bool isCrashChild() { return std::getenv("KULISSE_CRASH_CHILD") != nullptr; }

// Runs one child with the crash at `point` (0: none); answers its exit status,
// or -1 when it did not exit normally.
inline int runCrashChild(const std::string& childTest, int point)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string crashAt = std::to_string(point);
        ::setenv("KULISSE_CRASH_AT", crashAt.c_str(), 1);
        ::setenv("KULISSE_CRASH_CHILD", "1", 1);
        const std::string filter = "--gtest_filter=" + childTest;
        char* const arguments[] = {const_cast<char*>("/proc/self/exe"), const_cast<char*>(filter.c_str()), nullptr};
        ::execv("/proc/self/exe", arguments);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

inline int sweepCrashPoints(const std::string& childTest, const std::function<void(int point, bool crashed)>& check,
                            int limit = 5000)
{
    for (int point = 1; point <= limit; ++point) {
        const int status = runCrashChild(childTest, point);
        if (status != 0 && status != platform::crashExitStatus) {
            ADD_FAILURE() << childTest << " failed with status " << status << " at crash point " << point;
            return -1;
        }
        const bool crashed = status == platform::crashExitStatus;
        check(point, crashed);
        if (!crashed)
            return point - 1;
    }
    ADD_FAILURE() << childTest << " still crashed after " << limit << " points";
    return -1;
}
