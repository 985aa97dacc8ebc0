// Builds a tool bar from an arbitrary tool list text and selection, then
// steps it, activates and presses every tool, asks every button the click
// query and removes tools. Bad text gives fewer or no tools, never a crash,
// a read past the text or an endless step loop.
//
// Input: one byte of options (bits 0-1 the extras: none, Lamp and Lolli,
// Lamp, Lamp at a given place; bit 2 the "POP" mode), then the tool list
// text up to the first NUL, then the selection text.

#include "support/QuietDevices.h"

#include <mediacore/ControlMessages.h>
#include <mediacore/DisplayNotify.h>
#include <mediacore/ToolLayer.h>

#include <appshell/MyWinNotify.h>
#include <platform/Clock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

int32_t send(RLayer& layer, uint32_t id, RBasic* param)
{
    PRBasic<RBasic> held(param);
    int32_t result = 0;
    layer.getProducer().sendCallback(result, id, param);
    return result;
}

std::vector<Werkzeug*> toolsOf(ToolLayer& bar)
{
    std::vector<Werkzeug*> out;
    RDListIterator<Werkzeug> it(&bar.getTools());
    for (Werkzeug* t = it.goFirst(); t; t = it.goNext())
        out.push_back(t);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    useQuietDevices();
    if (size < 1 || size > (1u << 14))
        return 0;
    const uint8_t options = data[0];
    // Copies of exactly their sizes, so reading past either text is caught.
    const auto* text = reinterpret_cast<const char*>(data + 1);
    const size_t rest = size - 1;
    const size_t cut = std::find(text, text + rest, '\0') - text;
    std::vector<char> list(text, text + cut);
    std::vector<char> selection(text + std::min(cut + 1, rest), text + rest);
    const MCString listText(list.data(), static_cast<int32_t>(list.size()));
    const MCString selectionText(selection.data(), static_cast<int32_t>(selection.size()));

    static constexpr ToolLayer::Extra kLampAndLolli[] = {{"Lamp", MSPoint(60, 440)}, {"Lolli", MSPoint(50, 360)}};
    static constexpr ToolLayer::Extra kLampElsewhere[] = {{"Lamp", MSPoint(-5, 7)}};
    const std::span<const ToolLayer::Extra> extras[] = {
        {}, kLampAndLolli, std::span<const ToolLayer::Extra>(kLampAndLolli, 1), kLampElsewhere};

    PRBasic<ToolLayer> bar = new ToolLayer;
    if (options & 4)
        bar->initTools(MCString(""), false, MString("POP"));
    bar->buildTools(listText, selectionText, extras[options & 3]);

    for (int32_t steps : {1, -1, 2, 7, -2147483647 - 1, 2147483647})
        bar->scrollTools(steps);
    for (int32_t notches : {-1, -1, -1, 5, -2147483647 - 1, 2147483647})
        send(*bar, kMsgMouseWheel, new WheelNotify(nullptr, notches));
    send(*bar, kMsgRButtonDown, new MouseNotify(bar, 0, 0, 0, 0));
    send(*bar, kMsgHitTest, new MouseNotify(nullptr, int32_t(kMsgRButtonDown), 0, 0, 0));

    for (Werkzeug* tool : toolsOf(*bar)) {
        RButton* button = tool->getButton();
        send(*button, kMsgClickQuery, nullptr);
        send(*button, kMsgMouseEnter, nullptr);
        send(*button, kMsgLButtonDown, new MouseNotify(button, 0, 0, 0, 0));
        send(*button, kMsgClickQuery, nullptr);
        send(*button, kMsgMouseLeave, nullptr);
        bar->activateTool(tool);
        bar->findTool(tool->name);
    }
    platform::advanceClock(600);
    const auto now = static_cast<int32_t>(GetTickCount());
    send(*bar, kMsgTime, new TimeNotify(nullptr, now, now));
    if (Werkzeug* first = bar->getTools().getFirst())
        bar->removeTool(first->name);
    bar->scrollTools(3);
    bar->removeAllTools();
    return 0;
}
