// Reads arbitrary text as a tool button's block (RButton::init) and as a
// shortcut (parseKeyString), then walks the button through its phases.
// Bad text gives a button with defaults, never a crash or a read past the
// text.

#include "support/QuietDevices.h"

#include <mediacore/ButtonKeys.h>
#include <mediacore/ControlMessages.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/RButton.h>

#include <appshell/MyWinNotify.h>
#include <platform/Clock.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void send(RLayer& layer, uint32_t id, RBasic* param)
{
    PRBasic<RBasic> held(param);
    int32_t result = 0;
    layer.getProducer().sendCallback(result, id, param);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    useQuietDevices();
    if (size > (1u << 16))
        return 0;
    // A copy of exactly `size` bytes, so reading past the text is caught.
    std::vector<char> bytes(data, data + size);
    const MCString text(bytes.data(), static_cast<int32_t>(size));

    parseKeyString(text);

    PRBasic<RButton> button = new RButton;
    button->init(text);
    if (button->getMode() < RButton::kMomentary || button->getMode() > RButton::kManual)
        std::abort();
    for (uint32_t id : {kMsgMouseEnter, kMsgLButtonDown, kMsgMouseLeave, kMsgLButtonDown})
        send(*button, id, new MouseNotify(button, 0, 0, 0, 0));
    button->setEnable(false);
    button->setEnable(true);
    platform::advanceClock(501);
    const auto now = static_cast<int32_t>(GetTickCount());
    send(*button, kMsgTime, new TimeNotify(nullptr, now, now));
    return 0;
}
