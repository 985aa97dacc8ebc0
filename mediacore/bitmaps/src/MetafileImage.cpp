// Windows and enhanced metafiles: sized from their headers, played by the
// platform's metafile player onto a white 16-bit GDI surface and blitted
// into a 5-6-5 bitmap. All numbers are little-endian.

#include <mediacore/RBitmap.h>

#include "ImageLimits.h"
#include "ImageReaders.h"

#include <platform/Gdi.h>

#include <cstring>
#include <vector>

namespace {

// Metafile sizes come from the file; each picture is rendered whole.
constexpr int64_t kMaxMetafileSide = 8192;
constexpr int32_t kMaxMetafileBytes = 64 << 20;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kWindowsHeader = 0x00090001;
constexpr uint32_t kEnhancedSignature = 0x464D4520;
// The placeable header stands in front of an ordinary Windows metafile; it is cut off before the
// bytes go to the player.
constexpr int32_t kPlaceableSize = 22;
constexpr int32_t kSignatureAt = 40;
// A plain Windows metafile names no size of its own.
constexpr int32_t kPlainWidth = 100;
constexpr int32_t kPlainHeight = 75;

// The caller checks that at + 3 is inside the buffer; there is no test here.
uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// The cast restores the sign, so the bytes FF FF read as -1; picture edges may be negative.
int16_t le16s(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }

// Owns one player handle and deletes it once, which is why copying is disabled. The early returns
// in openMetafile and its callers rely on this and free nothing themselves.
class MetafileHandle {
public:
    MetafileHandle() = default;
    MetafileHandle(const MetafileHandle&) = delete;
    MetafileHandle& operator=(const MetafileHandle&) = delete;
    ~MetafileHandle()
    {
        if (handle)
            DeleteEnhMetaFile(handle);
    }
    HENHMETAFILE handle = nullptr;
};

// Filled by openMetafile; the sizes are set last, so they stay 0 when opening fails, even if a
// handle was already made.
struct Metafile {
    MetafileHandle player;
    int32_t width = 0;
    int32_t height = 0;
};

// The render size of an enhanced metafile: its bounds.
bool enhancedSize(HENHMETAFILE handle, int64_t& width, int64_t& height)
{
    ENHMETAHEADER header{};
    const UINT size = GetEnhMetaFileHeader(handle, 0, nullptr);
    // The first call, without a buffer, returns the size of the stored header. One shorter than
    // the structure is refused, so the bounds are never taken from a partly filled header.
    if (size < sizeof header || GetEnhMetaFileHeader(handle, sizeof header, &header) != sizeof header)
        return false;
    // Widened before subtracting, because the difference of two 32-bit edges can overflow 32 bits.
    width = int64_t(header.rclBounds.right) - header.rclBounds.left;
    height = int64_t(header.rclBounds.bottom) - header.rclBounds.top;
    return true;
}

// Reads the whole file, recognises its kind, hands it to the player and
// finds the render size; sizes of 0 or less or above the cap fail.
bool openMetafile(IFile& file, Metafile& out)
{
    const int32_t length = file.getLength();
    if (length <= 0 || length > kMaxMetafileBytes || !file.goStart())
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!file.read(bytes.data(), length))
        return false;
    int64_t width = 0;
    int64_t height = 0;
    // A reference into `out`, so a handle made below already has its owner when a later check
    // fails.
    HENHMETAFILE& handle = out.player.handle;
    // The length test comes first: the second le32 reads bytes 22 to 25, so at least 26 are
    // needed.
    if (length >= kPlaceableSize + 4 && le32(bytes, 0) == kPlaceableKey && le32(bytes, kPlaceableSize) == kWindowsHeader) {
        const int16_t left = le16s(bytes, 6), top = le16s(bytes, 8), right = le16s(bytes, 10);
        const int16_t bottom = le16s(bytes, 12), unitsPerInch = le16s(bytes, 14);
        width = int64_t(right) - left;
        height = int64_t(bottom) - top;
        // Converts metafile units to pixels at 72 per inch: 2880 units at 1440 per inch give 2880
        // * 72 / 1440 = 144. With a negative right or bottom edge, or 0 units per inch, the raw
        // unit counts serve as pixels, which also avoids dividing by zero. A negative unit count
        // turns a positive size negative, and the size check below refuses it.
        if (right >= 0 && bottom >= 0 && unitsPerInch != 0) {
            width = width * 72 / unitsPerInch;
            height = height * 72 / unitsPerInch;
        }
        handle = SetWinMetaFileBits(static_cast<UINT>(length - kPlaceableSize), bytes.data() + kPlaceableSize,
                                    nullptr, nullptr);
    } else if (length >= kSignatureAt + 4 && le32(bytes, kSignatureAt) == kEnhancedSignature) {
        // The enhanced format keeps its signature inside its own header, so the whole file is
        // handed over, with nothing cut off.
        handle = SetEnhMetaFileBits(static_cast<UINT>(length), bytes.data());
        if (handle && !enhancedSize(handle, width, height))
            return false;
    } else if (length >= 4 && le32(bytes, 0) == kWindowsHeader) {
        width = kPlainWidth;
        height = kPlainHeight;
        handle = SetWinMetaFileBits(static_cast<UINT>(length), bytes.data(), nullptr, nullptr);
    } else {
        return false;
    }
    if (!handle)
        return false;
    // The check is done in 64 bits, before the sizes are narrowed, and covers the three kinds
    // alike. It also bounds the surface that loadMetafile allocates.
    if (width <= 0 || height <= 0 || width > kMaxMetafileSide || height > kMaxMetafileSide) {
        EMSG("(RBitmap::loadImage) metafile of %lld x %lld pixels refused", static_cast<long long>(width),
             static_cast<long long>(height));
        return false;
    }
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    return true;
}

// A memory DC drawing into a top-down 16-bit (5-5-5) DIB section.
class GdiSurface {
public:
    // A failure in here leaves `bits` null; that is the sign the caller tests before drawing.
    GdiSurface(int32_t width, int32_t height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the section top-down, so the first line in memory is the top
        // line of the picture.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 16;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* pixels = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        DIBSECTION section{};
        if (dc && bitmap && GetObject(bitmap, sizeof section, &section) == sizeof section) {
            SelectObject(dc, bitmap);
            bits = static_cast<uint8_t*>(pixels);
            // The stride is taken from GDI, since DIB lines are padded to four bytes: a width of 5
            // has 10 bytes of pixels but a stride of 12.
            stride = static_cast<uint32_t>(section.dsBm.bmWidthBytes);
        }
    }
    ~GdiSurface()
    {
        // The DC goes first, because GDI does not delete a bitmap that is still selected into a
        // DC.
        if (dc)
            DeleteDC(dc);
        if (bitmap)
            DeleteObject(bitmap);
    }
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    uint8_t* bits = nullptr;
    uint32_t stride = 0;
};

// Owns a solid brush for the length of a scope; `brush` is null if GDI could not create it.
class Brush {
public:
    explicit Brush(COLORREF colour) : brush(CreateSolidBrush(colour)) {}
    ~Brush()
    {
        if (brush)
            DeleteObject(brush);
    }
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    HBRUSH brush;
};

} // namespace

// Opens the metafile, draws it on a temporary surface and converts the result. The target bitmap
// is first changed after drawing has succeeded, so an unreadable or unplayable file leaves it as
// it was.
bool loadMetafile(RBitmap& bitmap, IFile& file)
{
    Metafile metafile;
    if (!openMetafile(file, metafile))
        return false;
    const int32_t w = metafile.width;
    const int32_t h = metafile.height;
    GdiSurface surface(w, h);
    const Brush white(0xFFFFFFFF);
    const RECT whole{0, 0, w, h};
    // The fill comes before playing because a metafile need not paint its whole area. The player
    // scales the picture to the rectangle, whatever size the file was recorded at.
    if (!surface.bits || !white.brush || !FillRect(surface.dc, &whole, white.brush)
        || !PlayEnhMetaFile(surface.dc, metafile.player.handle, &whole))
        return false;
    // GDI may batch drawing calls; they must be finished before the pixels are read directly
    // through `bits`.
    GdiFlush();

    GfxFormat format;
    // Declared after `surface` and therefore destroyed before it, while the pixel memory it was
    // given still exists.
    RBitmap drawn;
    drawn.setFormat(format.setStdGfxFormat(18));
    drawn.setBaseSize(MSPoint(w, h));
    if (!drawn.setExternalMemory(surface.bits, surface.stride, nullptr, 0, nullptr, 0))
        return false;
    bitmap.setFormat(format.setStdGfxFormat(6));
    bitmap.setBaseSize(MSPoint(w, h));
    bitmap.createMem();
    if (!bitmap.isCreated())
        return false;
    bitmap.blit(MSRect(0, 0, w, h), &drawn, MSRect(0, 0, w, h), 255, 0.0f);
    return true;
}

// Goes through the same opening as loading, so it reports the render size loadMetafile would use
// and refuses the same files, without drawing.
bool readMetafileHeader(IFile& file, ImageHeader& header)
{
    Metafile metafile;
    if (!openMetafile(file, metafile))
        return false;
    header.width = metafile.width;
    header.height = metafile.height;
    // The depth the query has always reported, although loading gives 5-6-5.
    header.depth = 15;
    return true;
}
