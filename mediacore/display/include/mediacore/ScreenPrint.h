// Printing what the display shows: the frame on the profile's default
// printer, as one page, fitted to the printable area and centred.
#pragma once

#include <mediacore/RDisplay.h>

// The frame is copied while it is borrowed and printed from the copy, so
// the display is held only for the copy. False without a display, a frame
// or a default printer, or when the page could not be printed.
bool printScreen(RDisplay* display);
