// The frame a clip element of a timeline track shows at a position. An
// element is shown while start <= pos < end; before moveStart it holds
// firstFrame, from moveEnd on lastFrame, and in between its frames run from
// firstFrame to lastFrame (backwards when lastFrame is the smaller) in
// proportion to the time passed, rounded toward zero. Any values are
// accepted: the times come from files as they stand.
#pragma once

#include <cstdint>

struct ClipElementTiming {
    int32_t start = 0;
    int32_t end = 0;
    int32_t moveStart = 0;
    int32_t moveEnd = 0;
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
};

// False when the element is not shown at `pos`; else the frame in `frame`.
bool clipElementFrame(const ClipElementTiming& timing, int32_t pos, int32_t& frame);
