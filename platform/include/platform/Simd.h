// What the vector kernels may use: the processor's features and the switch
// KULISSE_SIMD=off, which sends every kernel down its scalar reference (tests
// and a suspect processor).
#pragma once

namespace platform {

// Whether the environment variable KULISSE_SIMD is "off".
bool simdSwitchedOff();
// Whether the processor runs AVX2 instructions.
bool cpuHasAvx2();

} // namespace platform
