#include <platform/CrashPoint.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// 0 when no crash is wanted; read once, before the first mutating call.
uint64_t chosenCall()
{
    const char* text = std::getenv("KULISSE_CRASH_AT");
    if (text == nullptr || *text == '\0')
        return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' ? value : 0;
}

} // namespace

namespace platform {

void crashPoint()
{
    static const uint64_t chosen = chosenCall();
    if (chosen == 0)
        return;
    static std::atomic<uint64_t> calls{0};
    if (calls.fetch_add(1, std::memory_order_relaxed) + 1 == chosen)
        ::_exit(crashExitStatus);
}

} // namespace platform
