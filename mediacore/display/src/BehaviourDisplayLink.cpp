/*
 * Ties a root layer, a display and a window together: it answers requests about them, paints the
 * layers into display frames and hands input on to the chain. Both ways of painting take the root
 * through precopy, copy and postcopy with one LayerCopyData. drawFrame lets precopy gather the
 * changed region and presents that, while drawAll starts from the full display rectangle and
 * presents the whole frame.
 */
#include <mediacore/BehaviourDisplayLink.h>

#include "DirtyPieces.h"
#include "FramePresent.h"

#include <mediacore/RootMessages.h>

#include <platform/CWnd.h>
#include <platform/MessageQueue.h>
#include <platform/Messages.h>

void BehaviourDisplayLink::behaviourObjectChanged()
{
    root = dynamic_cast<RLayer*>(getBehaviourObject());
}

void BehaviourDisplayLink::behaviourObject2Changed()
{
    display = dynamic_cast<RDisplay*>(getBehaviourObject2());
}

void BehaviourDisplayLink::behaviourObject3Changed()
{
    window = dynamic_cast<int_MyWin*>(getBehaviourObject3());
}

bool BehaviourDisplayLink::cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // answerRequest returns false just for ids it does not know, so the base class never sees a
    // request that was answered here.
    if (answerRequest(result, id, param))
        return true;
    return BehaviourLink2::cbBehaviourA(result, id, param, user);
}

bool BehaviourDisplayLink::answerRequest(int32_t& result, uint32_t id, RBasic* param)
{
    switch (id) {
    case kMsgShutdown: {
        auto* request = dynamic_cast<DisplayRequestNotify*>(param);
        const bool quit = request != nullptr && request->flag != 0;
        CWnd* wnd = window != nullptr ? window->getWindow() : nullptr;
        // Without the quit flag the window gets WM_CLOSE and its own procedure decides what
        // follows. With the flag, or with no window to ask, WM_QUIT goes to the queue of the
        // calling thread.
        if (!quit && wnd != nullptr && wnd->GetSafeHwnd() != nullptr)
            PostMessage(wnd->GetSafeHwnd(), WM_CLOSE, 0, 0);
        else
            PostQuitMessage(0);
        break;
    }
    case kMsgGetSize:
        // With no display the sizes in the notice stay as the sender set them, though the request
        // still counts as answered.
        if (auto* size = dynamic_cast<DisplaySizeNotify*>(param); size != nullptr && display != nullptr) {
            const MSPoint now(display->getW(), display->getH());
            size->oldSize = now;
            size->newSize = now;
            size->size3 = now;
        }
        break;
    case kMsgRedrawDisplay:
        if (display != nullptr)
            display->redraw();
        break;
    case kMsgScreenshot:
        if (auto* request = dynamic_cast<DisplayRequestNotify*>(param);
            request != nullptr && display != nullptr && root != nullptr) {
            // The picture is rendered afresh from the root layer, not read back from the display.
            // Format and size are set before createMem so that the memory is made to fit them.
            PRBasic<RBitmap> shot(new RBitmap);
            GfxFormat format;
            format.setStdGfxFormat(6);
            shot->setFormat(format);
            shot->setBaseSize(MSPoint(display->getW(), display->getH()));
            shot->createMem();
            root->renderToBitmap(MSRect(0, 0, display->getW(), display->getH()), shot, MSPoint(0, 0), false);
            request->bitmap = shot;
        }
        break;
    default:
        return false;
    }
    result = 0;
    return true;
}

bool BehaviourDisplayLink::cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // This test is what allows drawFrame, drawAll and walkData to use root and display without
    // checking them. If either is null, the two draw messages end up in the base class.
    if (root != nullptr && display != nullptr) {
        if (id == kMsgDisplayDraw) {
            drawFrame();
            result = 0;
            return true;
        }
        if (id == kMsgDisplayRedraw) {
            drawAll();
            result = 0;
            return true;
        }
    }
    // Input and time go along the chain instead of to the base class, and the chain's answer is
    // returned as it is.
    if (isButtonOrWheel(id) || id == kMsgMouseMove || isKey(id) || id == kMsgTime)
        return sendChainCallback(result, id, param, kChainOthers);
    return BehaviourLink2::cbBehaviour2A(result, id, param, user);
}

// The result keeps a plain pointer to the region, so the region must outlive the walk. Both
// callers hold it in a local variable until drawWalk has returned.
LayerCopyData BehaviourDisplayLink::walkData(RRegion* region, int32_t mode) const
{
    LayerCopyData data;
    data.dirty = region;
    data.mode = mode;
    data.offset = root->getOffset();
    data.lastOffset = root->getLastOffset();
    return data;
}

template <class Present>
void BehaviourDisplayLink::drawWalk(LayerCopyData& data, Present present)
{
    DisplayFrame frame(*display);
    if (!frame)
        return;
    data.target = frame.bitmap();
    if (drawsThroughSurface())
        data.surface = frameSurface(*display);
    // The pieces are cut from the region as precopy left it, so precopy has to come first. The
    // pointer to this local object is cleared after copy, and postcopy does not get to see it.
    const DirtyPieces pieces(*data.dirty);
    data.pieces = &pieces;
    root->copy(&data);
    data.pieces = nullptr;
    present(frame);
    root->postcopy(&data);
}

void BehaviourDisplayLink::drawFrame()
{
    // While a full redraw is pending, the partial frame is skipped along with its begin and end
    // notices.
    if (display->redrawPending())
        return;
    sendToChain(kMsgFrameBegins);
    RRegion region;
    // The clip keeps the collected changes inside the display, for example within 0, 0 to 640,
    // 480.
    region.setClippingRect(MSRect(0, 0, display->getW(), display->getH()));
    LayerCopyData data = walkData(&region, kCollectChanges);
    root->precopy(&data);
    drawWalk(data, [&region](DisplayFrame& frame) {
        double fill = 0.0;
        const MSRect bounds = region.getBoundingRectEx(fill);
        presentRegion(frame, region, bounds, fill);
    });
    sendToChain(kMsgFrameEnds);
}

void BehaviourDisplayLink::drawAll()
{
    sendToChain(kMsgFrameBegins);
    RRegion region(MSRect(0, 0, display->getW(), display->getH()));
    LayerCopyData data = walkData(&region, kCollectAll);
    root->precopy(&data);
    drawWalk(data, [](DisplayFrame& frame) { frame.present(); });
    sendToChain(kMsgFrameEnds);
}

void BehaviourDisplayLink::sendToChain(uint32_t id)
{
    int32_t result = 0;
    sendChainCallback(result, id, nullptr, kChainOthers);
}
