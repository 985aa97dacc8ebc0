/*
 * Tells whether the environment turns vector code off, by exactly "off" in lower case, and whether
 * the CPU has AVX2; the two answers are independent.
 */
#include <platform/Simd.h>

#include <cstdlib>
#include <cstring>

namespace platform {

bool simdSwitchedOff()
{
    const char* value = std::getenv("KULISSE_SIMD");
    return value != nullptr && std::strcmp(value, "off") == 0;
}

bool cpuHasAvx2()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace platform
