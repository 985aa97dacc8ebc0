// The predicate EXPECT_EXIT uses for a process that a caller error ended: it
// exited normally with a non-zero status.
#pragma once

#include <sys/wait.h>

inline bool exitedWithFailure(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) != 0;
}
