// Helpers of the conversion, pixel and crop tests: seeded random pixels that
// use only the significant bits of each channel and leave the padding past
// the stored width 0, so conversions that keep every value give back the
// same block; and a switch of the conversion path for one scope.
#pragma once

#include <mediacore/ConvertPath.h>
#include <mediacore/RBitmap.h>

#include "BitmapTestSupport.h"

#include <cstring>
#include <random>

inline uint32_t significantMask(uint32_t bits)
{
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// Random values in every chunky unpacked channel of a standard layout.
inline void randomPixels(RBitmap& b, std::mt19937& rng)
{
    const GfxFormat& f = b.getFormat();
    const MSPoint size = b.getBitmapSize();
    const bool mergedAlpha = f.getAlphaBits() && (f.getAlphaInterleave() & kInterleaveMerged);
    for (uint16_t c = 0; c < 3; ++c) {
        const ChannelLayout& l = b.getLayout(c);
        if (l.planes == 0)
            continue;
        const uint32_t depth = c == 0 ? f.getColorDepth() : c == 1 ? f.getAlphaDepth() : f.getZBufferDepth();
        const uint32_t bytes = l.bitsPerPixel / 8;
        for (int32_t y = 0; y < size.y; ++y) {
            uint8_t* line = b.getLineAdr(static_cast<uint32_t>(y), c, 0);
            for (int32_t x = 0; x < size.x; ++x) {
                uint32_t v = static_cast<uint32_t>(rng()) & significantMask(c == 1 ? 8 : depth);
                if (c == 0 && mergedAlpha)
                    v |= (static_cast<uint32_t>(rng()) & 0xFF) << f.getColorBits();
                std::memcpy(line + bytes * static_cast<uint32_t>(x), &v, bytes);
            }
        }
    }
}

// A random image of standard format id: made unpacked, then packed by the
// conversion when the format packs.
inline std::unique_ptr<RBitmap> randomImage(uint16_t id, int32_t w, int32_t h, std::mt19937& rng)
{
    GfxFormat plain = stdFormat(id);
    plain.setPack(0, 0, 0, 0);
    auto b = std::make_unique<RBitmap>();
    b->setFormat(plain);
    b->setBaseSize(MSPoint(w, h));
    b->createMem();
    randomPixels(*b, rng);
    b->convertFormat(stdFormat(id));
    return b;
}

// A zeroed mapping bitmap: 8-bit coverage, U in alpha and V in z (8 bits,
// lines beside each colour line).
inline std::unique_ptr<RBitmap> mappingBitmap(int32_t w, int32_t h)
{
    GfxFormat coords = stdFormat(6);
    coords.setColor(8, 8).setAlpha(8, 8, kAlphaMapU).setZBuffer(8, 8, kZMapV);
    coords.setStruct(kInterleaveChunky, kInterleaveChunky | kInterleaveLine, kInterleaveChunky | kInterleaveLine, 1);
    auto b = std::make_unique<RBitmap>();
    b->setFormat(coords);
    b->setBaseSize(MSPoint(w, h));
    b->createMem();
    return b;
}

class ConvertPathScope {
public:
    explicit ConvertPathScope(ConvertPath path) : before(getConvertPath()) { setConvertPath(path); }
    ConvertPathScope(const ConvertPathScope&) = delete;
    ConvertPathScope& operator=(const ConvertPathScope&) = delete;
    ~ConvertPathScope() { setConvertPath(before); }

private:
    ConvertPath before;
};
