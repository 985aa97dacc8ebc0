// The layer group at the root of the tree, bound to one display: on the
// display's frame request it draws only what changed since the last frame
// and presents it in the cheapest form (a list of rectangles, one rectangle
// or the whole frame); on a redraw request it draws everything. Without a
// display link it is the display's frame owner (its callback sits at
// priority 0, behind the link's, which answers the requests first). Made
// by the host; belongs to the thread that owns the display.
//
// Input (same callback): mouse events are hit-tested from the root (or the
// capture layer) and delivered to the layer hit, with enter and leave sent
// when the layer under the mouse changes and the drag events while a drag
// is active; keys go to the root's own producer except the global keys:
// 0x2107 toggles full screen, 0xC11B and 0xC11A save a screenshot as a chunk
// image and as a BMP (ScreenShot.h), 0x411B prints the screen
// (ScreenPrint.h); 0x0114 logs the mouse position (debug) and goes on to the
// root like any other key.
//
// Tooltips: a move of more than 3 pixels restarts the delay; the due time
// is checked on each time step, which then asks the layer under the mouse
// (0x07000003). Entering a layer while a tooltip is shown, or within 250 ms
// of hiding one, asks the new layer at once (no answer hides the tooltip).
// The tooltip shown is drawn by a ToolTipSprite (ToolTipSprite.h) that the
// root puts at the top of its tree while the tooltip shows; its text and the
// mouse position it was asked at (root coordinates) can be read here. Only
// the answer's text is shown (its bitmap and flag are not used). A button
// press hides it.
#pragma once

#include <mediacore/DisplayNotify.h>
#include <mediacore/RDisplay.h>
#include <mediacore/RMultiLayer.h>
#include <mediacore/ToolTipSprite.h>

#include <corelib/MSPoint.h>
#include <corelib/RCallback.h>

#include <memory>

class RDisplayDDraw;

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

    // Mouse events go to `layer` (and its children) until released; the
    // release re-evaluates enter and leave by a posted move. The root
    // messages 0x0A000005 (a FocusNotify naming a layer of this tree) and
    // 0x0A000006 do the same, answered with result 1.
    void setCapture(RLayer* layer) { capture = layer; }
    void releaseCapture();
    RLayer* getCapture() const { return capture; }
    // Starts a drag carrying `items`; the next button release drops them.
    void beginDrag(DragDataList* items) { dragged = items; }
    bool isDragging() { return dragged && dragged->getSize() > 0; }

    // The tooltip shown, empty when none.
    const MString& getToolTipText() const { return toolTipText; }
    const MSPoint& getToolTipPosition() const { return toolTipPosition; }

    static constexpr int32_t kToolTipDelay = 600;
    static constexpr int32_t kToolTipReask = 250;

    // An empty frame sleeps this long (ms) unless the display says not to.
    static constexpr DWORD kEmptyFrameSleep = 10;

private:
    struct FrameScratch;
    class ScratchLoan;

    void drawFrame();
    void drawAll();
    // The walk at the root over `region` (root coordinates, clipped to the
    // visible screen) in the frame `frame`.
    LayerCopyData walkData(RRegion* region, int32_t mode, FrameStamp* frame) const;
    // Makes the walk and the region screen-relative and draws them into the
    // frame bitmap, finding the region's pieces through `pieces`.
    void drawInto(RBitmap* frame, LayerCopyData& data, RRegion& region, DirtyPieces& pieces);
    MSRect screenRect() const;
    // Tells the root's producer that the frame is drawn, before it is
    // presented.
    void sendPostProcess(DisplayPostProcessNotify* done, FrameStamp& stamp);
    void sleepIfIdle();
    // The root's own producer: the capture requests.
    bool cbThis(int32_t& result, uint32_t id, RBasic* param, void* user);
    // The input half of cbDisplay: false when `id` is no input event.
    bool cbInput(int32_t& result, uint32_t id, RBasic* param);
    bool onMouse(int32_t& result, uint32_t id, MouseNotify* mouse);
    bool onKey(int32_t& result, uint32_t id, RBasic* param);
    // True when `key` is a global key that the root display layer handles.
    bool onGlobalKey(uint16_t key);
    RLayer* hitLayer(MouseNotify* mouse);
    void sendDrop(RLayer* to, uint32_t id);
    // On a time step: asks for the tooltip when its delay ran out.
    void checkToolTipDue();
    // After the layer under the mouse changed.
    void trackToolTip(RLayer* hit);
    void askToolTip(RLayer* layer);
    void showToolTip();
    void hideToolTip();

    PRBasic<RDisplay> display;
    // The display as the DirectDraw display, found once; null for any other.
    RDisplayDDraw* ddraw = nullptr;
    PRBasic<RCallback> displayCallback;
    bool wholeRectMode = false;
    MSPoint scroll;
    MSPoint lastScroll;
    PRBasic<RLayer> capture;
    PRBasic<RLayer> underMouse;
    PRBasic<DragDataList> dragged;
    MSPoint mouse;  // root coordinates
    int32_t toolTipDue = -1;
    int32_t toolTipHidden = -1;
    MSPoint toolTipAnchor;
    MString toolTipText;
    MSPoint toolTipPosition;
    PRBasic<ToolTipSprite> toolTip;
    // The dirty region of a frame and the index of its pieces, kept from
    // frame to frame so that a frame does not allocate them anew.
    std::unique_ptr<FrameScratch> frameScratch;
    bool frameScratchLent = false;
};
