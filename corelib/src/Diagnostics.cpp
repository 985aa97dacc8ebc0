/*
 * Forwards printf-style messages to platform::printDiagnostic under a level name.
 */
#include <corelib/RBasic.h>

#include <platform/Diagnostics.h>

#include <cstdarg>

// A macro, because va_start must stand in the variadic function itself; that function's last named
// parameter must be called format.
#define KULISSE_PRINT(level)                          \
    va_list args;                                     \
    va_start(args, format);                           \
    platform::printDiagnostic(level, format, args);   \
    va_end(args)

void DMSG(const char* format, ...) { KULISSE_PRINT("debug"); }
void WMSG(const char* format, ...) { KULISSE_PRINT("warning"); }
void EMSG(const char* format, ...) { KULISSE_PRINT("error"); }
