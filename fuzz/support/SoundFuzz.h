// Shared set-up of the fuzz targets that open and play sounds: the null
// sound device, discarded message boxes and the manual clock (once per
// process), and the leak suppressions for libvorbisfile and libvorbis, which
// lose memory on some damaged streams themselves (inside ov_open_callbacks,
// which cleans up after itself otherwise, and the codebooks it unpacks
// through libvorbis); those leaks are not ours to find.
#pragma once

#include <platform/Clock.h>
#include <platform/MessageBox.h>

#include <cstdlib>

namespace soundfuzz {

inline void setUpOnce()
{
    static const bool done = [] {
        setenv("KULISSE_AUDIO", "null", 1);
        platform::discardMessageBoxes();
        platform::enableManualClock(0);
        return true;
    }();
    (void)done;
}

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace soundfuzz

extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libvorbis.so\n"; }
