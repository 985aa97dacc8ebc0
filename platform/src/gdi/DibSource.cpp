/*
 * Checks a DIB against the byte counts given for it and copies it, scaled, onto a surface.
 * DibSource::make builds a reader only when imageBytes accepts the header and both the lines and
 * the colour table fit. stretchDib clips the destination, maps each remaining pixel to a source
 * pixel and asks colourAt for its colour. The reader keeps pointers into the caller's memory,
 * which must therefore outlive it.
 */
#include "DibSource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::detail {

namespace {

constexpr int32_t kMaxSide = 32768;

uint32_t readU32(const uint8_t* p)
{
    uint32_t v;
    // Copied rather than read through a cast, since the address need not be aligned for a
    // uint32_t.
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

size_t DibSource::imageBytes(const BITMAPINFOHEADER& h)
{
    const int64_t height = std::llabs(static_cast<int64_t>(h.biHeight));
    // 0 can stand for an unreadable header because accepted sizes are at least one pixel each way.
    if (h.biWidth <= 0 || h.biWidth > kMaxSide || height == 0 || height > kMaxSide || h.biCompression != BI_RGB)
        return 0;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return 0;
    }
    // Lines are padded to 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12 bytes, not 9.
    const auto stride = static_cast<size_t>((static_cast<int64_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4);
    return stride * static_cast<size_t>(height);
}

std::optional<DibSource> DibSource::make(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize)
{
    BITMAPINFOHEADER h{};
    if (info == nullptr || infoSize < sizeof h)
        return std::nullopt;
    std::memcpy(&h, info, sizeof h);
    // biSize locates the colour table, so it must lie between the basic header's size and
    // infoSize. The subtraction in the colour table check below relies on this to stay
    // non-negative.
    if (h.biSize < sizeof h || h.biSize > infoSize)
        return std::nullopt;
    const size_t bytes = imageBytes(h);
    if (bytes == 0 || bits == nullptr || bytes > bitsSize)
        return std::nullopt;
    DibSource dib;
    dib.m_bits = bits;
    dib.m_width = h.biWidth;
    dib.m_height = static_cast<int32_t>(std::llabs(static_cast<int64_t>(h.biHeight)));
    dib.m_bottomUp = h.biHeight > 0;
    dib.m_bitCount = h.biBitCount;
    dib.m_stride = bytes / static_cast<size_t>(dib.m_height);
    if (h.biBitCount <= 8) {
        const uint32_t most = 1u << h.biBitCount;
        const uint32_t count = h.biClrUsed == 0 ? most : h.biClrUsed;
        // A table may be shorter than the depth allows, but the bytes at hand must hold each entry
        // it declares.
        if (count > most || (infoSize - h.biSize) / sizeof(RGBQUAD) < count)
            return std::nullopt;
        dib.m_colours = info + h.biSize;
        dib.m_colourCount = count;
    }
    return dib;
}

// Does no range check on x and y, so they must lie inside the DIB; stretchDib filters them before
// calling.
COLORREF DibSource::colourAt(int32_t x, int32_t y) const
{
    const int32_t line = m_bottomUp ? m_height - 1 - y : y;
    const uint8_t* row = m_bits + static_cast<size_t>(line) * m_stride;
    const auto ux = static_cast<size_t>(x);
    uint32_t index = 0;
    switch (m_bitCount) {
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
        index = (row[ux / 8] >> (7 - ux % 8)) & 1;
        break;
    case 4:
        index = (row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 15;
        break;
    case 8:
        index = row[ux];
        break;
    case 16: {
        const uint32_t p = row[2 * ux] | (row[2 * ux + 1] << 8);
        // Widens 5 bits to 8 by repeating the top bits at the bottom, so that full intensity stays
        // full: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
        const auto expand = [](uint32_t v) { return static_cast<BYTE>((v << 3) | (v >> 2)); };
        return RGB(expand((p >> 10) & 31), expand((p >> 5) & 31), expand(p & 31));
    }
    case 24:
        return RGB(row[3 * ux + 2], row[3 * ux + 1], row[3 * ux]);
    default: {
        const uint32_t p = readU32(row + 4 * ux);
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }
    }
    // An index beyond a short colour table gives black instead of reading past its end.
    if (index >= m_colourCount)
        return 0;
    const uint8_t* entry = m_colours + index * sizeof(RGBQUAD);
    return RGB(entry[2], entry[1], entry[0]);
}

std::optional<int32_t> DibSource::topLine(int32_t ySource, int32_t sourceHeight) const
{
    // For a bottom-up DIB of height 100, ySource 10 with 30 lines gives 100 - 10 - 30 = 60. The
    // result may lie outside the DIB, as long as it fits 32 bits.
    const int64_t top = m_bottomUp ? int64_t{m_height} - ySource - sourceHeight : ySource;
    if (top < INT32_MIN || top > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(top);
}

void stretchDib(const Surface& target, int32_t xd, int32_t yd, int32_t dw, int32_t dh, const DibSource& source,
                int32_t xs, int32_t ys, int32_t sw, int32_t sh)
{
    if (target.empty() || dw == 0 || dh == 0 || sw <= 0 || sh <= 0)
        return;
    // Destination pixel i of a row (0 <= i < |dw|) shows source column
    // xs + floor((i + 0.5) * sw / |dw|), counted from the other side when
    // dw < 0; the same for lines.
    const int64_t absW = std::llabs(static_cast<int64_t>(dw));
    const int64_t absH = std::llabs(static_cast<int64_t>(dh));
    // With a negative size, the given origin is the last pixel covered: xd = 9 and dw = -10 cover
    // 0 to 9, so left is 9 - 10 + 1 = 0.
    const int64_t left = dw > 0 ? xd : static_cast<int64_t>(xd) + dw + 1;
    const int64_t top = dh > 0 ? yd : static_cast<int64_t>(yd) + dh + 1;
    // Clipping the loop range up front means a huge destination costs no more than its visible
    // part. With left = -3, i starts at 3, which lands on target column 0.
    const int64_t i0 = std::max<int64_t>(0, -left);
    const int64_t i1 = std::min<int64_t>(absW, target.width - left);
    const int64_t j0 = std::max<int64_t>(0, -top);
    const int64_t j1 = std::min<int64_t>(absH, target.height - top);
    if (i0 >= i1 || j0 >= j1)
        return;
    const auto sourceIndex = [](int64_t i, int64_t length, int64_t start, int64_t sourceLength, bool mirrored) {
        const int64_t k = mirrored ? length - 1 - i : i;
        // Doubling both sides keeps the half-pixel offset in integers. Stretching 2 source pixels
        // over 4 gives 1*2/8 = 0, 3*2/8 = 0, 5*2/8 = 1 and 7*2/8 = 1.
        return start + static_cast<int64_t>((static_cast<__int128>(2 * k + 1) * sourceLength) / (2 * length));
    };
    std::vector<int32_t> columns;  // the source column of each destination column, -1 outside
    columns.reserve(static_cast<size_t>(i1 - i0));
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t sx = sourceIndex(i, absW, xs, sw, dw < 0);
        columns.push_back(sx >= 0 && sx < source.width() ? static_cast<int32_t>(sx) : -1);
    }
    // Runs of one colour reuse the last pixelOf result. The start value cannot match a real
    // colour, whose top byte is zero, so the first pixel is converted.
    COLORREF lastColour = CLR_INVALID;
    uint32_t lastPixel = 0;
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t sy = sourceIndex(j, absH, ys, sh, dh < 0);
        if (sy < 0 || sy >= source.height())
            continue;
        for (int64_t i = i0; i < i1; ++i) {
            const int32_t sx = columns[static_cast<size_t>(i - i0)];
            if (sx < 0)
                continue;
            const COLORREF colour = source.colourAt(sx, static_cast<int32_t>(sy));
            if (colour != lastColour) {
                lastColour = colour;
                lastPixel = target.pixelOf(colour);
            }
            target.put(static_cast<int32_t>(left + i), static_cast<int32_t>(top + j), lastPixel);
        }
    }
}

} // namespace platform::detail
