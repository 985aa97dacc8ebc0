// The two standard palettes of 256 entries (fourth byte 0 throughout).
#pragma once

#include <mediacore/RPalette.h>

#include <cstdint>

// The entries of standard palette 1 or 2 (any other id gives palette 1).
const PalEntry* stdPaletteEntries(uint16_t id);
