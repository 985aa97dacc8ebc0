// The stop for a request the bitmap code does not provide, a caller's error:
// the message box "Not implemented yet:" with the short text, then the
// process ends with a non-zero exit status.
#pragma once

#include <platform/MessageBox.h>

#include <string>

[[noreturn]] inline void stopNotImplemented(const char* what)
{
    const std::string text = std::string("Not implemented yet:\n") + what;
    platform::fatalExit(text.c_str());
}
