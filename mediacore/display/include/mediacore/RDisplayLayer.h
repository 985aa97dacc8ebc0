// The layer group at the root of the tree, bound to one display: on the
// display's frame request it draws only what changed since the last frame
// and presents it in the cheapest form (a list of rectangles, one rectangle
// or the whole frame); on a redraw request it draws everything. Without a
// display link it is the display's frame owner (its callback sits at
// priority 0, behind the link's, which answers the requests first). Made
// by the host; belongs to the thread that owns the display.
#pragma once

#include <mediacore/RDisplay.h>
#include <mediacore/RMultiLayer.h>

#include <corelib/MSPoint.h>
#include <corelib/RCallback.h>

class RDisplayLayer : public RMultiLayer {
public:
    explicit RDisplayLayer(RDisplay* display);
    ~RDisplayLayer() override;

    int32_t getCID() const override { return 4130; }

    RDisplay* getDisplay() const { return static_cast<RDisplay*>(display); }
    // Every frame's dirty region is replaced by its bounding rectangle.
    void setWholeRectMode(bool on) { wholeRectMode = on; }
    bool getWholeRectMode() const { return wholeRectMode; }
    // The root coordinates shown at the frame's top-left corner.
    void setScrollPosition(const MSPoint& position) { scroll = position; }
    const MSPoint& getScrollPosition() const { return scroll; }

    // The display's producer callback (priority 0).
    bool cbDisplay(int32_t& result, uint32_t id, RBasic* param, void* user);

    // An empty frame sleeps this long (ms) unless the display says not to.
    static constexpr DWORD kEmptyFrameSleep = 10;

private:
    void drawFrame();
    void drawAll();
    // The walk at the root over `region` (root coordinates, clipped to the
    // visible screen).
    LayerCopyData walkData(RRegion* region, int32_t mode) const;
    // Makes the walk and the region screen-relative and draws them into the
    // frame bitmap.
    void drawInto(RBitmap* frame, LayerCopyData& data, RRegion& region);
    MSRect screenRect() const;
    void sleepIfIdle();

    PRBasic<RDisplay> display;
    PRBasic<RCallback> displayCallback;
    bool wholeRectMode = false;
    MSPoint scroll;
    MSPoint lastScroll;
};
