// The drawing frame GdiBitmap's operations share: the two process-wide
// memory DCs, and one draw on a DC between SaveDC and RestoreDC with the
// DIB selected and the pens and brushes made for it deleted afterwards.
#pragma once

#include <mediacore/GdiBitmap.h>

#include <platform/CDC.h>

struct GdiSharedDcs {
    CDC colour;
    CDC alpha;
    bool made = false;
    bool text565 = false;
};
GdiSharedDcs& gdiSharedDcs();

// A solid brush handed to FillRect or FrameRect, deleted with the object.
struct GdiBrush {
    explicit GdiBrush(COLORREF colour) : handle(CreateSolidBrush(colour)) {}
    ~GdiBrush() { DeleteObject(handle); }
    GdiBrush(const GdiBrush&) = delete;
    GdiBrush& operator=(const GdiBrush&) = delete;
    HBRUSH handle;
};

class GdiBitmap::Frame {
public:
    Frame(CDC& target, HBITMAP dib) : dc(target), saved(target.SaveDC()) { dc.SelectObject(dib); }
    ~Frame()
    {
        dc.RestoreDC(saved);
        for (HGDIOBJ object : owned)
            if (object)
                DeleteObject(object);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    void pen(int penWidth, COLORREF colour) { own(CreatePen(PS_SOLID, penWidth, colour)); }
    void brush(COLORREF colour) { own(CreateSolidBrush(colour)); }
    void stock(int which) { dc.SelectStockObject(which); }

    CDC& dc;

private:
    void own(HGDIOBJ object)
    {
        for (HGDIOBJ& slot : owned)
            if (!slot) {
                slot = object;
                break;
            }
        dc.SelectObject(object);
    }

    int saved;
    HGDIOBJ owned[2]{};
};

template <class Draw>
void GdiBitmap::paint(Draw&& draw)
{
    if (!hasDibs())
        return;
    GdiSharedDcs& dcs = gdiSharedDcs();
    {
        Frame frame(dcs.colour, colourDib);
        draw(frame, Words{lineColour, fillColour, true});
    }
    if (hasAlpha) {
        Frame frame(dcs.alpha, alphaDib);
        draw(frame, Words{lineAlpha, fillAlpha, false});
    }
    image->setChanged(true);
}
