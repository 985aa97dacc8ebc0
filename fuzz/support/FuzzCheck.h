// The check of every fuzz target: a broken expectation ends the run, so the
// fuzzer keeps the input that broke it.
#pragma once

#include <cstdlib>

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}
