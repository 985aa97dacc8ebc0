// AVX2 rows: the hot pixel rules computed 16 pixels at a time (4 for 24-bit
// targets) with exact integer forms of the table divisions, so the results
// equal the scalar rows bit for bit:
//   t / 31  = (t x 2115) >> 16 for t <= 961 (a 5-bit mix)
//   t / 255 = (t + 1 + (t >> 8)) >> 8 for t <= 65025 (a byte product)
// Each row finishes the last pixels of a line with the scalar rule. Only
// called when the CPU has AVX2.

#include "BlitRows.h"
#include "PixelRules.h"

#include <immintrin.h>

#include <cstring>

#define KULISSE_AVX2 __attribute__((target("avx2")))

namespace {

KULISSE_AVX2 inline __m256i div31(__m256i t)
{
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(2115));
}

KULISSE_AVX2 inline __m256i div255(__m256i t)
{
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, one), _mm256_srli_epi16(t, 8)), 8);
}

// (s x a5 + d x inv) / 31 of 5-bit fields.
KULISSE_AVX2 inline __m256i mix(__m256i sf, __m256i df, __m256i a5, __m256i inv)
{
    return div31(_mm256_add_epi16(_mm256_mullo_epi16(sf, a5), _mm256_mullo_epi16(df, inv)));
}

// The 5-6-5 mix of 16 words at per-lane 5-bit weights a5, the table's values.
KULISSE_AVX2 inline __m256i blend565(__m256i s, __m256i d, __m256i a5)
{
    const __m256i five = _mm256_set1_epi16(31);
    const __m256i inv = _mm256_sub_epi16(five, a5);
    const __m256i r = mix(_mm256_srli_epi16(s, 11), _mm256_srli_epi16(d, 11), a5, inv);
    const __m256i g = mix(_mm256_and_si256(_mm256_srli_epi16(s, 6), five),
                          _mm256_and_si256(_mm256_srli_epi16(d, 6), five), a5, inv);
    const __m256i b = mix(_mm256_and_si256(s, five), _mm256_and_si256(d, five), a5, inv);
    const __m256i g6 = _mm256_or_si256(_mm256_slli_epi16(g, 1), _mm256_srli_epi16(g, 4));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g6, 5)), b);
}

// The pixel-alpha rule: weight (alpha x p / 255) >> 3; 0 keeps, 31 copies.
KULISSE_AVX2 inline __m256i pixel565(__m256i s, __m256i d, __m256i p, __m256i alpha)
{
    const __m256i a5 = _mm256_srli_epi16(div255(_mm256_mullo_epi16(p, alpha)), 3);
    const __m256i mixed = blend565(s, d, a5);
    const __m256i keep = _mm256_cmpeq_epi16(a5, _mm256_setzero_si256());
    const __m256i copy = _mm256_cmpeq_epi16(a5, _mm256_set1_epi16(31));
    return _mm256_blendv_epi8(_mm256_blendv_epi8(mixed, d, keep), s, copy);
}

KULISSE_AVX2 inline __m256i load(const uint8_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

KULISSE_AVX2 inline void store(uint8_t* p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

KULISSE_AVX2 inline __m256i loadAlpha16(const uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// 5-5-5 words widened to 5-6-5 (lowest green bit 0); words from 0x8000 on
// pass unchanged, as the table has it.
KULISSE_AVX2 inline __m256i widen555(__m256i w)
{
    const __m256i widened = _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(w, _mm256_set1_epi16(0x7FE0)), 1),
                                            _mm256_and_si256(w, _mm256_set1_epi16(0x1F)));
    return _mm256_blendv_epi8(widened, w, _mm256_srai_epi16(w, 15));
}

KULISSE_AVX2 void conv555To565Row(const RowArgs& r)
{
    uint32_t i = 0;
    for (; i + 16 <= r.width; i += 16)
        store(r.dst + 2 * i, widen555(load(r.src + 2 * i)));
    for (; i < r.width; ++i)
        pixel::store16(r.dst, i, pixel::widen555(pixel::load16(r.src, i)));
}

KULISSE_AVX2 void pixel555To565Row(const RowArgs& r)
{
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(r.alpha));
    uint32_t i = 0;
    for (; i + 16 <= r.width; i += 16) {
        const __m256i d = load(r.dst + 2 * i);
        const __m256i a5 = _mm256_srli_epi16(div255(_mm256_mullo_epi16(loadAlpha16(r.srcAlpha + i), alpha)), 3);
        const __m256i mixed = blend565(widen555(load(r.src + 2 * i)), d, a5);
        store(r.dst + 2 * i, _mm256_blendv_epi8(mixed, d, _mm256_cmpeq_epi16(a5, _mm256_setzero_si256())));
    }
    for (; i < r.width; ++i) {
        const uint32_t a5 = pixel::level5(r.alpha, r.srcAlpha[i]);
        const uint16_t d = pixel::load16(r.dst, i);
        pixel::store16(r.dst, i, a5 == 0 ? d : pixel::blend565(pixel::widen555(pixel::load16(r.src, i)), d, a5));
    }
}

KULISSE_AVX2 void blend565Row(const RowArgs& r)
{
    const uint32_t a5 = r.alpha >> 3;
    if (a5 == 0)
        return;
    const __m256i weight = _mm256_set1_epi16(static_cast<short>(a5));
    uint32_t i = 0;
    for (; i + 16 <= r.width; i += 16)
        store(r.dst + 2 * i, blend565(load(r.src + 2 * i), load(r.dst + 2 * i), weight));
    for (; i < r.width; ++i)
        pixel::store16(r.dst, i, pixel::blend565(pixel::load16(r.src, i), pixel::load16(r.dst, i), a5));
}

KULISSE_AVX2 void pixel565Row(const RowArgs& r)
{
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(r.alpha));
    uint32_t i = 0;
    for (; i + 16 <= r.width; i += 16)
        store(r.dst + 2 * i, pixel565(load(r.src + 2 * i), load(r.dst + 2 * i), loadAlpha16(r.srcAlpha + i), alpha));
    for (; i < r.width; ++i) {
        const uint32_t a5 = pixel::level5(r.alpha, r.srcAlpha[i]);
        pixel::store16(r.dst, i, pixel::pixel565(pixel::load16(r.src, i), pixel::load16(r.dst, i), a5));
    }
}

// Eight 32-bit pixels as 5-6-5 words and alphas in 32-bit lanes.
KULISSE_AVX2 inline void split32(__m256i v, __m256i& word, __m256i& alpha)
{
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i r = _mm256_and_si256(v, byte);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(v, 8), byte);
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(v, 16), byte);
    alpha = _mm256_srli_epi32(v, 24);
    word = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(r, 3), 11),
                                           _mm256_slli_epi32(_mm256_srli_epi32(g, 2), 5)),
                           _mm256_srli_epi32(b, 3));
}

// Two groups of eight 32-bit lanes as sixteen 16-bit lanes in pixel order.
KULISSE_AVX2 inline __m256i pack16(__m256i lo, __m256i hi)
{
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
}

KULISSE_AVX2 void pixel32To565Row(const RowArgs& r)
{
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(r.alpha));
    uint32_t i = 0;
    for (; i + 16 <= r.width; i += 16) {
        __m256i w0, a0, w1, a1;
        split32(load(r.src + 4 * i), w0, a0);
        split32(load(r.src + 4 * i + 32), w1, a1);
        store(r.dst + 2 * i, pixel565(pack16(w0, w1), load(r.dst + 2 * i), pack16(a0, a1), alpha));
    }
    for (; i < r.width; ++i)
        pixel::store16(r.dst, i, pixel::pixel32To565(r.src + 4 * i, pixel::load16(r.dst, i), r.alpha));
}

KULISSE_AVX2 void pixel32To24Row(const RowArgs& r)
{
    // Four pixels a step: their twelve colour bytes and twelve target bytes
    // in 16-bit lanes, each byte weighed by its pixel's alpha.
    const __m128i rgb = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m128i alphas = _mm_setr_epi8(3, 3, 3, 7, 7, 7, 11, 11, 11, 15, 15, 15, -1, -1, -1, -1);
    const __m256i constant = _mm256_set1_epi16(static_cast<short>(r.alpha));
    const __m256i full = _mm256_set1_epi16(255);
    uint32_t i = 0;
    for (; i + 4 <= r.width; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.src + 4 * i));
        uint8_t* d = r.dst + 3 * i;
        __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
        int32_t last;
        std::memcpy(&last, d + 8, 4);
        t = _mm_insert_epi32(t, last, 2);
        const __m256i c = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(s, rgb));
        const __m256i old = _mm256_cvtepu8_epi16(t);
        __m256i w = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(s, alphas));
        if (r.alpha != 255)
            w = div255(_mm256_mullo_epi16(w, constant));
        const __m256i out = _mm256_add_epi16(div255(_mm256_mullo_epi16(c, w)),
                                             div255(_mm256_mullo_epi16(old, _mm256_sub_epi16(full, w))));
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(out), _mm256_extracti128_si256(out, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), bytes);
        last = _mm_extract_epi32(bytes, 2);
        std::memcpy(d + 8, &last, 4);
    }
    for (; i < r.width; ++i)
        pixel::pixel32To24(r.src + 4 * i, r.dst + 3 * i, r.alpha);
}

} // namespace

RowFn avx2Row(Row row)
{
    switch (row) {
    case Row::Blend565:
        return blend565Row;
    case Row::Pixel565:
        return pixel565Row;
    case Row::Conv555To565:
        return conv555To565Row;
    case Row::Pixel555To565:
        return pixel555To565Row;
    case Row::Pixel32To565:
        return pixel32To565Row;
    case Row::Pixel32To24:
        return pixel32To24Row;
    default:
        return nullptr;
    }
}
