// The pixel loops behind blit: one row function per pixel rule, run over one
// line of the area. The blit driver hands each one the line pointers (already
// offset to the area's x) and the call's constants, so rows hold no format
// decisions. Scalar rows are the table-driven reference; AVX2 rows compute
// the same values with exact integer forms of the divisions.
#pragma once

#include <cstdint>

struct RowArgs {
    uint8_t* dst = nullptr;             // target colour pixels
    uint8_t* dstAlpha = nullptr;        // target alpha bytes (targets 9, 19)
    uint8_t* dstZ = nullptr;            // target z words (targets 8, 9)
    const uint8_t* src = nullptr;       // source colour pixels
    const uint8_t* srcAlpha = nullptr;  // source alpha bytes
    const uint8_t* srcZ = nullptr;      // source z words
    uint32_t width = 0;
    uint32_t alpha = 255;               // constant alpha 0..255
    uint16_t z = 0;                     // the blit's compressed z
};

using RowFn = void (*)(const RowArgs&);

// Every pixel rule. Names say source -> target and the weight; "Pixel" rules
// weigh by the source pixel's alpha times the constant alpha.
enum class Row : uint8_t {
    Copy16,               // 16-bit words as they are
    Blend565,             // constant alpha, 5-6-5 onto 5-6-5
    Conv555To565,
    Blend555To565,
    Pixel565,             // 5-bit weight 0 keeps, 31 copies, others blend
    Pixel565Blend,        // 5-bit weight 0 keeps, others blend
    Pixel555To565,        // source widened; weight 0 keeps, others blend
    Masked565,            // copies where the source z is not 0xFFFF
    Invert565,            // inverts the target where the source alpha is not 0
    Pixel32To565,
    Conv24To565,
    Conv565To555,
    Blend565To555,
    Pixel565To555,
    Threshold565To555,    // source alpha above 128 copies
    Pixel555To555,        // weight is the pixel alpha alone
    Threshold555To19,     // alpha above 128 copies colour and alpha
    Threshold565To19,
    ZCopy565,             // z rows: stored z >= the blit's z draws and stores it
    ZBlend565,
    ZPixel565,            // draws where the pixel alpha is not 0
    ZPixel555,
    ZSourcePixel565,      // the source's z replaces the blit's; stored also at alpha 0
    ZThreshold555To9,     // alpha of 128 or more copies colour and alpha
    Copy24,
    Blend24,
    Conv565To24,
    Blend565To24,
    Conv555To24,
    Blend555To24,
    Pixel565To24,
    Pixel555To24,
    Pixel32To24,
    Count
};

constexpr int kRowCount = static_cast<int>(Row::Count);

// The scalar reference rows, indexed by Row.
extern const RowFn kScalarRows[kRowCount];
// The AVX2 loop of a row, or null when it has none: compiled for AVX2 and
// called only when the CPU has it.
RowFn avx2Row(Row row);

// The row of the current path (AVX2 where it has one, else scalar).
RowFn rowFunction(Row row);
