// Readable texts for the result codes of the DirectDraw- and DirectShow-shaped
// interfaces, for the display's error log.
#pragma once

#include <corelib/MString.h>

#include <cstdint>

// "DDraw ok" for success, "DDraw: ..." or "DShow: ..." for every code the
// platform answers, "--- unknown DDraw error (0x...) ---" for any other.
MString getDXErr(int32_t code);
