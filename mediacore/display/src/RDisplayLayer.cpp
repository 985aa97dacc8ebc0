/*
 * Draws a tree of layers onto a display and passes the display's messages on to it. cbDisplay
 * starts a frame as drawFrame, for changes, or drawAll, for the whole screen. Both run the same
 * walks over the tree in a fixed order: precopy collects the dirty region in layer coordinates,
 * copy paints it in screen coordinates, and postcopy settles the layers' state once the frame has
 * been handed over for showing. One LayerCopyData carries offsets, region and stamp through all
 * three.
 */
#include <mediacore/RDisplayLayer.h>

#include "DirtyPieces.h"
#include "FramePresent.h"

#include <mediacore/DisplayNotify.h>
#include <mediacore/RDisplayDDraw.h>

#include <platform/Clock.h>

namespace {

constexpr uint32_t kMsgPostProcess = 0x40100802;

// The only frame format RBitmap::shift moves.
constexpr uint16_t kShiftableFormat = 6;

bool forwardedToRoot(uint32_t id)
{
    return id == kMsgDisplayFullscreen || id == kMsgTime || id == kMsgMouseWheel || id == kMsgKeyStateDown
           || id == kMsgKeyStateUp;
}

}  // namespace

struct RDisplayLayer::FrameScratch {
    RRegion region;
    DirtyPieces pieces;
    // The last frame's post-process notice, used again while no listener
    // kept it.
    PRBasic<DisplayPostProcessNotify> done;

    DisplayPostProcessNotify* notice(RBasic* from, RBitmap* frame, RRegion* drawn, const MSRect& bounds)
    {
        // A count of 1 is done's own hold. If a listener holds the notice too, writing into it
        // would change what that listener kept.
        if (done && done->refCount() == 1)
            *done = DisplayPostProcessNotify(from, frame, drawn, bounds);
        else
            done = new DisplayPostProcessNotify(from, frame, drawn, bounds);
        return done;
    }
};

// The layer lends its frame scratch to one frame at a time; a frame drawn
// while another is drawn gets its own.
class RDisplayLayer::ScratchLoan {
public:
    // borrowed is settled before the flag is set: the outer frame finds it clear and takes the
    // layer's scratch, a nested one finds it set and makes its own. Only the borrower clears the
    // flag, or the end of the nested frame would offer the scratch while the outer one still uses
    // it.
    explicit ScratchLoan(RDisplayLayer& layer) : layer(layer), borrowed(!layer.frameScratchLent)
    {
        std::unique_ptr<FrameScratch>& lent = borrowed ? layer.frameScratch : own;
        if (!lent)
            lent = std::make_unique<FrameScratch>();
        scratch = lent.get();
        layer.frameScratchLent = true;
    }
    ScratchLoan(const ScratchLoan&) = delete;
    ScratchLoan& operator=(const ScratchLoan&) = delete;
    ~ScratchLoan()
    {
        if (borrowed)
            layer.frameScratchLent = false;
    }

    FrameScratch& get() const { return *scratch; }

private:
    RDisplayLayer& layer;
    bool borrowed;
    std::unique_ptr<FrameScratch> own;
    FrameScratch* scratch = nullptr;
};

RDisplayLayer::RDisplayLayer(RDisplay* bound) : display(bound), ddraw(dynamic_cast<RDisplayDDraw*>(bound))
{
    getProducer().addCallback(RMemberCallback<RDisplayLayer>::create(this, &RDisplayLayer::cbThis, nullptr, 0, 0, -1));
    if (display) {
        displayCallback = RMemberCallback<RDisplayLayer>::create(this, &RDisplayLayer::cbDisplay, nullptr, 0, 0, -1);
        display->producer.addCallback(displayCallback);
    }
}

RDisplayLayer::~RDisplayLayer()
{
    if (displayCallback)
        displayCallback->remove();
}

bool RDisplayLayer::cbDisplay(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgDisplayDraw) {
        if (!display->redrawPending())
            drawFrame();
        result = 0;
        return true;
    }
    if (id == kMsgDisplayRedraw) {
        drawAll();
        result = 0;
        return true;
    }
    if (id == kMsgTime)
        checkToolTipDue();
    if (forwardedToRoot(id))
        return getProducer().sendCallback(result, id, param);
    return cbInput(result, id, param);
}

// The visible part in layer coordinates: with scroll (100, 50) on a 640 x 480 display it is (100,
// 50) to (740, 530).
MSRect RDisplayLayer::screenRect() const
{
    return MSRect(scroll.x, scroll.y, scroll.x + display->getW(), scroll.y + display->getH());
}

LayerCopyData RDisplayLayer::walkData(RRegion* region, int32_t mode, FrameStamp* frame) const
{
    LayerCopyData data;
    data.frame = frame;
    data.dirty = region;
    data.mode = mode;
    data.offset = getOffset();
    data.lastOffset = getLastOffset();
    return data;
}

// Turns layer coordinates into screen coordinates by taking the scroll off the offsets and the
// region alike: with scroll (100, 50), a layer at (120, 60) is painted at (20, 10). The clipping
// rectangle goes first because it was set in layer coordinates and would not fit the moved region.
void RDisplayLayer::drawInto(RBitmap* frame, LayerCopyData& data, RRegion& region, DirtyPieces& pieces)
{
    data.target = frame;
    data.surface = frameSurface(ddraw);
    data.offset -= scroll;
    data.lastOffset -= scroll;
    region.clearClippingRect();
    if (scroll.x != 0 || scroll.y != 0) {
        region.move(MSPoint(-scroll.x, -scroll.y));
        // What the precopy added is elsewhere now.
        pieces.breakWalk();
    }
    pieces.make(region);
    data.pieces = &pieces;
    copy(&data);
    data.pieces = nullptr;
}

void RDisplayLayer::drawFrame()
{
    // Scrolling from x 0 to 10 gives delta.x = -10: the old pixels shift left by 10 and the
    // rightmost 10 columns are uncovered. On a 640 wide display that strip runs from x 640 to 650
    // in layer coordinates.
    const MSPoint delta(lastScroll.x - scroll.x, lastScroll.y - scroll.y);
    const bool scrolled = delta.x != 0 || delta.y != 0;
    const MSRect screen = screenRect();
    const ScratchLoan loan(*this);
    RRegion& region = loan.get().region;
    DirtyPieces& pieces = loan.get().pieces;
    region.clear();
    region.setClippingRect(screen);
    // Until the region is moved, it only grows by adds and by being set to
    // one rectangle.
    pieces.beginWalk(region, screen);
    FrameStamp stamp;
    LayerCopyData data = walkData(&region, kCollectChanges, &stamp);
    data.pieces = &pieces;
    precopy(&data);

    // The strips that scrolling uncovers, each across the whole screen.
    if (delta.x < 0)
        region.add(MSRect(screen.x2 + delta.x, screen.y1, screen.x2, screen.y2));
    else if (delta.x > 0)
        region.add(MSRect(screen.x1, screen.y1, screen.x1 + delta.x, screen.y2));
    if (delta.y < 0)
        region.add(MSRect(screen.x1, screen.y2 + delta.y, screen.x2, screen.y2));
    else if (delta.y > 0)
        region.add(MSRect(screen.x1, screen.y1, screen.x2, screen.y1 + delta.y));
    if (wholeRectMode && !region.isEmpty())
        region.set(region.getBoundingRect());

    MSRect bounds;
    {
        DisplayFrame frame(*display);
        if (frame) {
            // The old pixels are moved before anything is drawn; shifting later would carry the
            // new pieces along.
            if (scrolled) {
                // A frame the shift cannot move is drawn whole rather than
                // shown with stale pixels.
                if (frame.bitmap()->getFormat().stdGfxFormat == kShiftableFormat)
                    frame.bitmap()->shift(delta);
                else
                    region.set(screen);
            }
            drawInto(frame.bitmap(), data, region, pieces);
            double fill = 0.0;
            bounds = region.getBoundingRectEx(fill);
            sendPostProcess(loan.get().notice(this, frame.bitmap(), &region, bounds), stamp);
            // After a scroll every pixel may have moved, so presenting the dirty region alone
            // would not do.
            if (scrolled)
                frame.present();
            else
                presentRegion(frame, region, bounds, fill);
            // Reached with a drawn frame only: without one the layers keep their last drawn state
            // and the next precopy finds the same changes again.
            postcopy(&data);
        }
    }
    if (bounds.isEmpty())
        sleepIfIdle();
    lastScroll = scroll;
}

void RDisplayLayer::drawAll()
{
    const MSRect screen = screenRect();
    RRegion region(screen);
    FrameStamp stamp;
    // The region already is the whole screen, which is why an image sprite adds no rectangles to
    // it in kCollectAll mode.
    LayerCopyData data = walkData(&region, kCollectAll, &stamp);
    precopy(&data);
    {
        DisplayFrame frame(*display);
        if (frame) {
            DirtyPieces pieces;
            drawInto(frame.bitmap(), data, region, pieces);
            PRBasic<DisplayPostProcessNotify> done(
                new DisplayPostProcessNotify(this, frame.bitmap(), &region, MSRect(MSPoint(0, 0), frame.bitmap()->getBitmapSize())));
            sendPostProcess(done, stamp);
            frame.present();
            postcopy(&data);
        }
    }
    lastScroll = scroll;
}

void RDisplayLayer::sendPostProcess(DisplayPostProcessNotify* done, FrameStamp& stamp)
{
    int32_t ignored = 0;
    getProducer().sendCallback(ignored, kMsgPostProcess, done);
    // A callback of the game's may have changed layers before the postcopy.
    if (!ownHandlersIdle())
        stamp.renew();
}

void RDisplayLayer::sleepIfIdle()
{
    if (ddraw == nullptr || !ddraw->getNoSleep())
        Sleep(kEmptyFrameSleep);
}
