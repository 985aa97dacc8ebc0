// What a metafile's records draw with: the DC's surface, the records' own
// objects, colours, modes and mapping, and the save stack. Both record
// players (enhanced and Windows metafiles) decode their records into these
// calls; coordinates arrive in the records' logical units. Every count and
// size is bounded here as well, so hostile records cost bounded work.
#pragma once

#include "../gdi/GdiObjects.h"
#include "../gdi/Raster.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

class DibSource;
class FontInstance;

class Canvas {
public:
    // Draws on the DC's surface so that `picture` (in device units of the
    // picture, after the window-to-viewport mapping) fills `target`.
    Canvas(DeviceContext& dc, const RECT& target, double pictureLeft, double pictureTop, double pictureWidth,
           double pictureHeight);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Mapping (the map modes that use the extents: MM_ISOTROPIC 7 and MM_ANISOTROPIC 8).
    void setMapMode(int32_t mode) { m_state.mapMode = mode; }
    void setWindowOrg(int32_t x, int32_t y) { m_state.windowOrg = {x, y}; }
    void setWindowExt(int32_t cx, int32_t cy) { m_state.windowExt = {cx, cy}; }
    void setViewportOrg(int32_t x, int32_t y) { m_state.viewportOrg = {x, y}; }
    void setViewportExt(int32_t cx, int32_t cy) { m_state.viewportExt = {cx, cy}; }
    // Maps the picture anew (a Windows metafile's window rectangle).
    void setPicture(double left, double top, double width, double height);

    void save();
    void restore(int32_t relative);

    // The records' object table.
    void resizeObjects(size_t count);
    size_t objectCount() const { return m_objects.size(); }
    // The lowest free slot, or objectCount() when none is free.
    size_t freeSlot();
    void createPen(size_t slot, int32_t style, int32_t width, COLORREF colour);
    void createBrush(size_t slot, uint32_t style, COLORREF colour);
    void createFont(size_t slot, const LOGFONTA& font);
    // A slot taken by an object the player does not draw with.
    void createPlaceholder(size_t slot);
    void select(size_t slot);
    void selectStock(uint32_t which);
    void remove(size_t slot);

    void setTextColour(COLORREF colour) { m_state.textColour = colour; }
    void setBkColour(COLORREF colour) { m_state.bkColour = colour; }
    void setBkMode(int32_t mode) { m_state.bkMode = mode; }
    void setTextAlign(uint32_t align) { m_state.textAlign = align; }

    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void polygons(const std::vector<std::vector<POINT>>& figures);
    void polyline(const std::vector<POINT>& points);
    void text(int32_t x, int32_t y, std::u32string text);
    void stretchDib(int32_t xd, int32_t yd, int32_t wd, int32_t hd, const DibSource& dib, int32_t xs, int32_t ys,
                    int32_t ws, int32_t hs);
    void fillWithBrush(int32_t left, int32_t top, int32_t right, int32_t bottom);

private:
    struct Object {
        enum class Kind { Pen, Brush, Font, Placeholder } kind = Kind::Placeholder;
        Pen pen;
        Brush brush;
        std::shared_ptr<FontInstance> font;
    };
    struct State {
        int32_t mapMode = 1;
        POINT windowOrg{0, 0};
        SIZE windowExt{1, 1};
        POINT viewportOrg{0, 0};
        SIZE viewportExt{1, 1};
        Pen pen;
        Brush brush;
        std::shared_ptr<FontInstance> font;
        COLORREF textColour = 0;
        COLORREF bkColour = 0xFFFFFF;
        int32_t bkMode = OPAQUE;
        uint32_t textAlign = 0;
        POINT position{0, 0};  // device pixels
    };

    POINT map(int32_t x, int32_t y) const;
    double scaleY() const;

    Surface m_surface;
    RECT m_target;
    double m_pictureLeft = 0;
    double m_pictureTop = 0;
    double m_pictureWidth = 1;
    double m_pictureHeight = 1;
    State m_state;
    std::vector<State> m_saved;
    std::vector<std::optional<Object>> m_objects;
    size_t m_firstFree = 0;  // no slot below it is free
    int32_t m_fontsMade = 0;
};

} // namespace platform::detail
