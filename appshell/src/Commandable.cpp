/*
 * Keeps a list of commands with id, name, description and status, and calls commandChanged, which
 * is empty here, after an entry is added or its status set. Lookups walk the list by id, and an id
 * without an entry reads as kStatusUnknown.
 */
#include <appshell/Commandable.h>

uint32_t Commandable::testCommand(Command* command)
{
    return command ? getCommandStatus(command->getId()) : kStatusUnknown;
}

void Commandable::commandChanged(int32_t) {}

CommandList* Commandable::addCommand(MCString const& name, int32_t id, MCString const& description)
{
    RDListIterator<CommandList> cursor(&m_commands);
    // Ids are not checked for duplicates: a second entry with the same id goes to the tail, where
    // lookups, which stop at the first match, do not reach it.
    CommandList* entry = cursor.addTail(new CommandList(name, id, description));
    commandChanged(id);
    return entry;
}

CommandList* Commandable::getCommandDescription(int32_t id) const
{
    for (RDListElem* element = m_commands.getFirst(); element && element->isLinked(); element = element->getNext()) {
        auto* entry = static_cast<CommandList*>(element);
        if (entry->id == id)
            return entry;
    }
    return nullptr;
}

uint32_t Commandable::getCommandStatus(int32_t id) const
{
    CommandList const* entry = getCommandDescription(id);
    return entry ? entry->status : kStatusUnknown;
}

void Commandable::setCommandStatus(int32_t id, uint32_t status)
{
    CommandList* entry = getCommandDescription(id);
    // An unknown id changes nothing and reports nothing.
    if (!entry)
        return;
    entry->status = status;
    commandChanged(id);
}

void Commandable::setCommandStatusAll(uint32_t status)
{
    // The cursor holds the entry it stands on, so commandChanged may change
    // the table meanwhile.
    RDListIterator<CommandList> cursor(&m_commands);
    for (CommandList* entry = cursor.goFirst(); entry; entry = cursor.goNext()) {
        entry->status = status;
        commandChanged(entry->id);
    }
}
