// Plays a sequence for at most 64 idle steps of 250 ms on the manual clock
// (posted events, then the time step), then jumps it to its end look and
// clears it: the bounded run of the sequence fuzz targets.
#pragma once

#include <mediacore/PlaySequence.h>

#include <platform/Clock.h>

#include <testsupport/IdleStep.h>

inline void playBounded(PlaySequence& sequence)
{
    sequence.play(1);
    for (int step = 0; step < 64 && sequence.isPlaying(); ++step) {
        platform::advanceClock(250);
        deliverIdleStepEvents();
        sequence.time(0, static_cast<int32_t>(GetTickCount()));
    }
    sequence.setEnd();
    sequence.setStart();
    sequence.clearAll();
    deliverIdleStepEvents();
}
