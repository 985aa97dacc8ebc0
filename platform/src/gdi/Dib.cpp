// DIB sections and the stretched copy of DIB pixels into a DC.

#include "DibSource.h"
#include "GdiObjects.h"

#include <platform/Gdi.h>

#include <cstring>
#include <new>

namespace {

using namespace platform::detail;

constexpr int32_t kMaxDibSide = 32768;
// The side limit alone is not enough: 32768 by 32768 at 16 bits would take 2 GiB.
constexpr size_t kMaxDibBytes = size_t{256} << 20;

} // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset)
{
    // Cleared first, so that each failing return below leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr || offset != 0)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits. A negative height means the top line comes first; the sign is kept in the stored
    // header for DibSection::surface.
    const int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || (h.biBitCount != 8 && h.biBitCount != 16)
        || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biWidth > kMaxDibSide || height == 0
        || height > kMaxDibSide)
        return nullptr;
    auto dib = std::make_unique<DibSection>();
    // Lines are padded to 4 bytes: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8 bytes.
    dib->stride = (h.biWidth * h.biBitCount + 31) / 32 * 4;
    const size_t bytes = static_cast<size_t>(dib->stride) * static_cast<size_t>(height);
    if (bytes > kMaxDibBytes)
        return nullptr;
    if (h.biBitCount == 8) {
        // The palette array has 256 entries, so a larger count must be refused before the copy.
        if (h.biClrUsed > 256)
            return nullptr;
        // A count of 0 stands for the full 256 entries, and the caller's memory must then hold
        // that many after the header.
        dib->paletteSize = h.biClrUsed == 0 ? 256 : static_cast<int32_t>(h.biClrUsed);
        std::memcpy(dib->palette.data(), reinterpret_cast<const uint8_t*>(info) + h.biSize,
                    static_cast<size_t>(dib->paletteSize) * sizeof(RGBQUAD));
    }
    // The pixels start zeroed, and a failed allocation gives null instead of an exception.
    dib->bits.reset(new (std::nothrow) uint8_t[bytes]());
    if (!dib->bits)
        return nullptr;
    dib->header = h;
    // Only the basic header was copied, so its size is set to match even when the caller's header
    // was longer.
    dib->header.biSize = sizeof(BITMAPINFOHEADER);
    dib->header.biSizeImage = static_cast<DWORD>(bytes);
    dib->header.biClrUsed = static_cast<DWORD>(dib->paletteSize);
    // Taken before the object moves into the table; the buffer itself stays put. It belongs to the
    // bitmap, so the caller's pointer is good only until the bitmap is deleted.
    void* memory = dib->bits.get();
    HBITMAP handle = static_cast<HBITMAP>(GdiTable::instance().add(std::move(dib)));
    if (bits)
        *bits = memory;
    return handle;
}

int GetObject(HGDIOBJ object, int size, LPVOID out)
{
    const DibSection* dib = findDib(object);
    if (dib == nullptr || out == nullptr || size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    DIBSECTION ds{};
    ds.dsBm.bmWidth = dib->header.biWidth;
    ds.dsBm.bmHeight = dib->header.biHeight < 0 ? -dib->header.biHeight : dib->header.biHeight;
    ds.dsBm.bmWidthBytes = dib->stride;
    ds.dsBm.bmPlanes = 1;
    ds.dsBm.bmBitsPixel = dib->header.biBitCount;
    ds.dsBm.bmBits = dib->bits.get();
    ds.dsBmih = dib->header;
    // DIBSECTION begins with its BITMAP, so a buffer too small for the whole gets just that
    // leading part.
    const int written = size >= static_cast<int>(sizeof(DIBSECTION)) ? static_cast<int>(sizeof(DIBSECTION))
                                                                     : static_cast<int>(sizeof(BITMAP));
    std::memcpy(out, &ds, static_cast<size_t>(written));
    return written;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSource, int ySource,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr || info == nullptr || bits == nullptr || usage != DIB_RGB_COLORS || rop != SRCCOPY)
        return 0;
    // The caller's memory holds what its header describes.
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The number of colour table entries: a biClrUsed of 0 means all the depth allows, 16 at 4
    // bits. Above 8 bits no table is counted.
    const size_t colours = h.biBitCount <= 8 ? (h.biClrUsed == 0 ? (size_t{1} << h.biBitCount) : h.biClrUsed) : 0;
    const std::optional<DibSource> source =
        DibSource::make(reinterpret_cast<const uint8_t*>(info), h.biSize + colours * sizeof(RGBQUAD),
                        static_cast<const uint8_t*>(bits), DibSource::imageBytes(h));
    if (!source || sourceWidth <= 0 || sourceHeight <= 0)
        return 0;
    const std::optional<int32_t> top = source->topLine(ySource, sourceHeight);
    if (!top)
        return 0;
    // The device hears of the copy before any pixel is written, with the stretch mode, which
    // stretchDib does not take.
    if (dc->device)
        dc->device->stretched(RECT{xDest, yDest, xDest + destWidth, yDest + destHeight},
                              RECT{xSource, ySource, xSource + sourceWidth, ySource + sourceHeight},
                              dc->state.stretchMode);
    stretchDib(dcSurface(*dc), xDest, yDest, destWidth, destHeight, *source, xSource, *top,
               sourceWidth, sourceHeight);
    // The source height is returned even when clipping left nothing to draw.
    return sourceHeight;
}
