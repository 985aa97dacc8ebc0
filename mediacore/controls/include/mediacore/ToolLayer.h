// The pointer layer of tool-based rooms: a DragDropLayer holding the tools
// (Werkzeug) read from the tool list file "Common\Tools\ToolList.txt",
// showing their buttons, keeping one tool active, giving the pointer the
// active tool's look and stepping the active tool with the right mouse
// button and the wheel (three notches a tool). It sends 0x40101600 on its
// own producer, parameter null, when the active tool changes. The tool with
// id 7 is the description tool: while it is active, clicking another tool
// plays that tool's description (the pop one in mode "POP", else the lolli
// one) instead of activating it. Belongs to the thread that owns the display.
//
// The tool list and the selection ("{Werkzeug=name: x, y}" blocks) are
// outside data: tools that are missing or malformed are left out, positions
// are held within +-1048576, and
// stepping ends whatever the list holds (with no tool that counts for
// stepping, it changes nothing).
#pragma once

#include <mediacore/DragDropLayer.h>
#include <mediacore/SoundObj.h>
#include <mediacore/Werkzeug.h>

#include <corelib/MCString.h>
#include <corelib/MSPoint.h>
#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <cstdint>
#include <span>

constexpr uint32_t kMsgToolChanged = 0x40101600;

class ToolLayer : public DragDropLayer {
public:
    static constexpr int32_t kCID = 4118;
    static constexpr int32_t kFirstPriority = 10000;
    static constexpr int32_t kDescriptionToolId = 7;

    // An extra tool added after the selection; it does not count for stepping.
    struct Extra {
        const char* name;
        MSPoint pos;
    };

    ToolLayer();
    ~ToolLayer() override;

    int32_t getCID() const override { return kCID; }

    // With extras "Lamp" at (60, 440), then "Lolli" at (50, 360).
    void initTools(MCString const& selection, bool extras);
    // With extras "Lamp" at (60, 440) only.
    void initTools(MCString const& selection, bool extras, MString mode);
    // "Lamp" at lampPos.
    void initFrameWorkETools(MCString const& selection, MSPoint lampPos, MString mode);
    // The building the initialisers do after reading the tool list file.
    void buildTools(MCString const& toolList, MCString const& selection, std::span<const Extra> extras);

    // From the tool list the bar was built from (read now when it was not).
    void addTool(MCString const& name, int32_t x, int32_t y);
    void removeTool(MCString const& name);
    void removeAllTools();
    void activateTool(Werkzeug* tool);
    void activateTool(MCString const& name);
    Werkzeug* findTool(MCString const& name);
    Werkzeug* getActiveTool() const { return active; }
    MString getActiveToolName() const;
    int32_t getActiveToolId() const;
    RDList<Werkzeug>& getTools() { return tools; }
    MString const& getMode() const { return mode; }

    void scrollTools(int32_t steps);
    void enableWheel(bool on) { wheelEnabled = on; }

private:
    bool cbThis(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool cbWerkzeuge(int32_t& result, uint32_t id, RBasic* param, void* user);
    void readToolList();
    // Appends a tool of the list, hooked, at the priority; null when the
    // list has none of that name.
    Werkzeug* createTool(MCString const& name, MSPoint const& pos, int32_t priority);
    // The tool whose button this is, or null.
    Werkzeug* toolOfButton(void* button);
    bool popMode() const;
    MString const& descriptionOf(Werkzeug const& tool) const;
    void playDescription(Werkzeug const& tool);
    bool onWheel(int32_t notches);

    StRBasic<RDList<Werkzeug>> tools;
    PRBasic<Werkzeug> active;
    int32_t wheel = 0;
    PRBasic<SoundObj> sound;
    MString mode;
    bool rightButtonSteps = true;
    bool wheelEnabled = true;
    MString toolList;
    bool toolListRead = false;
};
