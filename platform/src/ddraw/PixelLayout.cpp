/*
 * Translates between ScreenFormat and DDPIXELFORMAT through one table, and moves pixels between
 * views row by row. The pixel routines convert nothing and do no clipping: they take the pixel
 * size from one view and rely on callers having matched the formats and clipped the rectangles.
 * Rows are addressed through each view's own pitch, so two views may differ in padding.
 */
#include "PixelLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::detail {

namespace {

// One row ties a format to its DDPIXELFORMAT fields; formatOf() searches the table by those fields
// and pixelFormatOf() by the format.
struct FormatMasks {
    ScreenFormat format;
    DWORD flags;
    DWORD bits;
    DWORD red;
    DWORD green;
    DWORD blue;
};

constexpr FormatMasks kFormats[] = {
    {ScreenFormat::Rgb565, DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F},
    {ScreenFormat::Rgb555, DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F},
    {ScreenFormat::Rgb24, DDPF_RGB, 24, 0x0000FF, 0x00FF00, 0xFF0000},
    {ScreenFormat::Palette8, DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0},
};

} // namespace

int32_t bytesPerPixel(ScreenFormat format)
{
    switch (format) {
    case ScreenFormat::Rgb565:
    case ScreenFormat::Rgb555:
        return 2;
    case ScreenFormat::Rgb24:
        return 3;
    case ScreenFormat::Palette8:
        return 1;
    case ScreenFormat::None:
        break;
    }
    return 0;
}

ScreenFormat formatOf(const DDPIXELFORMAT& pf)
{
    for (const FormatMasks& f : kFormats) {
        // Depth and the palette flag must both agree; other flags are not compared. An 8-bit
        // record without the palette flag therefore matches nothing.
        if (pf.dwRGBBitCount != f.bits || (pf.dwFlags & DDPF_PALETTEINDEXED8) != (f.flags & DDPF_PALETTEINDEXED8))
            continue;
        // Palette pixels have no colour masks, so theirs are ignored. For 16 bits the masks
        // decide: green 0x07E0 belongs to 5-6-5 and 0x03E0 to 5-5-5.
        if (f.format == ScreenFormat::Palette8 ||
            (pf.dwRBitMask == f.red && pf.dwGBitMask == f.green && pf.dwBBitMask == f.blue))
            return f.format;
    }
    return ScreenFormat::None;
}

// For ScreenFormat::None no row matches and the record comes back zeroed except for its size.
DDPIXELFORMAT pixelFormatOf(ScreenFormat format)
{
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof pf;
    for (const FormatMasks& f : kFormats) {
        if (f.format == format) {
            pf.dwFlags = f.flags;
            pf.dwRGBBitCount = f.bits;
            pf.dwRBitMask = f.red;
            pf.dwGBitMask = f.green;
            pf.dwBBitMask = f.blue;
        }
    }
    return pf;
}

ScreenFormat formatOfDepth(DWORD bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8:
        return ScreenFormat::Palette8;
    case 16:
        return ScreenFormat::Rgb565;
    case 24:
        return ScreenFormat::Rgb24;
    default:
        return ScreenFormat::None;
    }
}

int32_t pitchFor(int32_t width, ScreenFormat format)
{
    // Five 24-bit pixels take 15 bytes and get a pitch of 32. A line that is already a multiple of
    // 32 gets no padding: 640 pixels of 16 bits stay at 1280.
    return (width * bytesPerPixel(format) + 31) / 32 * 32;
}

void copyPixels(const PixelView& target, POINT to, const PixelView& source, const RECT& from)
{
    const int32_t bpp = bytesPerPixel(source.format);
    const size_t rowBytes = static_cast<size_t>(from.right - from.left) * bpp;
    // The pitches and the row count are read once: the copies could alias
    // the views, so the loop would read them again on every row.
    const ptrdiff_t inPitch = source.pitch;
    const ptrdiff_t outPitch = target.pitch;
    const uint8_t* in = source.pixels + static_cast<ptrdiff_t>(from.top) * inPitch + from.left * bpp;
    uint8_t* out = target.pixels + static_cast<ptrdiff_t>(to.y) * outPitch + to.x * bpp;
    for (LONG rows = from.bottom - from.top; rows > 0; --rows, in += inPitch, out += outPitch)
        std::memmove(out, in, rowBytes);
}

void stretchPixels(const PixelView& target, const RECT& to, const RECT& clipped, const PixelView& source,
                   const RECT& from)
{
    const int32_t bpp = bytesPerPixel(source.format);
    const int64_t toW = to.right - to.left;
    const int64_t toH = to.bottom - to.top;
    const int64_t fromW = from.right - from.left;
    const int64_t fromH = from.bottom - from.top;
    // Each target pixel takes the source pixel under its centre.
    std::vector<LONG> columns(static_cast<size_t>(clipped.right - clipped.left));
    // The source column is worked out once and reused for each row. Centres are counted in half
    // pixels: stretching 2 columns to 4 picks 0, 0, 1, 1, and shrinking 4 to 2 picks 1 and 3.
    // Offsets run from `to`, not `clipped`, so clipping does not shift the picture. The result
    // stays below fromW, and `to` must not be empty, as its size is the divisor.
    for (LONG x = clipped.left; x < clipped.right; ++x)
        columns[static_cast<size_t>(x - clipped.left)] =
            from.left + static_cast<LONG>(((x - to.left) * 2 + 1) * fromW / (2 * toW));
    for (LONG y = clipped.top; y < clipped.bottom; ++y) {
        const auto sy = from.top + static_cast<LONG>(((y - to.top) * 2 + 1) * fromH / (2 * toH));
        const uint8_t* in = source.pixels + static_cast<ptrdiff_t>(sy) * source.pitch;
        uint8_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch + clipped.left * bpp;
        for (LONG column : columns) {
            std::memcpy(out, in + column * bpp, static_cast<size_t>(bpp));
            out += bpp;
        }
    }
}

void swapPixels(const PixelView& a, const PixelView& b, const RECT& rect)
{
    const int32_t bpp = bytesPerPixel(a.format);
    const size_t rowBytes = static_cast<size_t>(rect.right - rect.left) * bpp;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        uint8_t* rowA = a.pixels + static_cast<ptrdiff_t>(y) * a.pitch + rect.left * bpp;
        uint8_t* rowB = b.pixels + static_cast<ptrdiff_t>(y) * b.pitch + rect.left * bpp;
        // The exchange needs no row buffer, but the two rows must not overlap.
        std::swap_ranges(rowA, rowA + rowBytes, rowB);
    }
}

void fillPixels(const PixelView& target, const RECT& rect, DWORD value)
{
    const int32_t bpp = bytesPerPixel(target.format);
    // The value is stored low byte first, whatever the machine's byte order: 0x123456 in a 24-bit
    // format becomes the bytes 56, 34, 12. Four bytes are enough, as the widest format takes 3.
    uint8_t pixel[4];
    for (int32_t i = 0; i < bpp; ++i)
        pixel[i] = static_cast<uint8_t>(value >> (8 * i));
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        uint8_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch + rect.left * bpp;
        for (LONG x = rect.left; x < rect.right; ++x, out += bpp)
            std::memcpy(out, pixel, static_cast<size_t>(bpp));
    }
}

} // namespace platform::detail
