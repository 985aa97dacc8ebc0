// The notification records of the display and the layer tree: the parameters
// of the events layers, sprites and behaviours send each other. Each is made
// on the heap for one delivery (count 0; the delivery holds it, a receiver
// that keeps it takes a reference). Fields are public: receivers read them and
// some write answers into them. Holders take a reference on what they are
// given. A record belongs to the thread that runs its delivery. The mouse
// record is the window's (appshell/MyWinNotify.h), the capture record
// FocusNotify.
#pragma once

#include <mediacore/ClipboardList.h>
#include <mediacore/RBitmap.h>

#include <corelib/MSRect.h>
#include <corelib/MString.h>
#include <corelib/RRegion.h>
#include <corelib/ZnArray.h>

#include <cstdint>

class RLayer;

// Playback started (0x05000000) or stopped (0x05000001).
constexpr uint32_t kMsgPlayStarted = 0x05000000;
constexpr uint32_t kMsgPlayEnded = 0x05000001;

class PlayNotify : public RBasic {
public:
    PlayNotify() = default;
    PlayNotify(RBasic* from, int32_t v1, int32_t v2, int32_t v3, int32_t v4)
        : sender(from), value1(v1), value2(v2), value3(v3), value4(v4)
    {
    }
    RBasic* sender = nullptr;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
};

// A time step (0x04000000): both times are the step's tick; layers read the
// first.
class TimeNotify : public RBasic {
public:
    TimeNotify() = default;
    TimeNotify(RBasic* from, int32_t t1, int32_t t2) : sender(from), time1(t1), time2(t2) {}
    RBasic* sender = nullptr;
    int32_t time1 = 0;
    int32_t time2 = 0;
};

// Enter (0x01000001: other = the layer under the mouse before) and leave
// (0x01000002: other = the layer under it now); either may be null.
class MouseOverNotify : public RBasic {
public:
    MouseOverNotify() = default;
    MouseOverNotify(RBasic* to, RBasic* otherLayer) : layer(to), other(otherLayer) {}
    RBasic* layer = nullptr;
    RBasic* other = nullptr;
};

// The tooltip question (0x07000003); the receiver answers by writing text.
class ToolTipNotify : public RBasic {
public:
    ToolTipNotify() = default;
    ToolTipNotify(RBasic* from, const MCString& answer, RBitmap* image, int32_t v)
        : sender(from), text(answer), bitmap(image), value(v)
    {
    }
    ToolTipNotify(RBasic* from, const MCString& answer, RBasic* carried, RBitmap* image, int32_t v)
        : sender(from), text(answer), bitmap(image), value(v), object(carried)
    {
    }
    RBasic* sender = nullptr;
    MString text;
    PRBasic<RBitmap> bitmap;
    int32_t value = 0;  // the low byte is the tooltip's show flag
    PRBasic<RBasic> object;
};

class DisplayLayerNotify : public RBasic {
public:
    DisplayLayerNotify() = default;
    DisplayLayerNotify(RBasic* from, RLayer* named) : sender(from), layer(named) {}
    RBasic* sender = nullptr;
    RLayer* layer = nullptr;
};

// A frame finished (0x40100802): the frame bitmap, the region drawn (screen
// coordinates) and its bounding rectangle.
class DisplayPostProcessNotify : public RBasic {
public:
    DisplayPostProcessNotify() = default;
    DisplayPostProcessNotify(RBasic* from, RBitmap* frame, RRegion* drawn, const MSRect& bounds)
        : sender(from), bitmap(frame), region(drawn), rect(bounds)
    {
    }
    RBasic* sender = nullptr;
    RBitmap* bitmap = nullptr;
    RRegion* region = nullptr;
    MSRect rect;
};

// The display switched between full screen and window (0x40100900).
class DisplayXNotify : public RBasic {
public:
    DisplayXNotify() = default;
    DisplayXNotify(RBasic* from, bool full) : sender(from), fullscreen(full) {}
    RBasic* sender = nullptr;
    bool fullscreen = false;
};

// One item carried by a drag between layers.
class DragData : public RBasic {
public:
    virtual RBasic* getData() { return nullptr; }
};

// The items of a drag, holding a reference on each.
class DragDataList : public RBasic, public ZnArray<DragData> {};

// A drag enters, leaves, moves over or drops on a layer (0x40102205 to 0x40102208).
class Drop2Notify : public RBasic {
public:
    Drop2Notify() = default;
    Drop2Notify(RBasic* from, int32_t px, int32_t py, DragDataList* dragged, const MCString& label, RBasic* carried)
        : sender(from), x(px), y(py), items(dragged), text(label), object(carried)
    {
    }
    PRBasic<RBasic> sender;
    int32_t x = 0;
    int32_t y = 0;
    PRBasic<DragDataList> items;
    MString text;
    PRBasic<RBasic> object;
};

// The display size: the sizing questions and answers of the window and the
// answer of the size request (the first size).
class DisplaySizeNotify : public RBasic {
public:
    DisplaySizeNotify() = default;
    DisplaySizeNotify(RBasic* about, int32_t f, const MSPoint& oldSz, const MSPoint& proposed, const MSPoint& third)
        : object(about), flags(f), oldSize(oldSz), newSize(proposed), size3(third)
    {
    }
    RBasic* object = nullptr;
    int32_t flags = 0;
    MSPoint oldSize;
    MSPoint newSize;
    MSPoint size3;
};

// A drag between layers starts (0x40107400): the carried data, flags (bit 0
// an internal drag), the layer shown under the pointer and where the pointer
// grips it.
class Drag2Notify : public RBasic {
public:
    Drag2Notify() = default;
    Drag2Notify(ClipboardList* carried, int32_t f, RLayer* shown, int32_t gx, int32_t gy)
        : data(carried), flags(f), dragLayer(shown), gripX(gx), gripY(gy)
    {
    }
    PRBasic<ClipboardList> data;
    int32_t flags = 0;
    RLayer* dragLayer = nullptr;
    int32_t gripX = 0;
    int32_t gripY = 0;
};
