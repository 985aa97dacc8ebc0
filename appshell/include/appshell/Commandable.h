// Commandable is the mix-in of every command target: executeCommand acts on a
// Command, and a table lists the commands the target offers (name, id,
// description, status). Every addition and status change is reported to the
// subclass through commandChanged; the model/view classes flag their views
// there. Targets belong to the thread that runs the idle step.
#pragma once

#include <appshell/Command.h>

#include <corelib/MString.h>
#include <corelib/RDList.h>

#include <cstdint>

// One entry of a command table. Ids need not be unique: look-ups find the
// first entry with the id.
class CommandList : public RDListElem {
public:
    CommandList(MCString const& name, int32_t id, MCString const& description)
        : name(name), id(id), description(description)
    {
    }

    MString name;
    int32_t id;
    MString description;
    uint32_t status = 0;
};

class Commandable {
public:
    // Status of a freshly added command, and the answer for an id that is not
    // in the table; every other value is the host's to define.
    static constexpr uint32_t kStatusAdded = 0;
    static constexpr uint32_t kStatusUnknown = 9;

    Commandable() = default;
    Commandable(Commandable const&) = delete;
    Commandable& operator=(Commandable const&) = delete;

    // The target acts on the command and answers whether it handled it; it
    // takes its own reference when it keeps the command.
    virtual bool executeCommand(Command* command) = 0;
    // The status of the command's id in the table.
    virtual uint32_t testCommand(Command* command);
    // Called after an entry was added or its status set.
    virtual void commandChanged(int32_t id);

    // Appends an entry with status 0 (no check for an id already present).
    CommandList* addCommand(MCString const& name, int32_t id, MCString const& description);
    // The first entry with the id, or null.
    CommandList* getCommandDescription(int32_t id) const;
    uint32_t getCommandStatus(int32_t id) const;
    // Sets the first entry with the id and reports it, even when the value
    // did not change; an id not in the table is ignored.
    void setCommandStatus(int32_t id, uint32_t status);
    // Sets every entry in table order, reporting each one after it is set.
    void setCommandStatusAll(uint32_t status);

protected:
    // Not virtual: a target is never deleted through this mix-in.
    ~Commandable() = default;

private:
    StRBasic<RDList<CommandList>> m_commands;
};
