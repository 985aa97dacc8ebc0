/*
 * Keeps GDI objects in one process-wide table and resolves handles for the drawing code. Objects
 * enter through add, are found by handle and expected kind, and leave through remove. A DC's state
 * holds handles rather than pointers, so its bitmap, pen, brush and font are looked up at each use
 * and a deleted one simply comes back as missing. The stock objects are created with the table,
 * which the first call to instance() builds.
 */
#include "GdiObjects.h"

#include <cstring>

namespace platform::detail {

namespace {

// Stock handles are this base plus the stock number. They end far below 0x10000, where the counter
// for other handles starts, so the two ranges do not meet.
constexpr uintptr_t kStockBase = 0x100;
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

uintptr_t stockHandle(int which) { return kStockBase + static_cast<uintptr_t>(which); }

LOGFONTA defaultGuiFont()
{
    LOGFONTA font{};
    // A negative height asks for the character height rather than the cell height.
    font.lfHeight = -kDefaultGuiFontHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    // The struct is zeroed and the last byte is never copied over, so the name stays terminated.
    std::strncpy(font.lfFaceName, kDefaultGuiFontFace, LF_FACESIZE - 1);
    return font;
}

} // namespace

Surface DibSection::surface() const
{
    Surface s;
    s.bits = bits.get();
    s.width = header.biWidth;
    s.height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    s.stride = stride;
    s.kind = header.biBitCount == 8 ? PixelKind::Indexed8 : PixelKind::Rgb555;
    s.palette = palette.data();
    s.paletteSize = paletteSize;
    if (header.biHeight > 0 && s.height > 0) {
        // Bottom-up: the top line is the last one in memory.
        s.bits += static_cast<ptrdiff_t>(s.height - 1) * stride;
        s.stride = -stride;
    }
    return s;
}

DeviceContext::DeviceContext() : GdiObject(ObjectKind::Dc)
{
    // These calls build the table if need be, so a DC can be constructed before anything else has
    // used it.
    state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    state.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

GdiTable& GdiTable::instance()
{
    // Never destroyed: DCs may still be deleted by static destructors.
    static GdiTable* table = new GdiTable;
    return *table;
}

GdiTable::GdiTable()
{
    // The map is filled directly: GetStockObject would call instance() again while its static is
    // still being initialised.
    m_objects[stockHandle(WHITE_BRUSH)] = std::make_unique<BrushObject>(Brush{false, RGB(255, 255, 255)});
    m_objects[stockHandle(BLACK_BRUSH)] = std::make_unique<BrushObject>(Brush{false, RGB(0, 0, 0)});
    m_objects[stockHandle(NULL_BRUSH)] = std::make_unique<BrushObject>(Brush{true, 0});
    m_objects[stockHandle(WHITE_PEN)] = std::make_unique<PenObject>(Pen{false, 0, RGB(255, 255, 255)});
    m_objects[stockHandle(BLACK_PEN)] = std::make_unique<PenObject>(Pen{false, 0, RGB(0, 0, 0)});
    m_objects[stockHandle(NULL_PEN)] = std::make_unique<PenObject>(Pen{true, 0, 0});
    m_objects[stockHandle(DEFAULT_GUI_FONT)] = std::make_unique<FontObject>(defaultGuiFont(), nullptr);
}

void* GdiTable::add(std::unique_ptr<GdiObject> object)
{
    const std::lock_guard guard(m_mutex);
    // The handle is a map key cast to a pointer type, not an address, and must not be
    // dereferenced.
    const uintptr_t handle = m_next++;
    m_objects.emplace(handle, std::move(object));
    return reinterpret_cast<void*>(handle);
}

GdiObject* GdiTable::findAny(const void* handle)
{
    const std::lock_guard guard(m_mutex);
    const auto found = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    // The lock covers the search alone; the pointer returned is valid only until the handle is
    // removed.
    return found == m_objects.end() ? nullptr : found->second.get();
}

bool GdiTable::remove(const void* handle)
{
    std::unique_ptr<GdiObject> doomed;
    {
        const std::lock_guard guard(m_mutex);
        const auto found = m_objects.find(reinterpret_cast<uintptr_t>(handle));
        if (found == m_objects.end())
            return false;
        doomed = std::move(found->second);
        m_objects.erase(found);
    }
    return true;  // destroyed outside the lock: a printer DC may still write its file
}

bool GdiTable::isStock(const void* handle)
{
    const auto value = reinterpret_cast<uintptr_t>(handle);
    // Judged by number, without a lookup, so numbers in the range that have no object count as
    // stock too.
    return value >= kStockBase && value < kStockBase + kStockCount;
}

DeviceContext* findDc(HDC dc) { return GdiTable::instance().find<DeviceContext>(dc, ObjectKind::Dc); }

DibSection* findDib(const void* handle) { return GdiTable::instance().find<DibSection>(handle, ObjectKind::Bitmap); }

Surface dcSurface(DeviceContext& dc)
{
    if (dc.device)
        return dc.device->surface();
    // With no bitmap selected, or one since deleted, the surface is empty.
    const DibSection* dib = findDib(dc.state.bitmap);
    return dib ? dib->surface() : Surface{};
}

Pen dcPen(DeviceContext& dc)
{
    const PenObject* pen = GdiTable::instance().find<PenObject>(dc.state.pen, ObjectKind::Pen);
    // A pen that was deleted while selected acts as a null pen.
    return pen ? pen->pen : Pen{true, 0, 0};
}

Brush dcBrush(DeviceContext& dc)
{
    const BrushObject* brush = GdiTable::instance().find<BrushObject>(dc.state.brush, ObjectKind::Brush);
    return brush ? brush->brush : Brush{true, 0};
}

FontObject* dcFont(DeviceContext& dc) { return GdiTable::instance().find<FontObject>(dc.state.font, ObjectKind::Font); }

} // namespace platform::detail

HGDIOBJ GetStockObject(int which)
{
    using namespace platform::detail;
    if (which < 0 || which >= kStockCount)
        return nullptr;
    const auto handle = reinterpret_cast<HGDIOBJ>(stockHandle(which));
    // Some numbers in the range have no object in the table, so the lookup decides, and those give
    // null.
    return GdiTable::instance().findAny(handle) ? handle : nullptr;
}
