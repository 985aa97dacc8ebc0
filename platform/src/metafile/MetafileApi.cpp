// The metafile handles: bytes copied in, header read, pictures played.

#include "Canvas.h"
#include "Metafile.h"

#include <platform/Gdi.h>

#include <cstring>

namespace {

using namespace platform::detail;

// The record type that must come first in an enhanced metafile; SetEnhMetaFileBits refuses data
// that opens with anything else.
constexpr DWORD EMR_HEADER = 1;
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;
// Metafiles larger than this are refused before anything is copied.
constexpr UINT kMaxMetafileBytes = 64u << 20;

MetafileObject* findMetafile(HENHMETAFILE handle)
{
    return GdiTable::instance().find<MetafileObject>(handle, ObjectKind::Metafile);
}

HENHMETAFILE addMetafile(std::unique_ptr<MetafileObject> metafile)
{
    return static_cast<HENHMETAFILE>(GdiTable::instance().add(std::move(metafile)));
}

} // namespace

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data)
{
    ENHMETAHEADER header{};
    // The length is tested before the copy below, so the fixed header can be read whole.
    if (data == nullptr || size < sizeof header || size > kMaxMetafileBytes)
        return nullptr;
    // Copied rather than read through a cast pointer, since data comes with no alignment promise.
    std::memcpy(&header, data, sizeof header);
    // nSize is bounded from both sides, so the offset just past the header stays within the bytes.
    if (header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE || header.nSize < sizeof header
        || header.nSize > size)
        return nullptr;
    auto metafile = std::make_unique<MetafileObject>();
    metafile->format = MetafileObject::Format::Enhanced;
    metafile->bytes.assign(data, data + size);
    metafile->header = header;
    return addMetafile(std::move(metafile));
}

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC reference, const void* picture)
{
    // No lower limit on size is needed here, because readHeader, reached through the scan, fails
    // on input that is too short. A reference device or a picture description is refused, not
    // ignored.
    if (data == nullptr || size > kMaxMetafileBytes || reference != nullptr || picture != nullptr)
        return nullptr;
    auto metafile = std::make_unique<MetafileObject>();
    metafile->format = MetafileObject::Format::Windows;
    metafile->bytes.assign(data, data + size);
    // The scan reads the object's own copy, so it has to follow assign. When it fails, the object
    // is freed on return and no handle has been issued.
    if (!scanWindowsMetafile(*metafile))
        return nullptr;
    return addMetafile(std::move(metafile));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE handle, UINT size, ENHMETAHEADER* header)
{
    const MetafileObject* metafile = findMetafile(handle);
    if (metafile == nullptr)
        return 0;
    // A null header asks for the size, but only after the handle was found, so an unknown handle
    // gives 0 here too.
    if (header == nullptr)
        return sizeof(ENHMETAHEADER);
    // A smaller buffer gets the leading part of the header, and the return value tells how much.
    const UINT copied = size < sizeof(ENHMETAHEADER) ? size : static_cast<UINT>(sizeof(ENHMETAHEADER));
    std::memcpy(header, &metafile->header, copied);
    return copied;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE handle, const RECT* rect)
{
    DeviceContext* dc = findDc(hdc);
    const MetafileObject* metafile = findMetafile(handle);
    if (dc == nullptr || metafile == nullptr || rect == nullptr)
        return FALSE;
    if (metafile->format == MetafileObject::Format::Enhanced) {
        const PictureRect picture = enhancedPicture(metafile->header);
        Canvas canvas(*dc, *rect, picture.left, picture.top, picture.width, picture.height);
        playEnhanced(metafile->bytes, metafile->header, canvas);
    } else {
        // Until the records set their window, a unit is a pixel of the target.
        const SIZE window = metafile->windowExtent;
        // One missing side drops both: with an extent of 0 by 500 and a target of 300 by 200
        // pixels, the canvas starts at 300 by 200.
        const bool known = window.cx != 0 && window.cy != 0;
        // Converting to double before subtracting keeps far-apart edges from overflowing.
        Canvas canvas(*dc, *rect, 0, 0, known ? window.cx : static_cast<double>(rect->right) - rect->left,
                      known ? window.cy : static_cast<double>(rect->bottom) - rect->top);
        playWindows(metafile->bytes, canvas);
    }
    return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE handle)
{
    // remove is given no kind, so this lookup is what limits the call to metafile handles.
    if (findMetafile(handle) == nullptr)
        return FALSE;
    return GdiTable::instance().remove(handle) ? TRUE : FALSE;
}
