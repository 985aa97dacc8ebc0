// Screenshots of what the display shows, taken by the root display layer's
// global keys: the frame as a chunk image ("MPIC", the frame's own format
// and pixels) or as an uncompressed 24-bit BMP, under the first free name
// "C:\Screenshot0000.myp" ... "C:\Screenshot0999.myp" (".bmp"); drive C is
// the user's home folder unless the drive table says otherwise. Called on
// the thread that owns the display.
//
// Each name is taken by an exclusive create, so a screenshot never replaces
// a file, also not one another process creates meanwhile. The picture then
// replaces that empty file in one rename once it is written whole; a failed
// write removes the name again, so no half file is left under it.
#pragma once

#include <mediacore/RDisplay.h>

#include <corelib/MString.h>

enum class ScreenShotFormat { Chunk, Bmp };

// The frame is copied while it is borrowed (and released, presenting
// nothing), and written from the copy. False without a display or a frame,
// when all 1000 names are taken (nothing is written then) or when the write
// failed. `written` receives the name used.
bool saveScreenShot(RDisplay* display, ScreenShotFormat format, MString* written = nullptr);
