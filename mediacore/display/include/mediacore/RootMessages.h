// Root messages: requests any layer sends to the root group of its tree,
// where the display behaviours and the root display layer answer them. Each
// function sends synchronously on the root's producer with a result that
// starts at 0; a layer that is null or in no tree gets false and nothing is
// sent. Out-parameters keep what the empty record held when nobody answers.
// Called on the thread that owns the display.
#pragma once

#include <mediacore/ClipboardList.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/RLayer.h>

constexpr uint32_t kMsgSetCapture = 0x0A000005;
constexpr uint32_t kMsgReleaseCapture = 0x0A000006;
constexpr uint32_t kMsgSetWaitCursor = 0x40106C04;
constexpr uint32_t kMsgReleaseWaitCursor = 0x40106C05;
constexpr uint32_t kMsgHideTooltip = 0x40106C06;
constexpr uint32_t kMsgShutdown = 0x06107600;
constexpr uint32_t kMsgGetSize = 0x06107601;
constexpr uint32_t kMsgRedrawDisplay = 0x06107602;
constexpr uint32_t kMsgUpdateDisplay = 0x06107603;
constexpr uint32_t kMsgScreenshot = 0x06107604;
constexpr uint32_t kMsgDoModalLoop = 0x06107607;
constexpr uint32_t kMsgExitModalLoop = 0x06107608;
constexpr uint32_t kMsgGetFullscreen = 0x06107800;
constexpr uint32_t kMsgSetFullscreen = 0x06107801;
constexpr uint32_t kMsgHasClipboardData = 0x40107200;
constexpr uint32_t kMsgGetClipboard = 0x40107201;
constexpr uint32_t kMsgSetClipboard = 0x40107202;
constexpr uint32_t kMsgClearClipboard = 0x40107203;
constexpr uint32_t kMsgStartDrag = 0x40107400;

// A display request: a flag (close, full screen), the screenshot answer and
// a value (modal result, exit value).
class DisplayRequestNotify : public RBasic {
public:
    DisplayRequestNotify() = default;
    explicit DisplayRequestNotify(RLayer* from, int32_t f = 0, RBasic* v = nullptr)
        : sender(from), flag(f), value(v)
    {
    }
    RLayer* sender = nullptr;
    int32_t flag = 0;
    PRBasic<RBitmap> bitmap;
    PRBasic<RBasic> value;
};

class ClipboardRequestNotify : public RBasic {
public:
    ClipboardRequestNotify() = default;
    explicit ClipboardRequestNotify(RLayer* from, ClipboardList* l = nullptr) : sender(from), list(l) {}
    RLayer* sender = nullptr;
    PRBasic<ClipboardList> list;
};

// True when handled and the result is not 0.
bool createMessageSetCapture(RLayer* layer, RLayer* capture);
bool createMessageReleaseCapture(RLayer* layer);
bool createMessageSetWaitCursor(RLayer* layer);
bool createMessageReleaseWaitCursor(RLayer* layer);
bool createMessageHideTooltip(RLayer* layer);
// The rest answer whether the request was handled.
bool createMessageGetSize(RLayer* layer, MSPoint* size);
bool createMessageShutdown(RLayer* layer, bool quit);
bool createMessageDoModalLoop(RLayer* layer, PRBasic<RBasic>* result);
bool createMessageExitModalLoop(RLayer* layer, RBasic* value);
bool createMessageRedrawDisplay(RLayer* layer);
bool createMessageUpdateDisplay(RLayer* layer);
bool createMessageScreenshot(RLayer* layer, PRBasic<RBitmap>* out);
bool createMessageGetFullscreen(RLayer* layer, bool* out);
bool createMessageSetFullscreen(RLayer* layer, bool fullscreen);
bool createMessageGetClipboard(RLayer* layer, PRBasic<ClipboardList>* out);
bool createMessageSetClipboard(RLayer* layer, ClipboardList* list);
bool createMessageClearClipboard(RLayer* layer);
bool createMessageStartDrag(RLayer* layer, PRBasic<Drag2Notify> drag);
bool createRootMessage(RLayer* layer, uint32_t id, PRBasic<RBasic> param);
// As createRootMessage, handing back the result.
bool createRootMessage(RLayer* layer, uint32_t id, PRBasic<RBasic> param, int32_t& result);
