// An owned copy of the frame a display shows, for the readers of the frame
// that outlive the borrow (printing, screenshots).
#pragma once

#include <mediacore/RBitmap.h>
#include <mediacore/RDisplay.h>

// The frame is borrowed, copied into memory of its own and released with an
// empty rectangle, so nothing is presented; null without a frame.
PRBasic<RBitmap> copyFrame(RDisplay& display);
