// The inner loops of the mixer. Each has a plain scalar reference and, on
// x86-64, a vector form picked at run time by CPU feature that gives the
// same samples bit for bit. KULISSE_SIMD=off forces the references.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::detail {

// Gains are 16.16 fixed point; a sample s at gain g adds (s * g + 0x8000) >> 16,
// so the unity gain adds s exactly. |s| < 2^15 and g <= 2^16 keep the product
// inside 32 bits.
constexpr int32_t kUnityGain = 0x10000;

inline int32_t applyGain(int32_t sample, int32_t gain) { return (sample * gain + 0x8000) >> 16; }

struct MixKernels {
    // acc[i] += applyGain(src[i], gain) for i < n.
    void (*addSamples)(const int16_t* src, int32_t* acc, size_t n, int32_t gain);
    // out[i] = acc[i] clamped to the 16-bit range, for i < n.
    void (*saturate)(const int32_t* acc, int16_t* out, size_t n);
};

const MixKernels& scalarMixKernels();
// The vector kernels where the CPU has them, else the scalar ones.
const MixKernels& vectorMixKernels();
// The kernels in use: the vector ones unless KULISSE_SIMD=off (read once).
const MixKernels& mixKernels();

} // namespace platform::detail
