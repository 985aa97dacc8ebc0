/*
 * Keeps a set of tools, each with a button in this layer, and at most one of them active. The init
 * calls read the tool list file, then buildTools creates the tools a selection names and activates
 * the first. Tool changes by click, right press or wheel go through activateTool(Werkzeug*), which
 * sets the buttons and the cursor and then sends kMsgToolChanged. While the active tool has the id
 * kDescriptionToolId, a click on another tool plays its description instead. createTool looks
 * names up in toolList, so the list must be filled first.
 */
#include <mediacore/ToolLayer.h>

#include "ToolText.h"

#include <mediacore/ControlMessages.h>

#include <appshell/MyWinNotify.h>
#include <corelib/ParseBlocks.h>
#include <corelib/RCallback.h>

#include <vector>

namespace {

constexpr char kToolListFile[] = "Common\\Tools\\ToolList.txt";
constexpr char kToolType[] = "Werkzeug";
constexpr char kNoToolCursor[] = "Common\\Cursor\\CursorArrow.ani";
constexpr ToolLayer::Extra kLampAndLolli[] = {{"Lamp", MSPoint(60, 440)}, {"Lolli", MSPoint(50, 360)}};
constexpr int32_t kNotchesPerTool = 3;

} // namespace

ToolLayer::ToolLayer() : sound(new SoundObj)
{
    getProducer().addCallback(RMemberCallback<ToolLayer>::create(this, &ToolLayer::cbThis, nullptr, 0, 0, -1));
}

ToolLayer::~ToolLayer()
{
    // A tool's destructor takes its button out of the parent layer, so the list is emptied here
    // while this layer is still whole.
    active = nullptr;
    tools.removeAll();
    sound->stop(true);
}

void ToolLayer::readToolList()
{
    // A failed read leaves an empty list that still counts as read: addTool does not try again,
    // and createTool finds no names.
    if (!toolList.readFile(MCString(kToolListFile)))
        toolList = "";
    toolListRead = true;
}

void ToolLayer::initTools(MCString const& selection, bool extras)
{
    readToolList();
    buildTools(toolList, selection, extras ? std::span<const Extra>(kLampAndLolli) : std::span<const Extra>());
}

void ToolLayer::initTools(MCString const& selection, bool extras, MString newMode)
{
    mode = newMode;
    readToolList();
    // This form adds at most the lamp, the first entry of kLampAndLolli, where the form without a
    // mode adds both.
    buildTools(toolList, selection, std::span<const Extra>(kLampAndLolli, extras ? 1 : 0));
}

void ToolLayer::initFrameWorkETools(MCString const& selection, MSPoint lampPos, MString newMode)
{
    mode = newMode;
    readToolList();
    const Extra lamp[] = {{"Lamp", lampPos}};
    buildTools(toolList, selection, lamp);
}

void ToolLayer::buildTools(MCString const& list, MCString const& selection, std::span<const Extra> extras)
{
    // The views below look into the kept copy, which outlives them.
    if (list.getStartAdr() != toolList.getStr())
        toolList = list;
    toolListRead = true;
    // The priority grows with every block of the selection, also for other types and unknown
    // names. With tool, other, tool the two tools get kFirstPriority and kFirstPriority + 2.
    int32_t priority = kFirstPriority;
    ParseBlocks blocks(selection);
    for (bool more = blocks.goFirstBlock(); more; more = blocks.goNextBlock(), ++priority)
        if (tooltext::named(blocks.getActType(), kToolType))
            createTool(blocks.getActName(), tooltext::point(blocks.getActData()), priority);
    for (const Extra& extra : extras) {
        // Extras do not count for stepping, so scrollTools passes over them. A name missing from
        // the list gives null here but still uses up its priority.
        if (Werkzeug* tool = createTool(MCString(extra.name), extra.pos, priority))
            tool->setCountsForStepping(false);
        ++priority;
    }
    activateTool(tools.getFirst());
}

// Returns null when the tool list has no such tool. The returned pointer is not an owner: the tool
// lives on through its place in the tools list.
Werkzeug* ToolLayer::createTool(MCString const& name, MSPoint const& pos, int32_t priority)
{
    ParseBlocks list(toolList);
    if (!list.goFirstBlock(MCString(kToolType), name))
        return nullptr;
    PRBasic<Werkzeug> tool = new Werkzeug;
    tool->init(name, list.getActData(), pos, this, priority);
    RButton* button = tool->getButton();
    // The button goes along as user data, from which cbWerkzeuge finds the tool again.
    button->getProducer().addCallback(
        RMemberCallback<ToolLayer>::create(this, &ToolLayer::cbWerkzeuge, button, 0, 0, -1));
    RDListIterator<Werkzeug> tail(&tools);
    tail.addTail(tool);
    return tool;
}

// Tools added here share kFirstPriority, and none of them is activated.
void ToolLayer::addTool(MCString const& name, int32_t x, int32_t y)
{
    if (!toolListRead)
        readToolList();
    createTool(name, MSPoint(x, y), kFirstPriority);
}

Werkzeug* ToolLayer::findTool(MCString const& name)
{
    RDListIterator<Werkzeug> it(&tools);
    for (Werkzeug* tool = it.goFirst(); tool; tool = it.goNext())
        if (tooltext::named(tool->name, name))
            return tool;
    return nullptr;
}

// Compares addresses without looking into the pointer, so a button whose tool has left the list
// simply gives null.
Werkzeug* ToolLayer::toolOfButton(void* button)
{
    RDListIterator<Werkzeug> it(&tools);
    for (Werkzeug* tool = it.goFirst(); tool; tool = it.goNext())
        if (static_cast<void*>(tool->getButton()) == button)
            return tool;
    return nullptr;
}

void ToolLayer::removeTool(MCString const& name)
{
    // This reference keeps the tool alive after it leaves the list, until the comparison with
    // active is done.
    PRBasic<Werkzeug> tool = findTool(name);
    if (!tool)
        return;
    RDListIterator<Werkzeug> it(&tools);
    for (Werkzeug* t = it.goFirst(); t; t = it.goNext())
        if (t == tool) {
            it.removeCurrent();
            break;
        }
    if (tool == active) {
        active = nullptr;
        activateTool(tools.getFirst());
    }
}

void ToolLayer::removeAllTools()
{
    // Deactivating first means that kMsgToolChanged, if a tool was active, goes out while the
    // tools still exist.
    activateTool(static_cast<Werkzeug*>(nullptr));
    tools.removeAll();
}

// An unknown name gives null and so deactivates the current tool.
void ToolLayer::activateTool(MCString const& name)
{
    activateTool(findTool(name));
}

void ToolLayer::activateTool(Werkzeug* tool)
{
    if (tool == active)
        return;
    // Set before anything else, while the message goes out last: a listener that asks for the
    // active tool gets the new one, with buttons and cursor already changed.
    active = tool;
    RDListIterator<Werkzeug> it(&tools);
    // Only the active tool's button is disabled; with a null tool all buttons are enabled.
    for (Werkzeug* t = it.goFirst(); t; t = it.goNext())
        t->getButton()->setEnable(t != tool);
    setCursorState(MCString("norm"));
    if (tool) {
        setCursorShape(MCString(tool->getCursorFile()));
        setPrefixes(tool->getPrefix1(), tool->getPrefix2());
    } else {
        setCursorShape(MCString(kNoToolCursor));
    }
    int32_t result = 0;
    getProducer().sendCallback(result, kMsgToolChanged, nullptr);
}

MString ToolLayer::getActiveToolName() const
{
    return active ? active->name : MString("");
}

int32_t ToolLayer::getActiveToolId() const
{
    return active ? active->getId() : 0;
}

void ToolLayer::scrollTools(int32_t steps)
{
    std::vector<Werkzeug*> list;
    int32_t stepping = 0;
    RDListIterator<Werkzeug> it(&tools);
    for (Werkzeug* t = it.goFirst(); t; t = it.goNext()) {
        list.push_back(t);
        stepping += t->countsForStepping() ? 1 : 0;
    }
    if (list.empty() || steps == 0 || stepping == 0)
        return;
    const auto count = static_cast<int64_t>(list.size());
    int64_t at = 0;
    // Without an active tool the search stops at once, and the walk starts from index 0.
    while (active && at < count && list[size_t(at)] != active)
        ++at;
    if (at == count)
        at = 0;
    // A whole round over the stepping tools comes back to the same one, so
    // only the remainder is walked; from a tool that does not count, a whole
    // round still leaves it.
    int32_t left = steps % stepping;
    // Example with A, B, C and a lamp that does not count: 4 steps from A leave 4 % 3 = 1 and end
    // at B. From the lamp, 3 steps leave 0, are taken as 3 and end at C.
    if (left == 0 && !list[size_t(at)]->countsForStepping())
        left = steps > 0 ? stepping : -stepping;
    const int64_t direction = left > 0 ? 1 : -1;
    for (int32_t n = left > 0 ? left : -left; n > 0;) {
        // Adding count keeps the index from going negative: -1 from A gives (0 - 1 + 4) % 4 = 3,
        // the lamp, which is not counted, so the walk goes on to C.
        at = (at + direction + count) % count;
        if (list[size_t(at)]->countsForStepping())
            --n;
    }
    if (list[size_t(at)] != active)
        activateTool(list[size_t(at)]);
}

bool ToolLayer::onWheel(int32_t notches)
{
    if (!wheelEnabled)
        return false;
    // Taken in 64 bits so that the subtraction cannot overflow. The sign is turned: three calls
    // with -1 give 1, 2 and 3, then one step forward, while +3 steps backward.
    const int64_t sum = int64_t{wheel} - notches;
    const int64_t due = sum / kNotchesPerTool;
    wheel = static_cast<int32_t>(sum - due * kNotchesPerTool);
    if (due != 0) {
        // A step drops the notches left over: -5 from zero makes one step and keeps nothing.
        wheel = 0;
        scrollTools(static_cast<int32_t>(due));
    }
    return true;
}

bool ToolLayer::cbThis(int32_t& result, uint32_t id, RBasic* param, void*)
{
    switch (id) {
    case kMsgHitTest: {
        auto* hit = static_cast<MouseNotify*>(param);
        // With rightButtonSteps set, right-button events are claimed for this layer; the switch is
        // tested here and not again when the press arrives.
        if (!hit || !rightButtonSteps)
            return false;
        const auto event = static_cast<uint32_t>(hit->event);
        if (event != kMsgRButtonDown && event != kMsgRButtonUp && event != kMsgRButtonDblClk)
            return false;
        setHitResult(result, hit, this);
        return true;
    }
    case kMsgRButtonDown:
        scrollTools(1);
        result = 0;
        return true;
    case kMsgMouseWheel:
        if (!param || !onWheel(static_cast<WheelNotify*>(param)->notches))
            return false;
        result = 0;
        return true;
    default:
        return false;
    }
}

bool ToolLayer::popMode() const
{
    return tooltext::named(mode, "POP");
}

MString const& ToolLayer::descriptionOf(Werkzeug const& tool) const
{
    return popMode() ? tool.getPopDescription() : tool.getLolliDescription();
}

void ToolLayer::playDescription(Werkzeug const& tool)
{
    const MString& name = descriptionOf(tool);
    // Returning before the stop lets a sound already playing go on when this tool has no
    // description.
    if (name.strLen() <= 0)
        return;
    sound->stop(true);
    sound->open(name, nullptr, false);
    sound->play();
}

bool ToolLayer::cbWerkzeuge(int32_t& result, uint32_t id, RBasic*, void* user)
{
    if (id != kMsgLButtonDown && id != kMsgClickQuery)
        return false;
    // The reference keeps the tool alive through activateTool, whose message a listener may answer
    // by removing tools.
    PRBasic<Werkzeug> clicked = toolOfButton(user);
    if (!clicked)
        return false;
    const bool describing = getActiveToolId() == kDescriptionToolId;
    const bool clickedDescribes = clicked->getId() == kDescriptionToolId;
    if (id == kMsgClickQuery) {
        if (!describing)
            return false;
        // In description mode a click counts where it has an effect: on the description tool
        // itself, which switches to the first tool, or on a tool with a description for the
        // current mode.
        result = clickedDescribes || descriptionOf(*clicked).strLen() > 0 ? 1 : 0;
        return true;
    }
    if (!describing) {
        activateTool(clicked);
        result = 0;
        return true;
    }
    if (clickedDescribes)
        activateTool(tools.getFirst());
    else
        playDescription(*clicked);
    return false;
}
