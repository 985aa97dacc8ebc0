// Once per fuzz process: sounds go to the null device, message boxes to the
// discarding sink, and time runs on the manual clock, so a target that plays
// sounds or sequences is deterministic and silent.
#pragma once

#include <platform/Clock.h>
#include <platform/MessageBox.h>

#include <cstdlib>

inline void setUpNullSoundOnce()
{
    static const bool done = [] {
        setenv("KULISSE_AUDIO", "null", 1);
        platform::discardMessageBoxes();
        platform::enableManualClock(0);
        return true;
    }();
    (void)done;
}
