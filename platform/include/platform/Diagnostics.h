// Diagnostic lines for developers: "<level> <text>" on stderr in builds
// configured with KULISSE_DIAGNOSTICS, discarded otherwise. Nothing depends on
// them. corelib's DMSG/WMSG/EMSG print through here; the platform, which sits
// below corelib, calls it directly. Safe on any thread.
#pragma once

#include <cstdarg>

namespace platform {

void printDiagnostic(const char* level, const char* format, va_list args);
void printWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
