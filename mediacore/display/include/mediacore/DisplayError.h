// Readable texts for the result codes of the DirectDraw-shaped interfaces,
// for the display's error log.
#pragma once

#include <corelib/MString.h>

#include <cstdint>

// "DDraw ok" for success, "DDraw: ..." for every code the platform answers,
// "--- unknown DDraw error (0x...) ---" for any other.
MString getDXErr(int32_t code);
