#include <corelib/RBasic.h>

#include <cstdarg>
#include <cstdio>

namespace {

#if KULISSE_DIAGNOSTICS
void print(const char* level, const char* format, va_list args)
{
    std::fprintf(stderr, "%s ", level);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}
#define KULISSE_PRINT(level)          \
    va_list args;                     \
    va_start(args, format);           \
    print(level, format, args);       \
    va_end(args)
#else
#define KULISSE_PRINT(level) (void)format
#endif

} // namespace

void DMSG(const char* format, ...) { KULISSE_PRINT("debug"); }
void WMSG(const char* format, ...) { KULISSE_PRINT("warning"); }
void EMSG(const char* format, ...) { KULISSE_PRINT("error"); }
