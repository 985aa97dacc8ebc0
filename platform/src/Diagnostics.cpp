#include <platform/Diagnostics.h>

#include <cstdio>

namespace platform {

void printDiagnostic(const char* level, const char* format, va_list args)
{
#if KULISSE_DIAGNOSTICS
    std::fprintf(stderr, "%s ", level);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
#else
    (void)level;
    (void)format;
    (void)args;
#endif
}

void printWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printDiagnostic("warning", format, args);
    va_end(args);
}

} // namespace platform
