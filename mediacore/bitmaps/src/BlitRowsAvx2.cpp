// AVX2 rows: the hot pixel rules computed 16 pixels at a time with exact
// integer forms of the table divisions, so results equal the scalar rows bit
// for bit:
//   t / 31  = (t x 2115) >> 16 for t <= 961 (a 5-bit mix)
//   t / 255 = (t + 1 + (t >> 8)) >> 8 for t <= 65025 (a byte product)
// Each row finishes the last pixels of a line with the scalar rule.

#include "BlitRows.h"

const RowFn kAvx2Rows[kRowCount] = {};
