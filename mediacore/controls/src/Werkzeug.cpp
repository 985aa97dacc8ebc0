/*
 * Holds one tool: its button, id, click and drag modes, cursor data and descriptions. init fills
 * them from the tool's blocks, passing MODE and CURSOR on to readMode and readCursor, and puts the
 * button into the parent layer last. The button exists from construction on, and the destructor
 * takes it out of its layer again.
 */
#include <mediacore/Werkzeug.h>

#include "ToolText.h"

#include <corelib/ParseBlocks.h>

Werkzeug::Werkzeug() : button(new RButton) {}

Werkzeug::~Werkzeug()
{
    if (RMultiLayer* group = button->getParent())
        group->removeLayer(button);
}

// A field whose block is absent stays as it was, a repeated block overwrites the earlier one, and
// unknown types are skipped.
void Werkzeug::init(MCString const& toolName, MCString const& data, MSPoint const& pos, RMultiLayer* parent,
                    int32_t priority)
{
    name = toolName;
    ParseBlocks blocks(data);
    for (bool more = blocks.goFirstBlock(); more; more = blocks.goNextBlock()) {
        const MCString type = blocks.getActType();
        if (tooltext::named(type, "BUTTON")) {
            button->init(blocks.getActData());
        } else if (tooltext::named(type, "MODE")) {
            readMode(blocks.getActData());
        } else if (tooltext::named(type, "CURSOR")) {
            readCursor(blocks.getActData());
        } else if (tooltext::named(type, "ID")) {
            id = tooltext::number(blocks.getActData());
        } else if (tooltext::named(type, "DESCRIPTION")) {
            if (tooltext::named(blocks.getActName(), "POP"))
                popDescription = blocks.getActData();
            else if (tooltext::named(blocks.getActName(), "LOLLI"))
                lolliDescription = blocks.getActData();
        }
    }
    // Set after the loop, so that the caller's priority and position follow whatever a BUTTON
    // block set up, and before the button joins the layer.
    button->setPriority(priority);
    button->setOffset(pos);
    if (parent)
        parent->addLayer(button);
}

// A MODE block replaces both modes: "CLICK, DRAG" sets both, "DRAG" alone turns click mode off.
// Empty text still gives one empty item, which matches neither word.
void Werkzeug::readMode(MCString const& items)
{
    clickMode = false;
    dragMode = false;
    // Every field read passes at least its ',' or reaches the end.
    MCNString rest(items);
    do {
        const MCString item = tooltext::nextField(rest);
        if (tooltext::named(item, "CLICK"))
            clickMode = true;
        else if (tooltext::named(item, "DRAG"))
            dragMode = true;
    } while (!rest.isEol());
}

void Werkzeug::readCursor(MCString const& data)
{
    ParseBlocks blocks(data);
    for (bool more = blocks.goFirstBlock(); more; more = blocks.goNextBlock()) {
        const MCString type = blocks.getActType();
        if (tooltext::named(type, "FILE"))
            cursorFile = blocks.getActData();
        else if (tooltext::named(type, "HOTSPOT"))
            hotspot = tooltext::point(blocks.getActData());
        else if (tooltext::named(type, "prefix1"))
            prefix1 = blocks.getActData();
        else if (tooltext::named(type, "prefix2"))
            prefix2 = blocks.getActData();
    }
}

// One text then serves both modes; with an empty one ToolLayer has nothing to play for this tool.
void Werkzeug::overrideDescription(MCString const& text)
{
    popDescription = text;
    lolliDescription = text;
}
