#include <mediacore/RootMessages.h>

#include <mediacore/FocusNotify.h>
#include <mediacore/RMultiLayer.h>

bool createRootMessage(RLayer* layer, uint32_t id, PRBasic<RBasic> param, int32_t& result)
{
    result = 0;
    RMultiLayer* root = layer ? layer->getRoot() : nullptr;
    if (!root)
        return false;
    return root->getProducer().sendCallback(result, id, param);
}

bool createRootMessage(RLayer* layer, uint32_t id, PRBasic<RBasic> param)
{
    int32_t result = 0;
    return createRootMessage(layer, id, param, result);
}

namespace {

// Handled with a result that is not 0.
bool answered(RLayer* layer, uint32_t id, RBasic* param)
{
    int32_t result = 0;
    return createRootMessage(layer, id, param, result) && result != 0;
}

} // namespace

bool createMessageSetCapture(RLayer* layer, RLayer* capture)
{
    return answered(layer, kMsgSetCapture, new FocusNotify(capture, capture, 0, 0));
}

bool createMessageReleaseCapture(RLayer* layer)
{
    return createRootMessage(layer, kMsgReleaseCapture, nullptr);
}

bool createMessageSetWaitCursor(RLayer* layer)
{
    return answered(layer, kMsgSetWaitCursor, nullptr);
}

bool createMessageReleaseWaitCursor(RLayer* layer)
{
    return answered(layer, kMsgReleaseWaitCursor, nullptr);
}

bool createMessageHideTooltip(RLayer* layer)
{
    return answered(layer, kMsgHideTooltip, nullptr);
}

bool createMessageGetSize(RLayer* layer, MSPoint* size)
{
    PRBasic<DisplaySizeNotify> request(new DisplaySizeNotify);
    request->object = layer;
    const bool handled = createRootMessage(layer, kMsgGetSize, static_cast<DisplaySizeNotify*>(request));
    if (handled && size)
        *size = request->oldSize;
    return handled;
}

bool createMessageShutdown(RLayer* layer, bool quit)
{
    return createRootMessage(layer, kMsgShutdown, new DisplayRequestNotify(layer, quit ? 1 : 0));
}

bool createMessageDoModalLoop(RLayer* layer, PRBasic<RBasic>* result)
{
    PRBasic<DisplayRequestNotify> request(new DisplayRequestNotify(layer));
    const bool handled = createRootMessage(layer, kMsgDoModalLoop, static_cast<DisplayRequestNotify*>(request));
    if (result)
        *result = request->value;
    return handled;
}

bool createMessageExitModalLoop(RLayer* layer, RBasic* value)
{
    return createRootMessage(layer, kMsgExitModalLoop, new DisplayRequestNotify(layer, 0, value));
}

bool createMessageRedrawDisplay(RLayer* layer)
{
    return createRootMessage(layer, kMsgRedrawDisplay, new DisplayRequestNotify(layer));
}

bool createMessageUpdateDisplay(RLayer* layer)
{
    return createRootMessage(layer, kMsgUpdateDisplay, new DisplayRequestNotify(layer));
}

bool createMessageScreenshot(RLayer* layer, PRBasic<RBitmap>* out)
{
    PRBasic<DisplayRequestNotify> request(new DisplayRequestNotify(layer));
    const bool handled = createRootMessage(layer, kMsgScreenshot, static_cast<DisplayRequestNotify*>(request));
    if (out)
        *out = request->bitmap;
    return handled;
}

bool createMessageGetFullscreen(RLayer* layer, bool* out)
{
    PRBasic<DisplayRequestNotify> request(new DisplayRequestNotify(layer, 0));
    const bool handled = createRootMessage(layer, kMsgGetFullscreen, static_cast<DisplayRequestNotify*>(request));
    if (out)
        *out = request->flag != 0;
    return handled;
}

bool createMessageSetFullscreen(RLayer* layer, bool fullscreen)
{
    return createRootMessage(layer, kMsgSetFullscreen, new DisplayRequestNotify(layer, fullscreen ? 1 : 0));
}

bool createMessageGetClipboard(RLayer* layer, PRBasic<ClipboardList>* out)
{
    PRBasic<ClipboardRequestNotify> request(new ClipboardRequestNotify(layer));
    const bool handled = createRootMessage(layer, kMsgGetClipboard, static_cast<ClipboardRequestNotify*>(request));
    if (out)
        *out = request->list;
    return handled;
}

bool createMessageSetClipboard(RLayer* layer, ClipboardList* list)
{
    return createRootMessage(layer, kMsgSetClipboard, new ClipboardRequestNotify(layer, list));
}

bool createMessageClearClipboard(RLayer* layer)
{
    return createRootMessage(layer, kMsgClearClipboard, nullptr);
}

bool createMessageStartDrag(RLayer* layer, PRBasic<Drag2Notify> drag)
{
    return createRootMessage(layer, kMsgStartDrag, static_cast<Drag2Notify*>(drag));
}
