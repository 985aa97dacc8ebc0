// One tool of the tool bar: its name, its button, the pointer's look while
// it is active (animation file, hotspot, the two pointer-state prefixes), an
// id, its click and drag modes and two description texts. Built from the
// data of the tool's block in the tool list file "Common\Tools\ToolList.txt"
// (init), which is outside data: every sub-block is read inside that text,
// unknown ones are passed over and a later one of a type overrides an
// earlier one. Held in the tool bar's list. Belongs to the thread that owns
// the display.
//
// The sub-blocks: BUTTON (handed to the button's init), MODE (items "CLICK"
// and "DRAG", any case, separated by ','), CURSOR (blocks FILE, HOTSPOT
// "x, y", prefix1, prefix2: the prefixes as the block reader gives them),
// ID (a number) and DESCRIPTION named POP or LOLLI (others change nothing).
// The hotspot is kept; nothing applies it. Positions read from the text are
// held within +-1048576, as the tool bar's and the button's are.
#pragma once

#include <mediacore/RButton.h>
#include <mediacore/RMultiLayer.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <cstdint>

class Werkzeug : public RDListElem {
public:
    Werkzeug();
    // Takes the button out of its group.
    ~Werkzeug() override;

    // Reads the data, then puts the button at `pos` with the layer priority
    // into `parent` (when there is one).
    void init(MCString const& name, MCString const& data, MSPoint const& pos, RMultiLayer* parent,
              int32_t priority);
    // A non-empty text replaces both descriptions; an empty one empties both.
    void overrideDescription(MCString const& text);

    MString const& getName() const { return name; }
    MString const& getCursorFile() const { return cursorFile; }
    MSPoint const& getHotspot() const { return hotspot; }
    MString const& getPopDescription() const { return popDescription; }
    MString const& getLolliDescription() const { return lolliDescription; }
    MString const& getPrefix1() const { return prefix1; }
    MString const& getPrefix2() const { return prefix2; }
    int32_t getId() const { return id; }
    bool isDragMode() const { return dragMode; }
    bool isClickMode() const { return clickMode; }
    bool countsForStepping() const { return steps; }
    void setCountsForStepping(bool value) { steps = value; }
    RButton* getButton() const { return button; }

    MString name;

private:
    void readMode(MCString const& items);
    void readCursor(MCString const& data);

    MString cursorFile;
    MSPoint hotspot;
    MString popDescription;
    MString lolliDescription;
    MString prefix1;
    MString prefix2;
    int32_t id = 0;
    bool dragMode = false;
    bool clickMode = false;
    bool steps = true;
    PRBasic<RButton> button;
};
