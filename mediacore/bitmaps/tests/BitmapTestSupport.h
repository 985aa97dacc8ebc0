// Helpers of the bitmap tests: bitmaps of a standard format, pixels reached
// through line addresses, seeded random content, and packed twins of
// unpacked bitmaps (built with packLine, as the format conversion will).
#pragma once

#include <mediacore/RBitmap.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

inline GfxFormat stdFormat(uint16_t id)
{
    GfxFormat f;
    f.setStdGfxFormat(id);
    return f;
}

inline std::unique_ptr<RBitmap> makeBitmap(uint16_t id, int32_t w, int32_t h)
{
    auto b = std::make_unique<RBitmap>();
    b->setFormat(stdFormat(id));
    b->setBaseSize(MSPoint(w, h));
    b->createMem();
    return b;
}

inline uint16_t word(const RBitmap& b, int32_t x, int32_t y, uint16_t channel = kChannelColor)
{
    uint16_t v;
    std::memcpy(&v, b.getLineAdr(static_cast<uint32_t>(y), channel, 0) + 2 * x, 2);
    return v;
}

inline void setWord(RBitmap& b, int32_t x, int32_t y, uint16_t v, uint16_t channel = kChannelColor)
{
    std::memcpy(b.getLineAdr(static_cast<uint32_t>(y), channel, 0) + 2 * x, &v, 2);
}

inline uint8_t* bytesAt(const RBitmap& b, int32_t x, int32_t y, uint16_t channel = kChannelColor)
{
    const uint32_t size = (b.getLayout(channel).bitsPerPixel + 7) / 8;
    return b.getLineAdr(static_cast<uint32_t>(y), channel, 0) + size * static_cast<uint32_t>(x);
}

// Fills every line of every channel with random bytes; alpha bytes lean
// towards 0 and 255 so both ends of the rules are met, and z words come from
// a small set so equal values occur.
inline void randomize(RBitmap& b, std::mt19937& rng)
{
    const MSPoint size = b.getBitmapSize();
    for (uint16_t c = 0; c < 3; ++c) {
        const ChannelLayout& l = b.getLayout(c);
        for (uint32_t p = 0; p < l.planes; ++p) {
            for (int32_t y = 0; y < size.y; ++y) {
                uint8_t* line = b.getLineAdr(static_cast<uint32_t>(y), c, static_cast<uint16_t>(p));
                for (uint32_t i = 0; i < l.lineBytes; ++i) {
                    uint8_t v = static_cast<uint8_t>(rng());
                    if (c == kChannelAlpha && (rng() & 1))
                        v = (rng() & 1) ? 255 : 0;
                    line[i] = v;
                }
                if (c == kChannelZBuffer) {
                    for (uint32_t i = 0; i + 1 < l.lineBytes; i += 2) {
                        const uint16_t z = static_cast<uint16_t>(1000 * (rng() % 5));
                        std::memcpy(line + i, &z, 2);
                    }
                }
            }
        }
    }
    // Runs of equal pixels, so packed twins hold run codes too.
    if (b.getLayout(kChannelColor).bitsPerPixel == 16) {
        for (int32_t y = 0; y < size.y; y += 2) {
            const int32_t from = static_cast<int32_t>(rng() % static_cast<uint32_t>(size.x));
            const uint16_t v = word(b, from, y);
            for (int32_t x = from; x < std::min(size.x, from + 9); ++x)
                setWord(b, x, y, v);
        }
    }
}

// A bitmap of the packed standard format `packedId` holding the pixels of
// the unpacked `source` (format packedId - 8).
inline std::unique_ptr<RBitmap> packedTwin(const RBitmap& source, uint16_t packedId)
{
    auto b = std::make_unique<RBitmap>();
    b->setFormat(stdFormat(packedId));
    b->setBaseSize(source.getBaseSize());
    const uint32_t tableBytes = b->getTableBytes();
    uint64_t room = tableBytes;
    for (uint16_t c = 0; c < 3; ++c)
        room += uint64_t(b->getLayout(c).planes) * (b->getLayout(c).lineBytes * 2 + 8) * source.getBitmapSize().y;
    b->createSizedMem(static_cast<uint32_t>(room));
    std::memset(b->getMemPtr(), 0, room);
    // Entries are laid out as createMem would, each line right after the last.
    uint32_t next = tableBytes;
    for (uint16_t c = 0; c < 3; ++c) {
        const ChannelLayout& l = b->getLayout(c);
        for (uint32_t y = 0; y < static_cast<uint32_t>(source.getBitmapSize().y); ++y) {
            if (l.planes == 0)
                continue;
            const uint32_t index = l.start + y * l.lineStride;
            std::memcpy(b->getMemPtr() + index * sizeof(uint32_t), &next, sizeof next);
            std::vector<uint8_t> line(source.getLayout(c).lineBytes);
            source.unpackLine(y, c, 0, line.data());
            next += b->packLine(b.get(), y, c, 0, line.data());
        }
    }
    return b;
}
