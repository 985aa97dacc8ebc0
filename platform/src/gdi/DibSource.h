// Reading the pixels of a DIB given as header, colour table and lines
// (StretchDIBits, metafile records), checked against the bytes at hand.
#pragma once

#include "Surface.h"

#include <optional>

namespace platform::detail {

class DibSource {
public:
    // `info` starts with a BITMAPINFOHEADER of biSize >= 40 bytes followed by
    // the colour table; nothing before info + infoSize or bits + bitsSize is
    // read. Empty for a DIB it cannot read: 1, 4 or 8 bits with a colour
    // table, 16 (5-5-5), 24 or 32 bits, BI_RGB, at most 32768 a side.
    static std::optional<DibSource> make(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize);
    // The size of the pixel lines a header describes, or 0 when it is not readable.
    static size_t imageBytes(const BITMAPINFOHEADER& header);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // (x, y) with y counted from the top line.
    COLORREF colourAt(int32_t x, int32_t y) const;
    // The top line of a source rectangle given the Win32 way: for a
    // bottom-up DIB, ySource counts from the bottom line. Empty when out of range.
    std::optional<int32_t> topLine(int32_t ySource, int32_t sourceHeight) const;

private:
    const uint8_t* m_bits = nullptr;
    const uint8_t* m_colours = nullptr;  // RGBQUAD entries
    uint32_t m_colourCount = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitCount = 0;
    size_t m_stride = 0;
    bool m_bottomUp = false;
};

// Copies the source rectangle (xs, ys, sw, sh), its top line counted from
// the top of the DIB, onto the destination rectangle (xd, yd, dw, dh), each
// destination pixel taking the nearest source pixel; a negative destination
// size mirrors, a source size must be positive. Destination pixels whose
// source lies outside the DIB stay.
void stretchDib(const Surface& target, int32_t xd, int32_t yd, int32_t dw, int32_t dh, const DibSource& source,
                int32_t xs, int32_t ys, int32_t sw, int32_t sh);

} // namespace platform::detail
