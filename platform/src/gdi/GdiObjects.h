// The table behind every GDI handle and the objects it holds. Handles are
// numbers from a counter that is never reset (stock objects have fixed
// small numbers), so a deleted handle stays unknown. The table's mutex
// guards its map; an object itself belongs to the thread drawing with it.
#pragma once

#include <platform/Gdi.h>

#include "Raster.h"
#include "Surface.h"

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::detail {

class FontInstance;

enum class ObjectKind : uint8_t { Dc, Bitmap, Pen, Brush, Font, Metafile };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    virtual ~GdiObject() = default;
    ObjectKind kind() const { return m_kind; }

private:
    ObjectKind m_kind;
};

struct DibSection final : GdiObject {
    DibSection() : GdiObject(ObjectKind::Bitmap) {}
    BITMAPINFOHEADER header{};  // width, height (sign kept), bits, compression, image size
    std::unique_ptr<uint8_t[]> bits;
    int32_t stride = 0;
    std::array<RGBQUAD, 256> palette{};
    int32_t paletteSize = 0;

    Surface surface() const;
};

struct PenObject final : GdiObject {
    explicit PenObject(Pen value) : GdiObject(ObjectKind::Pen), pen(value) {}
    Pen pen;
};

struct BrushObject final : GdiObject {
    explicit BrushObject(Brush value) : GdiObject(ObjectKind::Brush), brush(value) {}
    Brush brush;
};

struct FontObject final : GdiObject {
    FontObject(const LOGFONTA& font, std::shared_ptr<FontInstance> made)
        : GdiObject(ObjectKind::Font), logFont(font), instance(std::move(made))
    {
    }
    LOGFONTA logFont;
    // Made on first use for the stock font, at once for the others.
    std::shared_ptr<FontInstance> instance;
};

// What a DC draws on when it is not a memory DC: a printer's page.
class DeviceTarget {
public:
    virtual ~DeviceTarget() = default;
    virtual Surface surface() = 0;
    virtual int caps(int index) const = 0;
    // Told of every StretchDIBits onto the page.
    virtual void stretched(const RECT& target, const RECT& source, int stretchMode) = 0;
};

struct DcState {
    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF textColour = 0;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = COLORONCOLOR;
    POINT position{0, 0};
};

struct DeviceContext final : GdiObject {
    DeviceContext();
    DcState state;
    std::vector<DcState> saved;
    bool pathOpen = false;
    std::vector<Figure> path;
    std::unique_ptr<DeviceTarget> device;  // null for a memory DC
};

class GdiTable {
public:
    static GdiTable& instance();

    void* add(std::unique_ptr<GdiObject> object);
    // Null for an unknown handle or one of another kind.
    template <class T>
    T* find(const void* handle, ObjectKind kind)
    {
        GdiObject* object = findAny(handle);
        return object != nullptr && object->kind() == kind ? static_cast<T*>(object) : nullptr;
    }
    GdiObject* findAny(const void* handle);
    // Destroys the object; false for an unknown handle.
    bool remove(const void* handle);
    static bool isStock(const void* handle);

private:
    GdiTable();

    std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> m_objects;
    uintptr_t m_next = 0x10000;
};

DeviceContext* findDc(HDC dc);
DibSection* findDib(const void* handle);
Surface dcSurface(DeviceContext& dc);
Pen dcPen(DeviceContext& dc);
Brush dcBrush(DeviceContext& dc);
// The DC's font object (the stock font when the selected one was deleted
// is not substituted: then null).
FontObject* dcFont(DeviceContext& dc);

} // namespace platform::detail
