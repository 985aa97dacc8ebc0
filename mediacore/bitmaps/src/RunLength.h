// The run-length line codes: a signed count c, then c literal units (c >= 1)
// or one unit repeated -c times (c <= -1). Units are bytes (line pack 1) or
// little-endian 16-bit words with 16-bit counts (line pack 2). Counts 0 and
// the most negative value are malformed. Readers of these lines take data
// from files, so every code is clamped to the input and to the line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

template <class Unit>
class RunLengthReader {
public:
    using Count = std::conditional_t<sizeof(Unit) == 1, int8_t, int16_t>;

    // `lineUnits` bounds what the line can give in all.
    RunLengthReader(const uint8_t* data, uint32_t size, uint32_t lineUnits)
        : pos(data), end(data + size), lineLeft(lineUnits)
    {
    }

    // Passes over n units; false when the line gives fewer.
    bool skip(uint32_t n)
    {
        while (n > 0) {
            if (!haveCode())
                return false;
            const uint32_t step = std::min(n, literalLeft + runLeft);
            if (literalLeft > 0) {
                pos += uint64_t(step) * sizeof(Unit);
                literalLeft -= step;
            } else {
                runLeft -= step;
            }
            lineLeft -= step;
            n -= step;
        }
        return true;
    }

    // Writes up to n units to out (unaligned); answers how many it wrote.
    uint32_t read(uint8_t* out, uint32_t n)
    {
        uint32_t done = 0;
        while (done < n && haveCode()) {
            uint8_t* at = out + uint64_t(done) * sizeof(Unit);
            uint32_t step;
            if (literalLeft > 0) {
                step = std::min(n - done, literalLeft);
                std::memcpy(at, pos, uint64_t(step) * sizeof(Unit));
                pos += uint64_t(step) * sizeof(Unit);
                literalLeft -= step;
            } else {
                step = std::min(n - done, runLeft);
                if constexpr (sizeof(Unit) == 1) {
                    std::memset(at, runValue, step);
                } else {
                    for (uint32_t i = 0; i < step; ++i)
                        std::memcpy(at + i * sizeof(Unit), &runValue, sizeof(Unit));
                }
                runLeft -= step;
            }
            lineLeft -= step;
            done += step;
        }
        return done;
    }

private:
    // Loads the next code when the current one is used up; false at the end
    // of the line, the end of the input or a malformed count.
    bool haveCode()
    {
        if (lineLeft == 0 || broken)
            return false;
        if (literalLeft > 0 || runLeft > 0)
            return true;
        Count count;
        if (end - pos < static_cast<std::ptrdiff_t>(sizeof(Count))) {
            broken = true;
            return false;
        }
        std::memcpy(&count, pos, sizeof count);
        pos += sizeof count;
        if (count == 0 || count == std::numeric_limits<Count>::min()) {
            broken = true;
            return false;
        }
        const uint32_t unitsLeft = static_cast<uint32_t>((end - pos) / static_cast<std::ptrdiff_t>(sizeof(Unit)));
        if (count > 0) {
            literalLeft = std::min({static_cast<uint32_t>(count), unitsLeft, lineLeft});
        } else {
            if (unitsLeft == 0) {
                broken = true;
                return false;
            }
            std::memcpy(&runValue, pos, sizeof(Unit));
            pos += sizeof(Unit);
            runLeft = std::min(static_cast<uint32_t>(-count), lineLeft);
        }
        if (literalLeft == 0 && runLeft == 0) {
            broken = true;
            return false;
        }
        return true;
    }

    const uint8_t* pos;
    const uint8_t* end;
    uint32_t lineLeft;
    uint32_t literalLeft = 0;
    uint32_t runLeft = 0;
    Unit runValue = 0;
    bool broken = false;
};

// Packs n units: runs of at least 4 equal units become run codes (up to the
// largest count), everything else literal groups of up to the largest count.
template <class Unit>
void encodeRunLength(const uint8_t* in, uint32_t n, std::vector<uint8_t>& out)
{
    using Count = typename RunLengthReader<Unit>::Count;
    constexpr uint32_t kMax = std::numeric_limits<Count>::max();
    auto unitAt = [in](uint32_t i) {
        Unit u;
        std::memcpy(&u, in + uint64_t(i) * sizeof(Unit), sizeof u);
        return u;
    };
    auto putCount = [&out](int32_t c) {
        const Count count = static_cast<Count>(c);
        const auto* b = reinterpret_cast<const uint8_t*>(&count);
        out.insert(out.end(), b, b + sizeof count);
    };
    uint32_t literalStart = 0;
    uint32_t literals = 0;
    auto flush = [&] {
        if (literals == 0)
            return;
        putCount(static_cast<int32_t>(literals));
        const uint8_t* b = in + uint64_t(literalStart) * sizeof(Unit);
        out.insert(out.end(), b, b + uint64_t(literals) * sizeof(Unit));
        literals = 0;
    };
    uint32_t i = 0;
    while (i < n) {
        const Unit u = unitAt(i);
        if (n - i >= 4 && unitAt(i + 1) == u && unitAt(i + 2) == u && unitAt(i + 3) == u) {
            flush();
            uint32_t length = 4;
            while (i + length < n && length < kMax && unitAt(i + length) == u)
                ++length;
            putCount(-static_cast<int32_t>(length));
            const auto* b = reinterpret_cast<const uint8_t*>(&u);
            out.insert(out.end(), b, b + sizeof u);
            i += length;
            continue;
        }
        if (literals == 0)
            literalStart = i;
        ++literals;
        ++i;
        if (literals == kMax)
            flush();
    }
    flush();
}

// Line pack 4: a 3-byte pixel whose first byte is not 0 stands for itself; a
// 0 byte and a 16-bit count d stand for d + 1 zero pixels. Answers the bytes
// written (at most lineBytes).
inline uint32_t decodeZeroRuns(const uint8_t* in, uint32_t size, uint8_t* out, uint32_t lineBytes)
{
    uint32_t done = 0;
    uint32_t at = 0;
    while (done < lineBytes && size - at >= 3) {
        if (in[at] != 0) {
            const uint32_t n = std::min<uint32_t>(3, lineBytes - done);
            std::memcpy(out + done, in + at, n);
            done += n;
        } else {
            const uint32_t pixels = uint32_t(in[at + 1] | in[at + 2] << 8) + 1;
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(pixels) * 3, lineBytes - done));
            std::memset(out + done, 0, n);
            done += n;
        }
        at += 3;
    }
    return done;
}
