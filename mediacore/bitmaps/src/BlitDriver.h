// Runs a row function over an area: fetches the target's and the source's
// line pointers once per line, decodes packed source lines and resamples
// scaled ones into scratch lines, so every row sees plain pixel arrays.
#pragma once

#include "BlitRows.h"
#include "LineAccess.h"

#include <mediacore/RBitmap.h>

#include <cstdint>
#include <vector>

// Which source pixels target line i, pixel k reads.
struct SourceMap {
    // Source line of each target line; empty: lines sy, sy + 1, ...
    std::vector<int32_t> lines;
    // Source column of each target pixel; empty: columns sx, sx + 1, ...
    std::vector<int32_t> columns;
    // Each target line repeats the one source pixel at (sx, line).
    bool onePixel = false;
};

void runRows(RBitmap& target, const RBitmap& source, RowFn row, const BlitArea& area, const SourceMap& map,
             uint32_t alpha, uint16_t z);
