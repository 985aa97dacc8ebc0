// Small readers of the comma-separated values in the tool list, the tool
// selection and the button blocks. Every read stays inside the view it is
// given; numbers read as atol reads them, held to 32 bits (positions to
// less).
#pragma once

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>

#include <cstdint>

namespace tooltext {

// Whether the text is `wanted`, case ignored.
bool named(MCString const& text, MCString const& wanted);
// The view without white space at either end.
MCString trimmed(MCString text);
// The leading decimal number after white space and a sign; 0 without one.
// Values beyond 32 bits are held at the nearest end.
int32_t number(MCString const& text);
// The trimmed text up to the next ',' (or the end); the cursor passes the ','.
MCString nextField(MCNString& rest);
// A position: the number held within +-kCoordinateLimit, so that the sums
// of offsets down the layer tree stay far from overflowing.
constexpr int32_t kCoordinateLimit = 1 << 20;
int32_t coordinate(MCString const& text);
// "x, y" as coordinates: x from the text before the first ',', y from the rest.
MSPoint point(MCString const& text);

} // namespace tooltext
