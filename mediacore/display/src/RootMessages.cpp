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

// Sends a request record and hands what the answer left in it to `copyOut`,
// also when nobody answered (out-parameters then take the empty record's);
// without a root nothing is sent and nothing copied.
template <class Request, class CopyOut>
bool ask(RLayer* layer, uint32_t id, Request* made, CopyOut copyOut)
{
    PRBasic<Request> request(made);
    if (!layer || !layer->getRoot())
        return false;
    const bool handled = createRootMessage(layer, id, static_cast<Request*>(request));
    copyOut(*request);
    return handled;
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
    auto* request = new DisplaySizeNotify;
    request->object = layer;
    return ask(layer, kMsgGetSize, request, [&](const DisplaySizeNotify& answer) {
        if (size)
            *size = answer.oldSize;
    });
}

bool createMessageShutdown(RLayer* layer, bool quit)
{
    return createRootMessage(layer, kMsgShutdown, new DisplayRequestNotify(layer, quit ? 1 : 0));
}

bool createMessageDoModalLoop(RLayer* layer, PRBasic<RBasic>* result)
{
    return ask(layer, kMsgDoModalLoop, new DisplayRequestNotify(layer), [&](const DisplayRequestNotify& answer) {
        if (result)
            *result = answer.value;
    });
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
    return ask(layer, kMsgScreenshot, new DisplayRequestNotify(layer), [&](const DisplayRequestNotify& answer) {
        if (out)
            *out = answer.bitmap;
    });
}

bool createMessageGetFullscreen(RLayer* layer, bool* out)
{
    return ask(layer, kMsgGetFullscreen, new DisplayRequestNotify(layer, 0), [&](const DisplayRequestNotify& answer) {
        if (out)
            *out = answer.flag != 0;
    });
}

bool createMessageSetFullscreen(RLayer* layer, bool fullscreen)
{
    return createRootMessage(layer, kMsgSetFullscreen, new DisplayRequestNotify(layer, fullscreen ? 1 : 0));
}

bool createMessageGetClipboard(RLayer* layer, PRBasic<ClipboardList>* out)
{
    return ask(layer, kMsgGetClipboard, new ClipboardRequestNotify(layer), [&](const ClipboardRequestNotify& answer) {
        if (out)
            *out = answer.list;
    });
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
