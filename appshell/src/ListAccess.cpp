/*
 * Opens a file by name and, when it is a list, opens one of its entries instead: a random one, the
 * next in turn or the one at a given position. The last position is kept in a variable of
 * globalVariables, under a name that the by-name forms also use for the file. A file that is no
 * list is handed back itself, while an unsupported or empty list gives null. Entries are opened as
 * plain files, even if one is a list itself.
 */
#include <appshell/ListFile.h>
#include <appshell/Variables.h>

#include <vaultfs/FileManager.h>

#include <corelib/RBasic.h>

#include <cstdlib>

namespace {

IFile* openByName(MCString const& name)
{
    return globalFileManagement && name.strLen() > 0 ? globalFileManagement->openFile(name) : nullptr;
}

bool opens(MCString const& name)
{
    PRBasic<IFile> file = openByName(name);
    return file;
}

// The position variable of the list, created at 0 when missing; null
// without a global store.
ZnVariable* positionVariable(ListFile const& list, MCString const& name)
{
    if (!globalVariables)
        return nullptr;
    // An existing variable is used whichever storage holds it; the list's persistent flag counts
    // only on creation.
    if (ZnVariable* variable = globalVariables->getVariableReference(name))
        return variable;
    return globalVariables->createVariableInt(name, list.isPersistent() ? Variables::kPersistent : Variables::kPlain, 0);
}

int32_t lastPosition(ListFile const& list, ZnVariable const* variable)
{
    const int32_t last = variable ? variable->getValueInt() : 0;
    // A position outside the list, as after the list became shorter, counts as 0, so the turn
    // starts over at entry 1.
    return last < 0 || last > list.getCount() ? 0 : last;
}

int32_t nextInTurn(ListFile const& list, int32_t last)
{
    // With 3 entries, 0 gives 1, 2 gives 3, and 3 wraps to 1. The count must not be 0, which
    // openList ensures.
    return last % list.getCount() + 1;
}

// Opens the list in `file` (held by the caller); false with `out` set when
// it is no list, false with `out` null when it cannot be used.
bool openList(ListFile& list, PRBasic<IFile>& held, IFile*& out)
{
    out = nullptr;
    switch (list.open(held)) {
    case ListFile::Kind::NotAList:
        // Takes the file out of the holder, which would otherwise release it when the caller
        // returns.
        out = held.handOut();
        return false;
    case ListFile::Kind::Unsupported:
        if (list.getVersion() != 1)
            EMSG("unsupported list version %d\n", list.getVersion());
        return false;
    case ListFile::Kind::Supported:
        return list.getCount() > 0;
    }
    return false;
}

// Opens the list in `file` and answers the file of the entry `choose(list)`
// names (0 for none); a file that is no list is handed out itself.
template <class Choose>
IFile* openChosenEntry(IFile* file, Choose choose)
{
    PRBasic<IFile> held = file;
    ListFile list;
    IFile* out = nullptr;
    if (!openList(list, held, out))
        return out;
    const int32_t position = choose(list);
    return position > 0 ? openByName(list.getEntryName(position)) : nullptr;
}

} // namespace

IFile* ZnListAccess(IFile* file, MCString const& name)
{
    if (!file)
        return nullptr;
    return openChosenEntry(file, [&](ListFile const& list) {
        ZnVariable* variable = positionVariable(list, name);
        const int32_t next = list.isRandom() ? std::rand() % list.getCount() + 1
                                             : nextInTurn(list, lastPosition(list, variable));
        // Stored before the entry is opened, so an entry that cannot be opened is passed over by
        // the next call in turn.
        if (variable)
            variable->setValue(next);
        return next;
    });
}

IFile* ZnListAccess(MCString const& name)
{
    IFile* file = openByName(name);
    return file ? ZnListAccess(file, name) : nullptr;
}

IFile* ZnListAccess(MCString const& name, int32_t position, bool remember)
{
    IFile* file = openByName(name);
    if (!file)
        return nullptr;
    return openChosenEntry(file, [&](ListFile const& list) {
        // 0 makes openChosenEntry answer null, and nothing is remembered.
        if (position < 1 || position > list.getCount())
            return 0;
        if (remember) {
            if (ZnVariable* variable = positionVariable(list, name))
                variable->setValue(position);
        }
        return position;
    });
}

int32_t ZnListAccessGetPos(MCString const& name)
{
    return globalVariables ? globalVariables->getVariableValueInt(name) : 0;
}

void ZnListAccessReset(MCString const& name)
{
    if (!globalVariables)
        return;
    if (ZnVariable* variable = globalVariables->getVariableReference(name))
        variable->setValue(0);
}

// Tells what ZnListAccess by name would do, without moving the position or creating its variable.
bool ZnListAccessWouldReturnFile(MCString const& name)
{
    IFile* file = openByName(name);
    if (!file)
        return false;
    PRBasic<IFile> held = file;
    ListFile list;
    IFile* out = nullptr;
    if (!openList(list, held, out)) {
        // Takes over the handed-out file so that it is released here.
        PRBasic<IFile> notAList = out;
        return out != nullptr;
    }
    if (!list.isRandom()) {
        ZnVariable const* variable = globalVariables ? globalVariables->getVariableReference(name) : nullptr;
        return opens(list.getEntryName(nextInTurn(list, lastPosition(list, variable))));
    }
    // Any entry may be drawn, so the answer is true only when all of them open.
    for (int32_t position = 1; position <= list.getCount(); ++position)
        if (!opens(list.getEntryName(position)))
            return false;
    return true;
}
