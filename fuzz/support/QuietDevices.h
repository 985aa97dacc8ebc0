// The once-per-process set-up of fuzz targets that make sounds or message
// boxes: the null sound device, message boxes discarded, the manual clock
// at 0.
#pragma once

#include <platform/Clock.h>
#include <platform/MessageBox.h>

#include <cstdlib>

inline void useQuietDevices()
{
    static const bool done = [] {
        setenv("KULISSE_AUDIO", "null", 1);
        platform::discardMessageBoxes();
        platform::enableManualClock(0);
        return true;
    }();
    (void)done;
}
