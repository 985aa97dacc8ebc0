// Shared by the fuzz targets that open and play sounds: the quiet devices,
// a check that ends the run, and the leak suppressions for libvorbisfile and
// libvorbis, which lose memory on some damaged streams themselves (inside
// ov_open_callbacks, which cleans up after itself otherwise, and the
// codebooks it unpacks through libvorbis); those leaks are not ours to find.
#pragma once

#include "FuzzCheck.h"
#include "QuietDevices.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libvorbis.so\n"; }
