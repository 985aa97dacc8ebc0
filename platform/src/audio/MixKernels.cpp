/*
 * Adds gain-scaled 16-bit samples to 32-bit sums and clamps the sums back to 16 bits. The AVX2
 * forms work in blocks and leave the remainder to the scalar ones, so both must round and clamp
 * alike: a change to applyGain needs the same change in addSamplesAvx2.
 */
#include "MixKernels.h"

#include <platform/Simd.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::detail {

namespace {

void addSamplesScalar(const int16_t* src, int32_t* acc, size_t n, int32_t gain)
{
    for (size_t i = 0; i < n; ++i)
        acc[i] += applyGain(src[i], gain);
}

void saturateScalar(const int32_t* acc, int16_t* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

constexpr MixKernels kScalar{addSamplesScalar, saturateScalar};

#if defined(__x86_64__)

// The target attribute allows AVX2 instructions in this function alone, so it may be called only
// after the CPU check in vectorMixKernels.
__attribute__((target("avx2"))) void addSamplesAvx2(const int16_t* src, int32_t* acc, size_t n, int32_t gain)
{
    size_t i = 0;
    // At unity applyGain returns the sample unchanged, so the multiplication can be left out.
    if (gain == kUnityGain) {
        for (; i + 8 <= n; i += 8) {
            const __m256i s = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
            __m256i* a = reinterpret_cast<__m256i*>(acc + i);
            _mm256_storeu_si256(a, _mm256_add_epi32(_mm256_loadu_si256(a), s));
        }
    } else {
        const __m256i g = _mm256_set1_epi32(gain);
        const __m256i half = _mm256_set1_epi32(0x8000);
        for (; i + 8 <= n; i += 8) {
            const __m256i s = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
            // The same rounding as applyGain, with a shift that keeps the sign: at gain 0x8000 a
            // sample of 3 becomes 2 and -3 becomes -1.
            const __m256i scaled = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(s, g), half), 16);
            __m256i* a = reinterpret_cast<__m256i*>(acc + i);
            _mm256_storeu_si256(a, _mm256_add_epi32(_mm256_loadu_si256(a), scaled));
        }
    }
    // Finishes what does not fill a block: of 20 samples, 16 are done above and 4 here.
    addSamplesScalar(src + i, acc + i, n - i, gain);
}

__attribute__((target("avx2"))) void saturateAvx2(const int32_t* acc, int16_t* out, size_t n)
{
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        // The pack clamps to the 16-bit range by itself but yields the quarters lo, hi, lo, hi;
        // 0xD8 picks them as 0, 2, 1, 3.
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + i));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + i + 8));
        // packs works per 128-bit lane; the permute puts the quarters back in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
    }
    saturateScalar(acc + i, out + i, n - i);
}

constexpr MixKernels kAvx2{addSamplesAvx2, saturateAvx2};

#endif

} // namespace

const MixKernels& scalarMixKernels() { return kScalar; }

const MixKernels& vectorMixKernels()
{
#if defined(__x86_64__)
    if (cpuHasAvx2())
        return kAvx2;
#endif
    return kScalar;
}

const MixKernels& mixKernels()
{
    return simdSwitchedOff() ? scalarMixKernels() : vectorMixKernels();
}

} // namespace platform::detail
