// Loops for the common pairs of standard formats, used by convertFormat when
// source and target have the same stored size: each writes every line of the
// target block whole (padding 0), the bytes the general pipeline writes.
#pragma once

#include <mediacore/RBitmap.h>

// False, and nothing written, when the pair has no loop of its own.
bool convertLinesFast(const RBitmap& source, RBitmap& target);
