// The abstract display: it lends the bitmap a frame is drawn into, presents
// what changed, and is the producer on which the display's events arrive
// (forwarded window input, draw and redraw requests). Owned through
// PRBasic by the host; used on the thread that owns the display.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/MSPoint.h>
#include <corelib/MSRect.h>
#include <corelib/RBasic.h>

class GfxFormat;
class RBitmap;
class RRegion;

// Sent on the display's producer, with a null parameter.
constexpr uint32_t kMsgDisplayDraw = 0x40100800;
constexpr uint32_t kMsgDisplayRedraw = 0x40100801;
// Sent on the display's producer with a DisplayXNotify.
constexpr uint32_t kMsgDisplayFullscreen = 0x40100900;

class RDisplay : public RBasic, public Linkable {
public:
    RDisplay() = default;
    // Cuts the attached callbacks first, then lets the producer go.
    ~RDisplay() override;

    // 4105 for every display.
    int32_t getCID() const override { return 0x1009; }

    virtual int32_t getType() = 0;
    virtual int32_t getW() = 0;
    virtual int32_t getH() = 0;
    virtual void setDisplayFormat(GfxFormat& format) = 0;
    virtual void setBaseSize(MSPoint size) = 0;
    // The frame bitmap, or null when none can be had now. Every bitmap
    // handed out is followed by exactly one releaseBitmap (DisplayFrame
    // below keeps that).
    virtual RBitmap* getBitmap() = 0;
    // Ends drawing and presents the region (without one, the rectangle).
    virtual void releaseBitmap(const MSRect& rect, RRegion* region);
    virtual void releaseBitmap(const MSRect& rect);
    // Ends drawing and presents the whole frame.
    virtual void releaseBitmap() = 0;

    // A time step: a TimeNotify with both values to every listener (id
    // 0x04000000).
    void time(int32_t a, int32_t b);
    void update();
    void redraw();

    // When a full redraw is pending, counts it off and sends the redraw
    // request (the frame owners run it in place of a frame).
    bool redrawPending();
    int32_t getPendingRedraw() const { return pendingRedraw; }
    void setPendingRedraw(int32_t count) { pendingRedraw = count; }

    CBProducer producer;

protected:
    // Set to 3 when the window must be repainted: the next draw requests
    // become full redraws.
    int32_t pendingRedraw = 0;
};

// A frame bitmap borrowed from a display for one scope: the bitmap is
// released exactly once, by present() or else when the scope ends.
class DisplayFrame {
public:
    explicit DisplayFrame(RDisplay& display) : m_display(display), m_bitmap(display.getBitmap()) {}
    DisplayFrame(const DisplayFrame&) = delete;
    DisplayFrame& operator=(const DisplayFrame&) = delete;
    ~DisplayFrame() { present(); }

    RBitmap* bitmap() const { return m_bitmap; }
    explicit operator bool() const { return m_bitmap != nullptr; }

    void present()
    {
        if (m_bitmap != nullptr) {
            m_bitmap = nullptr;
            m_display.releaseBitmap();
        }
    }
    void present(const MSRect& rect, RRegion* region = nullptr)
    {
        if (m_bitmap != nullptr) {
            m_bitmap = nullptr;
            m_display.releaseBitmap(rect, region);
        }
    }

private:
    RDisplay& m_display;
    RBitmap* m_bitmap;
};
