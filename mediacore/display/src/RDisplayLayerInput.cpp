/*
 * Turns the display's mouse and key messages into events for single layers. A mouse message goes
 * through onMouse, which asks hitLayer for the layer under the pointer or the captured one, sends
 * leave and enter when a move changes that layer, and then delivers the message with any drag
 * notices. mouse, underMouse, capture and dragged carry the state from one message to the next,
 * and the tool tip is timed beside them. Key presses are offered to onGlobalKey first; what it
 * does not use up goes to this layer's own callbacks.
 */
#include <mediacore/RDisplayLayer.h>

#include <mediacore/FocusNotify.h>
#include <mediacore/RDisplayDDraw.h>
#include <mediacore/RootMessages.h>
#include <mediacore/ScreenPrint.h>
#include <mediacore/ScreenShot.h>

#include <platform/Clock.h>

#include <cstdlib>

namespace {

constexpr uint32_t kMsgEnter = 0x01000001;
constexpr uint32_t kMsgLeave = 0x01000002;
constexpr uint32_t kMsgLayerDragEnter = 0x40102205;
constexpr uint32_t kMsgLayerDragLeave = 0x40102206;
constexpr uint32_t kMsgLayerDragOver = 0x40102207;
constexpr uint32_t kMsgLayerDrop = 0x40102208;
constexpr uint32_t kMsgToolTip = 0x07000003;
constexpr int32_t kToolTipSlack = 3;

// Passed to the root like the key press and release.
constexpr uint32_t kMsgKeyFirst = 0x03000000;
constexpr uint16_t kKeyToggleFullscreen = 0x2107;
constexpr uint16_t kKeyScreenShotChunk = 0xC11B;
constexpr uint16_t kKeyScreenShotBmp = 0xC11A;
constexpr uint16_t kKeyPrintScreen = 0x411B;
constexpr uint16_t kKeyMousePosition = 0x0114;

bool isMouseEvent(uint32_t id)
{
    return id == kMsgMouseMove || id == kMsgLButtonDown || id == kMsgLButtonUp || id == kMsgRButtonDown
           || id == kMsgRButtonUp || id == kMsgLButtonDblClk || id == kMsgRButtonDblClk;
}

bool isButtonRelease(uint32_t id)
{
    return id == kMsgLButtonUp || id == kMsgRButtonUp;
}

int32_t now()
{
    return static_cast<int32_t>(GetTickCount());
}

}  // namespace

// toolTipDue is -1 while no question is waiting. It is cleared before asking, so one wait leads to
// one question; with no layer under the pointer it stays set and is looked at again on the next
// time message.
void RDisplayLayer::checkToolTipDue()
{
    if (toolTipDue != -1 && now() - toolTipDue >= 0 && underMouse) {
        toolTipDue = -1;
        askToolTip(underMouse);
    }
}

bool RDisplayLayer::cbThis(int32_t& result, uint32_t id, RBasic* param, void*)
{
    if (id == kMsgSetCapture) {
        auto* request = dynamic_cast<FocusNotify*>(param);
        auto* layer = request ? dynamic_cast<RLayer*>(request->object) : nullptr;
        if (!layer || layer->getRoot() != this)
            return false;
        setCapture(layer);
        result = 1;
        return true;
    }
    if (id == kMsgReleaseCapture) {
        releaseCapture();
        result = 1;
        return true;
    }
    return false;
}

bool RDisplayLayer::cbInput(int32_t& result, uint32_t id, RBasic* param)
{
    if (isMouseEvent(id) && param)
        return onMouse(result, id, static_cast<MouseNotify*>(param));
    if (id == kMsgKeyFirst || id == kMsgKeyDown || id == kMsgKeyUp)
        return onKey(result, id, param);
    return false;
}

void RDisplayLayer::releaseCapture()
{
    // With the capture gone, the pointer may be over another layer. The posted move makes onMouse
    // find it and send leave and enter; onMouse takes the offset off again, which is why it is
    // added here.
    capture = nullptr;
    const MSPoint offset = getOffset();
    display->producer.postCallback(kMsgMouseMove,
                                   new MouseNotify(this, 0, 0, mouse.x + offset.x, mouse.y + offset.y));
}

// Rewrites the notification's coordinates on the way: relative to the captured layer, or to this
// one. With offset (10, 20), a message at (110, 70) is tested at (100, 50). A captured layer is
// asked alone, and if it reports no hit the result is null even when another layer is there.
RLayer* RDisplayLayer::hitLayer(MouseNotify* m)
{
    int32_t hit = 0;
    if (capture) {
        const MSPoint at = capture->getAbsoluteOffset();
        m->x -= at.x;
        m->y -= at.y;
        if (!capture->getProducer().sendCallback(hit, kMsgHitTest, m))
            hit = 0;
    } else {
        const MSPoint offset = getOffset();
        m->x -= offset.x;
        m->y -= offset.y;
        if (!getProducer().sendCallback(hit, kMsgHitTest, m))
            hit = 0;
    }
    return hit != 0 ? dynamic_cast<RLayer*>(static_cast<RBasic*>(m->object)) : nullptr;
}

void RDisplayLayer::sendDrop(RLayer* to, uint32_t id)
{
    PRBasic<Drop2Notify> drop(new Drop2Notify(this, mouse.x, mouse.y, dragged, MCString(""), nullptr));
    int32_t ignored = 0;
    to->getProducer().sendCallback(ignored, id, drop);
}

bool RDisplayLayer::onMouse(int32_t& result, uint32_t id, MouseNotify* m)
{
    const MSPoint offset = getOffset();
    mouse = MSPoint(m->x - offset.x, m->y - offset.y);
    const bool move = id == kMsgMouseMove;

    if (move) {
        // The distance is |dx| + |dy|: a move by (2, 1) makes 3 and counts as resting, while (2,
        // 2) makes 4, which restarts a waiting delay and moves the anchor.
        if (std::abs(mouse.x - toolTipAnchor.x) + std::abs(mouse.y - toolTipAnchor.y) > kToolTipSlack) {
            if (toolTipDue != -1)
                toolTipDue = now() + kToolTipDelay;
            toolTipAnchor = mouse;
        }
    } else {
        toolTipDue = -1;
        if (toolTipText.strLen() > 0) {
            toolTipHidden = -1;
            hideToolTip();
        }
    }

    m->sender = this;
    m->event = static_cast<int32_t>(id);
    // The notification stays alive across the callbacks below.
    PRBasic<MouseNotify> held(m);
    PRBasic<RLayer> hit(hitLayer(m));

    const bool entered = move && hit != underMouse;
    if (entered) {
        // underMouse is replaced before the callbacks run, so a handler that leads back here
        // already sees the new layer; old keeps the layer that was left alive until its messages
        // are sent.
        PRBasic<RLayer> old = underMouse;
        underMouse = hit;
        int32_t ignored = 0;
        if (old) {
            PRBasic<MouseOverNotify> leave(new MouseOverNotify(old, hit));
            old->getProducer().sendCallback(ignored, kMsgLeave, leave);
            if (isDragging())
                sendDrop(old, kMsgLayerDragLeave);
        }
        if (hit) {
            PRBasic<MouseOverNotify> enter(new MouseOverNotify(hit, old));
            hit->getProducer().sendCallback(ignored, kMsgEnter, enter);
            if (isDragging())
                sendDrop(hit, kMsgLayerDragEnter);
        }
    }

    if (entered)
        trackToolTip(hit);
    if (!hit)
        return false;
    m->sender = hit;
    m->event = 0;
    // The drop goes out before the release itself, and dragged is cleared after it because
    // sendDrop reads dragged.
    if (isButtonRelease(id) && isDragging()) {
        sendDrop(hit, kMsgLayerDrop);
        dragged = nullptr;
    }
    const bool handled = hit->getProducer().sendCallback(result, id, m);
    // Asked afresh, since the handler just called may have started or ended a drag.
    if (move && isDragging())
        sendDrop(hit, kMsgLayerDragOver);
    return handled;
}

void RDisplayLayer::trackToolTip(RLayer* hit)
{
    // While a tip is showing, or was until a moment ago, the next layer is asked at once, so tips
    // follow the pointer without a new wait.
    const bool recentlyHidden = toolTipHidden != -1 && now() - toolTipHidden < kToolTipReask;
    if (toolTipText.strLen() > 0 || recentlyHidden)
        askToolTip(hit);
    else
        toolTipDue = now() + kToolTipDelay;
}

void RDisplayLayer::askToolTip(RLayer* layer)
{
    PRBasic<ToolTipNotify> ask(new ToolTipNotify(this, MCString(""), nullptr, 0));
    int32_t ignored = 0;
    if (layer)
        layer->getProducer().sendCallback(ignored, kMsgToolTip, ask);
    if (ask->text.strLen() > 0) {
        toolTipDue = -1;
        toolTipHidden = -1;
        toolTipText = ask->text;
        toolTipPosition = mouse;
        showToolTip();
    } else if (toolTipText.strLen() > 0) {
        toolTipHidden = now();
        hideToolTip();
    }
}

void RDisplayLayer::showToolTip()
{
    if (!toolTip)
        toolTip = new ToolTipSprite;
    toolTip->show(toolTipText, toolTipPosition, screenRect());
    if (toolTip->getRoot() != this)
        addLayer(toolTip);
}

void RDisplayLayer::hideToolTip()
{
    // The text also tells whether a tip is showing, so it is emptied even though the sprite is
    // kept for the next tip.
    toolTipText = MCString("");
    if (toolTip && toolTip->getRoot() == this)
        removeLayer(toolTip);
}

bool RDisplayLayer::onKey(int32_t& result, uint32_t id, RBasic* param)
{
    if (id == kMsgKeyDown && param && onGlobalKey(static_cast<KeyNotify*>(param)->code)) {
        result = 0;
        return true;
    }
    return getProducer().sendCallback(result, id, param);
}

bool RDisplayLayer::onGlobalKey(uint16_t key)
{
    switch (key) {
    case kKeyToggleFullscreen:
        if (auto* ddraw = dynamic_cast<RDisplayDDraw*>(static_cast<RDisplay*>(display)))
            ddraw->setFullscreen(!ddraw->isFullscreen());
        return true;
    case kKeyScreenShotChunk:
        saveScreenShot(display, ScreenShotFormat::Chunk);
        return true;
    case kKeyScreenShotBmp:
        saveScreenShot(display, ScreenShotFormat::Bmp);
        return true;
    case kKeyPrintScreen:
        printScreen(display);
        return true;
    case kKeyMousePosition:
        // Logs and lets the key go on to the listeners, unlike the keys above.
        DMSG("(RDisplayLayer::onGlobalKey) Mouse position %d %d\n", mouse.x, mouse.y);
        return false;
    default:
        return false;
    }
}
